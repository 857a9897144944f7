/*
 * Base dialogs for the editor's forms. FormDialog places buttons and labels through PlaceTwips,
 * grows frames and the dialog to fit the installed font, and on its first done runs Unload and
 * refreshes the host once. LiveEditDialog lets its subclass edit the model as the user types:
 * BeginLoad takes a snapshot, and done puts it back when the dialog closed by Cancel or the title
 * bar, while OK keeps the edits once CheckOnOk agrees. CommitDialog closes on OK only when Commit
 * succeeds. ToolPalette is a modeless tool window with an exclusive group of checkable option
 * buttons and a close button, whose unload work runs once however it closes.
 */
#include "dialogs/dialog_base.hpp"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "platform/qt/screen_qt.hpp"
#include "platform/texts.hpp"

namespace kova {

// ---- FormDialog ---------------------------------------------------------------

FormDialog::FormDialog(EditorHost& host, QWidget* owner, const QString& caption)
    : FixedDialog(owner, caption), host_(host) {
    setModal(true);
    setFont(FormFont(texts::kUiFace, 9));
}

QPushButton* FormDialog::AddButton(const QString& caption, int left, int top, int width, int height) {
    auto* b = new QPushButton(caption, this);
    // With neither auto-default nor default set, no button of the form is pressed by Enter while
    // focus is in another control.
    b->setAutoDefault(false);
    b->setDefault(false);
    PlaceTwips(b, left, top, width, height);
    return b;
}

QLabel* FormDialog::AddLabel(const QString& caption, int left, int top, int width, int height, QWidget* parent) {
    // A null parent puts the label on the dialog itself; otherwise it goes into the given
    // container, such as a frame.
    auto* l = new QLabel(caption, parent ? parent : this);
    PlaceTwips(l, left, top, width, height);
    // The installed font may need more room than the original face.
    if (l->sizeHint().width() > l->width()) l->resize(l->sizeHint().width(), l->height());
    return l;
}

// Grows each direct child to its hinted height, then shifts all of them down so the topmost sits 2
// px below the frame's content top. The frame then grows to hold the lowest child, and the dialog
// grows to leave Py(120) below the frame. Example: content top 18 and topmost child at y 10 give
// down = 10; a topmost child at y 25 gives max(0, -5) = 0, so children are never moved up.
void FormDialog::FitInFrame(QGroupBox* frame) {
    const QList<QWidget*> kids = frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (kids.isEmpty()) return;
    // top starts at the frame's height so that any child's y lowers it.
    int top = frame->height(), bottom = 0;
    for (QWidget* w : kids) {
        if (w->sizeHint().height() > w->height()) w->resize(w->width(), w->sizeHint().height());
        top = std::min(top, w->y());
    }
    const int down = std::max(0, frame->contentsRect().top() + 2 - top);
    for (QWidget* w : kids) {
        w->move(w->x(), w->y() + down);
        bottom = std::max(bottom, w->y() + w->height());
    }
    const int need = bottom + frame->contentsMargins().bottom() + 2;
    // The frame and the dialog only grow here; a layout that already fits keeps its size.
    if (need > frame->height()) frame->resize(frame->width(), need);
    const int dialogNeed = frame->y() + frame->height() + Py(120);
    if (dialogNeed > height()) setFixedSize(width(), dialogNeed);
}

// Every child widget whose x is at or right of Px(xTwips) moves right by extraPx, and the dialog
// widens by the same amount. Child windows are left where they are, and a zero or negative extra
// changes nothing.
void FormDialog::WidenRightOf(int xTwips, int extraPx) {
    if (extraPx <= 0) return;
    const int x = Px(xTwips);
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && w->x() >= x) w->move(w->x() + extraPx, w->y());
    setFixedSize(width() + extraPx, height());
}

// QDialog::done may run more than once; unloaded_ makes Unload and the host refresh happen only on
// the first call.
void FormDialog::done(int r) {
    QDialog::done(r);
    if (unloaded_) return;
    unloaded_ = true;
    Unload();
    host_.Refresh();
}

// ---- LiveEditDialog -------------------------------------------------------------

LiveEditDialog::LiveEditDialog(EditorHost& host, QWidget* owner, const QString& caption)
    : FormDialog(host, owner, caption) {}

// The snapshot must be taken before the first edit, since QueryUnload restores exactly this state.
void LiveEditDialog::BeginLoad() {
    TakeSnapshot();
    KeepEdits = 1;
}

void LiveEditDialog::OkClicked() {
    if (!CheckOnOk()) return;  // the edits made so far stay in the model
    // Program as the reason, with KeepEdits still 1, makes QueryUnload keep the edits.
    reason_ = CloseReason::Program;
    accept();
}

void LiveEditDialog::CancelClicked() {
    // KeepEdits 0 makes QueryUnload restore the snapshot, even though the reason is Program.
    KeepEdits = 0;
    reason_ = CloseReason::Program;
    reject();
}

void LiveEditDialog::closeEvent(QCloseEvent* e) {
    // OK and Cancel close through accept and reject; a close event is the
    // close box, the window menu or Alt+F4. (A closing owner only hides the
    // dialog, which keeps the edits.)
    reason_ = CloseReason::TitleBar;
    QDialog::closeEvent(e);
}

// QueryUnload runs once, and before FormDialog::done, so a restored snapshot is already in the
// model when Unload runs and the host refreshes.
void LiveEditDialog::done(int r) {
    if (!queried_) {
        queried_ = true;
        QueryUnload(reason_);
    }
    FormDialog::done(r);
}

void LiveEditDialog::QueryUnload(CloseReason why) {
    // OK: Program with KeepEdits 1, edits kept. Cancel: KeepEdits 0, snapshot restored. Close box:
    // TitleBar, restored whatever KeepEdits holds.
    if (why == CloseReason::TitleBar || KeepEdits == 0) RestoreSnapshot();
}

// ---- CommitDialog ---------------------------------------------------------------

CommitDialog::CommitDialog(EditorHost& host, QWidget* owner, const QString& caption)
    : FormDialog(host, owner, caption) {}

void CommitDialog::OkClicked() {
    // A false Commit leaves the dialog open so the user can correct the entries.
    if (Commit()) accept();
}

void CommitDialog::CancelClicked() { reject(); }

// ---- ToolPalette ----------------------------------------------------------------

ToolPalette::ToolPalette(EditorHost& host, QWidget* owner, const QString& caption, std::string blankPrompt)
    : FixedDialog(owner, caption, Qt::Tool), host_(host), blankPrompt_(std::move(blankPrompt)) {
    setModal(false);
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    // The id passed here is the index that AddOptions gave the button.
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) { OptionClicked(id); });
    // A main window that closes closes its palettes once it has decided to
    // (a refused close leaves them working): the unload runs from their own
    // close event then, never from the main window's.
}

ToolPalette::~ToolPalette() = default;

// An index outside the options gives null, which SetOptionUp takes as nothing to do.
QAbstractButton* ToolPalette::Option(int index) const {
    return index >= 0 && index < static_cast<int>(options_.size()) ? options_[static_cast<std::size_t>(index)]
                                                                   : nullptr;
}

// Options stack downward, each height + gap below the last, with the group id equal to the index;
// the close button takes the next slot. Example: top 100, height 300, gap 60 and two captions put
// the options at 100 and 460 and the close button at 820.
void ToolPalette::AddOptions(const std::vector<QString>& captions, int left, int top, int width, int height, int gap) {
    int y = top;
    for (std::size_t i = 0; i < captions.size(); ++i, y += height + gap) {
        auto* b = new QPushButton(captions[i], this);
        b->setCheckable(true);
        b->setAutoDefault(false);
        PlaceTwips(b, left, y, width, height);
        group_->addButton(b, static_cast<int>(i));
        options_.push_back(b);
    }
    closeButton_ = new QPushButton(QStringLiteral("閉じる"), this);
    closeButton_->setAutoDefault(false);
    PlaceTwips(closeButton_, left, y, width, height);
    connect(closeButton_, &QPushButton::clicked, this, &ToolPalette::CloseClicked);
}

void ToolPalette::ClearPicks() { host_.State().ClearSelection(); }

void ToolPalette::Load() {
    host_.ResetTool(ToolReset::kCanvasTaken);
    ClearPicks();
    const TwipsPoint at = host_.PaletteOrigin();
    move(Px(at.left), Py(at.top));
}

// An exclusive QButtonGroup will not uncheck its checked button, so exclusivity is lifted for the
// uncheck and then restored.
void ToolPalette::SetOptionUp(int index) {
    QAbstractButton* b = Option(index);
    if (!b) return;
    group_->setExclusive(false);
    b->setChecked(false);
    group_->setExclusive(true);
}

void ToolPalette::RunModalFromOption(int index, QDialog& dialog) {
    // exec blocks until the dialog closes; only then does the option that opened it pop back up.
    dialog.exec();
    SetOptionUp(index);
}

void ToolPalette::CloseClicked() {
    host_.SelectToolOption(kNoToolOption);
    close();
}

void ToolPalette::UnloadOnce() {
    // Both closeEvent and done call this, so the guard stops the host from being reset twice.
    if (unloaded_) return;
    unloaded_ = true;
    // The tool menu closes every palette (and this one again: harmless)
    // before it shows the no-tool option down.
    if (toolMenuClosing_ == 0) host_.SelectToolOption(kNoToolOption);
    host_.ResetTool(ToolReset::kCanvasTaken);
    // The prompt given at construction goes into status slot 1 once the palette is gone.
    host_.SetStatusText(1, blankPrompt_);
}

void ToolPalette::closeEvent(QCloseEvent* e) {
    UnloadOnce();
    QDialog::closeEvent(e);
}

void ToolPalette::done(int r) {
    // Every way of closing ends here, also one that bypasses the close event.
    UnloadOnce();
    QDialog::done(r);
}

}  // namespace kova
