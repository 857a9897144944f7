/*
 * Edits the sheet pile walls (X, top and bottom level) in a live table that writes every accepted
 * edit straight into the model. The constructor fills the grid from the stored walls and adds a
 * note under it. It opens the dialog at the palette origin instead of centring it. Each edit
 * replaces the whole wall list and count, then renumbers the rows.
 */
#include "dialogs/dialog15.hpp"

#include <QLabel>
#include <algorithm>

#include "dialogs/table_columns.hpp"
#include "platform/qt/screen_qt.hpp"

namespace kova {

namespace {

// Levels default to the Y limits; only the X column passes Item::X.
TableColumn<SheetPileRec> Level(const char* key, const char* header, double (*get)(const SheetPileRec&),
                                void (*set)(SheetPileRec&, double), Item item = Item::Y) {
    return {.key = key, .header = header, .width = 1200, .kind = ColumnKind::Number, .format = "#0.000", .item = item,
            .get = get, .set = set};
}

const ColumnTable<SheetPileRec>& Columns() {
    static const ColumnTable<SheetPileRec> table({
        Level("x", "X 座標", [](const SheetPileRec& w) { return w.X; }, [](SheetPileRec& w, double v) { w.X = v; }, Item::X),
        Level("top", "天端標高", [](const SheetPileRec& w) { return w.Top; }, [](SheetPileRec& w, double v) { w.Top = v; }),
        Level("bottom", "下端標高", [](const SheetPileRec& w) { return w.Bottom; }, [](SheetPileRec& w, double v) { w.Bottom = v; }),
    });
    return table;
}

}  // namespace

int Dialog15::Column(std::string_view key) { return Columns().Col(key); }

Dialog15::Dialog15(EditorHost& host, QWidget* owner)
    : LiveTableDialog(host, owner, QStringLiteral("矢板（仕切り線）")) {
    SetClientTwips(6030, 3195);
    AddOkCancel(4680, 120);
    Qflg_YT = AddGrid(240, 120, 4300, 1335, FullTableMessage("矢板", kMaxSheetPiles, "本"));
    Label1 = new QLabel(QStringLiteral(" 鉛直増加応力の計算において、矢板を通過する応力を無視します。"), this);
    PlaceTwips(Label1, 240, 1980, 5595, 855);
    Label1->setWordWrap(true);
    Label1->setAutoFillBackground(true);
    // Tooltip colours set the note apart from the form.
    Label1->setBackgroundRole(QPalette::ToolTipBase);
    Label1->setForegroundRole(QPalette::ToolTipText);

    BeginLoad();
    const Model& m = host_.SectionModel();
    const int count = std::clamp<int>(m.SheetPileCount, 0, kMaxSheetPiles);
    Columns().Fill(*Qflg_YT,
                   {.rows = kMaxSheetPiles + 1, .headerRowHeight = 500, .controlWidth = 4300, .name = QStringLiteral("YAITA")},
                   {m.SheetPile.begin(), m.SheetPile.begin() + count});
    Qflg_YT->GrowToShowAllRows();
    WidenRightOf(4680, Qflg_YT->width() - Px(4300));
    // Not centred: it opens where the palettes do, below the tool strip.
    const TwipsScale s = ScreenTwips(this);
    // The palette origin is held in twips and converted to pixels for this dialog's screen.
    move(s.ToPixelsX(host_.PaletteOrigin().left), s.ToPixelsY(host_.PaletteOrigin().top));
    Connect(Qflg_YT);
}

void Dialog15::Unload() { host_.SelectToolOption(kNoToolOption); }

void Dialog15::CellEdited() {
    Model& m = host_.SectionModel();
    // walls starts empty, so after Read it holds only the rows read, and its size becomes
    // SheetPileCount.
    std::vector<SheetPileRec> walls;
    CellReader read = CellReader::AfterEdit(Qflg_YT->Model(), host_.Messages());
    if (!Columns().Read(Qflg_YT->Model(), read, kMaxSheetPiles, walls)) return;  // the edit is already undone
    // Slots past the new count keep their old records but are no longer counted.
    std::copy(walls.begin(), walls.end(), m.SheetPile.begin());
    m.SheetPileCount = static_cast<i16>(walls.size());
    RenumberRows(Qflg_YT->Model(), static_cast<int>(walls.size()), "#0");
}

}  // namespace kova
