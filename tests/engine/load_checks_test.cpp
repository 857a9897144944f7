// The loads the engine can compute: block outlines the strips can carry
// and that share no ground with a layer, a reduction factor and a unit
// weight every method reads, one rule for a stage that removes
// load, and a reader that looks at the file before it reads it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "cal_builder.hpp"
#include "engine/data.hpp"
#include "testing/fakes.hpp"

using namespace enginetest;
using namespace kova::engine;

namespace {

namespace fs = std::filesystem;

// 6 m of clay on 0..100 under a 4 m embankment on 30..70, a position at 50.
Input Base(int method = 0) {
    Input f;
    f.layers.push_back(Clay({f.Point(0, 0), f.Point(100, 0), f.Point(100, -6), f.Point(0, -6)}, 17, method));
    f.layers[0].elogp.pts = {{1, 2.0}, {10, 1.6}, {100, 1.2}, {1000, 0.8}};
    f.blocks.push_back(Block{{f.Point(30, 0), f.Point(40, 4), f.Point(60, 4), f.Point(70, 0)}, 19, 1, 0, 30});
    f.positions.push_back({50, "C"});
    return f;
}

// An outline whose vertex at x0 + 10 pokes 0.5 mm above its edge along
// y = 0 from x0 to far: it crosses itself just below that vertex.
std::vector<int> Poking(Input& f, double x0, double far) {
    return {f.Point(x0, 0),        f.Point(far, 0),          f.Point(far, -10),
            f.Point(x0 + 10, -10), f.Point(x0 + 10, 0.0005), f.Point(x0, -10)};
}

struct Refusal {
    const char* what;
    std::function<void(Input&)> change;
    const char* message;  // a part of the one message shown
};

}  // namespace

TEST(EngineLoadChecks, ImpossibleBlocksAndFactorsAreRefusedBeforeAnyFile) {
    const std::vector<Refusal> cases = {
        {"a slope folded back",
         [](Input& f) {
             f.blocks[0].verts = {f.Point(30, 0), f.Point(50, 4), f.Point(35, 5), f.Point(60, 6), f.Point(70, 0)};
         },
         "盛土 1 の外形線が張り出しています"},
        {"a hook",
         [](Input& f) {
             f.blocks[0].verts = {f.Point(30, 0), f.Point(40, 4), f.Point(60, 4), f.Point(60, 6),
                                  f.Point(35, 6), f.Point(35, 8), f.Point(70, 8), f.Point(70, 0)};
         },
         "盛土 1 の外形線が張り出しています"},
        {"the same block twice", [](Input& f) { f.blocks.push_back(f.blocks[0]); },
         "盛土 1 と盛土 2 の外形線が重なっています"},
        {"a block over part of another",
         [](Input& f) {
             f.blocks.push_back(Block{{f.Point(60, 0), f.Point(65, 5), f.Point(80, 0)}, 18, 2, 0, 0});
         },
         "盛土 1 と盛土 2 の外形線が重なっています"},
        {"cuts that overlap",
         [](Input& f) {
             for (double x0 : {10.0, 15.0})
                 f.cuts.push_back(
                     Block{{f.Point(x0, 0), f.Point(x0 + 10, 0), f.Point(x0 + 10, -1), f.Point(x0, -1)}, 16});
         },
         "切土 1 と切土 2 の外形線が重なっています"},
        {"an overhanging cut",
         [](Input& f) {
             f.cuts.push_back(Block{{f.Point(10, 0), f.Point(20, 0), f.Point(20, -1), f.Point(12, -1), f.Point(12, -2),
                                     f.Point(20, -2), f.Point(20, -3), f.Point(10, -3)},
                                    16});
         },
         "切土 1 の外形線が張り出しています"},
        {"an edge of 1e6 m", [](Input& f) { f.layers.push_back(Clay(Poking(f, 200, 1e6), 17, 0)); },
         "土層 2 の外形線が交差しています"},
        {"an embankment edge of 1e7 m",
         [](Input& f) {
             f.blocks.push_back(Block{Poking(f, 200, 1e7), 19, 1, 0, 0});
         },
         "盛土 2 の外形線が交差しています"},
        {"beta 0, e-logP", [](Input& f) { f.layers[0].beta = 0; }, "土層 1 の沈下低減係数βが 0 です（e-logP法"},
        {"beta 2, Cc",
         [](Input& f) {
             f.layers[0].method = 1;
             f.layers[0].beta = 2;
         },
         "土層 1 の沈下低減係数βが 2 です（Cc法"},
        {"beta 1.667, Mv",
         [](Input& f) {
             f.layers[0].method = 2;
             f.layers[0].beta = 1.667;
         },
         "βが 1.667 です（Mv法"},
        {"beta 0, sand",
         [](Input& f) {
             f.layers[0].kind = 1;
             f.layers[0].method = 3;
             f.layers[0].beta = 0;
         },
         "βが 0 です（B.K.Hough法"},
        // %g would print it as 1, a factor the message allows.
        {"beta 1.0000001", [](Input& f) { f.layers[0].beta = 1.0000001; }, "βが 1.0000001 です（e-logP法"},
        // The overburden pressure is the weight of the ground above.
        {"a clay of unit weight 0, Cc",
         [](Input& f) {
             f.layers[0].method = 1;
             f.layers[0].gamma = 0;
         },
         "土層 1 の有効重量が 0 です（Cc法"},
        {"a clay of unit weight 0, Mv",
         [](Input& f) {
             f.layers[0].method = 2;
             f.layers[0].gamma = 0;
         },
         "土層 1 の有効重量が 0 です（Mv法"},
        // The band a fill shares with a layer would be ground and load.
        {"a fill whose base lies 1 m inside the clay",
         [](Input& f) {
             f.blocks[0].verts = {f.Point(30, -1), f.Point(40, 4), f.Point(60, 4), f.Point(70, -1)};
         },
         "盛土 1 と土層 1 の外形線が重なっています"},
        {"a sliver of 2 mm under one toe of a second fill",
         [](Input& f) {
             f.blocks.push_back(Block{{f.Point(70, -0.002), f.Point(75, 1), f.Point(90, 0)}, 18, 2, 60, 30});
         },
         "盛土 2 と土層 1 の外形線が重なっています"},
        // Each column of a fill acts at its own base, here in the air.
        {"a second fill leaning out over the first's slope",
         [](Input& f) {
             f.blocks.push_back(Block{{f.Point(36, 2.4), f.Point(32, 10), f.Point(45, 10), f.Point(45, 4), f.Point(40, 4)},
                                      19, 2, 60, 30});
         },
         "盛土 2 の下端が x = 34.000 m で土層にも他の盛土にも載っていません"},
        {"a fill beside the clay, past its end",
         [](Input& f) { f.blocks.push_back(Block{{f.Point(100, 0), f.Point(103, 2), f.Point(103, 0)}, 19, 1, 0, 30}); },
         "盛土 2 の下端が x = 101.500 m"},
        {"a fill floating 2 mm above the clay",
         [](Input& f) {
             f.blocks[0].verts = {f.Point(30, 0.002), f.Point(40, 4), f.Point(60, 4), f.Point(70, 0.002)};
         },
         "盛土 1 の下端が x = 50.000 m"},
        {"a clay bulging up into the fill",
         [](Input& f) {
             f.layers[0].verts = {f.Point(0, 0), f.Point(45, 0), f.Point(50, 1), f.Point(55, 0), f.Point(100, 0),
                                  f.Point(100, -6), f.Point(0, -6)};
         },
         "盛土 1 と土層 1 の外形線が重なっています"},
    };
    EXPECT_EQ(EngineRun(Base(), 1).code, 0);
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        Input f = Base();
        c.change(f);
        EngineRun r(f, 1);
        EXPECT_EQ(r.code, 1);
        ASSERT_GE(r.msgs.Count(), 1u);
        EXPECT_NE(r.msgs.Last().text.find(c.message), std::string::npos) << r.msgs.Last().text;
        EXPECT_FALSE(r.Has("TK_DATA.PDT") || r.Has("tnk.csv") || r.Has("tnk1.csv"));
    }
    // What a layer reads nothing by keeps any factor and any weight, and its
    // report shows no factor beside the settlement it does not compute; a
    // factor of 1e-6 is not shown as 0.000. Blocks that meet along an edge
    // or at a point overlap nothing, nor does a fill resting on a layer
    // within the tolerance of the outlines, nor a cut inside one.
    Input none = Base(kMethodNone);
    none.layers[0].beta = 0;
    none.layers[0].gamma = 0;
    none.layers.push_back(Clay({none.Point(0, -6), none.Point(100, -6), none.Point(100, -9), none.Point(0, -9)}, 17, 0));
    none.layers[1].elogp.pts = none.layers[0].elogp.pts;
    none.layers[1].beta = 1e-6;
    EngineRun n(none, 1);
    ASSERT_EQ(n.code, 0) << (n.msgs.Count() ? n.msgs.Last().text : "");
    const std::string page = n.Bytes("TK_DT_01.PDT");
    EXPECT_NE(page.find(kova::Utf8ToCp932("07  ───")), std::string::npos);
    EXPECT_NE(page.find("07  1.0e-06"), std::string::npos);
    EXPECT_EQ(page.find("07    0.000"), std::string::npos);
    Input resting = Base();
    resting.blocks[0].verts = {resting.Point(30, -0.0005), resting.Point(40, 4), resting.Point(60, 4),
                               resting.Point(70, 0)};
    resting.cuts.push_back(Block{{resting.Point(75, 0), resting.Point(85, 0), resting.Point(80, -1)}, 16});
    EngineRun r(resting, 1);
    EXPECT_EQ(r.code, 0) << (r.msgs.Count() ? r.msgs.Last().text : "");
    Input stacked = Base();
    stacked.blocks.push_back(
        Block{{stacked.blocks[0].verts[1], stacked.Point(45, 6), stacked.Point(55, 6), stacked.blocks[0].verts[2]},
              19,
              2,
              60,
              30});
    stacked.blocks.push_back(
        Block{{stacked.blocks[0].verts[3], stacked.Point(80, 2), stacked.Point(90, 0)}, 18, 2, 60, 30});
    EngineRun s(stacked, 1);
    EXPECT_EQ(s.code, 0) << (s.msgs.Count() ? s.msgs.Last().text : "");
}

// Layers and blocks of every kind meet within one tolerance of 1 mm (the
// editor's rounding of picked points): sharing 0.9 mm of height is meeting,
// 1.5 mm is an overlap; a fill 0.9 mm above what carries it rests on it,
// 1.5 mm above hangs in the air.
TEST(EngineLoadChecks, OneToleranceForEveryOverlapAndForAir) {
    const std::vector<std::pair<std::function<void(Input&, double)>, const char*>> kinds = {
        {[](Input& f, double d) {
             f.blocks.push_back(
                 Block{{f.Point(42, 4 - d), f.Point(58, 4 - d), f.Point(58, 5), f.Point(42, 5)}, 19, 2, 60, 30});
         },
         "盛土 1 と盛土 2 の外形線が重なっています"},
        {[](Input& f, double d) {
             f.blocks[0].verts = {f.Point(30, -d), f.Point(40, 4), f.Point(60, 4), f.Point(70, -d)};
         },
         "盛土 1 と土層 1 の外形線が重なっています"},
        {[](Input& f, double d) {
             f.layers.push_back(Clay({f.Point(0, d - 6), f.Point(100, d - 6), f.Point(100, -9), f.Point(0, -9)}, 17, 0));
         },
         "土層 1 と土層 2 の外形線が重なっています"},
        {[](Input& f, double d) {
             f.cuts.push_back(Block{{f.Point(10, 0), f.Point(20, 0), f.Point(20, -1), f.Point(10, -1)}, 16});
             f.cuts.push_back(Block{{f.Point(10, d - 1), f.Point(20, d - 1), f.Point(20, -2), f.Point(10, -2)}, 16});
         },
         "切土 1 と切土 2 の外形線が重なっています"},
        {[](Input& f, double d) {
             f.blocks[0].verts = {f.Point(30, d), f.Point(40, 4), f.Point(60, 4), f.Point(70, d)};
         },
         "盛土 1 の下端が x = 50.000 m で土層にも他の盛土にも載っていません"},
    };
    for (const auto& [build, refusal] : kinds) {
        for (double d : {0.0009, 0.0015}) {
            SCOPED_TRACE(std::string(refusal) + " by " + std::to_string(d));
            Input f = Base();
            build(f, d);
            EngineRun r(f, 1);
            if (d < 0.001) {
                EXPECT_EQ(r.code, 0) << (r.msgs.Count() ? r.msgs.Last().text : "");
            } else {
                EXPECT_EQ(r.code, 1);
                ASSERT_EQ(r.msgs.Count(), 1u);
                EXPECT_NE(r.msgs.Last().text.find(refusal), std::string::npos) << r.msgs.Last().text;
            }
        }
    }
}

// A stage that removes load (a negative load, or a stage that lowers the
// stress) takes back no settlement: every layer keeps what it reached, in
// the final figure, the stage tables and the time tables, whatever the
// method and however much is removed.
TEST(EngineUnloading, AStageThatRemovesLoadTakesNoSettlementBack) {
    for (int method : {kMethodELogP, kMethodCc, kMethodMv}) {
        for (double removed : {-10.0, -40.0, -100.0, -1000.0}) {
            SCOPED_TRACE(std::to_string(method) + " " + std::to_string(removed));
            Input loaded = Base(method);
            loaded.strip_loads.push_back(Load{30, 20, 0, 80, 0, 1, 0, 10});
            Input unloaded = loaded;
            unloaded.strip_loads.push_back(Load{removed, 0, 0, 100, 0, 2, 100, 10});
            EngineRun a(loaded, 1), b(unloaded, 1);
            ASSERT_EQ(a.code, 0);
            ASSERT_EQ(b.code, 0) << (b.msgs.Count() ? b.msgs.Last().text : "");
            EXPECT_EQ(b.Bytes("tnk1.csv"), a.Bytes("tnk1.csv"));
            EXPECT_EQ(b.Bytes("tnk.csv"), a.Bytes("tnk.csv"));
            const auto& h = b.st->history;
            ASSERT_EQ(h.stage_count, 2);
            for (int i = 0; i < h.layer_count; ++i) EXPECT_EQ(h.stage_settlement[1][i], h.stage_settlement[0][i]);
            EXPECT_EQ(h.stage_total[2], h.stage_total[1]);
            const auto& tm = b.st->timing;
            for (int r = 0; r < tm.timing_unit_count; ++r) EXPECT_GE(tm.stage_unit_increment[1][r], 0);
            EXPECT_EQ(b.Bytes("TK_DT_01.PDT").find("-0.0"), std::string::npos);
        }
    }
}

// The reader looks at what CAL_TNK.DAT is before it reads it: missing, not
// a regular file, larger than any section; junk after data whose last line
// lacks its line end is junk where it begins, a cut last data line is cut.
TEST(EngineReaderFile, WhatTheFileIsIsToldBeforeItIsRead) {
    const std::vector<std::string> lines = Base().Lines();
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    const std::string junkLine = std::to_string(lines.size() + 1) + "行目: データの後に余分な内容があります。";
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"missing", [](const fs::path&) {},
         "条件ファイルが見つかりません。\rインストールが正常に行われていない可能性があります。"},
        {"a folder", [](const fs::path& d) { fs::create_directory(d / "CAL_TNK.DAT"); },
         "通常のファイルではありません"},
        {"a FIFO", [](const fs::path& d) { ASSERT_EQ(mkfifo((d / "CAL_TNK.DAT").c_str(), 0600), 0); },
         "通常のファイルではありません"},
        {"a gigabyte",
         [](const fs::path& d) {
             {
                 std::ofstream f(d / "CAL_TNK.DAT");
                 f << "junk";
             }
             fs::resize_file(d / "CAL_TNK.DAT", 1ull << 30);
         },
         "大きすぎます"},
        {"junk without line end",
         [&](const fs::path& d) {
             std::ofstream(d / "CAL_TNK.DAT", std::ios::binary) << kova::Utf8ToCp932(text) << "xyz";
         },
         junkLine},
        {"junk lines, the last cut",
         [&](const fs::path& d) {
             std::ofstream(d / "CAL_TNK.DAT", std::ios::binary) << kova::Utf8ToCp932(text) << "\r\n1,2,3\r\nxyz";
         },
         std::to_string(lines.size() + 2) + "行目: データの後に余分な内容があります。"},
        {"the last line cut",
         [&](const fs::path& d) {
             std::ofstream(d / "CAL_TNK.DAT", std::ios::binary) << kova::Utf8ToCp932(text.substr(0, text.size() - 2));
         },
         std::to_string(lines.size()) + "行目: ファイルが途中で終わっています。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EngineRun r({}, 1, c.make);
        EXPECT_EQ(r.code, 1);
        ASSERT_EQ(r.msgs.Count(), 1u);
        EXPECT_NE(r.msgs.Last().text.find(c.message), std::string::npos) << r.msgs.Last().text;
        EXPECT_FALSE(r.Has("TK_DATA.PDT") || r.Has("tnk.csv"));
    }
}
