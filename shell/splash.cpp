/*
 * Builds the frameless splash window. The drawn splash picture is scaled over the whole widget on
 * every paint, and the title and version are drawn over it as white, centred labels placed in
 * twips. ShowNow centres the window, raises it and paints it, then handles pending non-input
 * events so it appears at once; any key press closes it.
 */
#include "shell/splash.hpp"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

#include "platform/qt/qt_text.hpp"
#include "platform/qt/screen_qt.hpp"
#include "shell/form_geometry.hpp"
#include "shell/pictures.hpp"
#include "platform/texts.hpp"

namespace kova {

std::string VersionLabel(const std::string& versionText) { return "ﾊﾞｰｼﾞｮﾝ " + versionText; }

namespace {

QLabel* WhiteLabel(QWidget* parent, const char* name, const QFont& font) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    // Transparent label backgrounds let the picture show through, so only the white text covers
    // it.
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setAutoFillBackground(false);
    l->setAlignment(Qt::AlignCenter);
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(pal);
    return l;
}

}  // namespace

SplashScreen::SplashScreen(const ShellApp& app, const std::string& versionText, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), picture_(SplashPicture(app)) {
    setObjectName(QStringLiteral("frmSplash"));
    TwipsScale s = ScreenTwips(this);
    setFixedSize(s.ToPixelsX(4800), s.ToPixelsY(3000));

    name_ = WhiteLabel(this, "lblProductName", FormFont(texts::kUiFace, 18, true, true));
    name_->setText(Q(app.title));
    PlaceTwips(name_, s, app.splashNameLeft, 810, app.splashNameWidth, 360);

    version_ = WhiteLabel(this, "lblVersion", FormFont(texts::kUiFace, 12, true));
    version_->setText(Q(VersionLabel(versionText)));
    PlaceTwips(version_, s, 3000, 1665, 1545, 240);
}

void SplashScreen::ShowNow() {
    if (QScreen* scr = screen()) {
        // Centres on the full screen geometry; a 320-pixel-wide window on a 1920-pixel screen
        // starting at x 0 gets its left edge at 800.
        QRect avail = scr->geometry();
        move(avail.x() + (avail.width() - width()) / 2, avail.y() + (avail.height() - height()) / 2);
    }
    show();
    raise();
    activateWindow();  // so that a key press reaches it
    repaint();
    // User input is excluded, so no key or click is handled here, and none can close the splash
    // before the caller continues.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void SplashScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rect(), picture_);
}

void SplashScreen::keyPressEvent(QKeyEvent*) { close(); }

}  // namespace kova
