// Every message the engine tells while it computes on, and the refusals a
// run meets in its blocks, name what they are about: the layer, block or
// stage by number and the position by number and name, so that the front
// end can show each line with its subject.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cal_builder.hpp"

using namespace enginetest;

namespace {

// 6 m of clay on 0..100 under a 4 m embankment on 30..70; positions at 40
// and 50 on the clay.
Input Base() {
    Input f;
    f.layers.push_back(Clay({f.Point(0, 0), f.Point(100, 0), f.Point(100, -6), f.Point(0, -6)}, 17, 0));
    f.layers.push_back(Clay({f.Point(0, -6), f.Point(100, -6), f.Point(100, -9), f.Point(0, -9)}, 17, 0));
    f.blocks.push_back(Block{{f.Point(30, 0), f.Point(40, 4), f.Point(60, 4), f.Point(70, 0)}, 19, 1, 0, 30});
    f.positions.push_back({40, "A"});
    f.positions.push_back({50, "B"});
    return f;
}

struct Told {
    const char* what;
    std::function<void(Input&)> change;
    int code;                                        // the run's exit code
    const char* caption;                             // of every message told
    std::vector<std::vector<std::string>> subjects;  // per message, what it names
};

}  // namespace

TEST(EngineMessages, EachNamesItsSubject) {
    const std::vector<Told> cases = {
        {"no logCv-logP curve in either layer",
         [](Input& f) { f.layers[0].cv.pts = f.layers[1].cv.pts = {}; },
         0,
         "LogCv-LogP曲線",
         {{"計算位置 1「A」 (X=40.000): 土層 1、土層 2: 未登録の土層があります。時間曲線を作成できません。"},
          {"計算位置 2「B」 (X=50.000): 土層 1、土層 2: 未登録の土層があります。"}}},
        {"the lower layer only",
         [](Input& f) { f.layers[1].cv.pts = {}; },
         0,
         "LogCv-LogP曲線",
         {{"計算位置 1「A」", ": 土層 2: 未登録の土層"}, {"計算位置 2「B」", ": 土層 2: 未登録の土層"}}},
        {"drains without spacing",
         [](Input& f) {
             f.layers[1].drain = 1;
             f.layers[1].dw = 0.05;
         },
         0,
         "ドレーン",
         {{"土層 2 のドレーン: "}}},
        {"loads of a stage that start apart",
         [](Input& f) {
             f.strip_loads.push_back(Load{10, 40, 4, 60, 4, 1, 20, 30});
         },
         0,
         "段階載荷",
         {{"第1段階の荷重の施工開始日・施工日数が荷重ごとに異なります。"}}},
        {"a position without soil",
         [](Input& f) {
             f.positions.push_back({500, "外"});
         },
         0,
         "",
         {{"計算位置 3「外」 (X=500.000): 土層がありません。"}}},
        {"an embankment of a hundred strips",
         [](Input& f) {
             std::vector<int> saw{f.Point(20, 0)};
             for (int i = 0; i < 60; ++i) saw.push_back(f.Point(20.5 + i, 3 + i % 2));
             saw.push_back(f.Point(80, 0));
             f.blocks.push_back(Block{saw, 19, 1, 0, 30});
             f.blocks[0].verts = {f.Point(85, 0), f.Point(86, 1), f.Point(88, 1), f.Point(89, 0)};
         },
         1,
         "ブロック分割",
         {{"盛土 2: 盛土ブロックの分割数が100を超えました。"}}},
    };
    for (const Told& c : cases) {
        SCOPED_TRACE(c.what);
        Input f = Base();
        c.change(f);
        EngineRun run(f);
        EXPECT_EQ(run.code, c.code);
        ASSERT_EQ(run.msgs.Count(), c.subjects.size());
        for (std::size_t i = 0; i < c.subjects.size(); ++i) {
            const kova::Message& m = run.msgs.shown[i];
            EXPECT_EQ(m.caption, c.caption);
            for (const std::string& s : c.subjects[i])
                EXPECT_NE(m.text.find(s), std::string::npos) << m.text << "\nlacks " << s;
        }
    }
}
