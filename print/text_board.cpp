/*
 * Places text labels on a drawing so that they cross neither earlier labels nor drawn lines. Label
 * boxes are estimated from UTF-8 lead bytes: half a cell for a one-byte character and a full cell
 * otherwise. A TextBoard keeps its placed boxes in taken_ and its lines in a Lines store that
 * boards may share. KeepLine copies that store before writing to it when another board holds it.
 * Lines are filed in batches into a sorted list of (cell key, segment index) pairs, so a box query
 * tests only the unfiled tail and the segments filed under the grid cells it covers.
 */
#include "print/text_board.hpp"

#include "rules/segments.hpp"

#include <algorithm>
#include <cmath>

namespace kova::print {
namespace {
// Floors rather than truncating, so -1 with a cell of 100 falls in cell -1 rather than cell 0.
int CellOf(int v, int cell) { return static_cast<int>(std::floor(static_cast<double>(v) / cell)); }
}  // namespace

// y is the baseline, or bottom edge. At 90 degrees the text runs upward, ending at y, and lies
// left of x. With a cell of 20, "A漢" is 10 + 20 = 30 wide. At angle 0 that gives {x, y-20, x+30,
// y}.
TextExtent TextExtentOf(int x, int y, int cell, int angle, const std::string& utf8) {
    int len = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        len += n == 1 ? cell / 2 : cell;
        i += n;
    }
    if (angle == 90) return {x - cell, y - len, x, y};
    return {x, y - cell, x + len, y};
}

// With a cell of 20 and a room of 50, "ABCDEF" (60) does not fit. The ellipsis takes 20, leaving
// keep = 30, so the result is "ABC…". When the room is narrower than the ellipsis, keep is
// negative and only "…" is returned.
std::string FitText(const std::string& utf8, int cell, int room) {
    auto length = [&](const std::string& t) { return TextExtentOf(0, 0, cell, 0, t).right; };
    if (length(utf8) <= room) return utf8;
    const std::string ellipsis = "…";
    const int keep = room - length(ellipsis);
    std::string out;
    int used = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // The min stops a multibyte sequence cut short at the end from being read past the string.
        const std::size_t n = std::min(utf8.size() - i, static_cast<std::size_t>(c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4));
        const int w = n == 1 ? cell / 2 : cell;
        if (used + w > keep) break;
        out.append(utf8, i, n);
        used += w;
        i += n;
    }
    return out + ellipsis;
}

TextExtent Grown(const TextExtent& e, int gap) { return {e.left - gap, e.top - gap, e.right + gap, e.bottom + gap}; }

bool LineMeets(const TextExtent& e, int x1, int y1, int x2, int y2) {
    return rules::SegmentEntersBox(x1, y1, x2, y2, e.left, e.top, e.right, e.bottom);
}

// The comparisons are strict, so boxes that only share an edge do not count as overlapping.
bool TextBoard::FreeOfTexts(const TextExtent& e) const {
    for (const TextExtent& t : taken_)
        if (e.left < t.right && t.left < e.right && e.top < t.bottom && t.top < e.bottom) return false;
    return true;
}

bool TextBoard::FreeOfLines(const TextExtent& e) const {
    if (lines_->segments.empty()) return true;
    // A few lines kept since the last filing (a label's leader) are tried
    // one by one: filing them would merge the whole filing each time.
    constexpr std::size_t kUnfiled = 64;
    // FreeOfLines is const, but it files through the lines_ pointer, which changes the store
    // shared by every board that holds it.
    if (lines_->segments.size() - lines_->filed > kUnfiled) lines_->FileNew();
    for (std::size_t i = lines_->filed; i < lines_->segments.size(); ++i) {
        const Segment& s = lines_->segments[i];
        if (LineMeets(e, s.x1, s.y1, s.x2, s.y2)) return false;
    }
    const auto& cells = lines_->cells;
    for (int cx = CellOf(e.left, kCell); cx <= CellOf(e.right, kCell); ++cx)
        for (int cy = CellOf(e.top, kCell); cy <= CellOf(e.bottom, kCell); ++cy) {
            const long long key = CellKey(cx, cy);
            // Indices are never negative, so the pair (key, -1) finds the first entry of that
            // cell. A segment spanning several cells may be tested more than once, which does not
            // change the answer.
            auto it = std::lower_bound(cells.begin(), cells.end(), std::pair<long long, int>(key, -1));
            for (; it != cells.end() && it->first == key; ++it) {
                const Segment& s = lines_->segments[it->second];
                if (LineMeets(e, s.x1, s.y1, s.x2, s.y2)) return false;
            }
        }
    return true;
}

bool TextBoard::Clear(int x1, int y1, int x2, int y2) const {
    // True when the line from (x1, y1) to (x2, y2) passes through no placed label's box.
    return std::none_of(taken_.begin(), taken_.end(), [&](const TextExtent& t) { return LineMeets(t, x1, y1, x2, y2); });
}

void TextBoard::KeepLine(int ox, int oy, int x1, int y1, int x2, int y2) {
    // Copy on write: cloning before the push leaves any other board sharing the store unchanged.
    if (lines_.use_count() > 1) lines_ = std::make_shared<Lines>(*lines_);
    lines_->segments.push_back(Segment{ox + x1, oy + y1, ox + x2, oy + y2});
}

// Each new segment is filed under every cell of its bounding box. Only the new tail is sorted,
// then it is merged with the already sorted front, so the whole list stays ordered by key and then
// by index.
void TextBoard::Lines::FileNew() {
    if (filed == segments.size()) return;
    const auto old = static_cast<std::ptrdiff_t>(cells.size());
    cells.reserve(cells.size() + segments.size() - filed);
    for (; filed < segments.size(); ++filed) {
        const Segment& s = segments[filed];
        for (int cx = CellOf(std::min(s.x1, s.x2), kCell); cx <= CellOf(std::max(s.x1, s.x2), kCell); ++cx)
            for (int cy = CellOf(std::min(s.y1, s.y2), kCell); cy <= CellOf(std::max(s.y1, s.y2), kCell); ++cy)
                cells.emplace_back(CellKey(cx, cy), static_cast<int>(filed));
    }
    std::sort(cells.begin() + old, cells.end());
    std::inplace_merge(cells.begin(), cells.begin() + old, cells.end());
}

}  // namespace kova::print
