#include "platform/qt/messages_qt.hpp"

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <memory>

#include "platform/qt/qt_text.hpp"
#include "textio/line_break.hpp"

namespace kova {

namespace {

QMessageBox::StandardButton Standard(MsgAnswer a) {
    switch (a) {
    case MsgAnswer::Ok: return QMessageBox::Ok;
    case MsgAnswer::Cancel: return QMessageBox::Cancel;
    case MsgAnswer::Abort: return QMessageBox::Abort;
    case MsgAnswer::Retry: return QMessageBox::Retry;
    case MsgAnswer::Ignore: return QMessageBox::Ignore;
    case MsgAnswer::Yes: return QMessageBox::Yes;
    case MsgAnswer::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(MsgIcon i) {
    switch (i) {
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// A box never narrower than its title needs on a title bar, which also
// holds the window's icon and buttons: the desktop would cut the title
// ("デー…") where the text is short. The box sizes itself on showing and on
// every layout change, so its width is widened after each.
class TitledBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    bool event(QEvent* e) override {
        const bool done = QMessageBox::event(e);
        // A resize too: the window system may report late the size the box
        // was created at.
        if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Show || e->type() == QEvent::Resize)
            FitTitle();
        return done;
    }
    void showEvent(QShowEvent* e) override {
        QMessageBox::showEvent(e);
        FitTitle();
    }

private:
    // The size comes from the box's own layout, never from its current
    // height: before the first layout a new widget still has its default
    // height (30 pixels), and freezing that left an empty sliver of a box.
    void FitTitle() {
        QLayout* grid = layout();
        if (!grid || !isVisible()) return;  // the box sizes itself on showing
        grid->activate();
        // QMessageBox fixes its own width on showing and after each layout
        // (wrapping a long text at its limit); the minimum width of a
        // wrapped text is far less, and a box that narrow showed two
        // sentences as a column of short lines.
        const int own = minimumWidth();
        const int w = std::max({TitleWidth(windowTitle(), font()), grid->totalMinimumSize().width(), own});
        const int h = grid->hasHeightForWidth() ? grid->totalHeightForWidth(w) : grid->totalMinimumSize().height();
        const QSize fit(w, h);
        if (minimumSize() != fit || maximumSize() != fit) setFixedSize(fit);
        // Unchanged bounds resize nothing: a size the window system reported
        // late (the one the box was created at) is put right here.
        if (size() != fit) resize(fit);
    }
};

// The box's lines broken where Japanese text breaks, each narrow enough
// that the box does not wrap it again: the box would break a line wider
// than its limit between any two characters, in the middle of a word.
QString BrokenText(const QMessageBox& box, const std::string& text) {
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    // The width past which the box wraps its text (half the screen, at
    // most 500 pixels), less its icon and margins.
    const int wraps = std::min(screen ? screen->availableGeometry().width() / 2 : 500, 500);
    const double limit = std::max(160, wraps - box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize) - 60);
    const QFontMetricsF metrics(box.font());
    const CharWidth width = [&](std::string_view ch) { return metrics.horizontalAdvance(Q(ch)); };
    QStringList lines;
    for (const QString& line : DisplayText(text).split(QLatin1Char('\n')))
        for (const std::string& part : BreakLine(line.toStdString(), limit, width)) lines << Q(part);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

int TitleWidth(const QString& title, const QFont& font) {
    QFont bold = font;
    bold.setBold(true);  // title bars often set their text in bold
    const int text = QFontMetrics(bold).horizontalAdvance(title);
    // The icon and up to three buttons of the title bar, each a square of
    // the bar's height, and a margin on either side.
    const int bar = std::max(QFontMetrics(bold).height() + 8, 24);
    return text + 4 * bar + 2 * bar;
}

QWidget* MessageParent(QWidget* owner) {
    // The box belongs to the window the user is in: a modal dialog open over
    // the main window would otherwise fall behind the main window brought
    // forward with the box, and look closed.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return owner;
}

QString ButtonCaption(MsgAnswer a) {
    switch (a) {
    case MsgAnswer::Ok: return QStringLiteral("OK");
    case MsgAnswer::Cancel: return QStringLiteral("キャンセル");
    case MsgAnswer::Abort: return QStringLiteral("中止(&A)");
    case MsgAnswer::Retry: return QStringLiteral("再試行(&R)");
    case MsgAnswer::Ignore: return QStringLiteral("無視(&I)");
    case MsgAnswer::Yes: return QStringLiteral("はい(&Y)");
    case MsgAnswer::No: return QStringLiteral("いいえ(&N)");
    }
    return {};
}

QtMessages::QtMessages(std::string appTitle, QWidget* owner) : title_(std::move(appTitle)), owner_(owner) {}

QMessageBox* QtMessages::Build(const Message& m, QWidget* parent) const {
    auto* box = new TitledBox(parent);
    box->setWindowTitle(Q(m.caption.empty() ? title_ : m.caption));
    box->setTextFormat(Qt::PlainText);  // a "<" in a file name is no markup
    box->setText(BrokenText(*box, m.text));
    // The message as given, before its lines were broken for the box.
    box->setProperty(kMessageProperty, DisplayText(m.text));
    box->setIcon(IconOf(m.icon));
    const auto& answers = ButtonsOf(m.buttons);
    QAbstractButton* escape = nullptr;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        QPushButton* b = box->addButton(Standard(answers[i]));
        b->setText(ButtonCaption(answers[i]));
        if (answers[i] == MsgAnswer::Cancel) escape = b;
        if (i == 0 && answers.size() == 1) escape = b;  // a lone OK also answers Esc
    }
    QAbstractButton* def = box->button(Standard(DefaultAnswer(m)));
    if (auto* push = qobject_cast<QPushButton*>(def)) box->setDefaultButton(push);
    box->setEscapeButton(escape);  // none: Esc and the close box do nothing
    return box;
}

MsgAnswer QtMessages::Show(const Message& m) {
    std::unique_ptr<QMessageBox> box(Build(m, MessageParent(owner_.data())));
    box->setWindowModality(Qt::ApplicationModal);
    box->exec();
    QAbstractButton* clicked = box->clickedButton();
    if (!clicked) return DefaultAnswer(m);
    for (MsgAnswer a : ButtonsOf(m.buttons))
        if (box->button(Standard(a)) == clicked) return a;
    return DefaultAnswer(m);
}

QDialog* QtMessages::BuildChoice(const Choice& c, QWidget* parent) const {
    auto* dlg = new QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dlg->setWindowTitle(Q(c.caption.empty() ? title_ : c.caption));
    auto* column = new QVBoxLayout(dlg);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(dlg);
    const int side = dlg->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, dlg);
    icon->setPixmap(dlg->style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, dlg).pixmap(side, side));
    icon->setAlignment(Qt::AlignTop);
    top->addWidget(icon);
    auto* text = new QLabel(DisplayText(c.text), dlg);
    text->setTextFormat(Qt::PlainText);
    top->addWidget(text, 1);
    column->addLayout(top);
    auto* options = new QVBoxLayout;
    options->setContentsMargins(side + column->spacing(), 0, 0, 0);
    auto* group = new QButtonGroup(dlg);
    for (std::size_t i = 0; i < c.options.size(); ++i) {
        auto* b = new QRadioButton(Q(c.options[i]), dlg);
        b->setProperty("option", static_cast<int>(i));
        group->addButton(b, static_cast<int>(i));
        options->addWidget(b);
        // The arrow keys move the choice from the one preselected; Enter
        // takes it.
        if (static_cast<int>(i) == c.preselected) {
            b->setChecked(true);
            b->setFocus();
        }
    }
    column->addLayout(options);
    auto* buttons = new QDialogButtonBox(dlg);
    QPushButton* ok = buttons->addButton(ButtonCaption(MsgAnswer::Ok), QDialogButtonBox::AcceptRole);
    buttons->addButton(ButtonCaption(MsgAnswer::Cancel), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    column->addWidget(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);
    dlg->setMinimumWidth(TitleWidth(dlg->windowTitle(), dlg->font()));
    return dlg;
}

std::optional<int> QtMessages::Choose(const Choice& c) {
    std::unique_ptr<QDialog> dlg(BuildChoice(c, MessageParent(owner_.data())));
    dlg->setWindowModality(Qt::ApplicationModal);
    if (dlg->exec() != QDialog::Accepted) return std::nullopt;
    for (QRadioButton* b : dlg->findChildren<QRadioButton*>())
        if (b->isChecked()) return b->property("option").toInt();
    return std::nullopt;
}

}  // namespace kova
