/*
 * Edits point, line and strip loads in three grids that reach the model only on OK. Each grid has
 * its own column table. The point and line tables share the AtPoint layout and differ only in load
 * header and limit item, while the strip table holds both ends of the strip. Cells are checked
 * against their limits as they are left. Commit reads all three grids first and only then stores
 * records, counts and a stage count raised to the highest stage used.
 */
#include "dialogs/dialog12.hpp"

#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <array>

#include "dialogs/table_columns.hpp"

namespace kova {

namespace {

using LoadTable = std::array<LoadRec, kMaxLoads + 1>;
using Column = TableColumn<LoadRec>;

Column Stage() { return StageColumn<LoadRec, &LoadRec::Stage>(); }
// All load numbers are 1200 twips wide and shown as "##0.000"; item picks the limits applied.
Column Number(const char* key, const char* header, Item item, double (*get)(const LoadRec&),
              void (*set)(LoadRec&, double)) {
    return {.key = key, .header = header, .width = 1200, .kind = ColumnKind::Number, .format = "##0.000", .typed = "",
            .item = item, .get = get, .set = set};
}
double GetLoad(const LoadRec& l) { return l.Load; }
void SetLoad(LoadRec& l, double v) { l.Load = v; }

// A point or line load stands at (X1, Y1); X2 and Y2 keep the same point.
ColumnTable<LoadRec> AtPoint(const char* loadHeader, Item loadItem) {
    // The X and Y setters write both ends, so a point load read back at (3, 4) is stored with X1 =
    // X2 = 3 and Y1 = Y2 = 4.
    return ColumnTable<LoadRec>({
        Number("x", "X", Item::X, [](const LoadRec& l) { return l.X1; }, [](LoadRec& l, double v) { l.X1 = l.X2 = v; }),
        Number("y", "Y", Item::Y, [](const LoadRec& l) { return l.Y1; }, [](LoadRec& l, double v) { l.Y1 = l.Y2 = v; }),
        Number("load", loadHeader, loadItem, GetLoad, SetLoad),
        Stage(),
    });
}

const ColumnTable<LoadRec>& PointColumns() {
    // Built once on first call and reused by the column lookups, the constructor and Commit.
    static const auto t = AtPoint("   荷重値    (kN)", Item::PointLoad);
    return t;
}
const ColumnTable<LoadRec>& LineColumns() {
    static const auto t = AtPoint("   荷重値    (kN/m)", Item::LineLoad);
    return t;
}
const ColumnTable<LoadRec>& StripColumns() {
    static const ColumnTable<LoadRec> t({
        Number("x1", "左-X", Item::X, [](const LoadRec& l) { return l.X1; }, [](LoadRec& l, double v) { l.X1 = v; }),
        Number("y1", "左-Y", Item::Y, [](const LoadRec& l) { return l.Y1; }, [](LoadRec& l, double v) { l.Y1 = v; }),
        Number("x2", "右-X", Item::X, [](const LoadRec& l) { return l.X2; }, [](LoadRec& l, double v) { l.X2 = v; }),
        Number("y2", "右-Y", Item::Y, [](const LoadRec& l) { return l.Y2; }, [](LoadRec& l, double v) { l.Y2 = v; }),
        Number("load", " 荷重値  (kN/m2)", Item::StripLoad, GetLoad, SetLoad),
        Stage(),
    });
    return t;
}

void FillLoads(grid::QEX_FLG& q, const ColumnTable<LoadRec>& columns, const LoadTable& loads, int count,
               int controlWidth) {
    // A stored count outside 0..kMaxLoads is clamped before it slices the table; the grid always
    // has kMaxLoads rows plus the header, whatever the count.
    count = std::clamp(count, 0, kMaxLoads);
    columns.Fill(q, {.rows = kMaxLoads + 1, .headerRowHeight = 500, .controlWidth = controlWidth},
                 {loads.begin(), loads.begin() + count});
    q.GrowToShowAllRows();
}

// Reads one grid into records; a stage other than 1 to 5 is refused with
// its own text and the cursor on it.
bool ReadLoads(grid::QEX_FLG& q, const ColumnTable<LoadRec>& columns, MessageSink& msg, std::vector<LoadRec>& out) {
    // The stage check comes before the numbers are read, so a bad stage is reported with
    // kStageMessage and no other cell is read.
    if (const auto bad = columns.FirstBadStage(q.Model(), kMaxLoads))
        return RefuseAt(q, bad->first, bad->second, msg, kStageMessage, MsgIcon::None);
    CellReader read(q.Model(), msg);
    // out is emptied so every record in it comes from this grid.
    out.clear();
    return columns.Read(q.Model(), read, kMaxLoads, out);
}

}  // namespace

int Dialog12::PointColumn(std::string_view key) { return PointColumns().Col(key); }
int Dialog12::LineColumn(std::string_view key) { return LineColumns().Col(key); }
int Dialog12::StripColumn(std::string_view key) { return StripColumns().Col(key); }

Dialog12::Dialog12(EditorHost& host, QWidget* owner)
    : CommitTableDialog(host, owner, QStringLiteral("上載荷重の入力")) {
    SetClientTwips(8760, 7110);
    AddLabel(QStringLiteral("集中荷重"), 660, 180, 720, 180)->adjustSize();
    Qflg_SK = AddGrid(660, 420, 5400, 1755, FullTableMessage("集中荷重", kMaxLoads, "個"));
    AddLabel(QStringLiteral("等分布線荷重"), 660, 2400, 1080, 180)->adjustSize();
    Qflg_LK = AddGrid(660, 2640, 5400, 1755, FullTableMessage("等分布線荷重", kMaxLoads, "個"));
    AddLabel(QStringLiteral("等分布帯状荷重"), 660, 4620, 1260, 180)->adjustSize();
    Qflg_OK = AddGrid(660, 4860, 7800, 1755, FullTableMessage("等分布帯状荷重", kMaxLoads, "個"));
    AddOkCancel(7200, 420);

    const Model& m = host_.SectionModel();
    FillLoads(*Qflg_SK, PointColumns(), m.PointLoad, m.PointLoadCount, 5400);
    FillLoads(*Qflg_LK, LineColumns(), m.LineLoad, m.LineLoadCount, 5400);
    FillLoads(*Qflg_OK, StripColumns(), m.StripLoad, m.StripLoadCount, 7800);

    // The strip grid is the widest; the buttons stand right of the upper two.
    const int upper = std::max(Qflg_SK->x() + Qflg_SK->width(), Qflg_LK->x() + Qflg_LK->width());
    // The buttons keep a 120-twip gap right of the wider upper grid; when that grid reaches
    // further, OK and Cancel move right together by the overlap.
    if (upper + Px(120) > OKButton->x()) {
        const int shift = upper + Px(120) - OKButton->x();
        OKButton->move(OKButton->x() + shift, OKButton->y());
        CancelButton->move(CancelButton->x() + shift, CancelButton->y());
    }
    const int right = std::max({OKButton->x() + OKButton->width(), Qflg_OK->x() + Qflg_OK->width()}) + Px(300);
    // The dialog only widens, to 300 twips past the farther of the OK button and the strip grid.
    if (right > width()) setFixedSize(right, height());
    CentreOnOwner();
    // Each grid refuses a number outside its range when the cell is left.
    const std::pair<grid::QEX_FLG*, const ColumnTable<LoadRec>*> grids[] = {
        {Qflg_SK, &PointColumns()}, {Qflg_LK, &LineColumns()}, {Qflg_OK, &StripColumns()}};
    // Each lambda captures its own grid and table, so an edit is checked against the limits of the
    // grid it happened in.
    for (auto [q, columns] : grids)
        connect(q, &grid::QEX_FLG::CellEdited, this, [this, q, columns] { columns->RefuseEdited(*q, host_.Messages()); });
    Connect(nullptr);
}

bool Dialog12::Commit() {
    std::vector<LoadRec> points, lines, strips;
    MessageSink& msg = host_.Messages();
    // All three grids pass before anything is stored.
    if (!ReadLoads(*Qflg_SK, PointColumns(), msg, points)) return false;
    if (!ReadLoads(*Qflg_LK, LineColumns(), msg, lines)) return false;
    if (!ReadLoads(*Qflg_OK, StripColumns(), msg, strips)) return false;

    Model& m = host_.SectionModel();
    i16 stages = m.StageCount;
    // Stages need no range test here because ReadLoads has already refused bad ones; records
    // beyond the new count stay in the table but are no longer counted.
    auto store = [&stages](const std::vector<LoadRec>& in, LoadTable& table, i16& count) {
        for (std::size_t i = 0; i < in.size(); ++i) {
            table[i] = in[i];
            stages = std::max(stages, in[i].Stage);
        }
        count = static_cast<i16>(in.size());
    };
    store(points, m.PointLoad, m.PointLoadCount);
    store(lines, m.LineLoad, m.LineLoadCount);
    store(strips, m.StripLoad, m.StripLoadCount);
    // The stage count only rises, e.g. from 2 to 3 when some load has stage 3.
    m.StageCount = stages;
    return true;
}

void Dialog12::Unload() { host_.SelectToolOption(kNoToolOption); }

}  // namespace kova
