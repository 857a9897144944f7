// Every table dialog, opened on values with more digits than it shows, tiny,
// negative and as large as the limits allow: OK without an edit leaves the
// model bit for bit as it was, one typed cell changes that value only, and
// Cancel or the close box after any edits leaves the whole model as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <sstream>

#include "dialogs/dialog0.hpp"
#include "dialogs/dialog1.hpp"
#include "dialogs/dialog10.hpp"
#include "dialogs/dialog12.hpp"
#include "dialogs/dialog13.hpp"
#include "dialogs/dialog15.hpp"
#include "dialogs/dialog4.hpp"
#include "dialogs/dialog6.hpp"
#include "dialogs/dialog7.hpp"
#include "model/projectfile.hpp"
#include "tests/dialogs/dialog_test_util.hpp"

namespace kova {
namespace {

using test::FakeEditorHost;

// Each value has more digits than a three-place cell shows, is tiny, is negative or sits at the
// ±1e7 coordinate limit. -0.0 is included because only a bitwise compare tells it from 0.0.
// FillAwkward cycles through these values with i % 8.
constexpr double kOdd[] = {1.23456, 1e-7, -12.3456789, -0.0, 9999999.9999, 1e7, -1e7, 0.1};

// Compares bytes, not values. 0.0 and -0.0 are equal under == but differ here, and a NaN matches a
// NaN with the same bits, so a dialog that turns -0.0 into 0.0 on OK is caught.
bool Bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The differences between two models in what the table dialogs edit.
std::string Diff(const Model& a, const Model& b) {
    // Each mismatch becomes one line "what[i] x != y", so the empty string means the models agree.
    std::ostringstream out;
    // d compares doubles by their bits, n compares whole numbers widened to long long, and s
    // compares strings; all three write to the same stream.
    auto d = [&out](const char* what, std::size_t i, double x, double y) {
        if (!Bits(x, y)) out << what << "[" << i << "] " << x << " != " << y << "\n";
    };
    auto n = [&out](const char* what, std::size_t i, long long x, long long y) {
        if (x != y) out << what << "[" << i << "] " << x << " != " << y << "\n";
    };
    auto s = [&out](const char* what, std::size_t i, const std::string& x, const std::string& y) {
        if (x != y) out << what << "[" << i << "] " << x << " != " << y << "\n";
    };
    // Single counts are reported with index 0.
    n("BndPtCount", 0, a.BndPtCount, b.BndPtCount);
    // Both models have the same array types, so a's size bounds b's too. Every slot is compared,
    // whether the count puts it in use or not.
    for (std::size_t i = 0; i < a.BndPt.size(); ++i) {
        d("BndPt.X", i, a.BndPt[i].X, b.BndPt[i].X);
        d("BndPt.Y", i, a.BndPt[i].Y, b.BndPt[i].Y);
        n("BndPt.nLink", i, a.BndPt[i].nLink, b.BndPt[i].nLink);
        for (std::size_t k = 0; k < a.BndPt[i].Link.size(); ++k)
            n("BndPt.Link", i, a.BndPt[i].Link[k], b.BndPt[i].Link[k]);
    }
    n("BndLineCount", 0, a.BndLineCount, b.BndLineCount);
    n("CutLineCount", 0, a.CutLineCount, b.CutLineCount);
    for (std::size_t i = 0; i < a.BndLine.size(); ++i) {
        n("BndLine.pt1", i, a.BndLine[i].pt1, b.BndLine[i].pt1);
        n("BndLine.pt2", i, a.BndLine[i].pt2, b.BndLine[i].pt2);
        n("CutLine.pt1", i, a.CutLine[i].pt1, b.CutLine[i].pt1);
        n("CutLine.pt2", i, a.CutLine[i].pt2, b.CutLine[i].pt2);
    }
    // Member pointers let one loop check all three soil-block tables. Each array holds kMaxBlocks
    // + 1 entries, hence i <= kMaxBlocks.
    const std::pair<const char*, const std::array<SoilBlock, kMaxBlocks + 1> Model::*> blocks[] = {
        {"Embankment", &Model::Embankment}, {"SoilLayer", &Model::SoilLayer}, {"CutBlock", &Model::CutBlock}};
    for (const auto& [what, table] : blocks)
        for (std::size_t i = 0; i <= kMaxBlocks; ++i) {
            const SoilBlock &x = (a.*table)[i], &y = (b.*table)[i];
            s(what, i, x.Name, y.Name);
            d(what, i, x.UnitWeight, y.UnitWeight);
            n(what, i, x.Stage, y.Stage);
            d(what, i, x.CX, y.CX);
        }
    // Soil parameters run over the same kMaxBlocks + 1 slots as the blocks.
    for (std::size_t i = 0; i <= kMaxBlocks; ++i) {
        const SoilParamRec &x = a.SoilParam[i], &y = b.SoilParam[i];
        n("SoilType", i, x.SoilType, y.SoilType);
        n("SettleMethod", i, x.SettleMethod, y.SettleMethod);
        n("Drainage", i, x.Drainage, y.Drainage);
        d("C1", i, x.C1, y.C1);
        d("C2", i, x.C2, y.C2);
        d("C3", i, x.C3, y.C3);
        n("NValue", i, x.NValue, y.NValue);
    }
    n("StageCount", 0, a.StageCount, b.StageCount);
    // The stage arrays hold kMaxStages + 1 entries, hence <=.
    for (std::size_t i = 0; i <= kMaxStages; ++i) {
        n("StageStartDay", i, a.StageStartDay[i], b.StageStartDay[i]);
        n("StageDays", i, a.StageDays[i], b.StageDays[i]);
    }
    // The same member-pointer walk covers point, line and strip loads, each with kMaxLoads + 1
    // records.
    const std::pair<const char*, const std::array<LoadRec, kMaxLoads + 1> Model::*> loads[] = {
        {"PointLoad", &Model::PointLoad}, {"LineLoad", &Model::LineLoad}, {"StripLoad", &Model::StripLoad}};
    for (const auto& [what, table] : loads)
        for (std::size_t i = 0; i <= kMaxLoads; ++i) {
            const LoadRec &x = (a.*table)[i], &y = (b.*table)[i];
            d(what, i, x.X1, y.X1);
            d(what, i, x.Y1, y.Y1);
            d(what, i, x.X2, y.X2);
            d(what, i, x.Y2, y.Y2);
            d(what, i, x.Load, y.Load);
            n(what, i, x.Stage, y.Stage);
        }
    n("PointLoadCount", 0, a.PointLoadCount, b.PointLoadCount);
    n("LineLoadCount", 0, a.LineLoadCount, b.LineLoadCount);
    n("StripLoadCount", 0, a.StripLoadCount, b.StripLoadCount);
    n("SheetPileCount", 0, a.SheetPileCount, b.SheetPileCount);
    for (std::size_t i = 0; i <= kMaxSheetPiles; ++i) {
        d("SheetPile.X", i, a.SheetPile[i].X, b.SheetPile[i].X);
        d("SheetPile.Top", i, a.SheetPile[i].Top, b.SheetPile[i].Top);
        d("SheetPile.Bottom", i, a.SheetPile[i].Bottom, b.SheetPile[i].Bottom);
    }
    // Position names and X values live in Cond, while their count is a member of the Model itself.
    const StudyCond &x = a.Cond, &y = b.Cond;
    s("ProjectTitle", 0, x.ProjectTitle, y.ProjectTitle);
    n("CalcPosCount", 0, a.CalcPosCount, b.CalcPosCount);
    for (std::size_t i = 0; i <= kMaxCalcPos; ++i) {
        s("CalcPosName", i, x.CalcPosName[i], y.CalcPosName[i]);
        d("CalcPosX", i, x.CalcPosX[i], y.CalcPosX[i]);
    }
    n("LeavePeriod", 0, x.LeavePeriod, y.LeavePeriod);
    n("MvPMethod", 0, x.MvPMethod, y.MvPMethod);
    n("CvPMethod", 0, x.CvPMethod, y.CvPMethod);
    n("UseCutPreload", 0, x.UseCutPreload, y.UseCutPreload);
    n("UseSandImmediate", 0, x.UseSandImmediate, y.UseSandImmediate);
    n("TimeCondKind", 0, x.TimeCondKind, y.TimeCondKind);
    d("ResidualSettlement", 0, x.ResidualSettlement, y.ResidualSettlement);
    n("AutoScaleXY", 0, x.AutoScaleXY, y.AutoScaleXY);
    return out.str();
}

// The differences, then the whole project as the file writes it (on copies:
// the writer trims names).
std::string Differences(const Model& a, const Model& b) {
    // Field differences come first because they name the slot. The file text is compared only when
    // no field differs, which catches anything Diff does not list.
    const std::string fields = Diff(a, b);
    if (!fields.empty()) return fields;
    auto x = std::make_unique<Model>(a), y = std::make_unique<Model>(b);
    // Equal file text gives the empty string, keeping the rule that empty means no difference.
    return FormatCondFile(*x) == FormatCondFile(*y) ? "" : "project file text differs";
}

// A model whose every table holds awkward values within the limits.
void FillAwkward(Model& m) {
    // odd(i) wraps with i % 8, so any index picks a value; for example, odd(11) is kOdd[3], which
    // is -0.0.
    const auto odd = [](std::size_t i) { return kOdd[i % std::size(kOdd)]; };
    m.BndPtCount = 8;
    // Y is odd(i + 3) / 10. Point 0 gets X 1.23456 and Y -0.0, and point 1 gets X 1e-7 and Y
    // 999999.99999.
    for (std::size_t i = 0; i < 8; ++i) m.BndPt[i] = BoundaryPoint{odd(i), odd(i + 3) / 10, {}, 0};
    // Point 4 carries one link, to point 2. It is the only non-empty link list, so a stored link
    // must survive OK as well.
    m.BndPt[4].Link[0] = 2;
    m.BndPt[4].nLink = 1;
    m.BndLineCount = 2;
    m.BndLine[0] = {0, 4};
    m.BndLine[1] = {4, 7};
    m.CutLineCount = 1;
    m.CutLine[0] = {1, 2};
    // The weights include 1e-7 and 100, the top of the 0～100 unit-weight range, plus two values
    // with more digits than shown.
    const double weights[] = {1.23456, 1e-7, 100, 17.98765};
    m.EmbankmentCount = m.SoilLayerCount = m.CutCount = 4;
    for (std::size_t i = 0; i < 4; ++i) {
        m.Embankment[i] =
            SoilBlock{.Name = "盛土" + std::to_string(i), .UnitWeight = weights[i], .Stage = static_cast<i16>(i + 1)};
        m.SoilLayer[i] = SoilBlock{.Name = "Ac" + std::to_string(i), .UnitWeight = weights[3 - i]};
        // SoilType alternates between 0 and 1, SettleMethod is i, and NValue is i * 333, reaching
        // 999, just under the 0～1000 limit.
        m.SoilParam[i] = SoilParamRec{static_cast<i16>(i % 2),  static_cast<i16>(i), 1, weights[i], 0.5, 0.25,
                                      static_cast<i16>(i * 333)};
        m.CutBlock[i] = SoilBlock{.Name = "切土" + std::to_string(i), .UnitWeight = weights[(i + 1) % 4]};
    }
    m.StageCount = 5;
    // 32767 is the top of the 0～32767 range that the stage cells accept. Five stages are used, and
    // the sixth entry stays 0.
    m.StageStartDay = {0, 30, 32767, 100, 200, 0};
    m.StageDays = {32767, 0, 7, 8, 9, 0};
    for (std::size_t i = 0; i < 5; ++i) {
        const i16 stage = static_cast<i16>(i + 1);
        m.PointLoad[i] =
            LoadRec{odd(i), odd(i + 1) / 10, odd(i), odd(i + 1) / 10, i == 4 ? 1e6 : odd(i + 2) / 10, stage};
        m.LineLoad[i] = LoadRec{odd(i + 3), -1e6, odd(i + 3), -1e6, -1e6, stage};
        m.StripLoad[i] = LoadRec{odd(i), odd(i + 2) / 10, odd(i + 4), odd(i + 5) / 10, 1.23456, stage};
    }
    m.PointLoadCount = m.LineLoadCount = m.StripLoadCount = 5;
    m.SheetPileCount = 3;
    // All three walls end at -1e6, the lower elevation limit.
    for (std::size_t i = 0; i < 3; ++i) m.SheetPile[i] = SheetPileRec{odd(i), odd(i + 1) / 10, -1e6};
    // The title mixes full-width characters with an ideographic space and ends in a plain space.
    // Diff compares it as held, untrimmed.
    m.Cond.ProjectTitle = "国道１号　盛土 ";
    // All twenty positions are filled; each name ends in a space, and the X values cycle through
    // kOdd.
    m.CalcPosCount = 20;
    for (std::size_t i = 0; i < 20; ++i) {
        m.Cond.CalcPosName[i] = "No." + std::to_string(i) + " ";
        m.Cond.CalcPosX[i] = odd(i);
    }
    // LeavePeriod is at the top of its range, and the residual settlement is tiny, with more
    // digits than shown.
    m.Cond.LeavePeriod = 32767;
    m.Cond.ResidualSettlement = 1.23456e-7;
    m.Cond.MvPMethod = 0;
    m.Cond.UseSandImmediate = 0;
    m.Cond.AutoScaleXY = 1;
}

// Describes one OK round trip: run drives the dialog, and expect applies the same intended change
// to the expected copy, or NoEdit for none.
struct Case {
    const char* name;
    std::function<void(FakeEditorHost&)> run;  // open, maybe edit, press OK
    std::function<void(Model&)> expect;        // what the edit changes
};

template <class D>
void OpenEditOk(FakeEditorHost& host, grid::QEX_FLG* D::*grid, int row, int col, const char* text) {
    // The dialog lives on the stack and is destroyed when the helper returns.
    D d(host, nullptr);
    d.show();
    // A null grid or null text skips typing, so the same helper covers plain open-then-OK.
    if (grid && text) test::TypeCell(*(d.*grid), row, col, text);
    d.OkClicked();
    // OK hides the dialog only when nothing is refused, so a still-visible dialog means a check
    // stopped it.
    EXPECT_FALSE(d.isVisible());
}

void NoEdit(Model&) {}

TEST(RoundTrip, OkKeepsEveryUntouchedValueBitForBit) {
    // Grid rows count from 1, so row r edits index r - 1: row 3 of the points grid edits BndPt[2],
    // and row 20 of the positions grid edits CalcPosX[19]. The expectations also fix how text is
    // read: "12.5" as an N value stores 12, "18.12345" as a weight stores 18.123, and full-width
    // "－３．２５" stores -3.25.
    const Case cases[] = {
        {"points", [](auto& h) { OpenEditOk<Dialog0>(h, nullptr, 0, 0, nullptr); }, NoEdit},
        {"points, one Y", [](auto& h) { OpenEditOk<Dialog0>(h, &Dialog0::Qflg_NB, 3, Dialog0::Column("y"), "-2.5"); },
         [](Model& m) { m.BndPt[2].Y = -2.5; }},
        {"embankments", [](auto& h) { OpenEditOk<Dialog1>(h, nullptr, 0, 0, nullptr); }, NoEdit},
        {"embankments, one name", [](auto& h) { OpenEditOk<Dialog1>(h, &Dialog1::Qflg_MB, 2, Dialog1::Column("name"), "B1"); },
         [](Model& m) { m.Embankment[1].Name = "B1"; }},
        {"layers", [](auto& h) { OpenEditOk<Dialog4>(h, nullptr, 0, 0, nullptr); }, NoEdit},
        {"layers, one N", [](auto& h) { OpenEditOk<Dialog4>(h, &Dialog4::Qflg_DB, 4, Dialog4::Column("n_value"), "12.5"); },
         [](Model& m) { m.SoilParam[3].NValue = 12; }},
        {"stages", [](auto& h) { OpenEditOk<Dialog6>(h, nullptr, 0, 0, nullptr); }, NoEdit},
        {"stages, one day", [](auto& h) { OpenEditOk<Dialog6>(h, &Dialog6::Qflg_KK, 5, Dialog6::Column("days"), "3"); },
         [](Model& m) { m.StageDays[4] = 3; }},
        {"positions", [](auto& h) { OpenEditOk<Dialog7>(h, nullptr, 0, 0, nullptr); }, NoEdit},
        {"positions, one X", [](auto& h) { OpenEditOk<Dialog7>(h, &Dialog7::Qflg_KP, 20, Dialog7::Column("x"), "－３．２５"); },
         [](Model& m) { m.Cond.CalcPosX[19] = -3.25; }},
        {"cuts", [](auto& h) { OpenEditOk<Dialog10>(h, nullptr, 0, 0, nullptr); }, NoEdit},
        {"cuts, one weight", [](auto& h) { OpenEditOk<Dialog10>(h, &Dialog10::Qflg_KB, 1, Dialog10::Column("unit_weight"), "18.12345"); },
         [](Model& m) { m.CutBlock[0].UnitWeight = 18.123; }},
        {"loads", [](auto& h) { OpenEditOk<Dialog12>(h, nullptr, 0, 0, nullptr); }, NoEdit},
        {"loads, one strip value", [](auto& h) { OpenEditOk<Dialog12>(h, &Dialog12::Qflg_OK, 2, Dialog12::StripColumn("load"), "-7.125"); },
         [](Model& m) { m.StripLoad[1].Load = -7.125; }},
        {"conditions", [](auto& h) { OpenEditOk<Dialog13>(h, nullptr, 0, 0, nullptr); }, NoEdit},
        {"walls", [](auto& h) { OpenEditOk<Dialog15>(h, nullptr, 0, 0, nullptr); }, NoEdit},
        {"walls, one top", [](auto& h) { OpenEditOk<Dialog15>(h, &Dialog15::Qflg_YT, 3, Dialog15::Column("top"), "4.5"); },
         [](Model& m) { m.SheetPile[2].Top = 4.5; }},
    };
    // Each case gets its own host and model, so no case sees another case's edits.
    for (const Case& c : cases) {
        FakeEditorHost host;
        FillAwkward(*host.model);
        // The copy is taken before run, and expect applies only the one intended change to it.
        auto expected = std::make_unique<Model>(*host.model);
        c.expect(*expected);
        c.run(host);
        EXPECT_EQ(Differences(*expected, *host.model), "") << c.name;
        // No message may appear, because every awkward value is within its limits.
        EXPECT_EQ(host.messages.Count(), 0u) << c.name;
    }
}

// run takes closeBox to choose between the close box and Cancel.
struct EditCase {
    const char* name;
    std::function<void(FakeEditorHost&, bool closeBox)> run;
};

// Opens D, edits it, checks that the edits reached the model when it is
// live (and only then), and closes it by Cancel or the close box.
template <class D>
EditCase Edits(const char* name, bool live, std::function<void(D&)> edit) {
    // The lambda captures by value so it can outlive the arguments passed to Edits.
    return {name, [name, live, edit](FakeEditorHost& host, bool closeBox) {
                // A snapshot taken before the dialog opens tells whether edits reached the model
                // while it was open.
                const auto before = std::make_unique<Model>(*host.model);
                D d(host, nullptr);
                d.show();
                edit(d);
                // A live dialog must already have changed the model at this point; any other
                // dialog must not have.
                EXPECT_EQ(Diff(*before, *host.model).empty(), !live) << name;
                // close() goes through the window's close event and CancelClicked through the
                // button's slot; both paths must restore the model.
                if (closeBox) d.close();
                else d.CancelClicked();
                EXPECT_FALSE(d.isVisible()) << name;
            }};
}

TEST(RoundTrip, CancelAfterEditsLeavesTheWholeModelAsItWas) {
    using test::GridKey;
    using test::TypeCell;
    // Each case mixes edit kinds (typed cells, inserted and deleted rows, a picked list item, a
    // text box), so one Cancel has to undo all of them together.
    const EditCase cases[] = {
        Edits<Dialog0>("points", true,
                       [](Dialog0& d) {
                           TypeCell(*d.Qflg_NB, 3, Dialog0::Column("y"), "-2.5");
                           // Insert on row 2, followed by a typed X in row 2, adds a point and
                           // fills it in.
                           GridKey(*d.Qflg_NB, 2, 1, Qt::Key_Insert);
                           TypeCell(*d.Qflg_NB, 2, Dialog0::Column("x"), "77");
                           GridKey(*d.Qflg_NB, 6, 1, Qt::Key_Delete, Qt::ControlModifier);  // a point with lines
                       }),
        Edits<Dialog1>("embankments", true,
                       [](Dialog1& d) {
                           TypeCell(*d.Qflg_MB, 2, Dialog1::Column("name"), "B1");
                           TypeCell(*d.Qflg_MB, 3, Dialog1::Column("unit_weight"), "20.5");
                           TypeCell(*d.Qflg_MB, 1, Dialog1::Column("stage"), "2");
                       }),
        Edits<Dialog4>("layers", true,
                       [](Dialog4& d) {
                           TypeCell(*d.Qflg_DB, 4, Dialog4::Column("n_value"), "12");
                           // Picks item 2 from the method drop-down list rather than typing.
                           test::PickCell(*d.Qflg_DB, 1, Dialog4::Column("method"), 2);
                           TypeCell(*d.Qflg_DB, 2, Dialog4::Column("name"), "Dg");
                       }),
        Edits<Dialog6>("stages", false,
                       [](Dialog6& d) {
                           TypeCell(*d.Qflg_KK, 5, Dialog6::Column("days"), "3");
                           TypeCell(*d.Qflg_KK, 1, Dialog6::Column("start"), "4");
                       }),
        Edits<Dialog7>("positions", true,
                       [](Dialog7& d) {
                           // Edits the project title box as well as the grid.
                           d.txt_dg7->setText(QStringLiteral("別の業務"));
                           TypeCell(*d.Qflg_KP, 20, Dialog7::Column("x"), "-3.25");
                           GridKey(*d.Qflg_KP, 3, 1, Qt::Key_Delete, Qt::ControlModifier);
                       }),
        Edits<Dialog10>("cuts", false,
                        [](Dialog10& d) {
                            TypeCell(*d.Qflg_KB, 1, Dialog10::Column("unit_weight"), "18.5");
                            TypeCell(*d.Qflg_KB, 2, Dialog10::Column("name"), "C2");
                        }),
        Edits<Dialog12>("loads", false,
                        [](Dialog12& d) {
                            TypeCell(*d.Qflg_SK, 1, Dialog12::PointColumn("x"), "7");
                            TypeCell(*d.Qflg_LK, 1, Dialog12::LineColumn("stage"), "2");
                            TypeCell(*d.Qflg_OK, 2, Dialog12::StripColumn("load"), "-7.125");
                        }),
        Edits<Dialog15>("walls", true,
                        [](Dialog15& d) {
                            TypeCell(*d.Qflg_YT, 3, Dialog15::Column("top"), "4.5");
                            GridKey(*d.Qflg_YT, 1, 1, Qt::Key_Insert);
                            TypeCell(*d.Qflg_YT, 1, Dialog15::Column("x"), "2");
                        }),
    };
    // Every case runs twice, once for each way of closing.
    for (const EditCase& c : cases)
        for (const bool closeBox : {false, true}) {
            FakeEditorHost host;
            FillAwkward(*host.model);
            const auto before = std::make_unique<Model>(*host.model);
            c.run(host, closeBox);
            // Differences also compares the written file text, not only the listed fields.
            EXPECT_EQ(Differences(*before, *host.model), "") << c.name << (closeBox ? ", close box" : ", Cancel");
        }
}

}  // namespace
}  // namespace kova
