#pragma once
// Small builders and readers of the section model's line and block tables,
// for the tests of the model and of the editor's clicks.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

#include "model/model.hpp"

namespace kova::test {

using Pair = std::pair<int, int>;
using LineTable = std::array<BoundaryLine, kMaxLines + 1>;
using BlockTable = std::array<SoilBlock, kMaxBlocks + 1>;

// The first n lines as (pt1, pt2) pairs.
inline std::vector<Pair> Lines(const LineTable& t, int n) {
    std::vector<Pair> out;
    for (int i = 0; i < n; ++i)
        out.emplace_back(t[static_cast<std::size_t>(i)].pt1, t[static_cast<std::size_t>(i)].pt2);
    return out;
}

inline void SetLines(LineTable& t, i16& n, std::initializer_list<Pair> lines) {
    n = 0;
    for (auto [a, b] : lines) t[static_cast<std::size_t>(n++)] = BoundaryLine{static_cast<i16>(a), static_cast<i16>(b)};
}

// Appends a four-cornered block labelled at (cx, cy).
inline void PutBlock(BlockTable& t, i16& count, double cx, double cy, const char* name = "") {
    SoilBlock& b = t[static_cast<std::size_t>(count++)];
    b.CX = cx;
    b.CY = cy;
    b.Name = name;
    b.nPt = 4;
}

// Layer `index` of m as the rectangle x0..x1, y0..y1 on boundary points of
// its own, so that results read back meet soil under every abscissa between.
inline void PutSoilRect(Model& m, int index, double x0, double x1, double y0, double y1, const char* name = "Ac") {
    SoilBlock& b = m.SoilLayer[static_cast<std::size_t>(index)];
    b = SoilBlock{4, (x0 + x1) / 2, (y0 + y1) / 2, {x0, x1, x1, x0}, {y1, y1, y0, y0}, name};
    for (std::size_t i = 0; i < 4; ++i)
        m.BndPt[static_cast<std::size_t>(m.BndPtCount++)] = BoundaryPoint{b.PX[i], b.PY[i]};
    m.SoilLayerCount = std::max<i16>(m.SoilLayerCount, static_cast<i16>(index + 1));
}

}  // namespace kova::test
