// A Japanese text the user reads is written in one product file: two copies
// drift apart unseen. The string literals of every product folder are read
// (comments skipped) and each text of seven characters or more that holds a
// non-ASCII character must stand in one file only. Shorter ones are words
// ("土質", "沈下量") that name different things in different tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/tempdir.hpp"

namespace kova {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(KOVA_TEST_DATA) / ".." / "..";
const char* const kProductDirs[] = {"rules", "textio", "platform", "model",  "print",  "engine",   "predict",
                                    "viewer", "shell", "editing", "dialogs", "editor", "packaging"};

// Texts that are truly different things spelt alike, each with the reason.
const std::set<std::string> kAllowed = {
    // A dialog's column header and the printed report's label: two layouts
    // that each keep their own wording.
    "応力分担比 n",
    // The .tlm file's key of a setting and the name its range message uses.
    "沈下オプション",
};

// The string literals of C++ source text, comments and character literals
// skipped; adjacent literals stay separate.
std::vector<std::string> Literals(const std::string& src) {
    std::vector<std::string> out;
    std::size_t i = 0;
    const std::size_t n = src.size();
    while (i < n) {
        const char c = src[i];
        if (c == '/' && i + 1 < n && src[i + 1] == '/') {
            i = src.find('\n', i);
            if (i == std::string::npos) break;
        } else if (c == '/' && i + 1 < n && src[i + 1] == '*') {
            i = src.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
        } else if (c == '"' || c == '\'') {
            std::string text;
            for (++i; i < n && src[i] != c && src[i] != '\n'; ++i) {
                if (src[i] == '\\' && i + 1 < n) text += src[i++];
                text += src[i];
            }
            ++i;
            if (c == '"') out.push_back(text);
        } else {
            ++i;
        }
    }
    return out;
}

std::size_t CodePoints(const std::string& s) {
    std::size_t count = 0;
    for (unsigned char b : s) count += (b & 0xC0) != 0x80;
    return count;
}

bool HasNonAscii(const std::string& s) {
    for (unsigned char b : s)
        if (b >= 0x80) return true;
    return false;
}

TEST(TextsOnce, LiteralsAreFoundOutsideComments) {
    const std::string src = "// \"注記\"\nf(\"一\" \"二\\\"\", '\"'); /* \"三\" */ g(\"四\");";
    EXPECT_EQ(Literals(src), (std::vector<std::string>{"一", "二\\\"", "四"}));
    EXPECT_EQ(CodePoints("ＭＳ Ｐゴシック"), 8u);
}

TEST(TextsOnce, EachJapaneseTextStandsInOneProductFile) {
    std::map<std::string, std::set<std::string>> where;
    for (const char* dir : kProductDirs) {
        for (const auto& entry : fs::recursive_directory_iterator(kRoot / dir)) {
            const fs::path& p = entry.path();
            if (p.extension() != ".cpp" && p.extension() != ".hpp") continue;
            for (const std::string& text : Literals(test::ReadBytes(p)))
                if (HasNonAscii(text) && CodePoints(text) >= 7) where[text].insert(fs::relative(p, kRoot).string());
        }
    }
    ASSERT_GT(where.size(), 100u) << "the product folders were not found under " << kRoot;
    for (const auto& [text, files] : where) {
        if (files.size() < 2 || kAllowed.count(text)) continue;
        std::string list;
        for (const auto& f : files) list += "\n  " + f;
        ADD_FAILURE() << "\"" << text << "\" is written in " << files.size() << " files:" << list;
    }
    for (const std::string& text : kAllowed)
        EXPECT_GT(where[text].size(), 1u) << "\"" << text << "\" is allowed twice but stands once: drop it";
}

}  // namespace
}  // namespace kova
