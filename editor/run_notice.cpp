/*
 * Shows a modal, fixed-size box, laid out in twips, with a running message and a stop button while
 * a program runs. Show stores the stop callback, re-enables the button and box, and centres the
 * box on the owner's window. Hide drops the callback before hiding. Escape and user closes are
 * swallowed; only the close that Hide triggers passes.
 */
#include "editor/run_notice.hpp"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "platform/qt/qt_text.hpp"
#include "platform/qt/screen_qt.hpp"
#include "shell/core/app_identity.hpp"
#include "platform/texts.hpp"

namespace kova {

RunningBox::RunningBox(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("running_box");
    setWindowTitle(Q(KovaApp().title));
    setModal(true);
    setFont(FormFont(texts::kUiFace, 9));
    const TwipsScale s = ScreenTwips(this);
    auto* label = new QLabel(Q(kRunningText), this);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(TwipsRect(s, 120, 180, 2760, 300));
    stopButton_ = new QPushButton(Q(kStopCaption), this);
    stopButton_->setAutoDefault(false);
    stopButton_->setGeometry(TwipsRect(s, 960, 660, 1080, 375));
    connect(stopButton_, &QPushButton::clicked, this, &RunningBox::StopClicked);
    // 3000 by 1200 twips, e.g. 200 by 80 pixels at 15 twips per pixel.
    setFixedSize(s.ToPixelsX(3000), s.ToPixelsY(1200));
}

void RunningBox::Show(std::function<void()> stop) {
    stop_ = std::move(stop);
    stopButton_->setEnabled(true);
    // A disabled owner disables its child windows; this one must answer.
    setEnabled(true);
    if (QWidget* owner = parentWidget()) {
        const QRect area = owner->window()->frameGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    activateWindow();
}

void RunningBox::Hide() {
    // The program has ended: its stop must not be called any more.
    stop_ = nullptr;
    // Lets closeEvent accept a close coming from hide(); any other close is ignored.
    hiding_ = true;
    hide();
    hiding_ = false;
}

void RunningBox::StopClicked() {
    stopButton_->setEnabled(false);
    // Calls a copy, so clearing stop_ during the call leaves it intact.
    if (auto stop = stop_) stop();
}

void RunningBox::keyPressEvent(QKeyEvent* e) {
    // A QDialog would otherwise reject and close on Escape.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void RunningBox::closeEvent(QCloseEvent* e) {
    if (hiding_) {
        e->accept();
        return;
    }
    e->ignore();
}

}  // namespace kova
