#include "engine/report_common.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/strips.hpp"
#include "print/text_board.hpp"
#include "rules/segments.hpp"
#include "textio/cformat.hpp"

namespace kova::engine {

print::DateStamp report_stamp(const RunStamp& s) {
    return print::DateStamp{s.year, s.month, s.day, s.hour, s.minute, s.second};
}

std::filesystem::path report_path(const EngineState& st, std::string_view name) {
    return st.folder / std::string(name);
}

print::PageWriter open_report_page(const EngineState& st, std::string_view name, std::string_view title) {
    return print::PageWriter(report_path(st, name), title, report_stamp(st.stamp), print::DateLineStyle::Engine,
                             st.report_files);
}

print::DrawingWriter open_report_drawing(const EngineState& st, std::string_view name, std::string_view sizeLine) {
    return print::DrawingWriter(report_path(st, name), sizeLine, st.report_files);
}

std::string real_text(const char* fmt, double v) {
    // The last guard: the quantities are checked where they are computed.
    if (!std::isfinite(v)) throw NonFiniteReportValue(fmt);
    std::string text = CFormat(fmt, v == 0 ? 0.0 : v);
    // A value that rounds to zero at the printed precision prints as zero,
    // never as "-0.000".
    if (v < 0) {
        char* end = nullptr;
        const double printed = std::strtod(text.c_str(), &end);
        if (end != text.c_str() && printed == 0) text = CFormat(fmt, 0.0);
    }
    return text;
}

int label_bytes(std::string_view text) { return print::TextBytes(text); }

const char* kind_text(int soilKind) { return soilKind == 0 ? "粘性土" : "砂質土"; }

const char* method_text(int method, int sandFlag) { return MethodInRun(method, sandFlag).printed; }

// ------------------------------------------------------------- scale

SectionScale section_scale(const CalcInput& in) {
    SectionScale sc;
    bool anyNode = false;
    for (int i = 0; i < in.soil_count; ++i)
        if (in.soil[i].vertex_count > 0) anyNode = true;
    double xmax = 0, xmin = 0, ymax = 0, ymin = 0;
    section_bounds(in, xmax, xmin, ymax, ymin);
    const double w = xmax - xmin;
    const double h = ymax - ymin;
    // Without soil layers there is no section to scale: the drawings keep
    // only their frame, axes and captions.
    if (!anyNode || !(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) return sc;
    sc.valid = true;
    sc.xmin = xmin;
    sc.xmax = xmax;
    sc.ymin = ymin;
    sc.ymax = ymax;
    sc.sx = 5500 / w;
    sc.sy = 2450 / h;
    if (in.AutoScaleXY == 0) sc.sx = sc.sy = std::min(sc.sx, sc.sy);
    sc.f = dint((5500 - w * sc.sx) * 0.5);
    sc.g = dint(2450 - h * sc.sy);
    return sc;
}

// ------------------------------------------------------------- drawing

void draw_section_frame(print::DrawingWriter& w) {
    w.Line(0, 0, 0, 6500, 0, 0, 0, 2);
    w.Line(0, 0, 0, 0, 4200, 0, 0, 2);
    w.Line(0, 0, 4200, 0, 4200, 6500, 0, 2);
    w.Line(0, 0, 4200, 6500, 0, 6500, 0, 2);
    w.Line(0, 0, 2850, 6000, 2850, 500, 0, 2);
    w.Line(0, 0, 400, 6000, 2850, 6000, 0, 2);
}

namespace {

struct Outline {
    std::vector<double> X, Y;  // section coordinates
};

template <class Block>
Outline block_outline(const CalcInput& in, const Block& b) {
    Outline o;
    for (int k = 0; k < b.vertex_count; ++k) {
        const Node& p = in.nodes[b.vertices[k]];
        o.X.push_back(p.x);
        o.Y.push_back(p.y);
    }
    return o;
}

// Section point to drawing point relative to the section origin. Every line
// is kept on the board, so that no label is later put across it.
struct Mapper {
    const SectionScale& sc;
    print::DrawingWriter& w;
    print::TextBoard& board;
    void line(double X1, double Y1, double X2, double Y2, int type, int pen) const {
        const int x1 = sc.v(Y1), y1 = -sc.u(X1), x2 = sc.v(Y2), y2 = -sc.u(X2);
        w.Line(sc.ox(), sc.oy(), x1, y1, x2, y2, type, pen);
        board.KeepLine(sc.ox(), sc.oy(), x1, y1, x2, y2);
    }
};

void draw_outline(const Mapper& m, const Outline& o, int lineType) {
    const int n = static_cast<int>(o.X.size());
    if (n == 0) return;
    m.line(o.X[n - 1], o.Y[n - 1], o.X[0], o.Y[0], lineType, 2);
    for (int k = 0; k + 1 < n; ++k) m.line(o.X[k], o.Y[k], o.X[k + 1], o.Y[k + 1], lineType, 2);
}

// Whether (x, y) lies inside the closed polygon (even-odd rule).
bool inside(const std::vector<double>& xs, const std::vector<double>& ys, double x, double y) {
    bool in = false;
    const std::size_t n = xs.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++)
        if ((ys[i] > y) != (ys[j] > y) && x < xs[j] + (xs[i] - xs[j]) * (y - ys[j]) / (ys[i] - ys[j])) in = !in;
    return in;
}

// A block's name ("S1", "M2", "K3"): at its label point where that is
// inside the outline and clear of every line and label, else at the nearest
// such place inside; in a block too thin for it, the nearest place whose
// middle lies inside and that covers no other label (lines may cross a
// name, never a figure), else the nearest place beside it that covers no
// other label. The search starts at the label point, or, when
// that lies outside, at the nearest point inside the outline. Where nothing
// is found it stays at its label point.
void draw_label(const Mapper& m, print::TextBoard& board, const Outline& o, double lx, double ly,
                const std::string& text) {
    constexpr int kCell = 50, kGap = 10, kStep = 10, kReach = 1000;
    const int ox = m.sc.ox(), oy = m.sc.oy();
    std::vector<double> xs, ys;
    double area = 0, cx = 0, cy = 0;
    for (std::size_t k = 0; k < o.X.size(); ++k) {
        xs.push_back(m.sc.v(o.Y[k]));
        ys.push_back(-m.sc.u(o.X[k]));
    }
    for (std::size_t i = 0, j = xs.size() - 1; i < xs.size(); j = i++) {
        const double c = xs[j] * ys[i] - xs[i] * ys[j];
        area += c;
        cx += (xs[j] + xs[i]) * c;
        cy += (ys[j] + ys[i]) * c;
    }
    const print::TextExtent size = print::TextExtentOf(0, 0, kCell, 90, text);
    // The text's lower-left corner (x, y), relative to the origin.
    const int ax = m.sc.v(ly) + kCell, ay = -m.sc.u(lx);
    auto at = [&](int x, int y) {
        return print::TextExtent{size.left + ox + x, size.top + oy + y, size.right + ox + x, size.bottom + oy + y};
    };
    // The outline's box: a point outside it is outside the outline, which
    // spares the even-odd walk for most of the places a search tries.
    double xlo = 0, xhi = 0, ylo = 0, yhi = 0;
    if (!xs.empty()) {
        const auto [x0, x1] = std::minmax_element(xs.begin(), xs.end());
        const auto [y0, y1] = std::minmax_element(ys.begin(), ys.end());
        xlo = *x0, xhi = *x1, ylo = *y0, yhi = *y1;
    }
    auto within = [&](double px, double py) {
        return px >= xlo && px <= xhi && py >= ylo && py <= yhi && inside(xs, ys, px, py);
    };
    auto isInside = [&](const print::TextExtent& e) {
        for (int px : {e.left, e.right})
            for (int py : {e.top, e.bottom})
                if (!within(px - ox, py - oy)) return false;
        return true;
    };
    auto middleInside = [&](const print::TextExtent& e) {
        return within((e.left + e.right) / 2.0 - ox, (e.top + e.bottom) / 2.0 - oy);
    };
    auto clearOfTexts = [&](const print::TextExtent& e) { return board.FreeOfTexts(print::Grown(e, kGap)); };
    auto clearOfAll = [&](const print::TextExtent& e) {
        return isInside(e) && board.FreeOfLines(print::Grown(e, kGap / 2)) && clearOfTexts(e);
    };
    int bx = ax, by = ay;
    if (xs.size() >= 3 && area != 0 && !clearOfAll(at(ax, ay))) {
        int sx = ax, sy = ay;
        const double px = ax - kCell / 2.0, py = ay + size.top / 2.0;
        if (!inside(xs, ys, px, py)) {
            // The outline's point nearest the label point, moved towards the
            // centre of area until it lies inside.
            double qx = xs[0], qy = ys[0], best = 1e300;
            for (std::size_t i = 0, j = xs.size() - 1; i < xs.size(); j = i++) {
                const double ex = xs[i] - xs[j], ey = ys[i] - ys[j], len2 = ex * ex + ey * ey;
                const double t = len2 > 0 ? std::clamp(((px - xs[j]) * ex + (py - ys[j]) * ey) / len2, 0.0, 1.0) : 0;
                const double fx = xs[j] + t * ex, fy = ys[j] + t * ey;
                if (const double d = (fx - px) * (fx - px) + (fy - py) * (fy - py); d < best) {
                    best = d;
                    qx = fx;
                    qy = fy;
                }
            }
            const double gx = cx / (3 * area), gy = cy / (3 * area);
            const double dist = std::hypot(gx - qx, gy - qy);
            for (double step = 0; step < dist; step += 2) {
                const double kx = qx + (gx - qx) * step / dist, ky = qy + (gy - qy) * step / dist;
                if (inside(xs, ys, kx, ky)) {
                    qx = kx;
                    qy = ky;
                    break;
                }
            }
            sx = dint(qx + kCell / 2.0);
            sy = dint(qy - size.top / 2.0);
        }
        // Rings of growing distance around the start, nearest first, along
        // each ring from its middles out to its corners: offsets d = 0, -s,
        // +s, -2s, ... on its four sides in turn. Where a place can only be
        // good with its corner (x, y) in the box `reach`, the rings and
        // offsets that cannot meet that box are passed over: the first good
        // place is the same, found without trying thousands that fail.
        struct Reach {
            double xlo, xhi, ylo, yhi;
        };
        auto search = [&](auto&& good, const Reach* reach) {
            for (int r = 0; r <= kReach; r += kStep) {
                // The sides' offsets that may lie in the box: [lo, hi] of d.
                double hlo = -r, hhi = r, vlo = -r, vhi = r;
                bool top = true, bottom = true, left = true, right = true;
                if (reach) {
                    top = sy - r >= reach->ylo && sy - r <= reach->yhi;
                    bottom = sy + r >= reach->ylo && sy + r <= reach->yhi;
                    left = sx - r >= reach->xlo && sx - r <= reach->xhi;
                    right = sx + r >= reach->xlo && sx + r <= reach->xhi;
                    // A ring around the whole box: so is every larger one.
                    if (sy - r < reach->ylo && sy + r > reach->yhi && sx - r < reach->xlo && sx + r > reach->xhi)
                        return false;
                    hlo = std::max(hlo, reach->xlo - sx), hhi = std::min(hhi, reach->xhi - sx);
                    vlo = std::max(vlo, reach->ylo - sy), vhi = std::min(vhi, reach->yhi - sy);
                    if (hlo > hhi) top = bottom = false;
                    if (vlo > vhi) left = right = false;
                    if (!top && !bottom && !left && !right) continue;
                }
                // The smallest and largest |d| any side still takes.
                double amin = r, amax = 0;
                auto widen = [&](double lo, double hi) {
                    amin = std::min(amin, lo <= 0 && hi >= 0 ? 0.0 : std::min(std::abs(lo), std::abs(hi)));
                    amax = std::max(amax, std::max(std::abs(lo), std::abs(hi)));
                };
                if (top || bottom) widen(hlo, hhi);
                if (left || right) widen(vlo, vhi);
                const int first = static_cast<int>(std::ceil(amin / kStep)) * kStep;
                for (int a = first; a <= r && a <= amax; a += kStep)
                    for (const int d : {-a, a}) {
                        const bool h = d >= hlo && d <= hhi, v = d >= vlo && d <= vhi;
                        const std::pair<int, int> sides[] = {{d, -r}, {d, r}, {-r, d}, {r, d}};
                        const bool on[] = {top && h, bottom && h, left && v, right && v};
                        for (int k = 0; k < 4; ++k)
                            if (on[k] && good(at(sx + sides[k].first, sy + sides[k].second))) {
                                bx = sx + sides[k].first;
                                by = sy + sides[k].second;
                                return true;
                            }
                        if (a == 0) break;
                    }
            }
            return false;
        };
        // A name larger than the outline's box cannot stand inside it.
        const bool fits = size.right - size.left <= xhi - xlo && size.bottom - size.top <= yhi - ylo;
        const Reach whole{xlo - size.left, xhi - size.right, ylo - size.top, yhi - size.bottom};
        const double mx = (size.left + size.right) / 2.0, my = (size.top + size.bottom) / 2.0;
        const Reach middle{xlo - mx, xhi - mx, ylo - my, yhi - my};
        if (!(fits && search(clearOfAll, &whole)) &&
            !search([&](const print::TextExtent& e) { return middleInside(e) && clearOfTexts(e); }, &middle))
            search(clearOfTexts, nullptr);
    }
    board.Take(at(bx, by));
    m.w.Text(ox, oy, bx, by, kCell, kCell, 90, 2, text);
}

// A load's magnitude, upright, in the row at x above its load, centred on
// the first of its anchors (points of the load's top, x and y at its
// middle). Where it would cover another label it is centred on the next
// anchor, then moves along the load to either side and up a row at a time,
// tied back to the anchor by a thin leader that crosses no label; where no
// place within the frame is free it is left out (the condition report lists
// every load).
struct LoadAnchor {
    int x, y;
};
void draw_load_label(const Mapper& m, print::TextBoard& board, int x, const std::vector<LoadAnchor>& anchors,
                     const std::string& label) {
    constexpr int kCell = 70, kGap = 10, kRow = kCell + kGap;
    const int ox = m.sc.ox(), oy = m.sc.oy();
    const print::TextExtent size = print::TextExtentOf(0, 0, kCell, 90, label);
    const int length = size.bottom - size.top;
    auto place = [&](const LoadAnchor& a, int row, int side) {
        // A gap between the load's top and the label's foot.
        const int px = x - kGap - row * kRow, py = a.y + dint(label_bytes(label) * 70 * 0.25) + side * kRow;
        const print::TextExtent e = print::TextExtentOf(ox + px, oy + py, kCell, 90, label);
        // Within the frame and the section's length.
        if (e.left < kGap || e.top < oy - 5500 || e.bottom > oy) return false;
        if (!board.FreeOfTexts(print::Grown(e, kGap)) || !board.FreeOfLines(e)) return false;
        const bool leader = row > 0 || side != 0;
        // The leader meets the label's foot (its side towards the load).
        const int fx = px, fy = std::clamp(a.y, py - length, py);
        if (leader && !board.Clear(ox + a.x, oy + a.y, ox + fx, oy + fy)) return false;
        board.Take(e);
        if (leader) {
            m.w.Line(ox, oy, a.x, a.y, fx, fy, 0, 1);
            board.KeepLine(ox, oy, a.x, a.y, fx, fy);
        }
        m.w.Text(ox, oy, px, py, kCell, kCell, 90, 2, label);
        return true;
    };
    for (const LoadAnchor& a : anchors)
        if (place(a, 0, 0)) return;
    for (int row = 0; row < 8; ++row)
        for (int step = 1; step <= 24; ++step)
            for (const LoadAnchor& a : anchors)
                if (place(a, row, step % 2 ? (step + 1) / 2 : -step / 2)) return;
}

// Marks the lattice points inside the outline with small boxes: two
// interleaved lattices of pitch `step`, the second offset by half a pitch.
void draw_dots(const Mapper& m, const Outline& o, int step, int wLast, int aLast) {
    const int n = static_cast<int>(o.X.size());
    if (n < 3) return;
    std::vector<double> us(n + 1), vs(n + 1);
    double umin = 1e300, umax = -1e300, vmin = 1e300, vmax = -1e300;
    for (int k = 0; k < n; ++k) {
        us[k] = m.sc.u(o.X[k]);
        vs[k] = m.sc.v(o.Y[k]);
        umin = std::min(umin, us[k]);
        umax = std::max(umax, us[k]);
        vmin = std::min(vmin, vs[k]);
        vmax = std::max(vmax, vs[k]);
    }
    us[n] = us[0];
    vs[n] = vs[0];
    const int reverse = polygon_is_clockwise(us.data(), vs.data(), n);
    const int half = step / 2;
    for (int pass = 0; pass < 2; ++pass) {
        const int start = pass == 0 ? 0 : half;
        for (int wv = start; wv <= wLast + start; wv += step) {
            // A point outside the outline's box cannot lie inside it.
            if (wv < umin || wv > umax) continue;
            for (int a = start; a <= aLast + start; a += step) {
                if (a < vmin || a > vmax) continue;
                if (point_in_polygon(wv, a, us.data(), vs.data(), n, reverse) != 0) continue;
                m.w.Box(m.sc.ox(), m.sc.oy(), a - 2, -wv - 2, a + 2, 2 - wv, 0, 2);
            }
        }
    }
}

// A load's label waiting for every line of the drawing to be drawn.
struct LoadLabel {
    int x;
    std::vector<LoadAnchor> anchors;
    std::string text;
};

// Point and line loads: a triangle of height k*|q| under the load point,
// filled by horizontal lines every 0.5 m. An unloading stands above the
// ground as a load does; its label carries the sign.
LoadLabel draw_load_triangle(const Mapper& m, const LoadRec& r, double k, const char* fmt) {
    const double q = r.load, height = k * std::fabs(q);
    const double top = r.y1 + height;
    m.line(r.x1, r.y1, r.x1 - 1, top, 0, 2);
    m.line(r.x1 - 1, top, r.x1 + 1, top, 0, 2);
    m.line(r.x1, r.y1, r.x1 + 1, top, 0, 2);
    for (int i = 0; i < kMaxFillLines; ++i) {
        const double h = i * 0.5;
        if (!(h < height)) break;
        const double half = h / height;
        m.line(r.x1 - half, r.y1 + h, r.x1 + half, r.y1 + h, 0, 2);
    }
    return {m.sc.v(top), {{m.sc.v(top), -m.sc.u(r.x1)}}, CFormat(fmt, q)};
}

// A strip load: a band of height 0.1*|q| on the ground it loads (or
// unloads), filled by verticals every 0.5 m.
LoadLabel draw_strip(const Mapper& m, const LoadRec& r) {
    const double t = 0.1 * std::fabs(r.load);
    m.line(r.x1, r.y1, r.x1, r.y1 + t, 0, 2);
    m.line(r.x1, r.y1, r.x2, r.y2, 0, 2);
    m.line(r.x2, r.y2, r.x2, r.y2 + t, 0, 2);
    m.line(r.x1, r.y1 + t, r.x2, r.y2 + t, 0, 2);
    const int x = std::min(m.sc.v(r.y1 + t), m.sc.v(r.y2 + t));
    // Its middle first, then its ends and the points between.
    LoadLabel label{x, {{x, -dint((m.sc.u(r.x1) + m.sc.u(r.x2)) * 0.5)}}, real_text("%1.3lfkN/m2", r.load)};
    for (double f : {0.0, 1.0, 0.25, 0.75}) {
        const double X = r.x1 + (r.x2 - r.x1) * f, Y = r.y1 + (r.y2 - r.y1) * f + t;
        label.anchors.push_back(LoadAnchor{m.sc.v(Y), -m.sc.u(X)});
    }
    // Filled from its left end whichever way it was entered: a strip entered
    // right to left is computed as the same strip entered left to right.
    const bool reversed = r.x2 < r.x1;
    const double xl = reversed ? r.x2 : r.x1, yl = reversed ? r.y2 : r.y1;
    const double xr = reversed ? r.x1 : r.x2, yr = reversed ? r.y1 : r.y2;
    const double width = xr - xl;
    for (int i = 0; i < kMaxFillLines; ++i) {
        const double h = i * 0.5;
        if (!(h < width)) break;
        const double X = xl + h;
        const double W = yl + h * (yr - yl) / width;
        m.line(X, W, X, W + t, 0, 2);
    }
    return label;
}

// The mark of abscissa X runs from the section's bottom axis to `end`; where
// it crosses the labels of the abscissa scale it stops short of them.
constexpr int kMarkGap = 10;

}  // namespace

void draw_section_blocks_and_loads(print::DrawingWriter& w, const CalcInput& in, const SectionScale& sc,
                                   const std::vector<SheetLine>& later) {
    if (!sc.valid) return;
    print::TextBoard board(w);
    const Mapper m{sc, w, board};
    // Every line first, then the names and the loads' labels clear of them.
    for (const SheetLine& l : later) board.KeepLine(0, 0, l.x1, l.y1, l.x2, l.y2);
    std::vector<Outline> soil, blocks, cuts;
    for (int i = 0; i < in.soil_count; ++i) {
        soil.push_back(block_outline(in, in.soil[i]));
        draw_outline(m, soil.back(), 0);
        if (in.soil[i].soil_kind != 0) draw_dots(m, soil.back(), 100, 5400, 2400);
    }
    for (int i = 0; i < in.block_count; ++i) {
        blocks.push_back(block_outline(in, in.blocks[i]));
        draw_outline(m, blocks.back(), 0);
    }
    if (in.UseCutPreload != 0) {
        for (int i = 0; i < in.cut_count; ++i) {
            cuts.push_back(block_outline(in, in.cuts[i]));
            draw_outline(m, cuts.back(), 1);
            draw_dots(m, cuts.back(), 50, 5450, 2450);
        }
    }
    std::vector<LoadLabel> labels;
    for (int i = 0; i < in.point_load_count; ++i)
        labels.push_back(draw_load_triangle(m, in.point_loads[i], 0.01, "%1.3lfkN"));
    for (int i = 0; i < in.line_load_count; ++i)
        labels.push_back(draw_load_triangle(m, in.line_loads[i], 0.1, "%1.3lfkN/m"));
    for (int i = 0; i < in.strip_load_count; ++i) labels.push_back(draw_strip(m, in.strip_loads[i]));
    // The figures first: the names give way to them.
    for (const LoadLabel& l : labels) draw_load_label(m, board, l.x, l.anchors, l.text);
    for (int i = 0; i < in.soil_count; ++i)
        draw_label(m, board, soil[i], in.soil[i].label_x, in.soil[i].label_y, CFormat("S%d", i + 1));
    for (int i = 0; i < in.block_count; ++i)
        draw_label(m, board, blocks[i], in.blocks[i].label_x, in.blocks[i].label_y, CFormat("M%d", i + 1));
    for (std::size_t i = 0; i < cuts.size(); ++i)
        draw_label(m, board, cuts[i], in.cuts[i].label_x, in.cuts[i].label_y, CFormat("K%zu", i + 1));
}

namespace {

struct ScaleLabel {
    int tick;  // the tick's y relative to the origin (0, oy)
    std::string text;
    print::TextExtent extent;  // on the sheet
};

// The labels of the abscissa scale, every 10 m within the section.
std::vector<ScaleLabel> abscissa_labels(const SectionScale& sc) {
    std::vector<ScaleLabel> out;
    const int oy = 6000 - sc.f;
    const double first = std::floor((sc.xmin + 9.999) * 0.1) * 10;
    for (int i = 0; i < kMaxScaleSteps; ++i) {
        const double B = first + 10.0 * i;
        if (!(B < sc.xmax + 9.999)) break;
        const int D = dint((B - sc.xmin) * sc.sx);
        if (D > 5500.1) break;
        std::string label = real_text("%1.0lf", B);
        const int y = dint(label_bytes(label) * 70 * 0.25) - D;
        out.push_back({-D, label, print::TextExtentOf(2960, oy + y, 70, 90, label)});
    }
    return out;
}

}  // namespace

void draw_abscissa_scale(print::DrawingWriter& w, const SectionScale& sc, bool twice) {
    if (!sc.valid) return;
    const int oy = 6000 - sc.f;
    for (const ScaleLabel& l : abscissa_labels(sc)) {
        w.Line(0, oy, 2850, l.tick, 2890, l.tick, 0, 2);
        if (twice) w.Line(0, oy, 2960, l.tick, 3000, l.tick, 0, 2);
        w.Text(0, 0, 2960, l.extent.bottom, 70, 70, 90, 2, l.text);
    }
}

void draw_elevation_scale(print::DrawingWriter& w, const SectionScale& sc) {
    if (!sc.valid) return;
    const double first = std::floor((sc.ymin + 9.999) * 0.1) * 10;
    const double last = sc.ymin + 2450 / sc.sy + 0.1;
    for (int i = 0; i < kMaxScaleSteps; ++i) {
        const double B = first + 10.0 * i;
        if (!(B < last)) break;
        const int E = dint((sc.ymax - B) * sc.sy);
        w.Line(sc.ox(), 6000, E, 50, E, 0, 0, 2);
        std::string label = real_text("%1.0lf", B);
        w.Text(sc.ox(), 6000, E + 35, dint(label_bytes(label) * 35) + 70, 70, 70, 90, 2, label);
    }
}

namespace {

// A line clipped to the frame of the section sheet (4200 by 6500).
bool framed_line(print::DrawingWriter& w, int oy, int x1, int y1, int x2, int y2, int type, int pen) {
    double a = x1, b = double(y1) + oy, c = x2, d = double(y2) + oy;
    if (!rules::ClipSegment(a, b, c, d, 0, 0, 4200, 6500)) return false;
    w.Line(0, 0, dint(a), dint(b), dint(c), dint(d), type, pen);
    return true;
}

}  // namespace

std::vector<SheetLine> abscissa_mark_lines(const SectionScale& sc, double X, int end) {
    const int oy = sc.oy(), y = oy - sc.u(X), m = sc.g + 400;
    // The line in pieces along x, cut where a scale label stands across it.
    std::vector<std::pair<int, int>> pieces{{m, end}};
    for (const ScaleLabel& l : abscissa_labels(sc)) {
        const print::TextExtent e = print::Grown(l.extent, kMarkGap);
        if (!(e.top < y && y < e.bottom)) continue;
        std::vector<std::pair<int, int>> kept;
        for (auto [a, b] : pieces) {
            if (a < e.left) kept.push_back({a, std::min(b, e.left)});
            if (b > e.right) kept.push_back({std::max(a, e.right), b});
        }
        pieces = kept;
    }
    std::vector<SheetLine> out;
    for (auto [a, b] : pieces) out.push_back({a, y, b, y});
    out.push_back({m, y, m - 50, y + 25});
    out.push_back({m, y, m - 50, y - 25});
    out.push_back({m - 50, y + 25, m - 50, y - 25});
    out.push_back({end, y, end + 50, y + 25});
    out.push_back({end, y, end + 50, y - 25});
    out.push_back({end + 50, y - 25, end + 50, y + 25});
    return out;
}

bool draw_abscissa_mark(print::DrawingWriter& w, const SectionScale& sc, double X, int end) {
    const std::vector<SheetLine> lines = abscissa_mark_lines(sc, X, end);
    const std::size_t heads = 6;
    bool drawn = false;
    for (std::size_t i = 0; i + heads < lines.size(); ++i) {
        const SheetLine& l = lines[i];
        drawn = framed_line(w, 0, l.x1, l.y1, l.x2, l.y2, 3, 1) || drawn;
    }
    if (!drawn) return false;
    for (std::size_t i = lines.size() - heads; i < lines.size(); ++i) {
        const SheetLine& l = lines[i];
        framed_line(w, 0, l.x1, l.y1, l.x2, l.y2, 0, 1);
    }
    return true;
}

void draw_section_captions(print::DrawingWriter& w) {
    w.Text(0, 0, 1300, 6400, 100, 100, 90, 2, " 地");
    w.Text(0, 0, 1700, 6400, 100, 100, 90, 2, " 形");
    w.Text(0, 0, 2100, 6400, 100, 100, 90, 2, " 図");
    w.Text(0, 0, 2500, 6375, 100, 100, 90, 2, "(m)");
}

}  // namespace kova::engine
