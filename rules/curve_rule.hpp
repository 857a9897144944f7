#pragma once
// The rule of a usable soil curve, applied alike by the engine's checks and
// by the dialogs where the curves are typed: which curves a layer's method
// reads, how many points it needs, what makes a point unusable, and the
// words of each fault after the head that names the curve.
#include <span>
#include <string>
#include <vector>

#include "rules/settle_methods.hpp"

namespace kova {

// What a curve's values are, and so what they must be: a void ratio is
// positive and does not rise with pressure; a compressibility mv or a
// coefficient of consolidation cv (both held as plain values, read on
// logarithmic axes) is positive, since a zero carries no compressibility and
// has no logarithm.
enum class SoilCurve { ELogP, Mv, Cv, Sand };

struct SoilCurveRow {
    const char* name;   // "e-logP曲線"
    const char* value;  // what its values are called
    bool falling;       // the values must not rise with pressure
};

inline constexpr SoilCurveRow kSoilCurves[] = {
    {"e-logP曲線", "間隙比", true},
    {"logMv-logP曲線", "体積圧縮係数Mv", false},
    {"logCv-logP曲線", "圧密係数Cv", false},
    {"B.K.Hough曲線", "間隙比", true},
};
constexpr const SoilCurveRow& SoilCurveOf(SoilCurve kind) { return kSoilCurves[static_cast<int>(kind)]; }

// The method a layer is computed by in a run: without the immediate
// settlement of sand, a sand layer and a layer of an immediate method
// compute nothing.
constexpr int EffectiveMethod(int code, bool clay, int sandImmediate) {
    if (sandImmediate == 0 && (!clay || SettleMethodOf(code).immediate)) return kMethodNone;
    return code;
}

// One curve a method reads and the points it needs; 0: the curve may be
// missing (no time curve), but what it holds is checked.
struct CurveRead {
    SoilCurve kind;
    int needed;
};

// The curves a layer of method m reads, in the order they are checked: the
// method's own, and a clay's logCv-logP curve for the time.
std::vector<CurveRead> CurvesRead(const SettleMethodRow& m, bool clay);

// "に点がありません（e-logP法には2点以上必要です）。" after the head, or
// empty when n points are enough.
std::string CurveCountFault(int n, int needed, const char* method);

// The first fault of a curve of n points that `method` reads, after `head`
// ("土層 1 のe-logP曲線"): too few points, a pressure not positive or not
// above the point before, a value not positive or, on a falling kind,
// above the point before. Empty when it is usable. Pressures and values
// may be in any positive multiple of their units.
std::string CurveFault(const std::string& head, const char* method, const CurveRead& read, int n,
                       std::span<const double> pressure, std::span<const double> value);

}  // namespace kova
