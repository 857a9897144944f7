#include "model/calcinput.hpp"

#include <array>
#include <memory>
#include <stdexcept>
#include <string>

#include "model/blocks.hpp"
#include "model/boundary.hpp"
#include "model/trace.hpp"
#include "textio/calc_file.hpp"
#include "textio/cp932.hpp"
#include "textio/numfmt.hpp"
#include "textio/textfile.hpp"
#include "platform/texts.hpp"

namespace kova {

namespace {

const std::string kWriteMsg = texts::CannotWrite(texts::kConditionFileKind, kCalcInputFile);

// A failure with its message box.
struct Failure {
    std::string text;
    MsgIcon icon;
};

[[noreturn]] void WriteFailure() { throw Failure{kWriteMsg, MsgIcon::Exclamation}; }

void CheckCount(int count, int limit) {
    if (count < 0 || count > limit) WriteFailure();
}

// The engine takes the text between the first and the last double quote of
// a line and keeps 125 bytes of it, so the text goes out without quotes or
// line breaks and already cut on a character boundary.
std::string EngineText(const std::string& s) {
    std::string clean;
    for (char c : s)
        if (c != '"' && c != '\r' && c != '\n') clean += c;
    try {
        return TruncateCp932(clean, kCalcInputNameBytes);
    } catch (const TextError&) {
        WriteFailure();
    }
}


calfile::Stage StageOf(const Model& m, i16 stage) {
    if (stage < 1 || stage > kMaxStages) WriteFailure();
    return {stage, m.StageStartDay[stage - 1], m.StageDays[stage - 1]};
}

// The block's interior point is where the user traced it from: once it lies
// outside the outline, a boundary point has moved (a wrong sign or digit),
// and the outline is no longer the region that was meant. An outline of
// fewer than three points encloses nothing and is left to the engine.
void CheckInteriorPoint(const Model& m, BlockRef ref) {
    const SoilBlock& b = BlockAt(m, ref);
    std::array<double, kMaxVertices + 2> x{}, y{};
    int n = 0;
    for (int k = 0; k < b.nPt; ++k) {
        if (n > 0 && b.PX[k] == x[n - 1] && b.PY[k] == y[n - 1]) continue;
        x[n] = b.PX[k];
        y[n] = b.PY[k];
        ++n;
    }
    while (n > 1 && x[n - 1] == x[0] && y[n - 1] == y[0]) --n;
    if (n < 3) return;
    x[n] = x[0];
    y[n] = y[0];
    if (PointInRegion(b.CX, b.CY, x.data(), y.data(), n) == 1) return;
    throw Failure{BlockTitle(m, ref) +
                      " の中心点が外形線の内側にありません（境界点が動いています）。"
                      "構成点の位置を確認するか、ブロックを再認識してください。",
                  MsgIcon::None};
}

// The vertices of a block as point numbers, and its label point. A vertex
// without its boundary point is refused naming the block and the vertex.
void TakeOutline(calfile::Outline& o, const Model& m, BlockRef ref, const char* missingMsg) {
    const SoilBlock& b = BlockAt(m, ref);
    CheckCount(b.nPt, kMaxVertices);
    o.number = ref.index + 1;
    o.count = b.nPt;
    for (int k = 0; k < b.nPt; ++k) {
        // Traced vertices carry exactly the coordinates of their points.
        i16 pt = FindBndPt(m, b.PX[k], b.PY[k], 0);
        if (pt < 0)
            throw Failure{std::string(missingMsg) + "\r" + BlockTitle(m, ref) + " の構成点 " + std::to_string(k + 1) +
                              " (X=" + FormatFixed(b.PX[k], 3) + ", Y=" + FormatFixed(b.PY[k], 3) + ")",
                          MsgIcon::None};
        o.vertices[k] = {k + 1, pt + 1};
    }
    o.cx = b.CX;
    o.cy = b.CY;
}

void TakeCurve(calfile::Curve& out, const CurveTable& c, int i) {
    CheckCount(c.n, kMaxCurvePts);
    out.number = i + 1;
    out.count = c.n;
    out.index = i;
    for (int k = 0; k < c.n; ++k) out.points[k] = {k + 1, c.X[k], c.Y[k]};
}

void TakeLoads(int& count, std::array<calfile::Load, calfile::kMaxLoads>& out, const Model& m,
               const std::array<LoadRec, kMaxLoads + 1>& loads, int n) {
    CheckCount(n, kMaxLoads);
    count = n;
    for (int i = 0; i < n; ++i) {
        const LoadRec& l = loads[i];
        out[i] = {i + 1, l.Load, l.X1, l.Y1, l.X2, l.Y2, StageOf(m, l.Stage)};
    }
}

// The model as the file's records, checked in the file's order.
void Take(const Model& m, calfile::File& f) {
    const StudyCond& c = m.Cond;
    f.title = EngineText(c.ProjectTitle);
    f.leavePeriod = c.LeavePeriod;
    f.residualSettlement = c.ResidualSettlement;
    f.timeCondKind = c.TimeCondKind;
    f.useSandImmediate = c.UseSandImmediate;
    f.useCutPreload = c.UseCutPreload;
    f.mvPMethod = c.MvPMethod;
    f.cvPMethod = c.CvPMethod;
    f.autoScaleXY = c.AutoScaleXY;

    CheckCount(m.CalcPosCount, kMaxCalcPos);
    f.positionCount = m.CalcPosCount;
    for (int i = 0; i < m.CalcPosCount; ++i) f.positions[i] = {i + 1, c.CalcPosX[i], EngineText(c.CalcPosName[i])};

    CheckCount(m.BndPtCount, kMaxBndPts);
    f.pointCount = m.BndPtCount;
    for (int i = 0; i < m.BndPtCount; ++i) f.points[i] = {i + 1, m.BndPt[i].X, m.BndPt[i].Y};

    CheckCount(m.SoilLayerCount, kMaxBlocks);
    f.layerCount = m.SoilLayerCount;
    for (int i = 0; i < m.SoilLayerCount; ++i) {
        const SoilBlock& b = m.SoilLayer[i];
        const SoilParamRec& p = m.SoilParam[i];
        calfile::Layer& l = f.layers[i];
        const BlockRef ref{kKindSoilLayer, static_cast<i16>(i)};
        TakeOutline(l.outline, m, ref, "土層ブロックを構成する境界点がありません");
        CheckInteriorPoint(m, ref);
        l.soilType = p.SoilType;
        l.unitWeight = b.UnitWeight;
        l.nValue = p.NValue;
        l.c1 = p.C1;
        l.c2 = p.C2;
        l.c3 = p.C3;
        l.method = p.SettleMethod;
        l.drainage = p.Drainage;
        l.drainMethod = m.DrainMethod[i].Method;
        l.detail = m.DrainMethod[i].Detail;
    }

    CheckCount(m.EmbankmentCount, kMaxBlocks);
    f.embankmentCount = m.EmbankmentCount;
    for (int i = 0; i < m.EmbankmentCount; ++i) {
        const SoilBlock& b = m.Embankment[i];
        const BlockRef ref{kKindEmbankment, static_cast<i16>(i)};
        TakeOutline(f.embankments[i].outline, m, ref, "盛土ブロックを構成する境界点がありません");
        CheckInteriorPoint(m, ref);
        f.embankments[i].unitWeight = b.UnitWeight;
        f.embankments[i].stage = StageOf(m, b.Stage);
    }

    CheckCount(m.CutCount, kMaxBlocks);
    f.cutCount = m.CutCount;
    for (int i = 0; i < m.CutCount; ++i) {
        const SoilBlock& b = m.CutBlock[i];
        const BlockRef ref{kKindCut, static_cast<i16>(i)};
        TakeOutline(f.cuts[i].outline, m, ref, "切土ブロックを構成する境界点がありません");
        // Without the cut switch the engine takes no cut.
        if (c.UseCutPreload != 0) CheckInteriorPoint(m, ref);
        f.cuts[i].unitWeight = b.UnitWeight;
    }

    for (int i = 0; i < m.SoilLayerCount; ++i) {
        TakeCurve(f.curves[i].elogp, m.ELogPCurve[i], i);
        TakeCurve(f.curves[i].mv, m.MvCurve[i], i);
        TakeCurve(f.curves[i].cv, m.CvCurve[i], i);
    }
    for (int d = 0; d < kSandCurves; ++d) TakeCurve(f.sand[d], m.BKHoughCurve[d], d);

    TakeLoads(f.pointLoadCount, f.pointLoads, m, m.PointLoad, m.PointLoadCount);
    TakeLoads(f.lineLoadCount, f.lineLoads, m, m.LineLoad, m.LineLoadCount);
    TakeLoads(f.stripLoadCount, f.stripLoads, m, m.StripLoad, m.StripLoadCount);

    CheckCount(m.SheetPileCount, kMaxSheetPiles);
    f.wallCount = m.SheetPileCount;
    for (int i = 0; i < m.SheetPileCount; ++i) {
        const SheetPileRec& w = m.SheetPile[i];
        f.walls[i] = {w.X, w.Top, w.Bottom};
    }
}

}  // namespace

bool FormatCalcInput(const Model& m, std::string& text, MessageSink& ui) {
    try {
        auto file = std::make_unique<calfile::File>();
        Take(m, *file);
        TextFileBuilder out;
        for (const std::string& line : calfile::Lines(*file)) out.Line(line);
        // Every text must have a code page 932 form before anything is written.
        if (!IsCp932Encodable(out.Utf8())) WriteFailure();
        text = out.Utf8();
        return true;
    } catch (const Failure& f) {
        ui.Notify(f.text, f.icon);
    } catch (const std::invalid_argument&) {  // a number that is not finite
        ui.Notify(kWriteMsg, MsgIcon::Exclamation);
    }
    return false;
}

bool WriteCalcInput(const Model& m, const std::filesystem::path& appPath, MessageSink& ui) {
    std::string text;
    if (!FormatCalcInput(m, text, ui)) return false;
    try {
        WriteCp932FileAtomic(appPath / kCalcInputFile, text);
    } catch (const TextError& e) {
        ui.Notify(kWriteMsg + WriteFaultDetail(e), MsgIcon::Exclamation);
        return false;
    }
    return true;
}

}  // namespace kova
