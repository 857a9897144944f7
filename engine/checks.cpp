#include "engine/checks.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <utility>

#include "engine/column.hpp"
#include "engine/consolidation.hpp"
#include "engine/errors.hpp"
#include "engine/finite.hpp"
#include "engine/history.hpp"
#include "engine/rounding.hpp"
#include "engine/settlement.hpp"
#include "engine/strips.hpp"
#include "engine/stress.hpp"
#include "rules/curve_rule.hpp"
#include "rules/drain_rule.hpp"
#include "textio/cformat.hpp"
#include "textio/fieldfile.hpp"
#include "textio/numfmt.hpp"

namespace kova::engine {
namespace {

// The curve of `kind` that layer s reads, and its name in a message.
const CurveRec* CurveOf(const CalcInput& in, const SoilLayerRec& s, SoilCurve kind, std::string& name) {
    auto numbered = [](const auto& table, int number) -> const CurveRec* {
        return number >= 1 && number <= kMaxCurveNumber ? &table[number] : nullptr;
    };
    name = SoilCurveOf(kind).name;
    switch (kind) {
        case SoilCurve::ELogP: return numbered(in.elogp, s.curve_elogp);
        case SoilCurve::Mv: return numbered(in.mv, s.curve_mv);
        case SoilCurve::Cv: return numbered(in.cv, s.curve_cv);
        case SoilCurve::Sand: {
            const int d = sand_curve_for(s.n_value);
            name += CFormat(" %d（N値 %d）", d, s.n_value);
            return &in.sand[d];
        }
    }
    return nullptr;
}

// The faults of everything layer i reads by its method, in the order of
// the table.
void LayerFaults(const CalcInput& in, int i, std::vector<std::string>& out) {
    const SoilLayerRec& s = in.soil[i];
    const SettleMethodRow& m = SettleMethodOf(effective_method(in, s));
    if (m.curve == MethodCurve::None) return;
    const std::string layer = CFormat("土層 %d の", i + 1);
    for (const CurveRead& read : CurvesRead(m, s.soil_kind == 0)) {
        std::string name;
        const CurveRec* curve = CurveOf(in, s, read.kind, name);
        const int n = curve ? curve->count : 0;
        const std::span<const double> none;
        if (std::string f = CurveFault(layer + name, m.checked, read, n, curve ? curve->pressure : none,
                                       curve ? curve->value : none);
            !f.empty())
            out.push_back(f);
    }
    // The values as read: a refused value must not print as an allowed one.
    if (!(s.unit_weight > 0))
        out.push_back(layer + CFormat("有効重量が %s です（%sでは有効土被り圧を求めるため0より大きくしてください）。",
                                      FormatAsRead(s.unit_weight).c_str(), m.checked));
    if (!(s.beta > 0 && s.beta <= 1))
        out.push_back(layer + CFormat("沈下低減係数βが %s です（%sでは0より大きく1以下にしてください）。",
                                      FormatAsRead(s.beta).c_str(), m.checked));
    if (m.cc && !(s.cc > 0))
        out.push_back(layer + CFormat("圧縮指数Ccが正ではありません（%sには正の圧縮指数が必要です）。", m.checked));
}

// Twice the signed area of the triangle a, b, c.
double Orientation(const Node& a, const Node& b, const Node& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// The sign of an orientation, 0 when c lies on the line a-b within a
// distance relative to the size of the coordinates. |o| is |b - a| times
// that distance, so the test holds its precision on long edges and far from
// the origin: at coordinates of 1e7 a point 0.01 mm off the line is off it.
int Side(const Node& a, const Node& b, const Node& c) {
    const double o = Orientation(a, b, c);
    const double size =
        std::max({1.0, std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y), std::fabs(c.x), std::fabs(c.y)});
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (std::fabs(o) <= 1e-12 * size * length) return 0;
    return o > 0 ? 1 : -1;
}

// Whether segments p-q and r-s cross at a point inside both. Touching ends
// and overlapping collinear edges are not crossings: traced outlines may
// meet themselves at a boundary point.
bool ProperCrossing(const Node& p, const Node& q, const Node& r, const Node& s) {
    const int a = Side(p, q, r), b = Side(p, q, s), c = Side(r, s, p), d = Side(r, s, q);
    return a != 0 && b != 0 && c != 0 && d != 0 && a != b && c != d;
}

// A block's outline as the points it runs through, without repeated
// vertices (such as the first one again at the end).
struct Outline {
    std::array<Node, kMaxBlockVertices> v{};
    int n = 0;
    const Node& at(int k) const { return v[k % n]; }
};

Outline OutlineOf(const CalcInput& in, int count, const std::array<int, kMaxBlockVertices>& vertices) {
    Outline o;
    for (int k = 0; k < std::clamp(count, 0, kMaxBlockVertices); ++k) {
        const int number = vertices[k];
        const Node node = number >= 0 && number <= kMaxNodeNumber ? in.nodes[number] : Node{};
        if (o.n > 0 && node.x == o.v[o.n - 1].x && node.y == o.v[o.n - 1].y) continue;
        o.v[o.n++] = node;
    }
    while (o.n > 1 && o.v[o.n - 1].x == o.v[0].x && o.v[o.n - 1].y == o.v[0].y) --o.n;
    return o;
}

// The extent of an outline on one axis.
std::pair<double, double> Extent(const Outline& o, double Node::*axis) {
    double lo = 0, hi = 0;
    for (int k = 0; k < o.n; ++k) {
        lo = k == 0 ? o.v[k].*axis : std::min(lo, o.v[k].*axis);
        hi = k == 0 ? o.v[k].*axis : std::max(hi, o.v[k].*axis);
    }
    return {lo, hi};
}

// Whether two outlines lie apart: their extents meet in no more than a line
// (side by side, one above the other), so that they can neither cross nor
// share any height.
bool Apart(const Outline& a, const Outline& b) {
    for (double Node::*axis : {&Node::x, &Node::y}) {
        const auto [alo, ahi] = Extent(a, axis);
        const auto [blo, bhi] = Extent(b, axis);
        if (!(std::min(ahi, bhi) > std::max(alo, blo))) return true;
    }
    return false;
}

// Whether the closed outline crosses itself.
bool SelfCrossing(const Outline& o) {
    const int n = o.n;
    if (n < 4) return false;
    for (int i = 0; i < n; ++i) {
        // Edges next to each other share a vertex; the last edge is next to
        // the first.
        for (int j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;
            if (ProperCrossing(o.at(i), o.at(i + 1), o.at(j), o.at(j + 1))) return true;
        }
    }
    return false;
}

// Whether some vertical crosses the outline more than twice: the outline
// overhangs, and the strips (which take a block's height between its lowest
// and highest edge at each abscissa) cannot carry it. The count between two
// neighbouring abscissas of the vertices is the count everywhere between.
bool Overhangs(const Outline& o) {
    std::vector<double> xs;
    for (int k = 0; k < o.n; ++k) xs.push_back(o.v[k].x);
    std::sort(xs.begin(), xs.end());
    for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
        if (!(xs[k + 1] > xs[k])) continue;
        const double x = xs[k] + (xs[k + 1] - xs[k]) / 2;
        int crossings = 0;
        for (int e = 0; e < o.n; ++e) {
            const double x0 = o.at(e).x, x1 = o.at(e + 1).x;
            if (std::min(x0, x1) < x && x < std::max(x0, x1)) ++crossings;
        }
        if (crossings > 2) return true;
    }
    return false;
}

// The highest and the lowest edge of an outline over [x0, x1], an
// interval no vertex abscissa lies inside, as their heights at x0 and at
// x1 (edges do not cross there, so one edge is highest all along it);
// false when the outline does not reach over the interval.
bool EdgesOver(const Outline& o, double x0, double x1, double top[2], double bottom[2]) {
    const double mid = x0 + (x1 - x0) / 2;
    double best = 0, least = 0;
    bool any = false;
    for (int e = 0; e < o.n; ++e) {
        const Node& a = o.at(e);
        const Node& b = o.at(e + 1);
        if (!(std::min(a.x, b.x) <= x0 && std::max(a.x, b.x) >= x1) || a.x == b.x) continue;
        auto y = [&](double x) { return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x); };
        const double ym = y(mid);
        if (!any || ym > best) best = ym, top[0] = y(x0), top[1] = y(x1);
        if (!any || ym < least) least = ym, bottom[0] = y(x0), bottom[1] = y(x1);
        any = true;
    }
    return any && best > least;
}

// Where two lines, given by their heights at the ends of [x0, x1], meet
// inside it, as a fraction of its width; -1 when they do not.
double Meeting(const double p[2], const double q[2]) {
    const double d0 = p[0] - q[0], d1 = p[1] - q[1];
    if ((d0 < 0 && d1 > 0) || (d0 > 0 && d1 < 0)) return d0 / (d0 - d1);
    return -1;
}

// The greatest height two outlines share on one vertical. Between two
// neighbouring abscissas of the vertices of both, each outline's top and
// bottom are straight, so the shared height is concave there and greatest
// at an end or where the two tops or the two bottoms meet: the result is
// exact, however thin the shared sliver or wherever along the interval it
// lies.
double SharedHeight(const Outline& a, const Outline& b) {
    if (Apart(a, b)) return 0;
    std::vector<double> xs;
    for (const Outline* o : {&a, &b})
        for (int k = 0; k < o->n; ++k) xs.push_back(o->v[k].x);
    std::sort(xs.begin(), xs.end());
    double most = 0;
    for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
        const double x0 = xs[k], x1 = xs[k + 1];
        if (!(x1 > x0)) continue;
        double ta[2], ba[2], tb[2], bb[2];
        if (!EdgesOver(a, x0, x1, ta, ba) || !EdgesOver(b, x0, x1, tb, bb)) continue;
        for (double f : {0.0, 1.0, Meeting(ta, tb), Meeting(ba, bb)}) {
            if (f < 0) continue;
            auto at = [f](const double v[2]) { return v[0] + (v[1] - v[0]) * f; };
            most = std::max(most, std::min(at(ta), at(tb)) - std::max(at(ba), at(bb)));
        }
    }
    return most;
}

// The one tolerance of every overlap check (m): two outlines that share
// no more height than this on any vertical meet rather than overlap. The
// editor rounds picked points to 1 mm, so a toe placed on a slope may lie a
// fraction of a millimetre inside it; and the soil column takes nothing
// thinner than 1 mm. Like Side's, it grows with the size of the
// coordinates, to stay above the rounding of the arithmetic far from the
// origin.
double OverlapTolerance(const Outline& a, const Outline& b) {
    double size = 1;
    for (const Outline* o : {&a, &b})
        for (int k = 0; k < o->n; ++k) size = std::max({size, std::fabs(o->v[k].x), std::fabs(o->v[k].y)});
    return 0.001 + 1e-12 * size;
}

// Whether two outlines overlap: the one test of two layers, two blocks of
// one kind, and a fill and a layer. The shared height is exact between
// the vertices, so a crossing of the outlines is one case of it: a crossing
// that shares no more than the tolerance is a toe rounded onto a slope.
bool Overlap(const Outline& a, const Outline& b) { return SharedHeight(a, b) > OverlapTolerance(a, b); }

// The faults of the blocks of one kind (embankments or cuts): an outline
// that crosses itself, one that overhangs, two that overlap. Returns the
// outlines, empty where the block has one of the first two faults.
template <class Rec, std::size_t N>
std::vector<Outline> BlockFaults(const CalcInput& in, const std::array<Rec, N>& blocks, int count, const char* kind,
                                 std::vector<std::string>& out) {
    std::vector<Outline> outline(count);
    std::vector<bool> bad(count);
    for (int i = 0; i < count; ++i) {
        outline[i] = OutlineOf(in, blocks[i].vertex_count, blocks[i].vertices);
        if (SelfCrossing(outline[i])) {
            out.push_back(
                CFormat("%s %d の外形線が交差しています（構成点が折り返しています）。構成点の位置を確認してください。",
                        kind, i + 1));
            bad[i] = true;
        } else if (Overhangs(outline[i])) {
            out.push_back(
                CFormat("%s %d の外形線が張り出しています（一つの鉛直線と3回以上交わります）。"
                        "帯状荷重に分けられないため計算できません。構成点の位置を確認してください。",
                        kind, i + 1));
            bad[i] = true;
        }
    }
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            if (!bad[i] && !bad[j] && Overlap(outline[i], outline[j]))
                out.push_back(
                    CFormat("%s %d と%s %d の外形線が重なっています（重なった部分が二重に数えられます）。"
                            "構成点の位置を確認してください。",
                            kind, i + 1, kind, j + 1));
    for (int i = 0; i < count; ++i)
        if (bad[i]) outline[i] = Outline{};
    return outline;
}

// The part [lo, hi] of [0, 1] where the line a + b f is not negative;
// false when there is none.
bool NotNegative(double a, double b, double& lo, double& hi) {
    if (b == 0) return a >= 0;
    const double f = -a / b;
    if (b > 0) lo = std::max(lo, f);
    else hi = std::min(hi, f);
    return lo <= hi;
}

// Where a fill hangs over air: a stretch wider than the tolerance along
// which the ground just under its lower edge (the tolerance below it) lies
// in no soil layer and no other fill, as the column takes them (between
// their lowest and highest edge). Returns the middle of the first such
// stretch, or NaN when the fill rests on something everywhere. Between two
// neighbouring abscissas of the vertices every edge is straight, so the part
// of such an interval that one outline holds up is found exactly; a
// vertical face lies between intervals and is never air. Cuts lie in the
// ground by design and neither hold a fill up nor leave air under it.
double AirUnder(const Outline& fill, const std::vector<const Outline*>& others) {
    const auto [xlo, xhi] = Extent(fill, &Node::x);
    const auto [ylo, yhi] = Extent(fill, &Node::y);
    // Only an outline that reaches the height of the fill's lower edge can
    // hold it up.
    std::vector<const Outline*> near;
    std::vector<double> xs;
    for (int k = 0; k < fill.n; ++k) xs.push_back(fill.v[k].x);
    double tol = 0.001;
    for (const Outline* o : others) {
        if (o->n == 0) continue;
        const auto [oxlo, oxhi] = Extent(*o, &Node::x);
        const auto [oylo, oyhi] = Extent(*o, &Node::y);
        // (A metre of margin is more than any tolerance.)
        if (oxhi < xlo || oxlo > xhi || oyhi < ylo - 1 || oylo > yhi) continue;
        near.push_back(o);
        tol = std::max(tol, OverlapTolerance(fill, *o));
        for (int k = 0; k < o->n; ++k)
            if (o->v[k].x > xlo && o->v[k].x < xhi) xs.push_back(o->v[k].x);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    // The stretches nothing holds up, those that touch joined.
    std::vector<std::pair<double, double>> bare;
    auto addBare = [&](double a, double b) {
        if (!(b > a)) return;
        if (!bare.empty() && bare.back().second >= a)
            bare.back().second = std::max(bare.back().second, b);
        else
            bare.emplace_back(a, b);
    };
    std::vector<std::pair<double, double>> held;
    for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
        const double x0 = xs[k], x1 = xs[k + 1];
        auto at = [&](double f) { return f >= 1 ? x1 : x0 + (x1 - x0) * f; };
        double ft[2], fb[2];
        if (!EdgesOver(fill, x0, x1, ft, fb)) continue;
        // The parts of [x0, x1] (as fractions) where an outline holds the
        // point the tolerance under the fill's lower edge.
        held.clear();
        const double y0 = fb[0] - tol, y1 = fb[1] - tol;
        for (const Outline* o : near) {
            double ot[2], ob[2];
            if (!EdgesOver(*o, x0, x1, ot, ob)) continue;
            double lo = 0, hi = 1;
            if (NotNegative(ot[0] - y0, (ot[1] - ot[0]) - (y1 - y0), lo, hi) &&
                NotNegative(y0 - ob[0], (y1 - y0) - (ob[1] - ob[0]), lo, hi))
                held.emplace_back(lo, hi);
        }
        std::sort(held.begin(), held.end());
        double reach = 0;  // held up from 0 to here
        for (const auto& [lo, hi] : held) {
            if (lo > reach) addBare(at(reach), at(lo));
            reach = std::max(reach, hi);
        }
        if (reach < 1) addBare(at(reach), x1);
    }
    for (const auto& [a, b] : bare)
        if (b - a > tol) return a + (b - a) / 2;
    return std::nan("");
}

// The vertices of one kind of block that name no boundary point.
template <class Rec, std::size_t N>
void VertexNumberFaults(const CalcInput& in, const std::array<Rec, N>& blocks, int count, const char* kind,
                        std::vector<std::string>& out) {
    for (int i = 0; i < std::clamp(count, 0, static_cast<int>(N)); ++i) {
        const Rec& b = blocks[i];
        for (int k = 0; k < std::clamp<int>(b.vertex_count, 0, kMaxBlockVertices); ++k) {
            const int number = b.vertices[k];
            if (number >= 1 && number <= in.node_count) continue;
            out.push_back(FileLineText(b.vertex_line + k,
                                       CFormat("%s %d の構成点 %d の境界点番号 %d の境界点がありません"
                                               "（境界点は 1～%d です）。",
                                               kind, i + 1, k + 1, number, in.node_count)));
        }
    }
}

const char* DrainFaultText(DrainFault f) {
    switch (f) {
        case DrainFault::Method: return "配置が三角形配置でも正方形配置でもありません";
        case DrainFault::Spacing: return "打設間隔dが正ではありません";
        case DrainFault::Diameter: return "ドレーン径dwが正ではありません";
        case DrainFault::Influence: return "打設間隔dがドレーン径dwに対して小さすぎます（有効径de/dwが1以下です）";
        case DrainFault::Alpha: return "係数αが正ではありません";
        case DrainFault::PermRatio: return "透水係数比Kc/kwが負です";
        case DrainFault::None: break;
    }
    return "";
}

}  // namespace

int effective_method(const CalcInput& in, const SoilLayerRec& layer) {
    return EffectiveMethod(layer.method, layer.soil_kind == 0, in.UseSandImmediate);
}

std::vector<std::string> curve_faults(const CalcInput& in) {
    std::vector<std::string> out;
    for (int i = 0; i < std::clamp(in.soil_count, 0, kMaxSoilLayers); ++i) LayerFaults(in, i, out);
    return out;
}

std::vector<std::string> point_number_faults(const CalcInput& in) {
    std::vector<std::string> out;
    // The boundary points are numbered 1 to their count, each once: every
    // other number leaves a point undefined, read as (0, 0).
    const int n = std::clamp(in.node_count, 0, kMaxNodeNumber);
    std::vector<int> first(kMaxNodeNumber + 1, 0);
    for (int i = 0; i < n; ++i) {
        const int number = in.node_numbers[i];
        const int line = in.node_line + i;
        if (number < 1 || number > n)
            out.push_back(FileLineText(line, CFormat("境界点番号 %d が 1～%d の範囲にありません（境界点は %d 点です）。",
                                                     number, n, n)));
        else if (first[number] != 0)
            out.push_back(FileLineText(line, CFormat("境界点番号 %d が二度あります（%d行目と同じ番号です）。", number,
                                                     first[number])));
        else
            first[number] = line;
    }
    VertexNumberFaults(in, in.soil, in.soil_count, "土層", out);
    VertexNumberFaults(in, in.blocks, in.block_count, "盛土", out);
    // Without the cut flag the cut blocks take no part in the calculation.
    if (in.UseCutPreload != 0) VertexNumberFaults(in, in.cuts, in.cut_count, "切土", out);
    return out;
}

std::vector<std::string> outline_faults(const CalcInput& in) {
    std::vector<std::string> out;
    const char* tail = "の外形線が交差しています（構成点が折り返しています）。構成点の位置を確認してください。";
    const int layers = std::clamp(in.soil_count, 0, kMaxSoilLayers);
    std::vector<Outline> soil(layers);
    std::vector<bool> folded(layers);
    for (int i = 0; i < layers; ++i) {
        soil[i] = OutlineOf(in, in.soil[i].vertex_count, in.soil[i].vertices);
        folded[i] = SelfCrossing(soil[i]);
        if (folded[i]) out.push_back(CFormat("土層 %d ", i + 1) + tail);
    }
    // A folded outline is named above; whatever it overlaps follows from it.
    for (int i = 0; i < layers; ++i)
        for (int j = i + 1; j < layers; ++j)
            if (!folded[i] && !folded[j] && Overlap(soil[i], soil[j]))
                out.push_back(CFormat("土層 %d と土層 %d の外形線が重なっています（同じ地盤が二つの土層に含まれます）。"
                                      "構成点の位置を確認してください。",
                                      i + 1, j + 1));
    const std::vector<Outline> fills = BlockFaults(in, in.blocks, std::clamp(in.block_count, 0, kMaxLoadBlocks), "盛土", out);
    // A fill that reaches into a layer is counted twice where they meet: as
    // the layer's ground and as the load on it. A cut lies in the ground by
    // design and is not checked.
    for (std::size_t b = 0; b < fills.size(); ++b)
        for (int i = 0; i < layers; ++i)
            if (fills[b].n > 0 && !folded[i] && Overlap(fills[b], soil[i]))
                out.push_back(CFormat("盛土 %d と土層 %d の外形線が重なっています（重なった部分が土層としても盛土の荷重としても"
                                      "数えられます）。構成点の位置を確認してください。",
                                      static_cast<int>(b) + 1, i + 1));
    // Each column of a fill acts at its own base: a fill must rest on
    // ground or on another fill all along.
    for (std::size_t b = 0; b < fills.size(); ++b) {
        if (fills[b].n == 0) continue;
        std::vector<const Outline*> others;
        for (int i = 0; i < layers; ++i) others.push_back(&soil[i]);
        for (std::size_t j = 0; j < fills.size(); ++j)
            if (j != b) others.push_back(&fills[j]);
        const double x = AirUnder(fills[b], others);
        if (!std::isnan(x))
            out.push_back(CFormat("盛土 %d の下端が x = %.3f m で土層にも他の盛土にも載っていません（下に何もない盛土は"
                                  "計算できません）。構成点の位置を確認してください。",
                                  static_cast<int>(b) + 1, x));
    }
    // Without the cut flag the cut blocks take no part in the calculation.
    if (in.UseCutPreload != 0) BlockFaults(in, in.cuts, std::clamp(in.cut_count, 0, kMaxCutBlocks), "切土", out);
    return out;
}

void check_input_meaning(const CalcInput& in, MessageSink& messages) {
    std::vector<std::string> faults = point_number_faults(in);
    // An outline through a missing point is no outline: its faults would
    // only follow from the missing point.
    const bool pointsKnown = faults.empty();
    for (std::string& f : curve_faults(in)) faults.push_back(std::move(f));
    if (pointsKnown)
        for (std::string& f : outline_faults(in)) faults.push_back(std::move(f));
    for (const std::string& f : faults) messages.Show(Message{f, "error", MsgIcon::None, MsgButtons::Ok, 0});
    if (!faults.empty()) throw RunAborted("input refused");
}

void report_drains_and_stage_days(const CalcInput& in, MessageSink& messages) {
    for (int i = 0; i < std::clamp(in.soil_count, 0, kMaxSoilLayers); ++i) {
        const SoilLayerRec& s = in.soil[i];
        if (!consolidating_layer(s) || s.drain_kind == 0) continue;
        const DrainValues v{s.drain_kind, s.drain_spacing, s.drain_diameter, s.alpha, s.perm_ratio};
        const DrainFault f = FindDrainFault(v, [](double x) { return round_to_step(x, 0.001, 0); });
        if (f == DrainFault::None) continue;
        messages.Show(Message{CFormat("土層 %d のドレーン: ", i + 1) + DrainFaultText(f) +
                                  "。\rこの土層はドレーンなしで計算します。",
                              "ドレーン", MsgIcon::None, MsgButtons::Ok, 0});
    }

    // The loads in the order the stage loop visits them.
    struct Timing {
        int stage, start, days;
    };
    std::vector<Timing> loads;
    for (int j = 0; j < std::clamp(in.block_count, 0, kMaxLoadBlocks); ++j)
        loads.push_back({in.blocks[j].stage, in.blocks[j].start_day, in.blocks[j].days});
    const std::pair<const std::array<LoadRec, kMaxLoads>*, int> tables[] = {
        {&in.point_loads, in.point_load_count}, {&in.line_loads, in.line_load_count}, {&in.strip_loads, in.strip_load_count}};
    for (const auto& [table, count] : tables)
        for (int j = 0; j < std::clamp(count, 0, kMaxLoads); ++j)
            loads.push_back({(*table)[j].stage, (*table)[j].start_day, (*table)[j].days});
    for (int stage = 1; stage <= kMaxStages; ++stage) {
        const Timing* first = nullptr;
        const Timing* last = nullptr;
        bool differ = false;
        for (const Timing& t : loads) {
            if (t.stage != stage) continue;
            if (!first) first = &t;
            if (t.start != first->start || t.days != first->days) differ = true;
            last = &t;
        }
        if (!differ) continue;
        messages.Show(Message{CFormat("第%d段階の荷重の施工開始日・施工日数が荷重ごとに異なります。\r"
                                      "最後の荷重の値（施工開始日 %d、施工日数 %d）で計算します。",
                                      stage, last->start, last->days),
                              "段階載荷", MsgIcon::None, MsgButtons::Ok, 0});
    }
}

std::string layer_settlement_fault(const CalcInput& in, const SoilColumn& col, const LayerResults& res, double u) {
    for (int i = 0; i < std::clamp(col.count, 0, kColumnSlots); ++i) {
        const SoilLayerRec& s = in.soil[col.layer[i]];
        const double h = col.top[i] - col.bottom[i];
        const double settlement = layer_settlement(res, i, effective_method(in, s));
        if (settlement >= h)
            return CFormat("土層 %d の沈下量 %.3f m が層厚 %.3f m 以上になります。土質定数を確認してください。",
                           col.layer[i] + 1, settlement, h);
        if (settlement < 0 && layer_loaded(col, i, u))
            return CFormat("土層 %d の沈下量が %.3f m と負になります（荷重が増すのに隆起します）。土質定数を確認してください。",
                           col.layer[i] + 1, settlement);
    }
    return {};
}

void abort_run(MessageSink& messages, const std::string& text) {
    messages.Show(Message{text, "error", MsgIcon::None, MsgButtons::Ok, 0});
    throw RunAborted("run refused");
}

Message no_soil_message(const std::string& place) {
    // Without a caption of its own the box reads "圧密沈下: 計算位置 2 ...".
    return Message{place + ": 土層がありません。この位置の沈下量は計算されません。", "", MsgIcon::None,
                   MsgButtons::Ok, 0};
}

}  // namespace kova::engine
