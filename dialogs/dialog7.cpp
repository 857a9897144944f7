/*
 * Edits the project title and the settlement calculation positions, each a name and an X
 * coordinate, and stores every accepted change in the model at once. The constructor copies up to
 * kMaxCalcPos positions into the grid and the title into the line edit. After each cell edit,
 * CellEdited reads every row back, rewrites the count, names and X values, renumbers the rows and
 * refreshes the host. TitleChanged stores the title, or puts back the last stored text when the
 * new one is refused.
 */
#include "dialogs/dialog7.hpp"

#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>
#include <vector>

#include "dialogs/table_columns.hpp"
#include "textio/storable_text.hpp"

namespace kova {

namespace {

// One grid row: the position's name and its X coordinate.
struct Position {
    std::string name;
    double x = 0;
};

const ColumnTable<Position>& Columns() {
    static const ColumnTable<Position> table({
        {.key = "name", .header = "位置名称", .width = 2400, .kind = ColumnKind::Text,
         .getText = [](const Position& p) { return p.name; },
         .setText = [](Position& p, std::string v) { p.name = std::move(v); }},
        {.key = "x", .header = "X座標", .width = 1200, .kind = ColumnKind::Number, .format = "##0.000", .typed = "", .item = Item::X,
         .get = [](const Position& p) { return p.x; },
         .set = [](Position& p, double v) { p.x = v; }},
    });
    return table;
}

}  // namespace

int Dialog7::Column(std::string_view key) { return Columns().Col(key); }

Dialog7::Dialog7(EditorHost& host, QWidget* owner)
    : LiveTableDialog(host, owner, QStringLiteral("沈下予測個所の入力")) {
    SetClientTwips(7710, 6015);
    AddLabel(QStringLiteral("業務名称"), 240, 300, 795, 255);
    txt_dg7 = new QLineEdit(this);
    PlaceTwips(txt_dg7, 1500, 300, 4155, 255);
    txt_dg7->setFixedHeight(std::max(txt_dg7->height(), txt_dg7->sizeHint().height()));
    AddLabel(QStringLiteral("沈下算出点"), 240, 960, 975, 255);
    Qflg_KP = AddGrid(1500, 900, 4455, 4815, FullTableMessage("沈下予測個所", kMaxCalcPos, "箇所"));
    AddOkCancel(6120, 300);

    BeginLoad();
    const Model& m = host_.SectionModel();
    // Clamped, so a bad count in the model can neither index past the name and X arrays nor give a
    // negative row count.
    const int count = std::clamp<int>(m.CalcPosCount, 0, kMaxCalcPos);
    std::vector<Position> rows;
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) rows.push_back({m.Cond.CalcPosName[i], m.Cond.CalcPosX[i]});
    Columns().Fill(*Qflg_KP, {.rows = kMaxCalcPos + 1, .controlWidth = 4200}, rows);
    WidenRightOf(6120, Qflg_KP->x() + Qflg_KP->width() - Px(5655));
    // The last title accepted: what a refused edit is put back to.
    shownTitle_ = QString::fromStdString(m.Cond.ProjectTitle);
    txt_dg7->setText(shownTitle_);
    CentreOnOwner();

    connect(txt_dg7, &QLineEdit::textChanged, this, &Dialog7::TitleChanged);
    Connect(Qflg_KP);
}

void Dialog7::Unload() { host_.SelectToolOption(kNoToolOption); }

void Dialog7::TitleChanged(const QString& text) {
    if (!IsStorableText(text.toStdString())) {
        // The old text is back before the message, as in a cell.
        {
            // The blocker keeps setText from calling TitleChanged again with the old text.
            const QSignalBlocker block(txt_dg7);
            txt_dg7->setText(shownTitle_);
        }
        CheckName("業務名称", text.toStdString(), host_.Messages());
        return;
    }
    shownTitle_ = text;
    host_.SectionModel().Cond.ProjectTitle = text.toStdString();
}

void Dialog7::CellEdited() {
    Model& m = host_.SectionModel();
    std::vector<Position> rows;
    CellReader read = CellReader::AfterEdit(Qflg_KP->Model(), host_.Messages());
    // A failed read leaves the model unchanged.
    if (!Columns().Read(Qflg_KP->Model(), read, kMaxCalcPos, rows)) return;  // the edit is already undone
    // The count follows the rows read, so a position cleared from the grid drops out of the model.
    m.CalcPosCount = static_cast<i16>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        m.Cond.CalcPosName[i] = rows[i].name;
        m.Cond.CalcPosX[i] = rows[i].x;
    }
    // The number column then shows 1 to n for the n stored rows.
    RenumberRows(Qflg_KP->Model(), static_cast<int>(rows.size()), "#0");
    host_.Refresh();
}

}  // namespace kova
