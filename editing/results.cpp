#include "editing/results.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "textio/cformat.hpp"
#include "textio/fieldfile.hpp"

namespace kova {

namespace {

// A fault of one of the tables: "tnk1.csv 2行目: ..." or "tnk.csv: ...".
std::string TableFault(const char* file, int line, const std::string& reason) {
    return std::string(file) + (line > 0 ? " " : ": ") + FaultText(line, reason);
}

// Exactly count lines of three finite numbers, each line with its line end:
// the engine writes them so, and anything else (a file cut inside its last
// number, a short one, rows or junk after them) is no whole result.
bool ReadRows(const std::filesystem::path& folder, const char* file, ResultRow* rows, int count, std::string& why) {
    try {
        // count lines of three numbers, none near 1 KB.
        const std::string text =
            DecodeCp932Text(ReadFileBytes(folder / file, 1024u * (static_cast<std::uintmax_t>(count) + 16u)));
        ReadFields(text, [&](FieldFile& f) {
            for (int i = 0; i < count; ++i) {
                LineFields l = f.NextLine();
                ResultRow row;
                row.x = l.Real();
                row.y = l.Real();
                row.v = l.Real();
                l.End();
                rows[i] = row;
            }
        });
    } catch (const FileFault& bad) {
        why = TableFault(file, bad.Line(), bad.Reason());
        return false;
    }
    return true;
}

// The height of soil the layers of the section span at x, from the lowest
// to the highest crossing of their outlines with the vertical there: no
// column there settles by this much or more.
double SoilDepthAt(const Model& m, double x) {
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    const int layers = std::clamp<int>(m.SoilLayerCount, 0, kMaxBlocks);
    for (int b = 0; b < layers; ++b) {
        const SoilBlock& s = m.SoilLayer[static_cast<std::size_t>(b)];
        const int n = std::clamp<int>(s.nPt, 0, kMaxVertices);
        for (int i = 0; i < n; ++i) {
            const auto a = static_cast<std::size_t>(i), c = static_cast<std::size_t>((i + 1) % n);
            const double x1 = s.PX[a], y1 = s.PY[a], x2 = s.PX[c], y2 = s.PY[c];
            if (x < std::min(x1, x2) || x > std::max(x1, x2)) continue;
            const double y = x1 == x2 ? y1 : y1 + (x - x1) * (y2 - y1) / (x2 - x1);
            for (double v : {y, x1 == x2 ? y2 : y}) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
    }
    return hi > lo ? hi - lo : 0.0;
}

// A settlement the section allows at x: not below zero, and a positive one
// less than the soil there.
std::string SettlementFault(const Model& m, const ResultRow& r) {
    if (r.v < 0) return CFormat("沈下量(%f)が負の値です。", r.v);
    const double depth = SoilDepthAt(m, r.x);
    if (r.v > 0 && r.v >= depth)
        return CFormat("沈下量(%f)がX=%.3fの土層の厚さ(%.3f)以上です。", r.v, r.x, depth);
    return {};
}

// The rows of both tables against the section the run was asked for.
std::string CheckRows(const Model& m, const std::array<ResultRow, kProfileRows>& profile,
                      const ResultRow* positions, int count) {
    for (int i = 0; i < kProfileRows; ++i) {
        const ResultRow& r = profile[static_cast<std::size_t>(i)];
        if (i > 0 && r.x < profile[static_cast<std::size_t>(i - 1)].x)
            return TableFault(kProfileFile, i + 1,
                              CFormat("X座標(%f)が前の行(%f)より小さくなっています。", r.x,
                                      profile[static_cast<std::size_t>(i - 1)].x));
        if (r.y <= kNoGround && r.v == 0) continue;
        if (std::string bad = SettlementFault(m, r); !bad.empty()) return TableFault(kProfileFile, i + 1, bad);
    }
    for (int i = 0; i < count; ++i) {
        const ResultRow& r = positions[i];
        // The engine prints six decimals: the position's X within that.
        const double asked = m.Cond.CalcPosX[static_cast<std::size_t>(i)];
        if (!(std::fabs(r.x - asked) <= 6e-7 + 1e-12 * std::fabs(asked)))
            return TableFault(kPositionFile, i + 1,
                              CFormat("X座標(%f)が計算位置 %d のX座標(%f)と違います。", r.x, i + 1, asked));
        if (r.y <= kNoGround && r.v == 0) continue;
        if (std::string bad = SettlementFault(m, r); !bad.empty()) return TableFault(kPositionFile, i + 1, bad);
    }
    return {};
}

}  // namespace

bool ReadResults(const std::filesystem::path& folder, Model& m, std::string* why) {
    std::string fault;
    if (!why) why = &fault;
    why->clear();
    const int positions = std::clamp<int>(m.CalcPosCount, 0, kMaxCalcPos);
    auto surface = std::make_unique<std::array<ResultRow, kProfileRows>>();
    std::array<ResultRow, kMaxCalcPos> atPositions{};
    if (!ReadRows(folder, kProfileFile, surface->data(), kProfileRows, *why)) return false;
    if (!ReadRows(folder, kPositionFile, atPositions.data(), positions, *why)) return false;
    *why = CheckRows(m, *surface, atPositions.data(), positions);
    if (!why->empty()) return false;
    std::copy(surface->begin(), surface->end(), m.SettledSurface.begin());
    for (int i = 0; i < kMaxCalcPos; ++i) {
        ResultRow row = i < positions ? atPositions[static_cast<std::size_t>(i)] : ResultRow{0, 0, -1};
        // No soil under the position: the engine said so and computed
        // nothing there; its 0 is no settlement to show.
        if (row.y <= kNoGround) row.v = -1;
        m.CalcPosResult[static_cast<std::size_t>(i)] = row;
    }
    return true;
}

void ClearResults(Model& m) {
    for (int i = 0; i < kProfileRows; ++i) m.SettledSurface[static_cast<std::size_t>(i)] = ResultRow{};
    for (int i = 0; i < kMaxCalcPos; ++i) m.CalcPosResult[static_cast<std::size_t>(i)] = ResultRow{0, 0, -1};
}

}  // namespace kova
