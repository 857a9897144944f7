// Fills of the shapes users draw (caps over earlier fills, fills on sloping
// ground, berms, crossfall crests) against the fill's columns integrated
// here: each column of thickness t at x' is a line load gamma*t*dx' at the
// fill's lower edge at x'.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "cal_builder.hpp"
#include "engine/strips.hpp"
#include "engine/stress.hpp"
#include "testing/fakes.hpp"

using namespace kova::engine;
using enginetest::EngineRun;

namespace {

using Poly = std::vector<std::pair<double, double>>;

const double kPi = std::acos(-1.0);

// Lowest and highest crossing of the vertical at x with the outline.
bool Span(const Poly& p, double x, double& lo, double& hi) {
    lo = 1e9;
    hi = -1e9;
    for (std::size_t i = 0; i < p.size(); ++i) {
        auto [ax, ay] = p[i];
        auto [bx, by] = p[(i + 1) % p.size()];
        if (ax == bx || x < std::min(ax, bx) || x > std::max(ax, bx)) continue;
        const double y = ay + (by - ay) * (x - ax) / (bx - ax);
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    return hi > lo;
}

// Whether a wall hides the column at (ax, ay) from (x, zm): the straight
// line between them meets it; a point on a wall's line lies just right of it.
bool Hidden(const std::vector<enginetest::Wall>& walls, double ax, double ay, double x, double zm) {
    for (const enginetest::Wall& w : walls) {
        const double y = w.x == x ? (ax < x ? zm : NAN)
                                  : (w.x - ax) * (w.x - x) > 0 ? NAN : ay + (zm - ay) * (w.x - ax) / (x - ax);
        if (y >= std::min(w.top, w.bottom) && y <= std::max(w.top, w.bottom)) return true;
    }
    return false;
}

double ColumnIntegral(const Poly& p, double gamma, double x, double zm,
                      const std::vector<enginetest::Wall>& walls = {}) {
    double xmin = 1e9, xmax = -1e9;
    for (auto [px, py] : p) xmin = std::min(xmin, px), xmax = std::max(xmax, px);
    const int n = static_cast<int>((xmax - xmin) / 0.002) + 1;
    const double dx = (xmax - xmin) / n;
    double sum = 0;
    for (int k = 0; k < n; ++k) {
        const double xc = xmin + (k + 0.5) * dx;
        double lo, hi;
        if (!Span(p, xc, lo, hi) || !(lo > zm) || Hidden(walls, xc, lo, x, zm)) continue;
        const double z = lo - zm, h = x - xc, r2 = h * h + z * z;
        sum += 2 * gamma * (hi - lo) * dx * z * z * z / (kPi * r2 * r2);
    }
    return sum;
}

struct Case {
    std::string what;
    Poly outline;
    std::vector<double> ground;  // the lower edge's lowest y, per probe x
    std::vector<double> xs;
};

// Each position: layers whose mid-depths lie 0.5 to 12 m under the block.
void ExpectColumns(const Case& c, double gamma, CalcInput& in) {
    std::string shape;
    for (auto [px, py] : c.outline) shape += "(" + std::to_string(px) + "," + std::to_string(py) + ")";
    SCOPED_TRACE(c.what + " " + shape);
    double x[kMaxDivisionVertices], y[kMaxDivisionVertices];
    for (std::size_t i = 0; i < c.outline.size(); ++i) x[i] = c.outline[i].first, y[i] = c.outline[i].second;
    kova::RecordingMessages msgs;
    PieceSet pieces;
    ASSERT_TRUE(divide_load_polygon(x, y, static_cast<int>(c.outline.size()), pieces, msgs));
    ASSERT_EQ(msgs.Count(), 0u);
    in.blocks[0].unit_weight = gamma;
    const BlockLoad load = prepare_block_load(in, pieces, 0);
    for (std::size_t k = 0; k < c.xs.size(); ++k) {
        SoilColumn col;
        const double depths[] = {0.5, 1.5, 4, 12};
        col.count = 4;
        for (int i = 0; i < 4; ++i) {
            col.top[i] = c.ground[k] - depths[i] + 0.25;
            col.bottom[i] = c.ground[k] - depths[i] - 0.25;
        }
        embankment_stress(in, load, c.xs[k], col);
        for (int i = 0; i < 4; ++i) {
            const double want = ColumnIntegral(c.outline, gamma, c.xs[k], c.ground[k] - depths[i]);
            EXPECT_NEAR(col.dp[i], want, std::max(0.005 * want, 0.05)) << "x " << c.xs[k] << " depth " << depths[i];
        }
    }
}

// The lowest lower edge around x (soil lies below the whole fill).
double GroundUnder(const Poly& p, double x) {
    double lo = 1e9, hi;
    for (double d : {-0.3, 0.0, 0.3}) {
        double l;
        if (Span(p, x + d, l, hi)) lo = std::min(lo, l);
    }
    if (lo > 1e8)
        for (auto [px, py] : p) lo = std::min(lo, py);
    return lo;
}

Case Probed(std::string what, Poly outline, double from, double to) {
    Case c{std::move(what), std::move(outline), {}, {}};
    for (int k = 0; k <= 8; ++k) c.xs.push_back(from + (to - from) * k / 8);
    for (double x : c.xs) c.ground.push_back(GroundUnder(c.outline, x));
    return c;
}

// A whole section as users draw it: four clay layers following ground
// y = slope * x, which drops by `drop` at x = step, fills in stages, one
// calculation position.
struct Section {
    std::string what;
    double slope = 0;
    std::vector<std::pair<Poly, int>> fills;  // outline and stage
    double x = 0;
    std::vector<enginetest::Wall> walls{};
    double step = 0, drop = 0;
    std::vector<enginetest::Load> strips{};
};

constexpr double kGamma = 18.5;
const std::vector<double> kThickness = {2, 3, 5, 8};

double Ground(const Section& s, double x) { return s.slope * x - (x >= s.step ? s.drop : 0); }

enginetest::Input Build(const Section& s) {
    enginetest::Input f;
    const double x0 = -60, x1 = 160;
    auto boundary = [&](double depth) {  // left to right, through the step
        std::vector<int> v{f.Point(x0, Ground(s, x0) - depth)};
        if (s.drop > 0)
            v.insert(v.end(), {f.Point(s.step, s.slope * s.step - depth), f.Point(s.step, Ground(s, s.step) - depth)});
        v.push_back(f.Point(x1, Ground(s, x1) - depth));
        return v;
    };
    std::vector<int> top = boundary(0);
    double depth = 0;
    for (double t : kThickness) {
        std::vector<int> bottom = boundary(depth += t), outline = top;
        outline.insert(outline.end(), bottom.rbegin(), bottom.rend());
        f.layers.push_back(enginetest::Clay(outline, 17, 0));
        top = bottom;
    }
    for (const auto& [outline, stage] : s.fills) {
        std::vector<int> v;
        for (auto [px, py] : outline) v.push_back(f.Point(px, py));
        f.blocks.push_back(enginetest::Block{v, kGamma, stage, (stage - 1) * 100, 30});
    }
    f.walls = s.walls;
    f.strip_loads = s.strips;
    f.positions.push_back({s.x, "P"});
    return f;
}

// The figures a run prints for its one position.
struct Figures {
    int code = -1;
    std::string message;
    std::vector<double> thickness{};
    std::vector<int> stage{};
    std::vector<std::vector<double>> dp{}, settlement{};  // per stage, per layer
    double total = 0;
};

// The same layers, but for the rounding of their ends to 0.001.
bool SameLayers(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](double u, double v) { return std::fabs(u - v) < 0.0015; });
}

Figures Computed(const Section& s) {
    EngineRun r(Build(s), 1);
    const PositionHistory& h = r.st->history;
    Figures f{r.code, r.msgs.Count() ? r.msgs.Last().text : "",
              {h.thickness.begin(), h.thickness.begin() + h.layer_count}};
    for (int e = 0; e < h.stage_count; ++e) {
        f.stage.push_back(h.stage_number[e]);
        f.dp.emplace_back(h.stage_dp[e].begin(), h.stage_dp[e].begin() + h.layer_count);
        f.settlement.emplace_back(h.stage_settlement[e].begin(), h.stage_settlement[e].begin() + h.layer_count);
    }
    f.total = r.st->position_settlement;
    return f;
}

// The section is computed, its layers are those of the ground at the
// position (right of it on a step), and every layer's stress after every
// stage is the column integral of the loads placed by then, less the columns
// the walls hide. A strip load is a fill of thickness q / gamma.
Figures ExpectComputed(const Section& s) {
    std::string shape;
    for (const auto& [outline, stage] : s.fills) {
        shape += " [" + std::to_string(stage) + "]";
        for (auto [px, py] : outline) shape += "(" + std::to_string(px) + "," + std::to_string(py) + ")";
    }
    SCOPED_TRACE(s.what + " at x " + std::to_string(s.x) + shape);
    std::vector<std::pair<Poly, int>> loads = s.fills;
    for (const auto& l : s.strips) {
        const double y = std::round((l.y1 + l.y2) * 500) / 1000, t = l.load / kGamma;
        loads.push_back({{{l.x1, y}, {l.x2, y}, {l.x2, y + t}, {l.x1, y + t}}, l.stage});
    }
    const Figures f = Computed(s);
    EXPECT_EQ(f.code, 0) << f.message;
    EXPECT_TRUE(SameLayers(f.thickness, kThickness)) << ::testing::PrintToString(f.thickness);
    EXPECT_GE(f.dp.size(), 1u);
    for (std::size_t e = 0; e < f.dp.size() && SameLayers(f.thickness, kThickness); ++e) {
        double top = Ground(s, s.x);
        for (std::size_t i = 0; i < kThickness.size(); ++i) {
            const double zm = top - kThickness[i] / 2;
            top -= kThickness[i];
            double want = 0;
            for (const auto& [outline, stage] : loads)
                if (stage <= f.stage[e]) want += ColumnIntegral(outline, kGamma, s.x, zm, s.walls);
            EXPECT_NEAR(f.dp[e][i], want, std::max(0.01 * want, 0.05)) << "stage " << f.stage[e] << " layer " << i;
        }
    }
    return f;
}

// A first fill and a cap over it (the outer outline less the first).
std::pair<Poly, Poly> Capped(const Poly& first, const Poly& outer) {
    Poly cap = outer;
    for (auto it = first.rbegin(); it != first.rend(); ++it) cap.push_back(*it);
    return {first, cap};
}

// Sections as users draw them: stage-2 caps over first fills (positions at
// toes, slopes, crest, outside), fills on ground sloping up to 1:2, berms,
// crests with crossfall, and a lower fill against a higher one's vertical face.
std::vector<Section> UsersDraw(unsigned seed) {
    std::mt19937 rng(seed);
    auto U = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    std::vector<Section> out;
    for (int i = 0; i < 60; ++i) {
        const double l1 = U(5, 15), h1 = U(2, 6), s1 = U(1.2, 3), crest = U(4, 20);
        const double h2 = h1 + U(0.3, 2), widen = i % 4 == 0 ? 0 : U(0, 2), s2 = s1 + U(0, 1) * widen / h1;
        const double r1 = l1 + 2 * s1 * h1 + crest, l2 = l1 - widen, r2 = r1 + widen + U(0, 3);
        const double cl = l2 + s2 * h2, cr = r2 - s2 * h2;
        if (cl >= cr) continue;
        auto [first, cap] = Capped({{l1, 0}, {l1 + s1 * h1, h1}, {r1 - s1 * h1, h1}, {r1, 0}},
                                   {{l2, 0}, {cl, h2}, {cr, h2}, {r2, 0}});
        const double xs[] = {l2 - U(0, 6), l1, U(l1, cl), U(cl, cr), r1, r2 + U(0, 6)};
        out.push_back({"cap " + std::to_string(i), 0, {{first, 1}, {cap, 2}}, xs[i % 6]});
    }
    for (int i = 0; i < 60; ++i) {
        const double g = U(-0.5, 0.5), a = U(0, 10), h = U(1, 8), s = U(1.5, 2.5), crest = U(3, 15);
        const double top = std::max(a * g, (a + 2 * s * h + crest) * g) + h;
        const double cl = a + (top - a * g) * s / (1 + s * std::max(g, 0.0));
        const double b = a + 2 * s * h + crest + std::fabs(g) * s * h * 2;
        const double cr = b - (top - b * g) * s / (1 + s * std::max(-g, 0.0));
        if (cl >= cr || top <= b * g || top <= a * g) continue;
        out.push_back({"sloping " + std::to_string(i), g, {{{{a, a * g}, {cl, top}, {cr, top}, {b, b * g}}, 1}},
                       U(a - 5, b + 5)});
    }
    for (int i = 0; i < 40; ++i) {
        const double k = U(0.5, 1.5), d = U(1, 3);
        Poly berm{{10 * k, 0}, {16 * k, 3 * k}, {(16 + d) * k, 3 * k}, {(22 + d) * k, 6 * k},
                  {(42 + d) * k, 6 * k}, {(48 + d) * k, 3 * k}, {(48 + 2 * d) * k, 3 * k}, {(54 + 2 * d) * k, 0}};
        out.push_back({"berm " + std::to_string(i), 0, {{berm, 1}}, U(8 * k, (56 + 2 * d) * k)});
        const double hl = U(3, 7), hr = U(2, 7), w = U(8, 30), end = 1.8 * (hl + hr) + w;
        out.push_back({"crossfall " + std::to_string(i), 0,
                       {{{{0, 0}, {1.8 * hl, hl}, {1.8 * hl + w, hr}, {end, 0}}, 1}}, U(-3, end + 3)});
        const double h = U(1, 5), x0 = U(10, 20), h2 = h * U(0.3, 1), wf = U(3, 10);
        Poly face{{x0, 0}, {x0, h}, {x0 + wf, h}, {x0 + wf + U(2, 10), 0}};
        Poly lower{{x0 - U(3, 8) - 2 * h2, 0}, {x0 - U(0, 2), h2}, {x0, h2}, {x0, 0}};
        if (lower[1].first <= lower[0].first) continue;
        out.push_back({"touching " + std::to_string(i), 0, {{face, 1}, {lower, 1 + i % 2}}, U(x0 - 12, x0 + 20)});
    }
    return out;
}

}  // namespace

// Every fill of the generated sections alone, probed across its width.
TEST(GeneratedSections, EveryFillLoadsItsOwnColumns) {
    auto in = std::make_unique<CalcInput>();
    in->block_count = 1;
    std::vector<Case> cases;
    for (const Section& s : UsersDraw(4801))
        for (const auto& [outline, stage] : s.fills) {
            double lo = 1e9, hi = -1e9;
            for (auto [px, py] : outline) lo = std::min(lo, px), hi = std::max(hi, px);
            cases.push_back(Probed(s.what, outline, lo - 5, hi + 5));
        }
    ASSERT_GE(cases.size(), 300u);
    double gamma = 15;
    for (const Case& c : cases) ExpectColumns(c, gamma += 0.02, *in);
}

// Whole runs of the generated sections: a refusal fails, as a wrong stress
// does.
TEST(GeneratedSections, EverySectionUsersDrawIsComputedByItsColumns) {
    const std::vector<Section> sections = UsersDraw(4802);
    ASSERT_GE(sections.size(), 220u);
    for (const Section& s : sections) ExpectComputed(s);
}

// Unusual outlines that are still fills: each is computed, by its columns.
TEST(EngineLoadChecks, UnusualButValidBlocksAreComputed) {
    const Poly stage1{{20, 0}, {29, 6}, {49, 6}, {58, 0}};
    const Poly first{{9.75, 0}, {23.81, 5.74}, {32.01, 5.74}, {44.64, 0}};
    const Poly outer{{9.16, 0}, {23.19, 6.34}, {32.77, 6.34}, {50.25, 0}};
    const Poly sloping{{20, -20 / 3.4}, {30, -30 / 3.4 + 8}, {45, -45 / 3.4 + 8}, {60, -60 / 3.4}};
    const std::vector<Section> table = {
        {"a vertical face", 0, {{{{30, 0}, {30, 4}, {50, 4}, {60, 0}}, 1}}, 29},
        {"a berm", 0, {{{{10, 0}, {16, 3}, {19, 3}, {25, 6}, {45, 6}, {51, 3}, {54, 3}, {60, 0}}, 1}}, 22},
        {"a cap 0.5 m thick at a toe", 0,
         {{stage1, 1}, {Capped(stage1, {{19.5, 0}, {29.25, 6.5}, {48.75, 6.5}, {58.5, 0}}).second, 2}}, 20},
        {"a cap with zero-thickness edges", 0,
         {{stage1, 1}, {Poly{{20, 0}, {29.5, 6.5}, {48.5, 6.5}, {58, 0}, {49, 6}, {29, 6}}, 2}}, 24},
        {"a cap outside both toes", 0, {{first, 1}, {Capped(first, outer).second, 2}}, 6.58},
        {"a cap at the first toe", 0, {{first, 1}, {Capped(first, outer).second, 2}}, 9.75},
        {"a crest with crossfall", 0, {{{{10, 0}, {20.8, 6}, {40, 4}, {47.2, 0}}, 1}}, 22},
        {"a counter-clockwise outline", 0, {{{{70, 0}, {60, 4}, {40, 4}, {30, 0}}, 1}}, 45},
        {"a fill on ground falling 1:3.4", -1 / 3.4, {{sloping, 1}}, 40},
        // Toes picked on the first fill's slopes and rounded to 1 mm, as the
        // editor rounds them: 0.33 mm inside the first fill.
        {"a cap with toes rounded onto the slopes", 0,
         {{stage1, 1}, {Poly{{21.001, 0.667}, {28, 6.5}, {50, 6.5}, {56.999, 0.667}, {49, 6}, {29, 6}}, 2}}, 21.001},
    };
    for (const Section& s : table) ExpectComputed(s);
}

namespace {

// A run moved by a millimetre prints what its neighbourhood allows. Its
// settlements come from void ratios rounded to 0.001 and strains to 0.0001:
// a hair more stress may move them by a step of each, 0.0006 of a layer.
void ExpectNear(const Figures& base, const Figures& moved) {
    ASSERT_EQ(moved.code, 0) << moved.message;
    ASSERT_TRUE(SameLayers(moved.thickness, base.thickness));
    ASSERT_EQ(moved.stage, base.stage);
    double steps = 0.001;
    for (std::size_t i = 0; i < base.thickness.size(); ++i) {
        steps += 0.0006 * base.thickness[i];
        for (std::size_t e = 0; e < base.dp.size(); ++e) {
            EXPECT_NEAR(moved.dp[e][i], base.dp[e][i], 0.01 * std::fabs(base.dp[e][i]) + 0.05) << e << " " << i;
            const double s = base.settlement[e][i];
            EXPECT_NEAR(moved.settlement[e][i], s, 0.01 * std::fabs(s) + 0.001 + 0.0006 * base.thickness[i]) << e;
        }
    }
    EXPECT_NEAR(moved.total, base.total, 0.01 * std::fabs(base.total) + steps);
}

// The numbers of s that may move: the position, the coordinates of a lone
// fill's vertices off the step (on the ground or a hair above it only the
// abscissa: higher, the fill would stand on air), a wall's
// ends and abscissa (not that of a wall the position is on), a strip's ends.
std::vector<double*> Movable(Section& s) {
    std::vector<double*> out{&s.x};
    Poly none;
    for (auto& [px, py] : s.fills.size() == 1 ? s.fills[0].first : none) {
        if (s.drop > 0 && px == s.step) continue;
        if (std::fabs(py - Ground(s, px)) > 0.01) out.push_back(&py);
        out.push_back(&px);
    }
    for (auto& w : s.walls) out.insert(out.end(), {&w.top, &w.bottom, w.x == s.x ? &w.top : &w.x});
    for (auto& l : s.strips) out.insert(out.end(), {&l.x1, &l.x2});
    return out;
}

// The sections of the column-load properties with walls beside and across
// their fills, strip loads beside them, positions on vertices and walls, and
// fills over a vertical step, positions on it. First those found wrong: a
// wall's shadow ending inside a level fill and one with a toe raised 1 mm,
// and a position on a step.
std::vector<Section> WithWallsAndSteps(unsigned seed) {
    std::mt19937 rng(seed);
    auto U = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    std::vector<Section> out = {
        {"level", 0, {{{{30, 0}, {40, 5}, {50, 5}, {60, 0}}, 1}}, 70, {{64, 1, -8}}},
        {"raised toe", 0, {{{{30, 0.001}, {40, 5}, {50, 5}, {60, 0}}, 1}}, 80, {{64, 1, -8}}},
        {"step", 0, {{{{30, 0}, {38, 4}, {52, 4}, {60, -2}, {45, -2}, {45, 0}}, 1}}, 45, {}, 45, 2},
    };
    const std::vector<Section> drawn = UsersDraw(seed);
    for (std::size_t i = 0; i < drawn.size(); i += 2) {
        Section s = drawn[i];
        double l = 1e9, r = -1e9;
        for (auto [px, py] : s.fills[0].first) l = std::min(l, px), r = std::max(r, px);
        const double at = std::array<double, 3>{l - U(0.5, 6), r + U(0.5, 6), U(l + 1, r - 1)}[i / 2 % 3];
        if (i % 4 == 0 || s.slope != 0) s.walls.push_back({at, Ground(s, at) + U(-1, 3), Ground(s, at) - U(3, 20)});
        if (i % 8 == 4) s.x = at;
        if (i % 10 == 6) s.x = s.fills.back().first[i % 3].first;
        const double a = r + U(1, 8), b = a + U(2, 8);
        if (i % 3 == 0) s.strips.push_back({U(5, 30), a, Ground(s, a), b, Ground(s, b), s.fills.back().second, 0, 0});
        out.push_back(s);
    }
    for (int i = 0, made = 0; made < 25; ++i) {
        Section s{"step " + std::to_string(i), i % 2 ? 0 : U(-0.2, 0.2), {}, 0, {}, U(20, 40), U(0.5, 3)};
        const double a = s.step - U(6, 14), b = s.step + U(6, 14), top = std::max(Ground(s, a), Ground(s, b)) + U(2, 5);
        const double up = s.slope * s.step, cl = a + 1.8 * (top - Ground(s, a)), cr = b - 1.8 * (top - Ground(s, b));
        if (cl >= cr) continue;
        s.fills = {{{{a, Ground(s, a)}, {cl, top}, {cr, top}, {b, Ground(s, b)}, {s.step, up - s.drop}, {s.step, up}},
                    1}};
        s.x = std::array<double, 4>{s.step, s.step, a, U(a - 5, b + 5)}[made++ % 4];
        if (i % 3 == 0) s.walls.push_back({s.step + U(-4, 4), up + 1, up - U(4, 15)});
        out.push_back(s);
    }
    return out;
}

}  // namespace

// Every figure moves by no more than its neighbourhood allows when one
// thing moves a millimetre either way, and every stress is its columns'
// integral, walls included. A refusal fails.
TEST(GeneratedSections, EveryFigureMovesWithTheDrawing) {
    const std::vector<Section> sections = WithWallsAndSteps(4803);
    ASSERT_GE(sections.size(), 140u);
    for (std::size_t n = 0; n < sections.size(); ++n) {
        Section s = sections[n];
        const Figures base = ExpectComputed(s);
        // On a step or a wall the position takes the side right of it.
        const bool onEdge = (s.drop > 0 && s.x == s.step) ||
                            std::any_of(s.walls.begin(), s.walls.end(), [&](auto& w) { return w.x == s.x; });
        const std::size_t count = Movable(s).size();
        // The numbers in turn over the sections; the first ones move them all.
        for (std::size_t m = n < 3 ? 0 : n % count; m < (n < 3 ? count : n % count + 1) && base.code == 0; ++m)
            for (double d : {0.001, -0.001}) {
                if (m == 0 && onEdge && d < 0) continue;
                SCOPED_TRACE(s.what + ": number " + std::to_string(m) + " moved by " + std::to_string(d));
                Section moved = s;
                *Movable(moved)[m] += d;
                ExpectNear(base, Computed(moved));
            }
    }
}
