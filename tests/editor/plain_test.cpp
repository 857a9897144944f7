// The main window's plain helpers: names, switch, stale files, result
// read-back, engine messages and layout.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <random>

#include "editing/layout.hpp"
#include "editing/names.hpp"
#include "editing/results.hpp"
#include "editing/run_commands.hpp"
#include "editing/stale_results.hpp"
#include "tests/editor/editor_fixture.hpp"
#include "textio/cformat.hpp"
#include "tests/support/section_tables.hpp"
#include "tests/support/tempdir.hpp"

using namespace kova;
namespace fs = std::filesystem;

namespace {

// Each row is the given text followed by CR LF. The default row "1.5,-2,0.125" gives x = 1.5, y =
// -2 and value 0.125, which the read-back tests look for.
std::string Rows(int n, const char* row = "1.5,-2,0.125") {
    std::string s;
    for (int i = 0; i < n; ++i) s += std::string(row) + "\r\n";
    return s;
}

// The title is the file name up to its first dot, so "site.old.kov" gives "site" and ".kov" gives
// an empty title. A dot in a folder name is ignored. The caption is "Kovadex - " followed by that
// title, and a name with no dot, such as 無題, is used as it is.
TEST(Names, FileTitleAndCaption) {
    struct Case {
        const char* path;
        const char* title;
    } cases[] = {
        {"/data/site.old.kov", "site"},
        {"/data/site.kov", "site"},
        {"site", "site"},
        {"/d.ir/plain", "plain"},  // a dot in a folder does not count
        {"/data/.kov", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FileTitle(c.path), c.title) << c.path;
    EXPECT_EQ(CaptionFor("無題"), "Kovadex - 無題");
    EXPECT_EQ(CaptionFor("/x/site.old.kov"), "Kovadex - site");
}

// The switch is on only when the line, with surrounding spaces and tabs trimmed, is "/rvm" in any
// letter case. An extra word, extra letters, a different leading sign or an empty line all leave
// it off.
TEST(Names, SheetPileSwitchIsTheWholeTrimmedLineInAnyCase) {
    struct Case {
        const char* line;
        bool on;
    } cases[] = {
        {"/rvm", true}, {"  /RVM \t", true}, {"/Rvm", true}, {"/rvm x", false},
        {"rvm", false}, {"", false},         {"/rvmm", false}, {"-rvm", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSheetPileSwitch(c.line), c.on) << '"' << c.line << '"';
}

// DeleteStaleResults returns the paths it could not remove, so an empty result means every
// matching file went. The `kept` names are near misses (one letter more or less, or the other
// letter case), so each must survive.
TEST(StaleResults, RemovesTheResultFilesOnlyAndNamesWhatStayed) {
    test::TempDir d;
    const char* gone[] = {"TK_DATA.PDT", "TK_DT_01.PDT", "TK_DT_.PDT", "KT_ZUMEN.PZK", "TNJ_H_03.PZK",
                          "TNK_Z_12.PZK", "CAL_TNK.DAT", "CAL_TNX.DAT", "tnk.csv"};
    const char* kept[] = {"TNK_MAX.PZK", "tnk1.csv", "CAL_TN.DAT", "CAL_TNKK.DAT", "TNK.CSV",
                          "tk_data.pdt", "KOVA_JKN.ORG", "BKHough1.CSV"};
    for (const char* n : gone) test::WriteBytes(d / n, "x");
    for (const char* n : kept) test::WriteBytes(d / n, "x");
    // A folder carrying a result file's name is never removed.
    fs::create_directories(d / "TK_DT_09.PDT");  // a folder is never a result
    EXPECT_TRUE(DeleteStaleResults(d.path()).empty());
    for (const char* n : gone) EXPECT_FALSE(fs::exists(d / n)) << n;
    for (const char* n : kept) EXPECT_TRUE(fs::exists(d / n)) << n;
    EXPECT_TRUE(fs::is_directory(d / "TK_DT_09.PDT"));

    // With the second argument true, TNK_MAX.PZK and tnk1.csv are removed as well, while
    // CAL_TN.DAT still stays.
    EXPECT_TRUE(DeleteStaleResults(d.path(), true).empty());
    EXPECT_FALSE(fs::exists(d / "TNK_MAX.PZK"));
    EXPECT_FALSE(fs::exists(d / "tnk1.csv"));
    EXPECT_TRUE(fs::exists(d / "CAL_TN.DAT"));

    // The scope closes before the checks so that Undeletable's destructor restores the folder mode
    // or clears the immutable flag, letting TempDir clean up. If no way to hold the file exists,
    // the test is skipped.
    test::WriteBytes(d / "tnk.csv", "x");
    std::vector<fs::path> failed;
    {
        test::Undeletable stays(d / "tnk.csv");
        if (!stays.Works()) GTEST_SKIP() << "no way to keep a file from being removed here";
        failed = DeleteStaleResults(d.path(), true);
    }
    // Only the held file fails, and the message gives just its file name, not the folder.
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(DeleteFailedText(failed[0]), "結果ﾌｧｲﾙ(tnk.csv)を削除出来ません。");
}

// Every table is pre-filled with 9s and 7s. A refused read must leave those values untouched,
// which shows that nothing is written unless both files are read whole.
TEST(ReadResults, BothTablesWholeOrNothing) {
    struct Case {
        const char* name;
        std::string profile, positions;
        bool ok;
    } cases[] = {
        {"whole", Rows(1000), Rows(3), true},
        {"blank lines after the rows", Rows(1000) + "\r\n \r\n", Rows(3), true},
        {"more rows than wanted", Rows(1003), Rows(5), false},
        {"one row a line of fields", Rows(1000, "1.5\n-2\n0.125"), Rows(3), false},
        {"999 profile rows", Rows(999), Rows(3), false},
        {"short position file", Rows(1000), Rows(2), false},
        {"no position file", Rows(1000), "", false},
        {"not a number", Rows(999) + "1,x,2\n", Rows(3), false},
        {"not finite", Rows(999) + "1,nan,2\n", Rows(3), false},
        {"two numbers a row", Rows(1000, "1.5,-2"), Rows(3), false},
        {"cut inside the last number", Rows(1000), Rows(3).substr(0, Rows(3).size() - 3), false},
        {"last line without its line end", Rows(1000), Rows(3).substr(0, Rows(3).size() - 2), false},
        {"junk after the rows", Rows(1000) + "x\r\n", Rows(3), false},
    };
    for (const Case& c : cases) {
        test::TempDir d;
        test::WriteBytes(d / "tnk.csv", c.profile);
        if (!c.positions.empty()) test::WriteBytes(d / "tnk1.csv", c.positions);
        auto m = std::make_unique<Model>();
        // All three positions stand at x = 1.5, the abscissa every row of Rows carries, so the
        // abscissa check passes.
        m->CalcPosCount = 3;
        for (int i = 0; i < 3; ++i) m->Cond.CalcPosX[static_cast<std::size_t>(i)] = 1.5;  // where Rows stands
        test::PutSoilRect(*m, 0, 0, 10, -5, 0);
        m->SettledSurface[0] = ResultRow{9, 9, 9};
        for (auto& r : m->CalcPosResult) r = ResultRow{7, 7, 7};
        EXPECT_EQ(ReadResults(d.path(), *m), c.ok) << c.name;
        if (c.ok) {
            // On success, the profile's row 999 and position row 2 are filled in, slots 3 to 19
            // past the three positions are set to -1, and slot 20 keeps its 7.
            EXPECT_EQ(m->SettledSurface[999].v, 0.125) << c.name;
            EXPECT_EQ(m->CalcPosResult[2].y, -2) << c.name;
            for (int i = 3; i < 20; ++i) EXPECT_EQ(m->CalcPosResult[i].v, -1) << c.name << " " << i;
            EXPECT_EQ(m->CalcPosResult[20].v, 7) << c.name;  // the spare slot is left alone
        } else {
            // After a refusal, the pre-fills 9 and 7 are still in place.
            EXPECT_EQ(m->SettledSurface[0].v, 9) << c.name;
            EXPECT_EQ(m->CalcPosResult[0].v, 7) << c.name;
        }
    }
    // Without positions tnk1.csv is still needed, but no row of it.
    test::TempDir d;
    test::WriteBytes(d / "tnk.csv", Rows(1000));
    test::WriteBytes(d / "tnk1.csv", "");
    auto m = std::make_unique<Model>();
    test::PutSoilRect(*m, 0, 0, 10, -5, 0);
    EXPECT_TRUE(ReadResults(d.path(), *m));
}

// Sections as users draw them (layers stacked between sloping lines across
// the section, a position anywhere on it), the thickness taken from those
// lines: a settlement just under it is taken; at it or beyond, below zero,
// or at a position moved by more than the six printed decimals, refused by
// file, row and cause.
TEST(ReadResults, SettlementsAndAbscissaeHeldToTheSection) {
    // The fixed seed makes the 24 random sections the same on every run.
    std::mt19937 rng(60);
    auto uni = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    // %lf prints six decimals, the precision that the abscissa check is held to.
    auto row = [](double x, double v) { return CFormat("%lf,1.5,%lf\n", x, v); };
    for (int trial = 0; trial < 24; ++trial) {
        const double x0 = uni(-50, 0), x1 = uni(20, 120), x = std::round(uni(x0, x1) * 1000) / 1000;
        const int n = 1 + trial % 4;
        // Each vector holds the heights of the boundary lines at x0 (left) and x1 (right), from
        // the top line down. Each layer is between 0.2 and 8 thick at each end.
        std::vector<double> left{uni(-1, 3)}, right{uni(-1, 3)};  // the lines, top down
        auto m = std::make_unique<Model>();
        for (int k = 0; k < n; ++k) {
            left.push_back(left.back() - uni(0.2, 8));
            right.push_back(right.back() - uni(0.2, 8));
            SoilBlock& b = m->SoilLayer[static_cast<std::size_t>(k)];
            b.PX = {x0, x1, x1, x0};
            b.PY = {left[k], right[k], right[k + 1], left[k + 1]};
            b.nPt = 4;
        }
        m->SoilLayerCount = static_cast<i16>(n);
        m->CalcPosCount = 1;
        m->Cond.CalcPosX[0] = x;
        // The total thickness at x is interpolated linearly between the left and right
        // thicknesses. For example, 10 at x0 and 20 at x1 give 15 halfway across.
        const double depth = (left[0] - left[n]) + (x - x0) * ((right[0] - right[n]) - (left[0] - left[n])) / (x1 - x0);
        std::string profile;
        // The profile has 1000 rows spread evenly from x0 to x1, each with a settlement of 0.
        for (int i = 0; i < 1000; ++i) profile += row(x0 + (x1 - x0) * i / 999.0, 0);
        // Moving x by 4e-7 rounds away in the six printed decimals, so it is taken, while a move
        // of 2e-6 shows and is refused. A settlement just under the depth is taken, while one just
        // over it or below zero is refused. Each refusal reason must begin with `told`.
        const struct {
            double x, v;
            const char* told;  // "" when taken
        } cases[] = {{x, 0, ""},
                     {x + 4e-7, depth * 0.999 - 1e-6, ""},
                     {x, depth + 0.001, "tnk1.csv 1行目: 沈下量("},
                     {x, -0.001, "tnk1.csv 1行目: 沈下量(-0.001000)が負の値です。"},
                     {x + 2e-6, depth * 0.5, "tnk1.csv 1行目: X座標("}};
        for (const auto& c : cases) {
            test::TempDir d;
            test::WriteBytes(d / "tnk.csv", profile);
            test::WriteBytes(d / "tnk1.csv", row(c.x, c.v));
            m->CalcPosResult[0] = ResultRow{7, 7, 7};
            std::string why;
            // A case is expected to succeed exactly when its `told` is empty.
            EXPECT_EQ(ReadResults(d.path(), *m, &why), !*c.told) << trial << " " << c.v << " of " << depth << why;
            EXPECT_EQ(why.rfind(c.told, 0), 0u) << why;
            // A value that is taken is stored as it reads back after %lf printing. A refused value
            // leaves the 7 from the pre-fill.
            EXPECT_EQ(m->CalcPosResult[0].v, *c.told ? 7 : std::stod(CFormat("%lf", c.v))) << trial;
        }
    }
}

// Lines are joined with CR and capped at 20. The caption before ": " is dropped, as are blank or
// space-only lines. Each of the three bytes that are not valid UTF-8 text becomes one '?'.
TEST(EngineMessageText, AtMostTwentyLinesOfValidText) {
    std::string many;
    for (int i = 1; i <= 25; ++i) many += "line " + std::to_string(i) + "\n";
    std::string t = EngineMessageText(many);
    EXPECT_EQ(t.rfind("line 1\rline 2\r", 0), 0u);
    EXPECT_NE(t.find("\rline 20"), std::string::npos);
    EXPECT_EQ(t.find("line 21"), std::string::npos);
    EXPECT_EQ(EngineMessageText("圧密沈下: 入力ﾌｧｲﾙがありません\r\n\r\n  \n"), "入力ﾌｧｲﾙがありません");
    EXPECT_EQ(EngineMessageText(std::string("a\xff\xc0\x80z\n")), "a???z");
    EXPECT_EQ(EngineMessageText(""), "");
}

// Each line the engine writes is "<caption>: <text>": the box shows the
// texts without the engine's own captions, and the blocks they name by
// number with the user's names.
TEST(EngineMessageText, TextsWithoutCaptionsAndBlocksWithTheirNames) {
    const struct {
        const char* said;
        const char* shown;
    } lines[] = {
        {"error: 土層 2 の圧縮指数Ccが正ではありません。\n", "土層 2「Ac1」 の圧縮指数Ccが正ではありません。"},
        {"ドレーン: 土層 1 のドレーン: 打設間隔dが正ではありません。\rこの土層は…\n",
         "土層 1 のドレーン: 打設間隔dが正ではありません。\rこの土層は…"},
        // A caption that names what the line is about stays.
        {"LogCv-LogP曲線: 未登録の土層があります。\n", "LogCv-LogP曲線: 未登録の土層があります。"},
        // Lines that differ only in their position are one, the positions
        // under it; a stage is part of the position; a line said twice is
        // shown once.
        {"LogCv-LogP曲線: 計算位置 1「A」 (X=10.000): 土層 2: 未登録の土層があります。\n"
         "LogCv-LogP曲線: 計算位置 2 (X=20.000): 土層 2: 未登録の土層があります。\n"
         "LogCv-LogP曲線: 計算位置 3 (X=30.000): 土層 2、土層 3: 未登録の土層があります。\n"
         "error: 計算位置 1 (X=1.000) 第2段階: 沈下量が計算できません。\n"
         "error: 計算位置 4 (X=4.000) 第2段階: 沈下量が計算できません。\n"
         "段階載荷: 第2段階の荷重の施工開始日が異なります。\n段階載荷: 第2段階の荷重の施工開始日が異なります。\n",
         "LogCv-LogP曲線: 土層 2「Ac1」: 未登録の土層があります。\r（計算位置 1「A」 (X=10.000)、計算位置 2 (X=20.000)）\r"
         "LogCv-LogP曲線: 計算位置 3 (X=30.000): 土層 2「Ac1」、土層 3「As」: 未登録の土層があります。\r"
         "沈下量が計算できません。\r（計算位置 1 (X=1.000) 第2段階、計算位置 4 (X=4.000) 第2段階）\r"
         "段階載荷: 第2段階の荷重の施工開始日が異なります。"},
        {"圧密沈下: 計算位置 2「B」 (X=1.000): 土層がありません。\n", "計算位置 2「B」 (X=1.000): 土層がありません。"},
        {"error: 土層 1 と土層 3 の外形線が重なっています。\n", "土層 1 と土層 3「As」 の外形線が重なっています。"},
        {"error: 盛土 1 と切土 2 と盛土 12\n", "盛土 1「一次盛土」 と切土 2 と盛土 12"},
        {"計算位置 1 (X=0): no caption here\n", "計算位置 1 (X=0): no caption here"},
        {"error: 条件ファイル(CAL_TNK.DAT)の3行目: 数値が正しく読めません。\n",
         "条件ファイル(CAL_TNK.DAT)の3行目: 数値が正しく読めません。"},
    };
    // Block N is named from index N-1. Soil layer 1 and cut 2 have no name, and embankment 12 lies
    // beyond the count, so these keep only their numbers in the expected text.
    auto m = std::make_unique<Model>();
    m->SoilLayerCount = 3;
    m->SoilLayer[1].Name = "Ac1";
    m->SoilLayer[2].Name = "As";
    m->EmbankmentCount = 1;
    m->Embankment[0].Name = "一次盛土";
    m->CutCount = 2;
    for (const auto& l : lines) EXPECT_EQ(NameEngineBlocks(EngineMessageText(l.said), *m), l.shown) << l.said;
}

TEST(Layout, CanvasAndBarsFollowTheBodyAndStayPositive) {
    // At 15 twips a pixel, an 800-pixel-wide body gives a canvas 780 pixels wide, which is 780 *
    // 15 - 60 = 11640 twips.
    TwipsScale s;  // 15 twips a pixel
    BodyLayout l = ComputeBodyLayout(800, 500, s);
    EXPECT_EQ(l.canvas.x, 4);
    EXPECT_EQ(l.canvas.y, 40);
    EXPECT_EQ(l.canvas.w, 800 - 4 - 17 + 1);
    EXPECT_EQ(l.canvas.h, 500 - 40 - 17 + 1);
    EXPECT_EQ(l.vsb.x + l.vsb.w, 800);
    EXPECT_EQ(l.hsb.y + l.hsb.h, 500);
    EXPECT_EQ(l.canvasWidthTwips, l.canvas.w * 15 - 60);
    EXPECT_EQ(l.canvasHeightTwips, l.canvas.h * 15 - 60);

    // In a body too small for its margins, the canvas width and both twip sizes are held at 1.
    BodyLayout tiny = ComputeBodyLayout(3, 2, s);
    EXPECT_EQ(tiny.canvas.w, 1);
    EXPECT_EQ(tiny.canvasWidthTwips, 1);
    EXPECT_EQ(tiny.canvasHeightTwips, 1);

    // The layout applies from 34 pixels wide (510 twips) and 167 pixels high (2505 twips). 33 and
    // 166 pixels fall just short.
    EXPECT_FALSE(LayoutApplies(33, 600, s));   // 495 twips wide
    EXPECT_FALSE(LayoutApplies(800, 166, s));  // 2490 twips high
    EXPECT_TRUE(LayoutApplies(34, 167, s));

    // Values beyond the range are clamped, NaN gives the lower bound, and values in range are
    // truncated toward zero, so -2.9 becomes -2.
    EXPECT_EQ(ClampToInt(3e12, 1, 2000000000), 2000000000);
    EXPECT_EQ(ClampToInt(-7.9, -5, 5), -5);
    EXPECT_EQ(ClampToInt(std::nan(""), 1, 9), 1);
    EXPECT_EQ(ClampToInt(-2.9, -5, 5), -2);
}

}  // namespace
