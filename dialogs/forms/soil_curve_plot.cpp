/*
 * Draws one soil curve into a Picture in twips, using the plot geometry constants from the header.
 * It first checks the two axis maxima. It then draws a logarithmic pressure grid, and a value grid
 * chosen by the curve kind: linear for e, logarithmic for Mv (scaled by 10000) and for Cv. Finally
 * it draws each point as a filled red circle joined to the one before it. Axis titles are returned
 * only when the points were placed; the early returns leave whatever was already drawn.
 */
#include "dialogs/forms/soil_curve_plot.hpp"

#include <cmath>
#include <cstdio>

#include "platform/twips.hpp"

namespace kova {

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kGrey{128, 128, 128};
constexpr Rgb kRed{255, 0, 0};
constexpr double kTop = kPlotY0 - kPlotSide;     // 240
constexpr double kRight = kPlotX0 + kPlotSide;   // 4960
constexpr double kPointRadius = 40;

// Each grid switches pens before every group of lines, because the picture keeps the colour and
// style last set.
void MajorPen(Picture& p) {
    p.SetForeColor(kBlack);
    p.SetLineStyle(LineStyle::Solid);
}

void MinorPen(Picture& p) {
    p.SetForeColor(kGrey);
    p.SetLineStyle(LineStyle::Dotted);
}

// Twips per decade: 4000 / D above one decade, else 1.
double LogScale(double decades) { return decades > 1 ? kPlotSide / decades : 1; }

// Number of whole decades, as log10(v) + 0.001 truncated.
int Decades(double v) { return static_cast<int>(std::trunc(std::log10(v) + 0.001)); }

// Fails on an empty box, NaN, infinity, zero, a negative, or anything above `most`; for example a
// pressure of 100001 fails against 100000.
bool PositiveFinite(const std::optional<double>& v, double most) {
    return v && std::isfinite(*v) && *v > 0 && *v <= most;
}

// For pmax 1000, n is 3 and sx is about 1333, so the major lines fall at x 960, 2293, 3627 and
// 4960. At k = 3 the first minor line (2000) already exceeds pmax, so the loop breaks.
void PressureAxis(Picture& pic, double pmax, double sx) {
    const int n = Decades(pmax);
    for (int k = 0; k <= n; ++k) {
        const double d = std::pow(10.0, k);
        const double x = kPlotX0 + k * sx;
        MajorPen(pic);
        pic.Line(x, kTop, x, kPlotY0);
        pic.Text(x - 100, kPlotY0 + 100, PlotLabel(d));
        MinorPen(pic);
        for (int m = 2; m <= 9; ++m) {
            const double p = m * d;
            if (p > pmax) break;
            const double xm = kPlotX0 + std::log10(p) * sx;
            pic.Line(xm, kTop, xm, kPlotY0);
        }
    }
}

// Left end of a value label of `chars` characters.
double LabelLeft(const Picture& pic, std::size_t chars, double perChar) {
    // A one-character label starts at 760. Each further character moves it left by perChar times
    // the font points times twips per pixel, so labels of different lengths end near the same
    // place.
    return 760 - (static_cast<double>(chars) - 1) * perChar * pic.FontPoints() * pic.Scale().perPixelX;
}

void HLine(Picture& pic, double y) { pic.Line(kPlotX0, y, kRight, y); }

void VoidRatioAxis(Picture& pic, double vmax, double sy) {
    // Rounded half to even, so 2.5 gives 2 and 3.5 gives 4; the major lines run up to this whole
    // number.
    const long top = RoundHalfEven(vmax);
    // Above 3, dotted lines mark every whole value and labels go on even values only; for example
    // vmax 10 gives sy 400.
    if (vmax > 3) {
        MinorPen(pic);
        for (long e = 1; e <= top; ++e) HLine(pic, kPlotY0 - e * sy);
        MajorPen(pic);
        for (long e = 0; e <= top; e += 2) {
            const double y = kPlotY0 - e * sy;
            HLine(pic, y);
            const std::string label = PlotLabel(static_cast<double>(e));
            pic.Text(LabelLeft(pic, label.size(), 0.5), y, label);
        }
    } else {
        // Up to 3, for example vmax 2 gives sy 2000, so the line for 1 lies at y 2240.
        MinorPen(pic);
        // A running sum, so the last line is the last sum not above the maximum.
        for (double e = 0.2; e <= vmax; e += 0.2) HLine(pic, kPlotY0 - e * sy);
        MajorPen(pic);
        for (long e = 0; e <= top; ++e) {
            const double y = kPlotY0 - e * sy;
            HLine(pic, y);
            pic.Text(760, y, PlotLabel(static_cast<double>(e)));
        }
    }
}

// The Mv axis runs over Mv x 10000 (from 0.0001 m2/kN), the Cv axis over Cv.
void LogValueAxis(Picture& pic, double top, double sy, double labelDivisor) {
    // For Mv with vmax 0.01, top is 100, giving two decades of 2000 twips each, labelled 0.0001,
    // 0.001 and 0.01.
    const int n = Decades(top);
    for (int k = 0; k <= n; ++k) {
        const double d = std::pow(10.0, k);
        const double y = kPlotY0 - k * sy;
        MajorPen(pic);
        HLine(pic, y);
        const std::string label = PlotLabel(d / labelDivisor);
        pic.Text(LabelLeft(pic, label.size(), 0.6), y, label);
        MinorPen(pic);
        for (int m = 2; m <= 9; ++m) {
            const double v = m * d;
            if (v > top) break;
            HLine(pic, kPlotY0 - std::log10(v) * sy);
        }
    }
}

bool FitsInt16(double v) { return v >= -32768 && v <= 32767; }

}  // namespace

std::string PlotLabel(double v) {
    char buf[64];
    // %.15g keeps 0.0001 in plain form, but 0.00001 would print as 1e-05.
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

std::optional<AxisTitles> DrawSoilCurvePlot(Picture& pic, const SoilPlotInput& in) {
    pic.SetBackColor(in.back);
    pic.SetLineWidth(1);

    double valueMost = 0;
    switch (in.kind) {
    case CurveKind::ELogP: valueMost = kPlotVoidRatioMax; break;
    case CurveKind::MvLogP:
    case CurveKind::CvLogP: valueMost = kPlotLogValueMax; break;
    default: valueMost = kPlotLogValueMax; break;  // no value axis: the widest any box takes
    }
    // A refused maximum returns before any line is drawn.
    if (!PositiveFinite(in.pressureMax, kPlotPressureMax) || !PositiveFinite(in.valueMax, valueMost))
        return std::nullopt;
    const double pmax = *in.pressureMax;
    const double vmax = *in.valueMax;
    // An e maximum so small that its scale overflows has no axis.
    if (in.kind == CurveKind::ELogP && !std::isfinite(kPlotSide / vmax)) return std::nullopt;

    // A pmax of 10000 gives 4 decades of 1000 twips each.
    const double sx = LogScale(std::log10(pmax));
    PressureAxis(pic, pmax, sx);

    double sy = 1;
    switch (in.kind) {
    case CurveKind::ELogP:
        sy = kPlotSide / vmax;
        VoidRatioAxis(pic, vmax, sy);
        break;
    case CurveKind::MvLogP:
        sy = LogScale(std::log10(vmax * 10000));
        LogValueAxis(pic, vmax * 10000, sy, 10000);
        break;
    case CurveKind::CvLogP:
        sy = LogScale(std::log10(vmax));
        LogValueAxis(pic, vmax, sy, 1);
        break;
    // Reached only for CurveKind::None, after the pressure grid is already drawn.
    default: return std::nullopt;
    }

    if (in.points.empty()) return std::nullopt;
    pic.SetForeColor(kRed);
    pic.SetLineStyle(LineStyle::Solid);
    pic.SetFill(true, kRed);
    bool first = true;
    double px = 0, py = 0;
    for (const CurvePlotPoint& pt : in.points) {
        double yv;
        if (in.kind == CurveKind::ELogP) {
            yv = kPlotY0 - pt.value * sy;
            if (std::fabs(yv) > 32000) break;  // beyond the box: the rest is not drawn
        } else {
            const double v = in.kind == CurveKind::MvLogP ? pt.value * 10000 : pt.value;
            // A zero, negative or NaN value has no logarithm: the call returns nothing, and the
            // earlier points stay drawn.
            if (!(v > 0)) return std::nullopt;
            yv = kPlotY0 - std::log10(v) * sy;
        }
        if (!(pt.p > 0)) return std::nullopt;
        // Truncated to whole twips; for example p 100 with sx 1000 gives x 2960.
        const double x = std::trunc(kPlotX0 + std::log10(pt.p) * sx);
        const double y = std::trunc(yv);
        // Both coordinates must fit a signed 16-bit value.
        if (!FitsInt16(x) || !FitsInt16(y)) return std::nullopt;
        pic.Circle(x, y, kPointRadius);
        if (!first) pic.Line(px, py, x, y);
        first = false;
        px = x;
        py = y;
    }

    AxisTitles t;
    switch (in.kind) {
    // The single space blanks the unit label.
    case CurveKind::ELogP: t = {"ｅ", " "}; break;
    case CurveKind::MvLogP: t = {"LogMv", "(m2/kN)"}; break;
    default: t = {"LogCv", "(cm2/日)"}; break;
    }
    // Fill is turned off so that it does not stay on for whatever is drawn on the picture next.
    pic.SetFill(false, kBlack);
    return t;
}

}  // namespace kova
