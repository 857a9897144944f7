/*
 * Converts the form layout's twips and face names into Qt geometry and fonts. ScreenTwips builds a
 * scale from a screen's logical DPI, TwipsRect maps a rectangle through that scale, and FormFont
 * turns a face name, size and style into a QFont.
 */
#include "platform/qt/screen_qt.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/qt/qt_text.hpp"
#include "platform/texts.hpp"

namespace kova {

TwipsScale ScreenTwips(const QWidget* w) {
    // Without a widget the primary screen is used; with no screen at all, a default-constructed
    // scale is returned.
    QScreen* screen = w ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen) return TwipsScale{};
    return TwipsScale::ForDpi(screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY());
}

QRect TwipsRect(const TwipsScale& s, int left, int top, int width, int height) {
    // Width and height are scaled on their own rather than taken as the difference of scaled
    // edges.
    return QRect(s.ToPixelsX(left), s.ToPixelsY(top), s.ToPixelsX(width), s.ToPixelsY(height));
}

QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

QString InstalledFamily(const std::string& face) {
    // The two layout faces map to installed gothic families and "Impact" to a condensed family;
    // any other name is passed through unchanged.
    if (face == texts::kUiFace) return QStringLiteral("IPAPGothic");
    if (face == texts::kFixedFace) return QStringLiteral("IPAGothic");
    if (face == "Impact") return QStringLiteral("DejaVu Sans Condensed");
    return Q(face);
}

QFont FormFont(const std::string& face, double points, bool bold, bool italic) {
    QFont f;
    // The Japanese Gothic stays the fallback so that Japanese text never
    // falls back to a font without kana.
    f.setFamilies({InstalledFamily(face), QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    f.setPointSizeF(points);
    // "Impact" is also stretched to condensed and always drawn bold, whatever `bold` says.
    if (face == "Impact") {
        f.setStretch(QFont::Condensed);
        bold = true;
    }
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

}  // namespace kova
