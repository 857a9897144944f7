/*
 * Shows the laid-out pages of a folder's reports, with the report list on the left and a scrolling
 * PagesView of the chosen report on the right. The toolbar holds printing, PDF export, the scope
 * box and zoom, and the status bar shows the chosen report's first reading fault. Choosing a list
 * row calls Show, which gives the view that report's print pages and refits the width while
 * fitting_ is set. Every zoom change goes through Rescale, which keeps the page point under the
 * pane's centre where it was. Print and SavePdf act on the current report or on all reports, as
 * the scope box says, and a successful write makes its folder the next default.
 */
#include "viewer/app/viewer_window.hpp"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>
#include <cmath>

namespace kova::viewer {

// The pages of one report, one under the other; only the pages that meet
// the exposed area are painted, straight from their layout.
class PagesView : public QWidget {
public:
    // paintEvent fills every exposed pixel itself (dark background, white pages), so Qt need not
    // clear the widget first.
    explicit PagesView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    void SetPages(std::vector<PrintPage> pages) {
        pages_ = std::move(pages);
        Relayout();
    }
    int Count() const { return static_cast<int>(pages_.size()); }
    // Where page i starts in the view.
    int PageTop(int i) const { return kGap + i * (PageSize().height() + kGap); }
    // The page whose top is at or just above y.
    int PageAt(int y) const { return std::clamp((y - kGap) / (PageSize().height() + kGap), 0, std::max(Count() - 1, 0)); }
    void SetScale(double s) {
        // The scale is kept between 0.05 and 8 pixels per page unit; for example, ZoomBy(1.25) at
        // 8.0 leaves the scale at 8.0.
        scale_ = std::clamp(s, 0.05, 8.0);
        Relayout();
    }
    double Scale() const { return scale_; }
    int Painted() const { return painted_; }
    // The page and the place on it (page units from its top left corner)
    // under a point of the view, and back.
    ViewerWindow::ViewPlace PlaceAt(QPoint p) const {
        const int page = PageAt(p.y());
        // Points in the gaps between or around pages give coordinates that are negative or past
        // the page size; they are not clamped, and PointOf maps them back to the same pixels.
        return {page, (p.x() - PageLeft()) / scale_, (p.y() - PageTop(page)) / scale_};
    }
    QPoint PointOf(const ViewerWindow::ViewPlace& at) const {
        return {PageLeft() + static_cast<int>(std::lround(at.x * scale_)),
                PageTop(at.page) + static_cast<int>(std::lround(at.y * scale_))};
    }

protected:
    // Only pages whose rectangles meet the exposed area are painted. Each one is drawn in page
    // units by scaling the painter, and each is counted in painted_.
    void paintEvent(QPaintEvent* e) override {
        QPainter painter(this);
        painter.fillRect(e->rect(), palette().color(QPalette::Dark));
        const QSize page = PageSize();
        const int x = PageLeft();
        for (int i = 0; i < Count(); ++i) {
            // Same formula as PageTop, so painting and PlaceAt or PointOf agree on where each page
            // lies.
            const QRect r(x, kGap + i * (page.height() + kGap), page.width(), page.height());
            if (!r.intersects(e->rect())) continue;
            painter.fillRect(r, Qt::white);
            // save and restore undo the clip, translation and scale, so the border is drawn in
            // plain pixels.
            painter.save();
            painter.setClipRect(r);
            painter.translate(r.topLeft());
            painter.scale(scale_, scale_);
            PaintOne(painter, pages_[static_cast<std::size_t>(i)]);
            painter.restore();
            painter.setPen(Qt::black);
            // Shrunk by one pixel so the border lies inside r instead of one pixel past its right
            // and bottom edges.
            painter.drawRect(r.adjusted(0, 0, -1, -1));
            ++painted_;
        }
    }

private:
    static constexpr int kGap = 12;
    // Relayout makes the width page width plus 2·kGap, which puts pages kGap from the left edge.
    int PageLeft() const { return std::max(kGap, (width() - PageSize().width()) / 2); }
    QSize PageSize() const {
        return {static_cast<int>(std::lround(kPageWidth * scale_)),
                static_cast<int>(std::lround(kPageHeight * scale_))};
    }
    // The view gets a fixed size holding every page stacked with kGap between and around them, so
    // the scroll area ranges over all of it; for example, 3 pages 300 pixels high give 12 + 3·312
    // = 948 pixels.
    void Relayout() {
        const QSize page = PageSize();
        setFixedSize(page.width() + 2 * kGap, kGap + Count() * (page.height() + kGap));
        update();
    }
    std::vector<PrintPage> pages_;
    // This starting scale lasts only until the first Show fits the width.
    double scale_ = 0.3;
    // A running total over every paint, never reset.
    int painted_ = 0;
};

ViewerWindow::ViewerWindow(const std::filesystem::path& folder, FileDialogs& files, MessageSink& messages,
                           QWidget* parent, ReportSet set)
    : QMainWindow(parent), files_(files), messages_(messages) {
    setWindowTitle(QStringLiteral("VIEWQEX2 - 印刷プレビュー"));
    // Reports are loaded before the widgets are built, because enabling the actions and filling
    // the list rows depend on them.
    reports_ = LoadSet(PageFilesIn(folder, set));
    // The documents folder where there is one (a name in a folder that does
    // not exist would land in the dialog's name box), else the home folder.
    std::error_code ec;
    // The current folder is the fallback when neither standard location is an existing directory;
    // ec keeps is_directory from throwing.
    saveFolder_ = std::filesystem::current_path();
    for (auto where : {QStandardPaths::DocumentsLocation, QStandardPaths::HomeLocation}) {
        const std::filesystem::path p = QStandardPaths::writableLocation(where).toStdString();
        if (!p.empty() && std::filesystem::is_directory(p, ec)) {
            saveFolder_ = p;
            break;
        }
    }

    QToolBar* bar = addToolBar(QStringLiteral("操作"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* print = bar->addAction(QStringLiteral("印刷"));
    QAction* pdf = bar->addAction(QStringLiteral("PDF保存"));
    // Index 0 means the chosen report and 1 means every report; Chosen, ChosenName and
    // SetAllReports rely on that order.
    scope_ = new QComboBox(bar);
    scope_->addItems({QStringLiteral("選択した帳票"), QStringLiteral("すべての帳票")});
    scope_->setToolTip(QStringLiteral("印刷とPDF保存の対象"));
    bar->addWidget(scope_);
    bar->addSeparator();
    QAction* fit = bar->addAction(QStringLiteral("幅に合わせる"));
    QAction* actual = bar->addAction(QStringLiteral("100%"));
    QAction* in = bar->addAction(QStringLiteral("拡大"));
    QAction* out = bar->addAction(QStringLiteral("縮小"));
    in->setShortcut(QKeySequence::ZoomIn);
    out->setShortcut(QKeySequence::ZoomOut);
    zoomLabel_ = new QLabel(bar);
    bar->addWidget(zoomLabel_);
    bar->addSeparator();
    QAction* close = bar->addAction(QStringLiteral("閉じる"));
    // With no reports, only 閉じる stays enabled.
    for (QAction* a : {print, pdf, fit, actual, in, out}) a->setEnabled(!reports_.empty());
    scope_->setEnabled(!reports_.empty());
    connect(print, &QAction::triggered, this, [this] { Print(); });
    connect(pdf, &QAction::triggered, this, [this] { SavePdf(); });
    connect(fit, &QAction::triggered, this, [this] { FitWidth(); });
    connect(actual, &QAction::triggered, this, [this] { ActualSize(); });
    // 1.25 and 0.8 are reciprocals, so zooming in and then out returns to the same scale unless
    // the clamp cut in.
    connect(in, &QAction::triggered, this, [this] { ZoomBy(1.25); });
    connect(out, &QAction::triggered, this, [this] { ZoomBy(0.8); });
    connect(close, &QAction::triggered, this, &QWidget::close);

    auto* split = new QSplitter(this);
    list_ = new QListWidget(split);
    for (const LaidReport& r : reports_) list_->addItem(QString::fromStdString(r.Name() + "  " + r.report->page.title));
    list_->setMinimumWidth(180);
    scroll_ = new QScrollArea(split);
    // Not resizable, so the view keeps the size Relayout fixes and the scroll bars cover the whole
    // page stack.
    scroll_->setWidgetResizable(false);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new PagesView(scroll_);
    // The viewport's own resizes, for example from moving the splitter, reach eventFilter, which
    // the window's resizeEvent would miss.
    scroll_->viewport()->installEventFilter(this);
    scroll_->setWidget(view_);
    split->addWidget(list_);
    split->addWidget(scroll_);
    // Only the preview pane takes extra width when the window grows.
    split->setStretchFactor(1, 1);
    setCentralWidget(split);

    fault_ = new QLabel(this);
    fault_->setStyleSheet(QStringLiteral("color: #c00000"));
    statusBar()->addWidget(fault_, 1);
    if (reports_.empty()) fault_->setText(QStringLiteral("印刷するファイル（*.PDT）がありません"));

    // The scroll area knows no End; the last page is what a reader wants
    // there, whichever pane has the focus.
    for (QKeySequence key : {QKeySequence(Qt::Key_End), QKeySequence(Qt::CTRL | Qt::Key_End)}) {
        auto* last = new QShortcut(key, this);
        connect(last, &QShortcut::activated, this, [this] { LastPage(); });
    }
    for (QKeySequence key : {QKeySequence(Qt::Key_Home), QKeySequence(Qt::CTRL | Qt::Key_Home)}) {
        auto* first = new QShortcut(key, this);
        connect(first, &QShortcut::activated, this, [this] { FirstPage(); });
    }

    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { Show(row); });
    resize(1000, 800);
    // setCurrentRow emits currentRowChanged, which calls Show(0); because fitting_ is set, that
    // first Show fits the pages to the pane's width.
    fitting_ = true;
    if (!reports_.empty()) list_->setCurrentRow(0);
}

ViewerWindow::~ViewerWindow() = default;

QString ViewerWindow::FaultText() const { return fault_->text(); }

int ViewerWindow::ShownPages() const { return view_->Count(); }

int ViewerWindow::PaintedPages() const { return view_->Painted(); }

double ViewerWindow::Zoom() const { return view_->Scale(); }

bool ViewerWindow::Fitting() const { return fitting_; }

std::vector<const LaidReport*> ViewerWindow::Chosen() const {
    std::vector<const LaidReport*> out;
    // Index 1 is every report, so all reports are chosen in list order.
    const bool all = scope_->currentIndex() == 1;
    for (int i = 0; i < ReportCount(); ++i)
        if (all || i == current_) out.push_back(&reports_[static_cast<std::size_t>(i)]);
    return out;
}

void ViewerWindow::SetAllReports(bool all) { scope_->setCurrentIndex(all ? 1 : 0); }

// Out-of-range indices are ignored, including -1 from a list with no current row.
void ViewerWindow::Show(int index) {
    if (index < 0 || index >= ReportCount()) return;
    current_ = index;
    // When Show is called directly, this moves the list selection, whose signal runs Show once
    // more with the same index; the check stops any deeper recursion.
    if (list_->currentRow() != index) list_->setCurrentRow(index);
    const LaidReport& r = reports_[static_cast<std::size_t>(index)];
    const auto faults = r.report->Faults();
    fault_->setText(faults.empty() ? QString() : QString::fromStdString("読み込みの誤り: " + faults.front().Text()));
    // The view holds only this report's pages, so the page numbers and PageTop are relative to it.
    view_->SetPages(PrintSet({&r}));
    if (fitting_) FitWidth();
    // Runs after FitWidth, whose Rescale scrolls to keep the old centre, so a newly chosen report
    // always opens at its top.
    scroll_->verticalScrollBar()->setValue(0);
}

void ViewerWindow::FirstPage() {
    scroll_->horizontalScrollBar()->setValue(0);
    scroll_->verticalScrollBar()->setValue(0);
}

void ViewerWindow::LastPage() {
    if (view_->Count() == 0) return;
    // The scroll bar clamps to its maximum, so when the pane is taller than the last page the view
    // stops short of putting that page's top at the pane's top.
    scroll_->verticalScrollBar()->setValue(view_->PageTop(view_->Count() - 1));
}

// The scroll value is the view's y coordinate at the top of the pane.
int ViewerWindow::TopPage() const { return view_->PageAt(scroll_->verticalScrollBar()->value()); }

ViewerWindow::ViewPlace ViewerWindow::CentrePlace() const {
    const QWidget* pane = scroll_->viewport();
    // The pane's centre is mapped into view coordinates, which include the scroll offset.
    return view_->PlaceAt(view_->mapFrom(pane, pane->rect().center()));
}

void ViewerWindow::Rescale(double scale) {
    // The place under the pane's centre stays there, so that a reader keeps
    // the page being read (as far as the pane scrolls).
    const ViewPlace keep = CentrePlace();
    view_->SetScale(scale);
    const QPoint at = view_->PointOf(keep);
    const QPoint centre = scroll_->viewport()->rect().center();
    // Scroll values that put the kept point at the pane's centre; values out of range clamp to the
    // ends of the scroll bars.
    scroll_->horizontalScrollBar()->setValue(at.x() - centre.x());
    scroll_->verticalScrollBar()->setValue(at.y() - centre.y());
    // The label shows the scale as a percentage of real size, which is logicalDpiX/254 pixels per
    // page unit; at 96 dpi real size is 0.378, so a scale of 0.3 shows as 79%.
    zoomLabel_->setText(QStringLiteral(" %1% ").arg(std::lround(Zoom() / (logicalDpiX() / 254.0) * 100)));
}

void ViewerWindow::FitWidth() {
    fitting_ = true;
    // The pane's width minus the view's two 12-pixel gaps and 2 more pixels, and at least 100
    // pixels, is spread over one page width.
    const int room = scroll_->viewport()->width() - 2 * 12 - 2;
    Rescale(std::max(room, 100) / kPageWidth);
}

// A page unit is a tenth of a millimetre.
void ViewerWindow::ActualSize() {
    fitting_ = false;
    // There are 254 tenths of a millimetre in an inch, so this many pixels per unit shows pages at
    // real size.
    Rescale(logicalDpiX() / 254.0);
}

void ViewerWindow::ZoomBy(double factor) {
    fitting_ = false;
    Rescale(Zoom() * factor);
}

void ViewerWindow::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // Fitting waits until a report has been shown.
    if (fitting_ && current_ >= 0) FitWidth();
}

bool ViewerWindow::eventFilter(QObject* watched, QEvent* e) {
    // The event is always passed on; the filter only watches it.
    if (watched == scroll_->viewport() && e->type() == QEvent::Resize && fitting_ && current_ >= 0) FitWidth();
    return QMainWindow::eventFilter(watched, e);
}

std::string ViewerWindow::ChosenName() const {
    if (scope_->currentIndex() == 1 || current_ < 0) {
        // Every report: the set's own name, the calculation's or the prediction's.
        const std::string first = reports_.empty() ? std::string() : reports_.front().Name();
        // rfind(…, 0) == 0 tests for a prefix. This name is also used when no report is chosen.
        return first.rfind("TL_PRD", 0) == 0 ? "TL_PRD" : "TK_ALL";
    }
    std::string base = reports_[static_cast<std::size_t>(current_)].Name();
    // The extension is dropped, so "A.PDT" gives "A"; a name with no dot stays whole, because
    // rfind returns npos and substr then keeps the full name.
    return base.substr(0, base.rfind('.'));
}

std::filesystem::path ViewerWindow::DefaultPath(const std::string& ext) const {
    return saveFolder_ / (ChosenName() + ext);
}

void ViewerWindow::SavePdf() {
    if (current_ < 0) return;
    auto file = files_.SaveFile({"PDFファイル (*.pdf)|*.pdf", DefaultPath(".pdf").string()});
    // A cancelled dialog returns nothing, and nothing is written.
    if (!file) return;
    const auto chosen = Chosen();
    if (!WritePdf(PrintSet(chosen), QString::fromStdString(file->string()),
                  QString::fromStdString(chosen.front()->DocumentTitle()))) {
        messages_.Show({file->filename().string() + " に書き込めません", "", MsgIcon::Exclamation});
        return;
    }
    // Only a successful write moves the default folder.
    saveFolder_ = file->parent_path();
}

void ViewerWindow::Print() {
    if (current_ < 0) return;
    const auto chosen = Chosen();
    const std::vector<PrintPage> set = PrintSet(chosen);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(ChosenName()));
    // Presetting the output file makes printing to a file start in saveFolder_ under the chosen
    // name.
    printer.setOutputFileName(QString::fromStdString(DefaultPath(".pdf").string()));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("印刷"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // The range spans the pages of every chosen report together, numbered from 1.
    dialog.setMinMax(1, static_cast<int>(set.size()));
    if (dialog.exec() != QDialog::Accepted) return;
    std::vector<PrintPage> pages = set;
    // PageRange takes the 1-based from and to pages of the whole set.
    if (printer.printRange() == QPrinter::PageRange) pages = PageRange(set, printer.fromPage(), printer.toPage());
    if (pages.empty()) return;
    if (!PaintPages(pages, printer)) {
        messages_.Show({"印刷できません", "", MsgIcon::Exclamation});
        return;
    }
    // When the printer still names an output file after printing, that file's folder becomes the
    // next default.
    if (!printer.outputFileName().isEmpty())
        saveFolder_ = std::filesystem::path(printer.outputFileName().toStdString()).parent_path();
}

}  // namespace kova::viewer
