// Lines broken as Japanese text breaks: a property over texts made of the
// words the messages use (half-width words between blanks, katakana before
// a particle), at every width each word fits.
#include <gtest/gtest.h>

#include <random>

#include "textio/line_break.hpp"

TEST(BreakLine, BreaksBetweenWordsAndKeepsEveryCharacter) {
    const std::vector<std::string> pieces = {"ファイルが", "ドレーンの", "ショート、", "Ac1 ", " X=12.500 ", "LogCv-LogP ",
                                             "「盛土１」", "（層 1：1 段）", "土層", "作成できません。", "第2段階", "　"};
    const std::vector<std::string> words = {"ファイル", "ドレーン", "ショート", "Ac1", "X=12.500", "LogCv-LogP"};
    auto width = [](std::string_view s) {  // half-width 1, the rest 2
        double w = 0;
        for (unsigned char c : s) w += c < 0x80 ? 1 : (c & 0xC0) != 0x80 ? 2 : 0;
        return w;
    };
    auto count = [](const std::string& in, const std::string& w) {
        int n = 0;
        for (std::size_t at = 0; (at = in.find(w, at)) != std::string::npos; ++at) ++n;
        return n;
    };
    std::mt19937 rng(62);
    for (int round = 0; round < 3000; ++round) {
        std::string text, joined;
        for (int k = 0, n = 1 + static_cast<int>(rng() % 14); k < n; ++k) text += pieces[rng() % pieces.size()];
        const double limit = 12 + rng() % 50;
        const std::vector<std::string> lines = kova::BreakLine(text, limit, width);
        SCOPED_TRACE(text + " at " + std::to_string(limit));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            joined += lines[i] + " ";  // blanks are lost at a break only
            EXPECT_LE(width(lines[i]), limit) << lines[i];
            for (const char* mark : {"、", "。", "」", "）", "ー", "ッ", "：", ","})
                EXPECT_TRUE(i == 0 || lines[i].rfind(mark, 0) != 0) << "line starts with " << lines[i];
            EXPECT_FALSE(lines[i].size() >= 3 && lines[i].substr(lines[i].size() - 3) == "「") << lines[i];
        }
        for (const std::string& w : words) EXPECT_EQ(count(joined, w), count(text, w)) << w << " split";
        auto bare = [](std::string s) {
            for (const std::string b : {" ", "　"})
                for (std::size_t at; (at = s.find(b)) != std::string::npos;) s.erase(at, b.size());
            return s;
        };
        EXPECT_EQ(bare(joined), bare(text));
    }
}
