/*
 * Plane segment geometry: a cross product, the intersection of two lines with flags telling
 * whether it lies on each segment, clipping of a segment to a box by its parameter range, and a
 * test of whether a segment passes through a box's interior.
 */
#include "rules/segments.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kova::rules {

// Zero when the two directions are parallel. Its sign tells which way q turns from p.
double CrossProduct(Pt p1, Pt p2, Pt q1, Pt q2) {
    return (p2.x - p1.x) * (q2.y - q1.y) - (p2.y - p1.y) * (q2.x - q1.x);
}

// Returns -1 for near-parallel lines. Otherwise 1 is added when the point lies off a–b and 2 when
// it lies off c–d. For a(0,0) b(2,0) c(1,-1) d(1,1), d1 = 4, t = u = 0.5, out = (1,0) and the
// result is 0. The point is taken from the parameter of smaller size.
int IntersectSegments(Pt a, Pt b, Pt c, Pt d, Pt& out) {
    const double d1 = CrossProduct(a, b, c, d);
    if (std::fabs(d1) < 1e-10) return -1;
    const double d2 = CrossProduct(c, d, a, b);
    const double t = CrossProduct(a, c, c, d) / d1;
    const double u = CrossProduct(c, a, a, b) / d2;
    if (std::fabs(u) < std::fabs(t))
        out = Pt{(1 - u) * c.x + u * d.x, (1 - u) * c.y + u * d.y};
    else
        out = Pt{(1 - t) * a.x + t * b.x, (1 - t) * a.y + t * b.y};
    int result = 0;
    if (t < 0 || t > 1) result += 1;
    if (u < 0 || u > 1) result += 2;
    return result;
}

// Cuts the segment in place to the part where left ≤ x ≤ right and top ≤ y ≤ bottom. Returns false
// when no part lies inside or a coordinate or difference is not finite.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double left, double top, double right,
                 double bottom) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return false;
    // The parameter range [t0, t1] of the segment inside.
    const double dx = x2 - x1, dy = y2 - y1;
    if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to this edge is either wholly outside it (q < 0) or places no limit
        // on t.
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            if (t > t1) return false;
            if (t > t0) t0 = t;
        } else {
            if (t < t0) return false;
            if (t < t1) t1 = t;
        }
    }
    // The start is saved because x1 and y1 may be overwritten while both ends are still derived
    // from it.
    const double ox = x1, oy = y1;
    if (t1 < 1.0) {
        x2 = ox + t1 * dx;
        y2 = oy + t1 * dy;
    }
    if (t0 > 0.0) {
        x1 = ox + t0 * dx;
        y1 = oy + t0 * dy;
    }
    return true;
}

// Every test is strict, so a segment that only touches or runs along the box's edge does not
// enter. A horizontal line at y = 0 against a box whose top is 0 fails at the d == 0 test.
bool SegmentEntersBox(double x1, double y1, double x2, double y2, double left, double top, double right,
                      double bottom) {
    // The part of the segment's parameter range inside each slab of the box.
    double lo = 0, hi = 1;
    const double p[2] = {x1, y1}, d[2] = {x2 - x1, y2 - y1};
    const double mins[2] = {left, top}, maxs[2] = {right, bottom};
    for (int k = 0; k < 2; ++k) {
        if (d[k] == 0) {
            if (p[k] <= mins[k] || p[k] >= maxs[k]) return false;
            continue;
        }
        double a = (mins[k] - p[k]) / d[k], b = (maxs[k] - p[k]) / d[k];
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
        // An empty or single-point overlap of the two slab ranges means the segment misses the
        // open interior.
        if (lo >= hi) return false;
    }
    return true;
}

}  // namespace kova::rules
