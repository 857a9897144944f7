// docs/limits.md lists the table of limits by hand: each row of its table
// is held against the table itself, so that a range changed in one place
// only, or an item added without its row, fails here. The items' names are
// read from the enumeration in rules/limits.hpp, in its order.
#include <gtest/gtest.h>

#include <map>
#include <cctype>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "rules/limits.hpp"
#include "tests/support/tempdir.hpp"

namespace kova {
namespace {

const std::string kRoot = std::string(KOVA_TEST_DATA) + "/../../";

bool IdChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The words made of identifier characters in text (no std::regex: GCC's
// false uninitialized warning under the sanitizers).
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text + " ")
        if (IdChar(c)) word += c;
        else if (!word.empty()) words.push_back(std::exchange(word, ""));
    return words;
}

// The identifiers of enum class Item, in order, up to Count_.
std::vector<std::string> ItemIdentifiers() {
    std::stringstream in(test::ReadBytes(kRoot + "rules/limits.hpp"));
    std::string text, line;
    while (std::getline(in, line)) text += line.substr(0, line.find("//")) + "\n";
    const auto begin = text.find("enum class Item {");
    const auto end = text.find("Count_", begin);
    return Words(text.substr(begin + 17, end - begin - 17));
}

std::string Trimmed(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream s(line.substr(1));
    std::string cell;
    while (std::getline(s, cell, '|')) cells.push_back(Trimmed(cell));
    return cells;
}

// The codes of a list of meanings, "(0 clay, 1 sand)", in order; none
// where the name holds no such list.
std::vector<int> NamedCodes(const std::string& name) {
    for (auto open = name.find('('); open != std::string::npos; open = name.find('(', open + 1)) {
        const auto close = name.find(')', open);
        if (close == std::string::npos) break;
        std::vector<int> codes;
        std::stringstream items(name.substr(open + 1, close - open - 1));
        for (std::string item; std::getline(items, item, ',');) {
            item = Trimmed(item);
            const auto blank = item.find(' ');
            if (blank == 0 || blank == std::string::npos || item.find_first_not_of("0123456789") != blank) {
                codes.clear();
                break;
            }
            codes.push_back(std::stoi(item.substr(0, blank)));
        }
        if (!codes.empty()) return codes;
    }
    return {};
}

struct DocRow {
    std::string name, lo, hi, whole;
};

// The rows of "## The table", by the identifiers their first cell names.
std::map<std::string, DocRow> DocTable(std::vector<std::string>& faults) {
    std::stringstream doc(test::ReadBytes(kRoot + "docs/limits.md"));
    std::map<std::string, DocRow> rows;
    std::string line;
    bool inTable = false;
    while (std::getline(doc, line)) {
        if (line.rfind("| item | name | unit | lowest | highest | whole |", 0) == 0) {
            inTable = true;
            continue;
        }
        if (!inTable || line.rfind("|---", 0) == 0) continue;
        if (line.empty() || line[0] != '|') break;
        const auto c = Cells(line);
        if (c.size() < 6) {
            faults.push_back("a row without its six cells: " + line);
            continue;
        }
        for (const std::string& id : Words(c[0])) {
            if (rows.count(id)) faults.push_back(id + ": two rows");
            rows[id] = {c[1], c[3], c[4], c[5]};
        }
    }
    return rows;
}

TEST(LimitsDoc, EveryItemHasOneRowWithItsNameRangeAndWholeness) {
    std::vector<std::string> faults;
    auto rows = DocTable(faults);
    const auto ids = ItemIdentifiers();
    ASSERT_EQ(ids.size(), static_cast<std::size_t>(Item::Count_));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const Limit& l = LimitOf(static_cast<Item>(i));
        const auto row = rows.find(ids[i]);
        if (row == rows.end()) {
            faults.push_back(ids[i] + ": no row");
            continue;
        }
        const DocRow r = row->second;
        rows.erase(row);
        if (r.name.find(l.name) == std::string::npos) faults.push_back(ids[i] + ": not named " + l.name);
        if (std::stod(r.lo) != l.lo) faults.push_back(ids[i] + ": lowest " + r.lo);
        if (std::stod(r.hi) != l.hi) faults.push_back(ids[i] + ": highest " + r.hi);
        if ((r.whole == "yes") != l.integral) faults.push_back(ids[i] + ": whole \"" + r.whole + "\"");
        // A code's meanings, "(0 clay, 1 sand)", are every code its range
        // allows, in order.
        if (const std::vector<int> codes = NamedCodes(r.name); !codes.empty()) {
            std::vector<int> expected;
            for (int k = static_cast<int>(l.lo); k <= static_cast<int>(l.hi); ++k) expected.push_back(k);
            if (codes != expected) faults.push_back(ids[i] + ": the codes named are not those of its range");
        }
    }
    for (const auto& [id, row] : rows) faults.push_back(id + ": a row of no item");
    std::string all;
    for (const auto& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << "docs/limits.md against rules/limits.cpp:" << all;
}

}  // namespace
}  // namespace kova
