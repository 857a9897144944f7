// Lines broken as Japanese text breaks, as a property over messages and
// titles put together from the words the programs use, at every width.
#include <gtest/gtest.h>

#include <random>

#include "textio/line_break.hpp"

namespace {

using kova::BreakLine;

// Half-width characters count 1, the others 2 (as on a printed page).
double CharW(std::string_view ch) { return static_cast<unsigned char>(ch[0]) < 0x80 ? 1 : 2; }
double Width(const std::string& s) {
    double w = 0;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        w += CharW(std::string_view(s).substr(i, n));
        i += n;
    }
    return w;
}

// The pieces the texts are made of.
// Half-width words stand between blanks, as in a message.
const char* const kPieces[] = {
    "ファイル",    "ドレーン",   "ブロック",         "Ac1 ",       " X=12.500 ", "Road ",    "embankment ",
    "LogCv-LogP ", "「盛土１」", "（層 1：1 段）",   "が",         "を",         "土層",     "計算位置",
    "時間曲線",    "未登録の",   "作成できません。", "あります、", "第2段階",    "ショート", "　"};
const char* const kNoLineStart[] = {"、", "。", "」", "）", "ー", "ッ", "ャ", ":", ","};

TEST(BreakLine, BreaksBetweenWordsAndKeepsEveryCharacter) {
    std::mt19937 rng(62);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int n = 1 + static_cast<int>(rng() % 14);
        for (int k = 0; k < n; ++k) {
            text += kPieces[rng() % std::size(kPieces)];
        }
        // Every word of these fits a line of 12.
        const double limit = 12 + rng() % 50;
        const std::vector<std::string> lines = BreakLine(text, limit, [](std::string_view c) { return CharW(c); });
        SCOPED_TRACE(text + " at " + std::to_string(limit));
        // Only blanks are lost, and only at a break.
        std::string joined, bare;
        for (const std::string& l : lines) joined += l;
        for (char c : text)
            if (c != ' ') bare += c;
        std::string joinedBare;
        for (char c : joined)
            if (c != ' ') joinedBare += c;
        auto strip = [](std::string s) {
            for (std::size_t at; (at = s.find("　")) != std::string::npos;) s.erase(at, 3);
            return s;
        };
        EXPECT_EQ(strip(joinedBare), strip(bare));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& l = lines[i];
            EXPECT_LE(Width(l), limit) << "line " << l;
            for (const char* mark : kNoLineStart)
                EXPECT_TRUE(i == 0 || l.rfind(mark, 0) != 0) << "line starts with " << l;
            EXPECT_FALSE(l.size() >= 3 && (l.substr(l.size() - 3) == "「" || l.substr(l.size() - 3) == "（"))
                << "line ends with an opening bracket: " << l;
        }
        // A word that fits a line is never split: a run of katakana, or of
        // half-width characters between blanks.
        std::vector<std::string> words;
        for (std::size_t i = 0; i < text.size();) {
            auto katakana = [&](std::size_t at) {
                return text.compare(at, 3, "ー") == 0 ||
                       (text.compare(at, 3, "ァ") >= 0 && text.compare(at, 3, "ヺ") <= 0 &&
                        static_cast<unsigned char>(text[at]) == 0xE3);
            };
            std::size_t j = i;
            if (text[i] != ' ' && static_cast<unsigned char>(text[i]) < 0x80)
                while (j < text.size() && text[j] != ' ' && static_cast<unsigned char>(text[j]) < 0x80) ++j;
            else if (katakana(i))
                while (j < text.size() && katakana(j)) j += 3;
            if (j > i) words.push_back(text.substr(i, j - i));
            i = j > i ? j : i + (static_cast<unsigned char>(text[i]) < 0x80 ? 1 : 3);
        }
        for (const std::string& w : words) {
            if (Width(w) > limit) continue;
            bool whole = false;
            for (const std::string& l : lines) whole = whole || l.find(w) != std::string::npos;
            EXPECT_TRUE(whole) << w << " split";
        }
    }
}

}  // namespace
