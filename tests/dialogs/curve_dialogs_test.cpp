// The soil-curve, sand-curve and ground-improvement dialogs driven as a
// user would, on the fake main window.
#include <gtest/gtest.h>

#include <functional>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QWindow>
#include <array>
#include <cstring>
#include <memory>

#include "dialogs/dialog11.hpp"
#include "dialogs/forms/dialog11_form.hpp"
#include "dialogs/dialog5.hpp"
#include "dialogs/dialog8.hpp"
#include "rules/limits.hpp"
#include "platform/qt/picture_qt.hpp"
#include "testing/qt/fake_editor_host.hpp"
#include "platform/qt/screen_qt.hpp"
#include "tests/support/qt_app.hpp"
#include "tests/support/recording_picture.hpp"
#include "tests/support/tempdir.hpp"

namespace kova {
namespace {

using test::FakeEditorHost;

// Types into a grid cell through its editor, ending with Return.
void Type(grid::QEX_FLG* g, int row, int col, const QString& text) {
    // Selects the cell and opens its editor, then replaces the editor's whole text with the given
    // text and commits it with Return. The ASSERT returns from this helper only, so a caller that
    // needs to stop on a missing editor must check for failures itself.
    g->SetCurrentCell(row, col);
    g->edit(g->currentIndex());
    // Finds the first QLineEdit under the viewport, which is expected to be the editor that edit()
    // just opened for this cell.
    auto* ed = g->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(ed, nullptr) << "no editor at " << row << "," << col;
    // Selecting all first makes the typed text replace the cell's shown value instead of being
    // inserted into it.
    ed->selectAll();
    test::KeyText(ed, text);
    QTest::keyClick(ed, Qt::Key_Return);
    // Processing events twice lets the commit run, and then anything it queued, such as a refusal
    // message, before the caller checks the model.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Picks item `index` of a drop-down cell.
void Pick(grid::QEX_FLG* g, int row, int col, int index) {
    // Works like Type, but the editor is a combo box and the item is chosen by its position in the
    // list, not by its text.
    g->SetCurrentCell(row, col);
    g->edit(g->currentIndex());
    auto* box = g->viewport()->findChild<QComboBox*>();
    ASSERT_NE(box, nullptr);
    box->setCurrentIndex(index);
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Clicks the centre of the cell's visual rectangle, so the click goes through the view's own mouse
// handling, as a user's would.
void ClickCell(QTableWidget* t, int row, int col) {
    const QRect r = t->visualRect(t->model()->index(row, col));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
    QCoreApplication::processEvents();
}

// The three ways a test closes a dialog: the OK button, the cancel button, or the window's close
// box.
enum class Close { Ok, Cancel, CloseBox };

// Each button is found by its shown text. If no button matches, nothing is clicked and the dialog
// stays open, which the tests then detect through isVisible().
void CloseBy(QDialog& d, Close how) {
    switch (how) {
    case Close::Ok:
        for (auto* b : d.findChildren<QPushButton*>())
            if (b->text() == "OK") QTest::mouseClick(b, Qt::LeftButton);
        break;
    case Close::Cancel:
        // The cancel button is matched by its half-width katakana label, exactly as the dialog
        // shows it.
        for (auto* b : d.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("ｷｬﾝｾﾙ")) QTest::mouseClick(b, Qt::LeftButton);
        break;
    // Closing through the QWindow handle takes the same path as the title-bar close box, not the
    // dialog's buttons.
    case Close::CloseBox: d.windowHandle()->close(); break;
    }
    QCoreApplication::processEvents();
}

// ---- ground improvement ------------------------------------------------------------

void ThreeLayers(Model& m) {
    // Three named layers. Only the third gets a drain method (code 2) and a full set of seven
    // details; the first two keep whatever the fresh model holds.
    m.SoilLayerCount = 3;
    const char* names[] = {"上部粘土", "中間砂層", "下部粘土"};
    for (int i = 0; i < 3; ++i) m.SoilLayer[i].Name = names[i];
    m.DrainMethod[2].Method = 2;
    // The seven details in the order the Detail array keeps. The last one, 0.714, is the stored
    // reduction factor for share ratio 3 and replace ratio 0.2.
    m.DrainMethod[2].Detail = {1.5, 0.05, 1, 1e-7, 3, 0.2, 0.714};
}

// Each test gets a fresh host whose model holds ThreeLayers, with the ground-improvement dialog
// already shown and exposed, so clicks and keys reach it.
struct Dialog11Fixture : ::testing::Test {
    void SetUp() override {
        ThreeLayers(*host.model);
        d = std::make_unique<Dialog11>(host, nullptr);
        d->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    }
    // Turns the layer in grid row `row` into a drain layer (method item 1) with the given spacing
    // and diameter, and alpha 1.
    void Drains(int row, const char* d1, const char* dw) {
        Pick(d->Qflg_SB(), row, Dialog11::Column("method"), 1);
        Type(d->Qflg_SB(), row, Dialog11::Column("spacing"), d1);
        Type(d->Qflg_SB(), row, Dialog11::Column("diameter"), dw);
        Type(d->Qflg_SB(), row, Dialog11::Column("alpha"), "1");
    }
    FakeEditorHost host;
    std::unique_ptr<Dialog11> d;
};

// Row 0 of the grid is the header, so grid row r shows layer r-1, and three layers give three rows
// in use.
TEST_F(Dialog11Fixture, OpensWithEveryLayer) {
    grid::QEX_FLG* g = d->Qflg_SB();
    EXPECT_EQ(g->RowsInUse(), 3);
    EXPECT_EQ(g->CellText(0, Dialog11::Column("spacing")), QStringLiteral("打設間隔 d  (m)"));
    EXPECT_EQ(g->CellText(1, Dialog11::Column("name")), QStringLiteral("上部粘土"));
    EXPECT_EQ(g->CellText(1, Dialog11::Column("method")), QStringLiteral("無処理"));
    // Layer index 2 was given method code 2, and its cell shows the matching list item.
    EXPECT_EQ(g->CellText(3, Dialog11::Column("method")), QStringLiteral("ドレーン工法（四角形）"));
    // The ratio 1e-7 is shown with six decimals, so it reads as all zeros while the model keeps
    // its true value.
    EXPECT_EQ(g->CellText(3, Dialog11::Column("perm_ratio")), QStringLiteral("0.000000"));
    EXPECT_EQ(g->CellText(1, Dialog11::Column("alpha")), QStringLiteral("1.000"));
}

// Spacing 1.2 gives an effective diameter of 1.05 × 1.2 = 1.26, which is larger than the diameter
// 0.05, so layer 1 passes the OK check.
TEST_F(Dialog11Fixture, OkStoresBetaAndKeepsUntouchedDigits) {
    Drains(1, "1.2", "0.05");
    Type(d->Qflg_SB(), 1, Dialog11::Column("share_ratio"), "3");
    Type(d->Qflg_SB(), 1, Dialog11::Column("replace_ratio"), "0.2");
    Type(d->Qflg_SB(), 2, Dialog11::Column("replace_ratio"), "0.6");  // untreated: stored as typed, beta 1
    // Grid row 1 is layer index 0, and row 2 is layer index 1.
    CloseBy(*d, Close::Ok);
    EXPECT_FALSE(d->isVisible());
    const Model& m = *host.model;
    EXPECT_EQ(m.DrainMethod[0].Method, 1);
    // With share ratio 3 and replace ratio 0.2, the same inputs as the preset layer, the stored
    // factor is expected to be 0.714 too.
    EXPECT_DOUBLE_EQ(m.DrainMethod[0].Detail[kReductionFactor], 0.714);
    EXPECT_EQ(m.DrainMethod[1].Detail[kReplaceRatio], 0.6);
    EXPECT_EQ(m.DrainMethod[1].Detail[kReductionFactor], 1);
    // Cells the user never edited write back the model's own digits, not the rounded text they
    // show.
    EXPECT_EQ(m.DrainMethod[2].Detail[kPermRatio], 1e-7);  // shown as 0.000000, kept
    EXPECT_EQ(m.DrainMethod[2].Detail[kSpacing], 1.5);
}

// Here the effective diameter is 1.05 × 1.2 = 1.26. That is not above the diameter 1.3, so OK is
// refused with one message naming layer 1.
TEST_F(Dialog11Fixture, RefusedRowKeepsTheDialogOpenAndStoresNothing) {
    Drains(1, "1.2", "1.3");
    Type(d->Qflg_SB(), 2, Dialog11::Column("replace_ratio"), "0.6");
    CloseBy(*d, Close::Ok);
    EXPECT_TRUE(d->isVisible());
    ASSERT_EQ(host.messages.Count(), 1u);
    EXPECT_EQ(host.messages.Last().text, "土層 1：有効径 de（1.05d）が直径 dw 以下です。");
    // A refused OK stores nothing for any row, not even the valid edit typed in row 2.
    EXPECT_EQ(host.model->DrainMethod[0].Method, 0);
    EXPECT_EQ(host.model->DrainMethod[1].Detail[kReplaceRatio], 0);
    // After the diameter is changed to 0.05, 1.26 exceeds it, so the second OK passes and closes
    // the dialog.
    Type(d->Qflg_SB(), 1, Dialog11::Column("diameter"), "0.05");
    CloseBy(*d, Close::Ok);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(host.model->DrainMethod[0].Method, 1);
}

// A spacing below the limit is refused as soon as Return is pressed, not only at OK. The message
// quotes the column's header and the row.
TEST_F(Dialog11Fixture, ValueOutsideTheLimitsIsRefusedAtOnce) {
    Type(d->Qflg_SB(), 1, Dialog11::Column("spacing"), "-1");
    ASSERT_EQ(host.messages.Count(), 1u);
    EXPECT_EQ(host.messages.Last().text, "「打設間隔 d(m)」の1行目は0～100の範囲で指定してください。");  // as its header
    // The refused text is dropped, and the cell shows the layer's previous spacing again.
    EXPECT_EQ(d->Qflg_SB()->CellText(1, Dialog11::Column("spacing")), QStringLiteral("0.000"));
}

// With no layers the grid holds only its header row, and OK closes the dialog at once with no
// message.
TEST(Dialog11, NoSoilLayersShowsTheHeaderOnly) {
    FakeEditorHost host;
    Dialog11 d(host, nullptr);
    d.show();
    EXPECT_EQ(d.Qflg_SB()->RowsInUse(), 0);
    CloseBy(d, Close::Ok);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(host.messages.Count(), 0u);
}

// Both non-OK ways of closing are run on fresh hosts, so an edit left over from one run cannot
// affect the other.
TEST(Dialog11, CancelAndCloseBoxStoreNothing) {
    for (Close how : {Close::Cancel, Close::CloseBox}) {
        FakeEditorHost host;
        ThreeLayers(*host.model);
        // A copy of the whole model taken before the dialog opens, to compare against after the
        // close.
        const Model before = *host.model;
        Dialog11 d(host, nullptr);
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        Pick(d.Qflg_SB(), 1, Dialog11::Column("method"), 2);
        Type(d.Qflg_SB(), 3, Dialog11::Column("spacing"), "2.5");
        CloseBy(d, how);
        EXPECT_FALSE(d.isVisible());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(host.model->DrainMethod[i].Method, before.DrainMethod[i].Method);
            EXPECT_EQ(host.model->DrainMethod[i].Detail, before.DrainMethod[i].Detail);
        }
    }
}

// ---- sand curves ---------------------------------------------------------------------

void SandCurves3(Model& m) {
    // Three pressures shared by every curve. The first one, 9.81, has more digits than the grid
    // shows.
    const double p[] = {9.81, 20, 40};
    for (int c = 0; c < kSandCurves; ++c) {
        m.BKHoughCurve[c].n = 3;
        for (int a = 0; a < 3; ++a) {
            m.BKHoughCurve[c].X[a] = p[a];
            // Void ratios fall by 0.05 per point down each curve and by 0.1 from curve to curve.
            // For example, curve 0 reads 1.2, 1.15, 1.1, and curve 4 reads 0.8, 0.75, 0.7.
            m.BKHoughCurve[c].Y[a] = 1.2 - 0.1 * c - 0.05 * a;
        }
    }
}

// The host's application path points at a temporary directory, so files the store and restore
// buttons touch land there.
struct Dialog8Fixture : ::testing::Test {
    void SetUp() override {
        host.appPath = dir.path();
        SandCurves3(*host.model);
        d = std::make_unique<Dialog8>(host, nullptr);
        d->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    }
    // Declared before the host, so the directory is created first and removed only after the host
    // and dialog are gone.
    test::TempDir dir;
    FakeEditorHost host;
    std::unique_ptr<Dialog8> d;
};

// The pressure column is shared: one typed value is written into the same point of every sand
// curve.
TEST_F(Dialog8Fixture, Row2PressureReachesAllFiveCurves) {
    EXPECT_EQ(d->Qflg_BK()->RowsInUse(), 3);
    // The stored 9.81 is shown to one decimal.
    EXPECT_EQ(d->Qflg_BK()->CellText(1, Dialog8::Column("pressure")), QStringLiteral("9.8"));
    Type(d->Qflg_BK(), 2, Dialog8::Column("pressure"), "25");
    CloseBy(*d, Close::Ok);
    for (int c = 0; c < kSandCurves; ++c) {
        EXPECT_EQ(host.model->BKHoughCurve[c].X[1], 25);
        // Point 0 was only displayed, never edited, so it keeps its exact stored value.
        EXPECT_EQ(host.model->BKHoughCurve[c].X[0], 9.81);  // untouched, not 9.8
        EXPECT_EQ(host.model->BKHoughCurve[c].n, 3);
    }
}

// A void ratio typed larger than the one above it, in any of the five
// curves, is asked about at OK: "no" keeps the dialog open with the model
// untouched, "yes" stores it; a curve that falls or stays level passes.
TEST(Dialog8, OkAsksAboutAVoidRatioRisingWithPressure) {
    // Each of the five curves is tried with each answer, on a fresh host each time.
    for (int curve = 0; curve < kSandCurves; ++curve)
        for (MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
            FakeEditorHost host;
            SandCurves3(*host.model);
            const Model before = *host.model;
            Dialog8 d(host, nullptr);
            d.show();
            // Row 3 is point index 2. Typing 6.83 there in curve c makes that point larger than
            // the point above it (1.15 for curve 0), which triggers the question.
            Type(d.Qflg_BK(), 3, Dialog8::Column("very_loose") + curve, "6.83");
            // Scripts the answer the fake host returns when the dialog asks its yes/no question.
            host.messages.Script(answer);
            CloseBy(d, Close::Ok);
            ASSERT_EQ(host.messages.Count(), 1u) << curve;
            const Message& m = host.messages.Last();
            EXPECT_EQ(m.buttons, MsgButtons::YesNo);
            // The message is expected to name the curve by its column header, taken up to the
            // opening parenthesis and with line breaks removed.
            const QString header = d.Qflg_BK()->CellText(0, Dialog8::Column("very_loose") + curve).remove(QLatin1Char('\n'));
            EXPECT_NE(m.text.find(header.left(header.indexOf(QLatin1Char('('))).toStdString()), std::string::npos) << m.text;
            EXPECT_NE(m.text.find("第3点"), std::string::npos) << m.text;  // the row typed
            EXPECT_EQ(d.isVisible(), answer == MsgAnswer::No) << curve;
            // The model's point changes exactly when the answer is yes.
            EXPECT_EQ(host.model->BKHoughCurve[curve].Y[2] == before.BKHoughCurve[curve].Y[2], answer == MsgAnswer::No);
        }
    FakeEditorHost host;
    SandCurves3(*host.model);
    Dialog8 d(host, nullptr);
    d.show();
    // 1.2 in row 2 equals row 1's 1.2 for curve 0. A level step is not a rise, so no question is
    // asked.
    Type(d.Qflg_BK(), 2, Dialog8::Column("very_loose"), "1.2");  // level with the row above
    CloseBy(d, Close::Ok);
    EXPECT_EQ(host.messages.Count(), 0u);
    EXPECT_FALSE(d.isVisible());
}

// The store button writes the grid's current rows to a CSV file in the application directory.
// Cancel afterwards leaves the model as it was.
TEST_F(Dialog8Fixture, StoreThenCancelReplacesOnlyTheFile) {
    Type(d->Qflg_BK(), 1, Dialog8::Column("pressure"), "10");
    Type(d->Qflg_BK(), 1, Dialog8::Column("very_loose"), "1.2");
    // The host answers OK to the message the store button shows.
    host.messages.Script(MsgAnswer::Ok);
    QTest::mouseClick(d->cmd_dg9(0), Qt::LeftButton);
    // The first 39 bytes are the point count line "3\r\n" (3 bytes) and the first row: the
    // pressure shown as 10.0, then the five void ratios 1.2 down to 0.8 with three decimals and
    // CRLF (36 bytes).
    EXPECT_EQ(test::ReadBytes(dir / "BKHough1.CSV").substr(0, 39), "3\r\n10.0,1.200,1.100,1.000,0.900,0.800\r\n");
    CloseBy(*d, Close::Cancel);
    // The typed pressure 10 reached only the file. The model's first pressure is still 9.81.
    EXPECT_EQ(host.model->BKHoughCurve[0].X[0], 9.81);
}

// The restore button reads a two-point CSV back into the dialog. Unlike typed edits, the restored
// curves stay in the model even after Cancel.
TEST_F(Dialog8Fixture, RestoreThenCancelKeepsTheRestoredCurves) {
    // File layout: a point count, then one line per point with a pressure and five void ratios,
    // each line ended by CRLF.
    std::ofstream(dir / "BKHough1.CSV", std::ios::binary) << "2\r\n10.0,1,1,1,1,1\r\n20.0,0.9,0.9,0.9,0.9,0.9\r\n";
    host.messages.Script(MsgAnswer::Ok);
    QTest::mouseClick(d->cmd_dg9(1), Qt::LeftButton);
    EXPECT_EQ(d->Qflg_BK()->RowsInUse(), 2);
    EXPECT_EQ(d->Qflg_BK()->CellText(2, Dialog8::Column("very_dense")), QStringLiteral("0.900"));
    CloseBy(*d, Close::Cancel);
    // Curve index 4 is the very_dense column, the last of the five.
    EXPECT_EQ(host.model->BKHoughCurve[4].n, 2);
    EXPECT_EQ(host.model->BKHoughCurve[4].Y[1], 0.9);
}

// Twenty-one points, the most a curve holds, all appear as grid rows. The void ratios are left at
// 0.
TEST(Dialog8, TwentyOnePointsShownAndKept) {
    FakeEditorHost host;
    for (int c = 0; c < kSandCurves; ++c) {
        host.model->BKHoughCurve[c].n = 21;
        for (int a = 0; a < 21; ++a) host.model->BKHoughCurve[c].X[a] = 9.81 * (a + 1);
    }
    Dialog8 d(host, nullptr);
    d.show();
    EXPECT_EQ(d.Qflg_BK()->RowsInUse(), 21);
    // Row 21 is point index 20. Typing 0.5 rises from the 0 of point 19, so the question is asked
    // and the scripted yes keeps it.
    Type(d.Qflg_BK(), 21, Dialog8::Column("very_loose"), "0.5");
    host.messages.Script(MsgAnswer::Yes);  // kept, though it rises from the 0 above
    CloseBy(d, Close::Ok);
    EXPECT_EQ(host.model->BKHoughCurve[0].n, 21);
    EXPECT_EQ(host.model->BKHoughCurve[0].Y[20], 0.5);
    // Pressures that were never edited keep their exact products of 9.81.
    EXPECT_EQ(host.model->BKHoughCurve[3].X[20], 9.81 * 21);
}

// ---- soil curves ---------------------------------------------------------------------

// Layers 1 sand, 2 and 3 clay; layer 3 has a three-point Mv curve.
void Layers(Model& m) {
    // Only clay layers (SoilType 0) get a row in the curve selector, so this setup gives two
    // selector rows.
    m.SoilLayerCount = 3;
    const char* names[] = {"砂層", "上部粘土", "下部粘土"};
    for (int i = 0; i < 3; ++i) {
        m.SoilLayer[i].Name = names[i];
        m.SoilParam[i].SoilType = i == 0 ? 1 : 0;
    }
    CurveTable& mv = m.MvCurve[2];
    mv.n = 3;
    // These pressures are not in order. The test reads the points back by position, so they must
    // stay in the order they were stored.
    const double x[] = {10, 9.81, 100};
    const double y[] = {0.05, 0.001234, 0.01};
    for (int k = 0; k < 3; ++k) {
        mv.X[k] = x[k];
        mv.Y[k] = y[k];
    }
}

// Keeps a copy of the model from before the dialog opened, so tests can compare after Cancel or
// the close box.
struct Dialog5Fixture : ::testing::Test {
    void SetUp() override {
        Layers(*host.model);
        // The copy is taken after Layers and before the dialog is built.
        before = std::make_unique<Model>(*host.model);
        d = std::make_unique<Dialog5>(host, nullptr);
        d->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    }
    FakeEditorHost host;
    std::unique_ptr<Model> before;
    std::unique_ptr<Dialog5> d;
};

TEST_F(Dialog5Fixture, MvEditStoresAsShownOthersExact) {
    QTableWidget* sel = d->Qflg_YD();
    // Three layers but two rows: the sand layer is left out.
    ASSERT_EQ(sel->rowCount(), 2);
    EXPECT_EQ(sel->item(1, Dialog5Form::SelectorColumn("no"))->text(), "2");
    EXPECT_EQ(sel->item(1, Dialog5Form::SelectorColumn("mv_logp"))->text(), QStringLiteral("○"));
    ClickCell(sel, 1, Dialog5Form::SelectorColumn("mv_logp"));
    EXPECT_EQ(d->Form().rw(), 3);
    EXPECT_EQ(sel->item(1, Dialog5Form::SelectorColumn("mv_logp"))->background().color(), QColor(0, 255, 0));
    grid::QEX_FLG* g = d->Qflg_GD();
    EXPECT_EQ(g->CellText(0, Dialog5Form::PointColumn("value")), QStringLiteral("Mv (m2/kN)"));
    // Grid row 1 is point 0. Its pressure 10 is shown as 100.000, ten times the stored value.
    EXPECT_EQ(g->CellText(1, Dialog5Form::PointColumn("pressure")), QStringLiteral("100.000"));
    // Mv is shown at a tenth of its stored value: 0.05 reads 0.005000.
    EXPECT_EQ(g->CellText(1, Dialog5Form::PointColumn("value")), QStringLiteral("0.005000"));
    EXPECT_EQ(d->lbl_1()->text(), QStringLiteral("LogMv"));
    // The plot's labels are drawn in the box's font: a Japanese one.
    EXPECT_TRUE(QFontInfo(d->Picture1()->font()).family().contains("IPA")) << QFontInfo(d->Picture1()->font()).family().toStdString();
    // The reverse of the shown scale: 0.004 typed is stored as 0.04, while the point's pressure
    // stays at 10.
    Type(g, 1, Dialog5Form::PointColumn("value"), "0.004");
    const CurveTable& mv = host.model->MvCurve[2];
    EXPECT_DOUBLE_EQ(mv.Y[0], 0.04);
    EXPECT_EQ(mv.X[0], 10);
    // Points that were only displayed keep their stored digits, even though their shown text is
    // rounded.
    EXPECT_EQ(mv.X[1], 9.81);       // shown 98.100, kept
    EXPECT_EQ(mv.Y[1], 0.001234);  // shown 0.000123, kept
    // Deleting the first row moves the kept points up with their own values.
    g->SetCurrentCell(1, Dialog5Form::PointColumn("pressure"));
    // Deleting the current row removes that point from the model at once. The remaining points
    // move up one place.
    g->DeleteRow();
    QCoreApplication::processEvents();
    EXPECT_EQ(mv.n, 2);
    EXPECT_EQ(mv.Y[0], 0.001234);
    EXPECT_EQ(mv.X[1], 100);
    CloseBy(*d, Close::Ok);
    EXPECT_EQ(host.model->MvCurve[2].n, 2);
}

// The dialog is rebuilt whenever the previous pass reset it, so each closing method starts from a
// fresh dialog on the same host.
TEST_F(Dialog5Fixture, NewPointTurnsTheMarkAndCancelRestores) {
    for (Close how : {Close::Cancel, Close::CloseBox}) {
        if (!d) {
            d = std::make_unique<Dialog5>(host, nullptr);
            d->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        }
        ClickCell(d->Qflg_YD(), 0, Dialog5Form::SelectorColumn("e_logp"));
        // Layer index 1 has no e-logP points yet, and its mark says so.
        EXPECT_EQ(d->Qflg_YD()->item(0, Dialog5Form::SelectorColumn("e_logp"))->text(), QStringLiteral("－"));
        Type(d->Qflg_GD(), 1, Dialog5Form::PointColumn("pressure"), "250");
        // A row with only its pressure is not yet stored as a point.
        EXPECT_EQ(host.model->ELogPCurve[1].n, 0);  // half a point is none
        Type(d->Qflg_GD(), 1, Dialog5Form::PointColumn("value"), "1.5");
        // Once both cells are filled the point is stored. The pressure typed as 250 is stored as
        // 25 by the same tenfold display scale.
        EXPECT_EQ(host.model->ELogPCurve[1].X[0], 25);
        EXPECT_EQ(host.model->ELogPCurve[1].n, 1);
        EXPECT_EQ(d->Qflg_YD()->item(0, Dialog5Form::SelectorColumn("e_logp"))->text(), QStringLiteral("○"));
        ClickCell(d->Qflg_YD(), 1, Dialog5Form::SelectorColumn("mv_logp"));
        Type(d->Qflg_GD(), 2, Dialog5Form::PointColumn("value"), "0.002");
        CloseBy(*d, how);
        EXPECT_FALSE(d->isVisible());
        // Cancel and the close box both undo every change made in the model while the dialog was
        // open, including the new point.
        EXPECT_EQ(host.model->ELogPCurve[1].n, 0);
        EXPECT_EQ(host.model->MvCurve[2].Y, before->MvCurve[2].Y);
        // Destroying the dialog makes the next pass build a new one.
        d.reset();
    }
}

// Whatever the curve, a new row with only its pressure, its value refused
// or only a value is no point: the curve keeps its points, none of them 0.
TEST_F(Dialog5Fixture, NoHalfFilledPointIsEverStored) {
    // Each kind pairs a selector column with a pointer to the model's curve array, plus a value
    // that kind refuses.
    const struct {
        int col;
        std::array<CurveTable, kMaxBlocks + 1> Model::*curves;
        const char* refused;
    } kinds[] = {{Dialog5Form::SelectorColumn("e_logp"), &Model::ELogPCurve, "-1"},
                 {Dialog5Form::SelectorColumn("mv_logp"), &Model::MvCurve, "1e9"},
                 {Dialog5Form::SelectorColumn("cv_logp"), &Model::CvCurve, "-5"}};
    for (const auto& k : kinds) {
        ClickCell(d->Qflg_YD(), 1, k.col);
        // A reference into the model, so it shows any change the dialog makes while it is open.
        const CurveTable& curve = (*host.model.*k.curves)[2];
        const int n = curve.n;
        grid::QEX_FLG* g = d->Qflg_GD();
        // Row n+1 is the first empty row after the curve's n points.
        Type(g, n + 1, Dialog5Form::PointColumn("pressure"), "500");
        EXPECT_EQ(curve.n, n) << k.col;
        host.messages.Clear();
        // The refusal shows one message, and the half-filled row still adds no point.
        Type(g, n + 1, Dialog5Form::PointColumn("value"), k.refused);
        EXPECT_EQ(host.messages.Count(), 1u) << k.col;
        EXPECT_EQ(curve.n, n) << k.col;
        // Row n+2 gets a value without a pressure, and that does not make a point either.
        Type(g, n + 2, Dialog5Form::PointColumn("value"), "3");  // a value without its pressure
        EXPECT_EQ(curve.n, n) << k.col;
        for (int a = 0; a < curve.n; ++a) EXPECT_NE(curve.Y[a], 0) << k.col << " point " << a;
    }
    CloseBy(*d, Close::Ok);
    // After OK the Mv curve still has its three points, and the untouched e-logP curve is still
    // empty.
    EXPECT_EQ(host.model->MvCurve[2].n, 3);
    EXPECT_EQ(host.model->ELogPCurve[2].n, 0);
}

// Before any curve is chosen, the point grid opens no editor and refuses InsertRow.
TEST_F(Dialog5Fixture, TableTakesNoEditUntilACurveIsChosen) {
    grid::QEX_FLG* g = d->Qflg_GD();
    g->SetCurrentCell(1, Dialog5Form::PointColumn("pressure"));
    g->edit(g->currentIndex());
    EXPECT_EQ(g->viewport()->findChild<QLineEdit*>(), nullptr);
    EXPECT_FALSE(g->InsertRow());
    ClickCell(d->Qflg_YD(), 1, Dialog5Form::SelectorColumn("mv_logp"));
    // Choosing the name column after a curve leaves the grid showing that curve, but it opens no
    // editor.
    ClickCell(d->Qflg_YD(), 1, Dialog5Form::SelectorColumn("name"));  // a name: the table shows the curve but takes nothing
    g->edit(g->currentIndex());
    EXPECT_EQ(g->viewport()->findChild<QLineEdit*>(), nullptr);
    EXPECT_EQ(host.model->MvCurve[2].n, 3);
}

// While the y box has focus, pic_sw is 1. Typing a maximum repaints the plot only for values of 1
// or more.
TEST_F(Dialog5Fixture, AxisBoxes) {
    ClickCell(d->Qflg_YD(), 0, Dialog5Form::SelectorColumn("e_logp"));
    QLineEdit* y = d->txt_y();
    y->setFocus();
    // The window is made active so that focus changes produce the focus events the box reacts to.
    QApplication::setActiveWindow(d.get());
    QCoreApplication::processEvents();
    ASSERT_EQ(d->Form().pic_sw(), 1);
    const int renders = d->Picture1()->RenderCount();
    y->selectAll();
    QTest::keyClicks(y, "0.5");
    // Each prefix of "0.5" is below 1. No repaint happens, and the stored maximum stays at 6.
    EXPECT_EQ(d->Picture1()->RenderCount(), renders);  // "0", "0." and "0.5" are below 1: no repaint
    EXPECT_EQ(d->Form().CurveYMax(0), 6);
    EXPECT_EQ(y->text(), "0.5");
    y->selectAll();
    QTest::keyClicks(y, "6.5");
    EXPECT_EQ(d->Form().CurveYMax(0), 6.5);
    d->OKButton()->setFocus();
    QCoreApplication::processEvents();
    // Moving focus to OK sets pic_sw back to 0.
    EXPECT_EQ(d->Form().pic_sw(), 0);
    ClickCell(d->Qflg_YD(), 0, Dialog5Form::SelectorColumn("mv_logp"));
    ClickCell(d->Qflg_YD(), 0, Dialog5Form::SelectorColumn("e_logp"));
    // After switching curves and back, the box shows the stored 6.5 as "7".
    EXPECT_EQ(y->text(), "7");
}

// Whatever the curve and the maxima, the two maximum boxes cover none of the
// plot's labels (the axes' end labels above all), measured in the plot's
// font.
TEST_F(Dialog5Fixture, AxisMaximaLeaveEveryLabelInSight) {
    // Pairs of x and y maxima that cover the three curve kinds, from small to very large values.
    const int E = Dialog5Form::SelectorColumn("e_logp"), Mv = Dialog5Form::SelectorColumn("mv_logp"),
              Cv = Dialog5Form::SelectorColumn("cv_logp");
    const struct {
        int column;
        const char *x, *y;
    } cases[] = {{E, "1000", "6"},  {E, "100", "3"},     {E, "100000", "10"},     {Mv, "1000", "0.1"},
                 {Mv, "10000", "1"}, {Cv, "1000", "1000"}, {Cv, "100000", "100000"}, {Cv, "10", "10"}};
    // The box geometry is in pixels and the recorded plot is in twips. The scale converts the
    // boxes into the plot's units.
    const TwipsScale sc = ScreenTwips(d->Picture1());
    const QFontMetricsF fm(d->Picture1()->font());
    auto twips = [&](const QRect& r) {
        return QRectF(r.x() * sc.perPixelX, r.y() * sc.perPixelY, r.width() * sc.perPixelX, r.height() * sc.perPixelY);
    };
    for (const auto& c : cases) {
        ClickCell(d->Qflg_YD(), 0, c.column);
        for (auto [box, text] : {std::pair{d->txt_x(), c.x}, std::pair{d->txt_y(), c.y}}) {
            box->selectAll();
            QTest::keyClicks(box, text);
        }
        // A recording surface, sized in twips, that keeps each text the plot draws and where it is
        // drawn.
        test::RecordingPicture pic(5715, 4815, 9, sc);
        DrawSoilCurvePlot(pic, d->Form().PlotInput());  // the axes whether or not the curve has points
        int labels = 0;
        for (const test::DrawOp& t : pic.Texts()) {
            const QString q = QString::fromStdString(t.text);
            // Each label's extent is estimated from its drawn origin and the width and height the
            // plot's font gives for its text, converted to twips.
            const QRectF label(t.x1, t.y1, fm.horizontalAdvance(q) * sc.perPixelX, fm.height() * sc.perPixelY);
            ++labels;
            for (QLineEdit* box : {d->txt_x(), d->txt_y()})
                EXPECT_FALSE(label.intersects(twips(box->geometry())))
                    << "\"" << t.text << "\" under the box \"" << box->text().toStdString() << "\" (column " << c.column
                    << ")";
        }
        // Checks that the axes really drew labels, so the test cannot pass on an empty plot.
        EXPECT_GE(labels, 4);
    }
}

// The axis maxima refuse a letter every time, naming the box; the plot and
// the curve keep the maximum the box gets back.
TEST_F(Dialog5Fixture, AxisBoxesRefuseLettersEveryTime) {
    // Each box rejects non-numeric text when focus leaves it. Running "l000" a second time checks
    // that the refusal repeats.
    ClickCell(d->Qflg_YD(), 0, Dialog5Form::SelectorColumn("e_logp"));
    QApplication::setActiveWindow(d.get());
    const struct {
        QLineEdit* box;
        const char* message;
        // Reads the maximum the form currently stores for the box's axis.
        std::function<double()> stored;
    } boxes[] = {
        {d->txt_x(), "「圧力軸の最大値」には数値を入力してください。", [&] { return d->Form().CurveXMax(0); }},
        {d->txt_y(), "「縦軸の最大値」には数値を入力してください。", [&] { return d->Form().CurveYMax(0); }},
    };
    for (const auto& b : boxes) {
        const QString kept = b.box->text();
        const double value = b.stored();
        for (const char* bad : {"l000", "x", "l000"}) {
            SCOPED_TRACE(std::string(b.message) + " " + bad);
            host.messages.Clear();
            b.box->setFocus();
            b.box->selectAll();
            QTest::keyClicks(b.box, QString::fromUtf8(bad));
            // Tab tries to move focus away, which triggers the check.
            QTest::keyClick(b.box, Qt::Key_Tab);
            ASSERT_EQ(host.messages.Count(), 1u);
            EXPECT_EQ(host.messages.Last().text, b.message);
            // After the refusal the box shows its earlier text again, keeps focus, and the stored
            // maximum is unchanged.
            EXPECT_EQ(b.box->text(), kept);
            EXPECT_TRUE(b.box->hasFocus());
            EXPECT_EQ(b.stored(), value);
        }
    }
}

// The sand button opens the sand-curve dialog modally. The callback cancels it, so the click
// returns and the soil dialog is still shown.
TEST_F(Dialog5Fixture, SandButtonOpensTheSandCurves) {
    bool opened = false;
    test::WhenModal<Dialog8>([&](Dialog8* s) {
        opened = true;
        s->CancelClicked();
    });
    QTest::mouseClick(d->cmd_dg5(), Qt::LeftButton);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(d->isVisible());
}


// ---- round trips ---------------------------------------------------------------------

// Values that no display format shows whole.
constexpr double kAwkward[] = {1.23456, 0.0001234, 9.81, 1e-7, 0.333333333333, 12345.6789, 2.5e-5};

// Cycles through kAwkward and multiplies by k+1. For example, Awkward(8) = 0.0001234 × 9.
double Awkward(int k) { return kAwkward[static_cast<std::size_t>(k) % std::size(kAwkward)] * (1 + k); }

// Compares the whole X and Y arrays byte for byte, including slots past n, so any write to any
// slot counts as a change.
bool SameBits(const CurveTable& a, const CurveTable& b) {
    return a.n == b.n && std::memcmp(a.X.data(), b.X.data(), sizeof a.X) == 0 &&
           std::memcmp(a.Y.data(), b.Y.data(), sizeof a.Y) == 0;
}

// Two clay layers, each curve full (21 points) of awkward values.
void AwkwardCurves(Model& m) {
    // Both layers are clay, so each gets a selector row with all three curves, filled to
    // kMaxCurvePts points.
    m.SoilLayerCount = 2;
    for (int i = 0; i < 2; ++i) {
        m.SoilLayer[i].Name = i == 0 ? "上部粘土" : "下部粘土";
        m.SoilParam[i].SoilType = 0;
        for (auto* t : {&m.ELogPCurve, &m.MvCurve, &m.CvCurve}) {
            CurveTable& c = (*t)[i];
            c.n = kMaxCurvePts;
            for (int k = 0; k < kMaxCurvePts; ++k) {
                // The Y values use offset k+3 so they differ from the X values of the same point.
                c.X[k] = Awkward(k + i);
                c.Y[k] = Awkward(k + 3 + i);
            }
        }
    }
}

// Visiting every curve without typing must leave every bit of the model as it was. A single edit
// must change only the value typed.
TEST(CurveRoundTrip, Dialog5OkWithoutEditsKeepsEveryBitAndOneEditOneValue) {
    FakeEditorHost host;
    AwkwardCurves(*host.model);
    const Model before = *host.model;
    Dialog5 d(host, nullptr);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // Visit every curve of both layers, and the name column between them.
    for (int row : {0, 1})
        for (const char* col : {"e_logp", "mv_logp", "cv_logp", "name"})
            ClickCell(d.Qflg_YD(), row, Dialog5Form::SelectorColumn(col));
    // Visiting curves and the name column between them must not write any curve back.
    CloseBy(d, Close::Ok);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(SameBits(host.model->ELogPCurve[i], before.ELogPCurve[i])) << i;
        EXPECT_TRUE(SameBits(host.model->MvCurve[i], before.MvCurve[i])) << i;
        EXPECT_TRUE(SameBits(host.model->CvCurve[i], before.CvCurve[i])) << i;
    }

    // One edit per kind: only the typed value moves, as shown in the model's units.
    for (int kind = 0; kind < 3; ++kind) {  // e-logP, Mv, Cv
        FakeEditorHost h;
        AwkwardCurves(*h.model);
        Dialog5 e(h, nullptr);
        e.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
        // Selector row 1 is layer index 1. Curve columns follow one another from kFirstCurveCol in
        // the order e-logP, Mv, Cv.
        ClickCell(e.Qflg_YD(), 1, Dialog5Form::kFirstCurveCol + kind);
        // Row 21 is point index 20. Only Mv (kind 1) stores a tenth of what is shown, so 0.5 typed
        // becomes 5 for Mv and 0.5 otherwise.
        Type(e.Qflg_GD(), 21, Dialog5Form::PointColumn("value"), "0.5");
        Type(e.Qflg_GD(), 7, Dialog5Form::PointColumn("pressure"), "250");
        CloseBy(e, Close::Ok);
        auto& table = kind == 0 ? h.model->ELogPCurve : kind == 1 ? h.model->MvCurve : h.model->CvCurve;
        const auto& old = kind == 0 ? before.ELogPCurve : kind == 1 ? before.MvCurve : before.CvCurve;
        CurveTable want = old[1];
        want.Y[20] = kind == 1 ? 5 : 0.5;
        // Row 7 is point index 6, and the pressure typed as 250 is stored as 25 for every kind.
        want.X[6] = 25;
        EXPECT_EQ(table[1].n, kMaxCurvePts) << kind;
        for (int k = 0; k < kMaxCurvePts; ++k) {
            EXPECT_EQ(table[1].X[k], want.X[k]) << kind << " X" << k;
            EXPECT_EQ(table[1].Y[k], want.Y[k]) << kind << " Y" << k;
        }
        // The layer that was not edited keeps every bit.
        EXPECT_TRUE(SameBits(table[0], old[0])) << kind;
    }
}

TEST(CurveRoundTrip, Dialog8OkWithoutEditsKeepsEveryBitAndOneEditOneValue) {
    for (bool edit : {false, true}) {
        FakeEditorHost host;
        // Fills each table up to and including index kSandCurves, and later checks each one, so
        // none of them is changed except by the edit.
        for (int c = 0; c <= kSandCurves; ++c) {
            CurveTable& t = host.model->BKHoughCurve[c];
            t.n = kMaxCurvePts;
            for (int a = 0; a < kMaxCurvePts; ++a) {
                t.X[a] = Awkward(a);
                t.Y[a] = Awkward(a + c + 1);
            }
        }
        const Model before = *host.model;
        Dialog8 d(host, nullptr);
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        // Row 4 is point index 3, and the "dense" column writes curve 3.
        if (edit) Type(d.Qflg_BK(), 4, Dialog8::Column("dense"), "0.75");
        host.messages.Script(MsgAnswer::Yes);  // the awkward curves rise: kept as they stand
        CloseBy(d, Close::Ok);
        for (int c = 0; c <= kSandCurves; ++c) {
            CurveTable want = before.BKHoughCurve[c];
            // Only that one void ratio is expected to differ.
            if (edit && c == 3) want.Y[3] = 0.75;
            EXPECT_TRUE(SameBits(host.model->BKHoughCurve[c], want)) << edit << " curve " << c;
        }
    }
}

// Four layers whose details have more digits than the grid shows. Method 7 has no list item, and
// its code must come back unchanged.
TEST(CurveRoundTrip, Dialog11OkWithoutEditsKeepsEveryTypedValue) {
    for (bool edit : {false, true}) {
        FakeEditorHost host;
        Model& m = *host.model;
        m.SoilLayerCount = 4;
        for (int i = 0; i < 4; ++i) m.SoilLayer[i].Name = "層" + std::to_string(i + 1);
        m.DrainMethod[0] = {0, {1.23456, 0.0001234, 9.81, 1e-7, 1.23456, 0.0001234, 1}};
        m.DrainMethod[1] = {1, {1.23456, 0.0512345, 0.98765, 1e-7, 2.345678, 0.2345678, 0.5}};
        m.DrainMethod[2] = {2, {2.0000001, 0.0501, 1.00049, 0.0001234, 9.81, 0.6000001, 0.4}};
        // A method code outside the list must survive OK unchanged.
        m.DrainMethod[3] = {7, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}};  // a code outside the list
        const Model before = m;
        Dialog11 d(host, nullptr);
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        if (edit) Type(d.Qflg_SB(), 2, Dialog11::Column("alpha"), "1.5");
        CloseBy(d, Close::Ok);
        EXPECT_FALSE(d.isVisible());
        for (int i = 0; i < 4; ++i) {
            DrainMethodRec want = before.DrainMethod[i];
            // Row 2 is layer index 1, so only that layer's alpha changes.
            if (edit && i == 1) want.Detail[kAlpha] = 1.5;
            EXPECT_EQ(m.DrainMethod[i].Method, want.Method) << i;
            // The first six details must be stored exactly as they were, apart from the single
            // typed edit.
            for (int k = 0; k < 6; ++k) EXPECT_EQ(m.DrainMethod[i].Detail[k], want.Detail[k]) << edit << " " << i << "," << k;
            // The seventh detail is written from ReductionFactor of the stored method, share ratio
            // and replace ratio, not kept from before.
            EXPECT_EQ(m.DrainMethod[i].Detail[kReductionFactor], ReductionFactor(want.Method, want.Detail[kShareRatio], want.Detail[kReplaceRatio])) << i;
        }
    }
}


TEST(CurveRoundTrip, InsertsDeletesAndRefusedEntriesMoveOnlyWhatTheUserTouched) {
    FakeEditorHost host;
    AwkwardCurves(*host.model);
    // One slot of the Mv curve is freed, so inserting a point still fits within kMaxCurvePts.
    host.model->MvCurve[0].n = 20;
    for (int c = 0; c < kSandCurves; ++c) {
        host.model->BKHoughCurve[c].n = 4;
        for (int a = 0; a < 4; ++a) {
            host.model->BKHoughCurve[c].X[a] = Awkward(a);
            host.model->BKHoughCurve[c].Y[a] = Awkward(a + c);
        }
    }
    const Model before = *host.model;
    Dialog5 d(host, nullptr);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    ClickCell(d.Qflg_YD(), 0, Dialog5Form::SelectorColumn("mv_logp"));
    grid::QEX_FLG* g = d.Qflg_GD();
    g->SetCurrentCell(3, Dialog5Form::PointColumn("pressure"));
    // Inserting at row 3 places an empty point before old point 2. Rows now read p0, p1, new, p2,
    // p3, and so on.
    ASSERT_TRUE(g->InsertRow());
    QCoreApplication::processEvents();
    // The new point gets pressure 10 and Mv 0.02, both stored under the shown scale.
    Type(g, 3, Dialog5Form::PointColumn("pressure"), "100");
    Type(g, 3, Dialog5Form::PointColumn("value"), "0.002");
    // Row 5 now holds old point 3. Its refused value leaves the point as it was.
    Type(g, 5, Dialog5Form::PointColumn("value"), "-1");  // refused: the point keeps its own value
    g->SetCurrentCell(1, Dialog5Form::PointColumn("pressure"));
    // Deleting row 1 removes old point 0, so 20 points plus 1 inserted minus 1 deleted leaves 20.
    ASSERT_TRUE(g->DeleteRow());
    QCoreApplication::processEvents();
    CloseBy(d, Close::Ok);
    const CurveTable& was = before.MvCurve[0];
    const CurveTable& now = host.model->MvCurve[0];
    ASSERT_EQ(now.n, 20);
    // Old points 1, (new), 2, 3, ... 19.
    EXPECT_EQ(now.X[0], was.X[1]);
    EXPECT_EQ(now.Y[0], was.Y[1]);
    EXPECT_EQ(now.X[1], 10);
    EXPECT_DOUBLE_EQ(now.Y[1], 0.02);
    for (int k = 2; k < 20; ++k) {
        EXPECT_EQ(now.X[k], was.X[k]) << k;
        EXPECT_EQ(now.Y[k], was.Y[k]) << k;
    }

    // The sand dialog is opened on the same host after the soil dialog has closed.
    Dialog8 s(host, nullptr);
    s.show();
    s.Qflg_BK()->SetCurrentCell(1, Dialog8::Column("pressure"));
    // Row 1 is point 0. Deleting it removes that point from all five curves at once, because the
    // rows are shared.
    ASSERT_TRUE(s.Qflg_BK()->DeleteRow());
    host.messages.Script(MsgAnswer::Yes);  // the awkward curves rise: kept as they stand
    CloseBy(s, Close::Ok);
    for (int c = 0; c < kSandCurves; ++c) {
        // Each curve loses one point, and the rest move up one place with their exact values.
        EXPECT_EQ(host.model->BKHoughCurve[c].n, before.BKHoughCurve[c].n - 1);
        for (int a = 0; a + 1 < before.BKHoughCurve[c].n; ++a) {
            EXPECT_EQ(host.model->BKHoughCurve[c].X[a], before.BKHoughCurve[c].X[a + 1]);
            EXPECT_EQ(host.model->BKHoughCurve[c].Y[a], before.BKHoughCurve[c].Y[a + 1]);
        }
    }
}

}  // namespace
}  // namespace kova
