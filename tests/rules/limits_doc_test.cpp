// docs/limits.md lists the table of limits by hand: each row of its table
// is held against the table itself, so that a range changed in one place
// only, or an item added without its row, fails here. The items' names are
// read from the enumeration in rules/limits.hpp, in its order.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "rules/limits.hpp"

namespace kova {
namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string kRoot = std::string(KOVA_TEST_DATA) + "/../../";

// The identifiers of enum class Item, in order, up to Count_.
std::vector<std::string> ItemIdentifiers() {
    std::string text = ReadText(kRoot + "rules/limits.hpp");
    text = std::regex_replace(text, std::regex("//[^\n]*"), "");
    const auto begin = text.find("enum class Item {");
    const auto end = text.find("Count_", begin);
    std::vector<std::string> ids;
    const std::string body = text.substr(begin + 17, end - begin - 17);
    const std::regex id("[A-Za-z_][A-Za-z0-9_]*");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), id); it != std::sregex_iterator(); ++it)
        ids.push_back(it->str());
    return ids;
}

std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream s(line.substr(1));
    std::string cell;
    while (std::getline(s, cell, '|')) cells.push_back(std::regex_replace(cell, std::regex("^ +| +$"), ""));
    return cells;
}

struct DocRow {
    std::string name, lo, hi, whole;
};

// The rows of "## The table", by the identifiers their first cell names.
std::map<std::string, DocRow> DocTable(std::vector<std::string>& faults) {
    std::stringstream doc(ReadText(kRoot + "docs/limits.md"));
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
        const std::regex id("`([A-Za-z0-9_]+)`");
        for (auto it = std::sregex_iterator(c[0].begin(), c[0].end(), id); it != std::sregex_iterator(); ++it) {
            if (rows.count((*it)[1])) faults.push_back((*it)[1].str() + ": two rows");
            rows[(*it)[1]] = {c[1], c[3], c[4], c[5]};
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
        std::smatch list;
        if (std::regex_search(r.name, list, std::regex("\\((\\d+ [^,)]+(, \\d+ [^,)]+)*)\\)"))) {
            std::vector<int> codes;
            const std::string inner = list[1];
            const std::regex code("(^|, )(\\d+) ");
            for (auto it = std::sregex_iterator(inner.begin(), inner.end(), code); it != std::sregex_iterator(); ++it)
                codes.push_back(std::stoi((*it)[2]));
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
