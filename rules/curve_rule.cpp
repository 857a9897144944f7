/*
 * Works out which soil curves a layer's settlement method reads and checks a curve's points
 * against that kind. It returns the Japanese words of the first fault after the given head, or an
 * empty string when the curve is usable.
 */
#include "rules/curve_rule.hpp"

#include <algorithm>

namespace kova {

std::vector<CurveRead> CurvesRead(const SettleMethodRow& m, bool clay) {
    if (m.curve == MethodCurve::None) return {};
    // Mv and Sand map to their own curves, and any other method that reads a curve reads e-logP.
    const SoilCurve own =
        m.curve == MethodCurve::Mv ? SoilCurve::Mv : m.curve == MethodCurve::Sand ? SoilCurve::Sand : SoilCurve::ELogP;
    std::vector<CurveRead> out{{own, m.points}};
    // The Cv curve needs 0 points, so a clay may leave it empty, but any points it has are still
    // checked.
    if (clay) out.push_back({SoilCurve::Cv, 0});
    return out;
}

// For n = 1, needed = 2 and "e-logP法", the result is "の点が1点しかありません（e-logP法には2点以上必要です）。".
std::string CurveCountFault(int n, int needed, const char* method) {
    if (n >= needed) return {};
    const std::string why = "（" + std::string(method) + "には" + std::to_string(needed) + "点以上必要です）。";
    if (n <= 0) return "に点がありません" + why;
    return "の点が" + std::to_string(n) + "点しかありません" + why;
}

std::string CurveFault(const std::string& head, const char* method, const CurveRead& read, int n,
                       std::span<const double> pressure, std::span<const double> value) {
    const SoilCurveRow& kind = SoilCurveOf(read.kind);
    // Clamping to the shorter span keeps every index below within both spans, even when n
    // overstates them.
    n = std::clamp(n, 0, static_cast<int>(std::min(pressure.size(), value.size())));
    if (std::string f = CurveCountFault(n, read.needed, method); !f.empty()) return head + f;
    for (int k = 0; k < n; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const std::string point = head + "の第" + std::to_string(k + 1) + "点の";
        // The conditions are written with ! so that a NaN pressure or value also fails.
        if (!(pressure[i] > 0)) return point + "圧力が正ではありません。";
        if (k > 0 && !(pressure[i] > pressure[i - 1]))
            return point + "圧力が前の点の圧力より大きくありません（圧力は点ごとに増加させてください）。";
        if (!(value[i] > 0)) return point + kind.value + "が正ではありません。";
        if (kind.falling && k > 0 && value[i] > value[i - 1])
            return point + kind.value + "が前の点より大きくなっています（圧力が増すと" + kind.value + "は増えません）。";
    }
    return {};
}

}  // namespace kova
