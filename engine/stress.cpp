#include "engine/stress.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/rounding.hpp"
#include "rules/constants.hpp"

namespace kova::engine {
namespace {

constexpr double kPi = rules::kPi;

double Round(double v) { return round_to_step(v, 0.001, 0); }

double MidDepth(const SoilColumn& col, int i) { return Round((col.top[i] + col.bottom[i]) * 0.5); }

// Uniform strip load q between xl and xr at the given level, at (x, zm).
double UniformStrip(double q, double xl, double xr, double level, double x, double zm) {
    double f = std::atan((x - xl) / (zm - level));
    double g = std::atan((x - xr) / (zm - level));
    double alpha = g - f;
    return q / kPi * (std::sin(alpha) * std::cos(f + g) + alpha);
}

// Triangular strip load, q at its full end (side 0: left), at the level.
double TriangleStrip(double q, double xl, double xr, int side, double level, double x, double zm) {
    const double z = level - zm;
    double a, b;
    if (side == 0) {
        a = std::atan((xl - x) / z);
        b = std::atan((xr - x) / z);
    } else {
        a = std::atan((x - xr) / z);
        b = std::atan((x - xl) / z);
    }
    const double d = a - b;
    if (d == 0) return 0;  // a strip of no width carries nothing
    return q / kPi * (d * std::cos(a) * std::sin(b) / std::sin(d) - std::sin(a) * std::cos(a));
}

// The columns of a load's base from (u0, v0) to (u1, v1), u0 < u1, that act
// on a point (x, zm): the base less what the walls hide from it. A column
// is hidden when the straight line from its base point to the point meets a
// wall. Seen from the point, a wall's shadow is convex, so it hides one
// interval of the base; the parts left are each computed as a whole load is.
struct Parts {
    bool whole = true;  // nothing hidden: the load acts as one
    int count = 0;
    std::array<std::array<double, 2>, kMaxWalls + 1> at;
};

// Hidden or visible stretches narrower than this (m) are left out, so that a
// load that a wall's shadow only touches acts as it does without the wall.
constexpr double kSliver = 1e-9;

// Narrows [lo, hi] to where a + b s >= 0.
void Keep(double a, double b, double& lo, double& hi) {
    if (b == 0) {
        if (a < 0) hi = lo - 1;
        return;
    }
    if (b > 0)
        lo = std::max(lo, -a / b);
    else
        hi = std::min(hi, -a / b);
}

// The walls' shadows on one base seen from the points of the vertical at x,
// as fractions of the base's length. With k = (column x - x) / (wall x - x),
// a column's line to (x, zm) meets the wall's line when k >= 1, at the
// height zm + (column y - zm) / k: conditions linear in the fraction along
// the base, multiplied out here by |wall x - x|. The first does not depend
// on the depth and is worked out once, with the walls it leaves.
class Shadows {
public:
    Shadows(const CalcInput& in, double u0, double v0, double u1, double v1, double x)
        : u0_(u0), u1_(u1), w_(u1 - u0), b0_(v0), b1_(v1 - v0) {
        const int walls = std::clamp(in.wall_count, 0, kMaxWalls);
        if (!(w_ > 0) || !std::isfinite(u0 + u1 + v0 + v1 + x)) return;
        for (int k = 0; k < walls; ++k) {
            const WallRec& r = in.walls[k];
            // A wall outside the abscissae of the base and the point hides nothing.
            if (!(r.x >= std::min(u0, x) && r.x <= std::max(u1, x)) || !std::isfinite(r.top + r.bottom)) continue;
            Wall c{0, 1, std::max(r.top, r.bottom), std::min(r.top, r.bottom), 0, 0, u0 - x, u1 - u0};
            const double dx = r.x - x;
            if (dx == 0) {
                // A point on the wall's line is the point just right of it, as
                // a column on a vertical edge is the column right of it.
                Keep(-c.a0, -c.a1, c.lo, c.hi);
            } else {
                c.sg = dx > 0 ? 1 : -1;
                c.d = std::fabs(dx);
                // Beyond the wall's line; mostly the whole base or none of it.
                const double f0 = c.sg * (c.a0 - dx), f1 = f0 + c.sg * c.a1;
                if (f0 < 0 && f1 < 0) continue;
                if (f0 < 0 || f1 < 0) Keep(f0, c.sg * c.a1, c.lo, c.hi);
            }
            if (!((c.hi - c.lo) * w_ > kSliver)) continue;
            if (c.d > 0 && c.lo == 0 && c.hi == 1) WholeBase(c, v0, v1);
            walls_[count_++] = c;
        }
    }

    // Whether a wall hides the whole base from (x, zm): the common case,
    // told without the intervals. A hair inside the depths where it does,
    // the intervals would give the whole base too.
    bool covers(double zm) const {
        for (int k = 0; k < whole_; ++k)
            if (zm > deep_[k] && zm < shallow_[k]) return true;
        return false;
    }

    // The parts of the base that act on (x, zm).
    Parts at(double zm) const {
        Parts out;
        if (count_ == 0 || !std::isfinite(zm)) return out;
        if (covers(zm)) {
            out.whole = false;
            return out;
        }
        std::array<std::array<double, 2>, kMaxWalls> hidden;
        int n = 0;
        const double b0 = b0_ - zm;
        for (int k = 0; k < count_; ++k) {
            const Wall& c = walls_[k];
            double lo = c.lo, hi = c.hi;
            if (c.d == 0) {
                if (zm < c.foot || zm > c.top) continue;
            } else {
                const double f = (c.foot - zm) * c.sg, t = (c.top - zm) * c.sg;
                const double fa = c.d * b0 - f * c.a0, fb = c.d * b1_ - f * c.a1;  // above the foot
                const double ta = t * c.a0 - c.d * b0, tb = t * c.a1 - c.d * b1_;  // below the top
                // Most lines pass the wall wholly or not at all: the ends tell.
                const double f0 = fa + fb * lo, f1 = fa + fb * hi, t0 = ta + tb * lo, t1 = ta + tb * hi;
                if ((f0 < 0 && f1 < 0) || (t0 < 0 && t1 < 0)) continue;
                if (f0 < 0 || f1 < 0) Keep(fa, fb, lo, hi);
                if (t0 < 0 || t1 < 0) Keep(ta, tb, lo, hi);
            }
            if ((hi - lo) * w_ > kSliver) hidden[n++] = {lo, hi};
        }
        if (n == 0) return out;
        for (int k = 1; k < n; ++k)  // a few intervals, in order of their start
            for (int j = k; j > 0 && hidden[j][0] < hidden[j - 1][0]; --j) std::swap(hidden[j], hidden[j - 1]);
        out.whole = false;
        auto add = [&](double from, double to) {
            if ((to - from) * w_ > kSliver)
                out.at[out.count++] = {from == 0 ? u0_ : u0_ + from * w_, to == 1 ? u1_ : u0_ + to * w_};
        };
        double from = 0;
        for (int k = 0; k < n; ++k) {
            add(from, hidden[k][0]);
            from = std::max(from, hidden[k][1]);
        }
        add(from, 1);
        return out;
    }

private:
    struct Wall {
        double lo, hi, top, foot, sg, d, a0, a1;
    };

    // For a base wholly beyond the wall's line: the conditions at its two
    // ends are linear in the depth, rising (above the foot) and falling
    // (below the top) with it, so the wall hides the whole base between two
    // depths.
    void WholeBase(const Wall& c, double v0, double v1) {
        double deep = -HUGE_VAL, shallow = HUGE_VAL;
        for (int e = 0; e < 2; ++e) {
            const double q = c.sg * (c.a0 + c.a1 * e), v = e == 0 ? v0 : v1, rise = q - c.d;
            if (!(rise > 0)) return;
            deep = std::max(deep, (c.foot * q - c.d * v) / rise);
            shallow = std::min(shallow, (c.top * q - c.d * v) / rise);
        }
        deep_[whole_] = deep + 1e-9 * (1 + std::fabs(deep));
        shallow_[whole_++] = shallow - 1e-9 * (1 + std::fabs(shallow));
    }
    double u0_, u1_, w_, b0_, b1_;
    int count_ = 0, whole_ = 0;
    std::array<Wall, kMaxWalls> walls_;
    std::array<double, kMaxWalls> deep_, shallow_;
};

// Grading of the column integration: a sub-piece is at most kSpan of its
// distance from the point long, and its base rises at most kRise of that
// distance. Each sub-piece then acts at its mid-base level within far less
// than 0.1 % of its columns, and few are needed: they lengthen with distance.
constexpr double kSpan = 0.25;
constexpr double kRise = 0.01;
constexpr double kShortest = 0.0005;  // metres, where the base passes the point

// Fill on a sloping base at (x, zm), its columns from `from` to `to`: each
// column acting at its own base, integrated in graded sub-pieces of linear
// thickness on a level base at their mid-base level. Columns whose base is
// not above zm do not load it, as a piece whose level is not above it does
// not.
double ColumnsOver(const PieceLoad& p, double from, double to, double x, double zm) {
    const double w = p.xr - p.xl;
    const double g = (p.br - p.bl) / w, dq = (p.qr - p.ql) / w;
    const double c = std::fabs(g) * kSpan > kRise ? kRise / std::fabs(g) : kSpan;
    const double lip = std::sqrt(1 + g * g);
    double sum = 0;
    for (double a = from; a < to;) {
        const double d = std::hypot(a - x, p.bl + g * (a - p.xl) - zm);
        const double b = std::min(to, a + std::max(c * d / (1 + c * lip), kShortest));
        const double m = (a + b) / 2, level = p.bl + g * (m - p.xl);
        if (level > zm) {
            const double qa = p.ql + dq * (a - p.xl), qb = p.ql + dq * (b - p.xl);
            sum += UniformStrip(std::min(qa, qb), a, b, level, x, zm);
            if (qa != qb) sum += TriangleStrip(std::fabs(qb - qa), a, b, qa > qb ? 0 : 1, level, x, zm);
        }
        a = b;
    }
    return sum;
}

// The columns of a piece on a sloping base that act on (x, zm).
double ColumnsStress(const PieceLoad& p, const Shadows& walls, double x, double zm) {
    if (!(p.xr - p.xl > 0)) return 0;
    const Parts parts = walls.at(zm);
    if (parts.whole) return ColumnsOver(p, p.xl, p.xr, x, zm);
    double sum = 0;
    for (int k = 0; k < parts.count; ++k) sum += ColumnsOver(p, parts.at[k][0], parts.at[k][1], x, zm);
    return sum;
}

// A piece on a level base from a to b, a stretch of it: uniform, or for a
// triangle the stretch's own linear load.
double LevelStretch(const PieceLoad& p, double a, double b, double x, double zm) {
    if (p.kind != kTriangle) return UniformStrip(p.q, a, b, p.level, x, zm);
    const double w = p.xr - p.xl;
    auto load = [&](double at) { return p.q * (p.side == 0 ? p.xr - at : at - p.xl) / w; };
    const double qa = load(a), qb = load(b);
    double s = UniformStrip(std::min(qa, qb), a, b, p.level, x, zm);
    if (qa != qb) s += TriangleStrip(std::fabs(qb - qa), a, b, qa > qb ? 0 : 1, p.level, x, zm);
    return s;
}

// A piece on a level base at (x, zm): whole by its closed form, or the
// stretches the walls leave.
double LevelStress(const PieceLoad& p, const Shadows& walls, double x, double zm) {
    if (!(p.level > zm)) return 0;
    const Parts parts = walls.at(zm);
    if (parts.whole)
        return p.kind == kTriangle ? TriangleStrip(p.q, p.xl, p.xr, p.side, p.level, x, zm)
                                   : UniformStrip(p.q, p.xl, p.xr, p.level, x, zm);
    double sum = 0;
    for (int k = 0; k < parts.count; ++k) sum += LevelStretch(p, parts.at[k][0], parts.at[k][1], x, zm);
    return sum;
}

// Point (power 5, coefficient 3P/2pi) and line loads (power 4, 2q/pi).
void ConcentratedLoad(const CalcInput& in, const LoadRec& l, double x, SoilColumn& col, bool point) {
    const double dx = std::fabs(x - l.x1);
    for (int i = 0; i < col.count; ++i) {
        const double zm = MidDepth(col, i);
        if (!(zm < l.y1)) continue;
        const double z = l.y1 - zm;
        const double r = Round(std::sqrt(dx * dx + z * z));
        if (r == 0 || path_blocked(in, l.x1, l.y1, x, zm)) continue;
        if (point)
            col.dp[i] += 3 * l.load / (2 * kPi) * z * z * z / std::pow(r, 5);
        else
            col.dp[i] += 2 * l.load / kPi * z * z * z / std::pow(r, 4);
    }
}

}  // namespace

bool path_blocked(const CalcInput& in, double rx, double ry, double x, double zm) {
    const double margin = 1e-6 * (1 + std::fabs(rx) + std::fabs(x));
    const double lo = std::min(rx, x) - margin, hi = std::max(rx, x) + margin;
    for (int k = 0; k < std::clamp(in.wall_count, 0, kMaxWalls); ++k) {
        const WallRec& w = in.walls[k];
        // A wall beyond the path's abscissae cannot cross it.
        if (w.x < lo || w.x > hi) continue;
        // A point on the wall's line is the point just right of it.
        if (w.x == x) {
            if (rx < x && zm >= std::min(w.top, w.bottom) && zm <= std::max(w.top, w.bottom)) return true;
            continue;
        }
        Pt hit;
        if (intersect_segments(Pt{rx, ry}, Pt{x, zm}, Pt{w.x, w.top}, Pt{w.x, w.bottom}, hit) == 0) return true;
    }
    return false;
}

void point_load_stress(const CalcInput& in, int load, double x, SoilColumn& col) {
    ConcentratedLoad(in, in.point_loads[load], x, col, true);
}

void line_load_stress(const CalcInput& in, int load, double x, SoilColumn& col) {
    ConcentratedLoad(in, in.line_loads[load], x, col, false);
}

void strip_load_stress(const CalcInput& in, int load, double x, SoilColumn& col) {
    const LoadRec& l = in.strip_loads[load];
    // Entered right to left, the strip acts as the same strip left to right.
    double x1 = l.x1, x2 = l.x2;
    if (x1 > x2) std::swap(x1, x2);
    const double level = Round((l.y1 + l.y2) * 0.5);
    const Shadows walls(in, x1, level, x2, level, x);
    for (int i = 0; i < col.count; ++i) {
        const double zm = MidDepth(col, i);
        if (!(zm < level)) continue;
        const Parts parts = walls.at(zm);
        if (parts.whole) {
            col.dp[i] += UniformStrip(l.load, x1, x2, level, x, zm);
            continue;
        }
        for (int k = 0; k < parts.count; ++k)
            col.dp[i] += UniformStrip(l.load, parts.at[k][0], parts.at[k][1], level, x, zm);
    }
}

BlockLoad prepare_block_load(const CalcInput& in, const PieceSet& pieces, int block) {
    const double gamma = in.blocks[block].unit_weight;
    BlockLoad out;
    out.count = pieces.count;
    for (int k = 0; k < pieces.count; ++k) {
        const StripPiece& p = pieces.pieces[k];
        PieceLoad& l = out.pieces[k];
        l.kind = p.PieceKind;
        l.side = p.Side;
        l.sign = p.Sign;
        l.q = Round(p.Height * gamma);
        if (p.PieceKind == kColumns) {
            l.xl = Round(p.LeftX);
            l.xr = Round(p.LeftX + p.Width);
            l.bl = Round(p.BaseLeft);
            l.br = Round(p.BaseRight);
            l.level = std::max(l.bl, l.br);
            l.ql = Round(p.ThickLeft * gamma);
            l.qr = Round(p.ThickRight * gamma);
        } else if (p.PieceKind == kTriangle) {
            l.level = Round(p.CentroidY - p.Height / 3);
            if (p.Side == 0) {
                l.xl = Round(p.CentroidX - p.Width / 3);
                l.xr = Round(p.CentroidX + 2 * p.Width / 3);
            } else {
                l.xl = Round(p.CentroidX - 2 * p.Width / 3);
                l.xr = Round(p.CentroidX + p.Width / 3);
            }
        } else {
            l.xl = Round(p.CentroidX - p.Width / 2);
            l.xr = Round(p.CentroidX + p.Width / 2);
            l.level = Round(p.CentroidY - p.Height / 2);
        }
    }
    return out;
}

MidDepths mid_depths(const SoilColumn& col) {
    MidDepths zm{};
    for (int i = 0; i < col.count; ++i) zm[i] = MidDepth(col, i);
    return zm;
}

void embankment_stress(const CalcInput& in, const BlockLoad& load, double x, SoilColumn& col) {
    embankment_stress(in, load, x, mid_depths(col), col);
}

void embankment_stress(const CalcInput& in, const BlockLoad& load, double x, const MidDepths& zm, SoilColumn& col) {
    // Piece after piece, each adding to every layer: every layer gets the
    // same terms in the same order as layer after layer.
    for (int k = 0; k < load.count; ++k) {
        const PieceLoad& p = load.pieces[k];
        const bool columns = p.kind == kColumns;
        const Shadows walls(in, p.xl, columns ? p.bl : p.level, p.xr, columns ? p.br : p.level, x);
        for (int i = 0; i < col.count; ++i) {
            if (walls.covers(zm[i])) continue;
            if (columns)
                col.dp[i] += p.sign * ColumnsStress(p, walls, x, zm[i]);
            else if (p.level > zm[i])
                col.dp[i] += p.sign * LevelStress(p, walls, x, zm[i]);
        }
    }
}

void embankment_stress(const CalcInput& in, const PieceSet& pieces, int block, double x, SoilColumn& col) {
    const BlockLoad load = prepare_block_load(in, pieces, block);
    embankment_stress(in, load, x, col);
}

}  // namespace kova::engine
