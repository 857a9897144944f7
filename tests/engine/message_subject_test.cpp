// Each message the engine tells while it computes on, and a refusal inside a
// block, names its layer, block or stage, and its position by number and name.
#include <gtest/gtest.h>

#include "cal_builder.hpp"

using namespace enginetest;

TEST(EngineMessages, EachNamesItsSubject) {
    struct Told {
        const char* what;
        std::function<void(Input&)> change;
        const char* caption;
        std::vector<std::string> texts;  // a part of each message, in order
    };
    const Told cases[] = {
        {"no logCv-logP curve", [](Input& f) { f.layers[0].cv.pts = f.layers[1].cv.pts = {}; }, "LogCv-LogP曲線",
         {"計算位置 1「A」 (X=40.000): 土層 1、土層 2: 未登録の土層があります。時間曲線を作成できません。",
          "計算位置 2「B」 (X=50.000): 土層 1、土層 2: 未登録の土層があります。"}},
        {"the lower layer's", [](Input& f) { f.layers[1].cv.pts = {}; }, "LogCv-LogP曲線", {": 土層 2: ", ": 土層 2: "}},
        {"drains without spacing", [](Input& f) { f.layers[1].drain = 1, f.layers[1].dw = 0.05; }, "ドレーン",
         {"土層 2 のドレーン: "}},
        {"a stage's loads apart", [](Input& f) { f.strip_loads.push_back(Load{10, 40, 4, 60, 4, 1, 20, 30}); },
         "段階載荷", {"第1段階の荷重の施工開始日・施工日数が荷重ごとに異なります。"}},
        {"a position without soil", [](Input& f) { f.positions.push_back({500, "外"}); }, "",
         {"計算位置 3「外」 (X=500.000): 土層がありません。"}},
        {"an embankment of a hundred strips",
         [](Input& f) {
             std::vector<int> saw{f.Point(20, 0)};
             for (int i = 0; i < 60; ++i) saw.push_back(f.Point(20.5 + i, 3 + i % 2));  // a saw-tooth crest
             saw.push_back(f.Point(80, 0));
             f.blocks = {Block{{f.Point(85, 0), f.Point(86, 1), f.Point(88, 1), f.Point(89, 0)}}, Block{saw}};
         },
         "ブロック分割", {"盛土 2: 盛土ブロックの分割数が100を超えました。"}},
    };
    for (const Told& c : cases) {
        SCOPED_TRACE(c.what);
        Input f;  // two clay layers on 0..100, an embankment, positions at 40 and 50
        f.layers = {Clay({f.Point(0, 0), f.Point(100, 0), f.Point(100, -6), f.Point(0, -6)}, 17, 0),
                    Clay({f.Point(0, -6), f.Point(100, -6), f.Point(100, -9), f.Point(0, -9)}, 17, 0)};
        f.blocks = {Block{{f.Point(30, 0), f.Point(40, 4), f.Point(60, 4), f.Point(70, 0)}, 19, 1, 0, 30}};
        f.positions = {{40, "A"}, {50, "B"}};
        c.change(f);
        EngineRun run(f);
        ASSERT_EQ(run.msgs.Count(), c.texts.size());
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(run.msgs.shown[i].caption, c.caption);
            EXPECT_NE(run.msgs.shown[i].text.find(c.texts[i]), std::string::npos) << run.msgs.shown[i].text;
        }
    }
}
