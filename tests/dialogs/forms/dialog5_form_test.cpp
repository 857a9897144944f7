/*
 * Drives Dialog5Form against a model with one sand layer and two clay layers. It checks three
 * parts: the selector, which lists only clay layers; the point table for the chosen curve; and the
 * axis-maximum boxes. Choose sets rw() to the chosen layer's number and Kind() to the curve.
 * UpdatePoints takes the edited rows, each tagged with the index of the point it came from or -1
 * for a new row, and StorePoints writes them into the model. Restore puts back the curves the
 * model held when the form was built.
 */
#include <gtest/gtest.h>

#include <memory>

#include "dialogs/forms/dialog5_form.hpp"

namespace kova {
namespace {

// The selector's and the point table's columns by key.
constexpr int Sel(std::string_view key) { return Dialog5Form::SelectorColumn(key); }
constexpr int Pt(std::string_view key) { return Dialog5Form::PointColumn(key); }

using Row = Dialog5Form::RowInput;

// Layers: 1 sand, 2 clay "粘土A", 3 clay "粘土B".
std::unique_ptr<Model> SandThenClay() {
    auto m = std::make_unique<Model>();
    m->SoilLayerCount = 3;
    const char* names[] = {"砂層", "粘土A", "粘土B"};
    for (int i = 0; i < 3; ++i) {
        m->SoilLayer[i].Name = names[i];
        // SoilType 1 marks sand and 0 marks clay here, so only the second and third layers reach
        // the selector.
        m->SoilParam[i].SoilType = i == 0 ? 1 : 0;
    }
    // Layer 3 gets one Mv point, stored as pressure 10 and Mv 0.05, which the form shows as
    // 100.000 and 0.005000, a factor of ten each way.
    m->MvCurve[2].n = 1;
    m->MvCurve[2].X[0] = 10;
    m->MvCurve[2].Y[0] = 0.05;
    return m;
}

TEST(Dialog5Form, SelectorListsClayOnlyAndMapsRowsToLayers) {
    auto m = SandThenClay();
    Dialog5Form f(*m);
    // Row 0 of the selector holds the column headings, so the two clay layers sit in rows 1 and 2.
    ASSERT_EQ(f.SelectorRows(), 2);
    EXPECT_EQ(f.SelectorText(0, Sel("mv_logp")), "LogMv-LogP");
    EXPECT_EQ(f.SelectorText(2, Sel("no")), "2");
    EXPECT_EQ(f.SelectorText(2, Sel("name")), "粘土B");
    // The mark shows whether a curve has points: － for layer 3's empty e curve, ○ for its one Mv
    // point.
    EXPECT_EQ(f.SelectorText(2, Sel("e_logp")), "－");
    EXPECT_EQ(f.SelectorText(2, Sel("mv_logp")), "○");
    EXPECT_FALSE(f.PointsEditable());  // nothing chosen on opening
    ASSERT_TRUE(f.Choose(2, Sel("mv_logp")));
    // Selector row 2 is the second clay layer, so rw() gives that layer's number, 3, not the row.
    EXPECT_EQ(f.rw(), 3);
    EXPECT_EQ(f.Kind(), CurveKind::MvLogP);
    EXPECT_EQ(f.ValueHeader(), "Mv (m2/kN)");
    EXPECT_EQ(f.PointText(0, Pt("pressure")), "100.000");
    EXPECT_EQ(f.PointText(0, Pt("value")), "0.005000");
    // No axis box has been edited yet, so these are the Mv defaults.
    EXPECT_EQ(f.XText(), "1000");
    EXPECT_EQ(f.YText(), "0.10");
}

TEST(Dialog5Form, EditsStoreAsShownAndLeaveOtherPointsExact) {
    struct Case {
        int selRow, selCol;
        std::vector<Row> rows;
        int n;
        double x0, y0;
        const char* mark;
    } cases[] = {
        {2, Sel("mv_logp"), {{0, std::nullopt, 0.004}}, 1, 10, 0.04, "○"},  // Mv typed: x 10
        {1, Sel("e_logp"), {{-1, 250.0, std::nullopt}}, 1, 25, 0, "○"},   // P typed into the first empty row
        {2, Sel("mv_logp"), {}, 0, 10, 0.05, "－"},                        // the last row deleted
    };
    // Rows are {origin point, pressure, value}. A missing field keeps the origin point's stored
    // number, or becomes 0 on a new row, so P 250 typed alone stores X 25 and Y 0.
    for (const Case& c : cases) {
        auto m = SandThenClay();
        Dialog5Form f(*m);
        ASSERT_TRUE(f.Choose(c.selRow, c.selCol));
        f.UpdatePoints(c.rows);
        f.StorePoints();
        // rw() counts layers from 1, hence the -1 to index the curve arrays.
        const CurveTable& t = c.selCol == Sel("e_logp") ? m->ELogPCurve[f.rw() - 1] : m->MvCurve[f.rw() - 1];
        // In the third case, deleting the last row only drops n to 0; the stored 10 and 0.05
        // behind it stay.
        EXPECT_EQ(t.n, c.n);
        EXPECT_DOUBLE_EQ(t.X[0], c.x0);
        EXPECT_DOUBLE_EQ(t.Y[0], c.y0);
        EXPECT_EQ(f.SelectorText(c.selRow, c.selCol), c.mark);
    }
}

TEST(Dialog5Form, TwentyOnePointsWholeAndUntouchedExact) {
    auto m = SandThenClay();
    CurveTable& mv = m->MvCurve[1];
    mv.n = 21;
    for (int k = 0; k < 21; ++k) {
        mv.X[k] = 0.981 * (k + 1);    // 9.81 kN/m2 steps
        mv.Y[k] = 0.001234 / (k + 1);  // Mv 0.0001234 m2/kN and less
    }
    // The copy keeps the exact doubles, so untouched points can be compared bit for bit after the
    // store.
    const CurveTable before = mv;
    Dialog5Form f(*m);
    ASSERT_TRUE(f.Choose(1, Sel("mv_logp")));
    ASSERT_EQ(f.PointCount(), 21);
    std::vector<Row> rows;
    // Each row starts as an unedited copy of point k.
    for (int k = 0; k < 21; ++k) rows.push_back({k, std::nullopt, std::nullopt});
    // Point 3 deleted, a row inserted at 10, row 5 typed.
    rows.erase(rows.begin() + 3);
    rows.insert(rows.begin() + 10, Row{});
    rows[5].value = 0.0002;
    f.UpdatePoints(rows);
    f.StorePoints();
    EXPECT_EQ(mv.n, 21);
    for (int k = 0; k < 21; ++k) {
        if (k == 5 || k == 10) continue;
        // After erasing index 3 and inserting at 10, rows 3 to 9 come from points 4 to 10 and rows
        // 11 to 20 keep their own index; row 7, for example, holds point 8.
        const int from = k < 3 ? k : k < 10 ? k + 1 : k;
        EXPECT_EQ(mv.X[k], before.X[from]) << k;
        EXPECT_EQ(mv.Y[k], before.Y[from]) << k;
    }
    // Row 5 came from point 6, so its pressure is kept and its typed Mv 0.0002 is stored ten times
    // larger, 0.002.
    EXPECT_EQ(mv.X[5], before.X[6]);
    EXPECT_DOUBLE_EQ(mv.Y[5], 0.002);
    // The inserted row stores pressure 0, and n stays 21: the 20 kept rows plus the new one.
    EXPECT_EQ(mv.X[10], 0);
}

TEST(Dialog5Form, NameColumnStoresNothingAndRestorePutsEverythingBack) {
    auto m = SandThenClay();
    const Model before = *m;
    Dialog5Form f(*m);
    // Two curves are changed, the first clay layer's e curve and below it layer 3's Cv curve, so
    // Restore has both to undo.
    ASSERT_TRUE(f.Choose(1, Sel("e_logp")));
    f.UpdatePoints({{-1, 100.0, 1.5}});
    f.StorePoints();
    ASSERT_TRUE(f.Choose(2, Sel("cv_logp")));
    f.UpdatePoints({{-1, 10.0, 30.0}});
    f.StorePoints();
    EXPECT_EQ(m->CvCurve[2].n, 1);
    // The name column cannot be chosen and leaves the point table locked, so the empty store that
    // follows must not clear the Cv curve chosen before.
    EXPECT_FALSE(f.Choose(2, Sel("name")));
    EXPECT_FALSE(f.PointsEditable());
    f.UpdatePoints({});
    f.StorePoints();
    EXPECT_EQ(m->CvCurve[2].n, 1);  // the name column took nothing
    // All 21 curves of each kind are compared with the model as it was before the form was built.
    f.Restore();
    for (int i = 0; i < 21; ++i) {
        EXPECT_EQ(m->ELogPCurve[i].n, before.ELogPCurve[i].n);
        EXPECT_EQ(m->ELogPCurve[i].X, before.ELogPCurve[i].X);
        EXPECT_EQ(m->CvCurve[i].n, before.CvCurve[i].n);
        EXPECT_EQ(m->MvCurve[i].Y, before.MvCurve[i].Y);
    }
}

TEST(Dialog5Form, AxisBoxes) {
    auto m = SandThenClay();
    Dialog5Form f(*m);
    ASSERT_TRUE(f.Choose(1, Sel("e_logp")));
    f.SetBoxFocus(true);
    EXPECT_FALSE(f.YEdited("0.5"));  // below 1 for e: refused, text kept
    // CurveYMax(0) is the e maximum and CurveYMax(1) the Mv maximum.
    EXPECT_EQ(f.CurveYMax(0), 6);
    EXPECT_EQ(f.YText(), "0.5");
    EXPECT_TRUE(f.YEdited("6.5"));
    EXPECT_TRUE(f.XEdited("2500.4"));
    EXPECT_FALSE(f.XEdited("100001"));
    EXPECT_EQ(f.CurveXMax(0), 2500.4);
    // Choosing again reloads the boxes from the stored maxima, shown rounded: 6.5 as 7 and 2500.4
    // as 2500.
    ASSERT_TRUE(f.Choose(1, Sel("e_logp")));
    EXPECT_EQ(f.YText(), "7");
    EXPECT_EQ(f.XText(), "2500");

    // A refused 1E300 stays in the box, and the plot draws nothing with it.
    EXPECT_FALSE(f.YEdited("1E300"));
    // PlotInput takes the box text whether or not the edit was accepted.
    EXPECT_EQ(*f.PlotInput().valueMax, 1e300);

    ASSERT_TRUE(f.Choose(1, Sel("mv_logp")));
    f.SetBoxFocus(true);
    EXPECT_TRUE(f.YEdited("0.004"));
    ASSERT_TRUE(f.Choose(1, Sel("mv_logp")));
    // Mv is shown with two decimals, so 0.004 reads 0.00, and the plot then gets a maximum of 0.
    EXPECT_EQ(f.YText(), "0.00");
    EXPECT_EQ(*f.PlotInput().valueMax, 0);

    // Out of focus, a change stores nothing.
    f.SetBoxFocus(false);
    EXPECT_FALSE(f.YEdited("0.5"));
    EXPECT_EQ(f.CurveYMax(1), 0.004);

    // The 0.004 stored above does not carry over into a new form built on the same model.
    Dialog5Form again(*m);  // each opening starts from the defaults
    EXPECT_EQ(again.XText(), "1000");
    EXPECT_EQ(again.YText(), "6");
    EXPECT_EQ(again.CurveYMax(1), 0.1);
}

}  // namespace
}  // namespace kova
