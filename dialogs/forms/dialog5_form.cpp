/*
 * Edits the e-logP, Mv and Cv curves of the clay layers (SoilType 0) directly in the model. The
 * constructor snapshots the three curve tables and lists the clay layers as selector rows. Choose
 * picks a layer and a kind and loads its points, UpdatePoints rebuilds the points from the grid's
 * rows, StorePoints writes them into the model, and Restore puts the snapshot back. The axis boxes
 * keep one maximum per kind, which XEdited and YEdited update only while picSw_ is set. Pressures
 * are held as a tenth of the shown value, Mv as ten times it.
 */
#include "dialogs/forms/dialog5_form.hpp"

#include <algorithm>

#include "textio/cell_text.hpp"
#include "rules/curve_rule.hpp"
#include "rules/settle_methods.hpp"

namespace kova {

namespace {

constexpr const char* kMark = "○";
constexpr const char* kNoMark = "－";

// Shown values per kind: Mv is held as ten times its m2/kN value.
double Shown(int kind, double y) { return kind == 1 ? y * 0.1 : y; }
// Example: a shown Mv of 0.005 is held as 0.05.
double Held(int kind, double shown) { return kind == 1 ? shown * 10 : shown; }

}  // namespace

Dialog5Form::Dialog5Form(Model& m) : m_(m) {
    // The snapshot is taken before any edit, and Restore copies all three tables back whole.
    snapshot_ = {m.ELogPCurve, m.MvCurve, m.CvCurve};
    const int count = std::clamp<int>(m.SoilLayerCount, 0, kMaxBlocks);
    for (int i = 0; i < count; ++i)
        if (m.SoilParam[static_cast<std::size_t>(i)].SoilType == 0) clay_.push_back(i);
}

// Kind 0 is e-logP, 1 is Mv, and any other value is Cv; at() throws for a layer outside the table.
CurveTable& Dialog5Form::Curve(int kind, int layer) {
    auto& table = kind == 0 ? m_.ELogPCurve : kind == 1 ? m_.MvCurve : m_.CvCurve;
    return table.at(static_cast<std::size_t>(layer));
}

std::string Dialog5Form::SelectorText(int row, int col) const {
    static constexpr const char* kHeaders[] = {"No.", "土層名称", "e-LogP", "LogMv-LogP", "LogCv-LogP"};
    static_assert(std::size(kHeaders) == kSelectorColumns.size());
    if (col < 0 || col >= static_cast<int>(kSelectorColumns.size())) return {};
    // Row 0 gives the header even when no layer is clay.
    if (row == 0) return kHeaders[col];
    if (row < 1 || row > SelectorRows()) return {};
    // Selector row r shows clay_[r - 1]; with clay layers {0, 3}, row 2 shows layer 3.
    const int layer = clay_[static_cast<std::size_t>(row - 1)];
    if (col == SelectorColumn("no")) return grid::FormatNumber(row, "#0");
    if (col == SelectorColumn("name")) return m_.SoilLayer[static_cast<std::size_t>(layer)].Name;
    const auto& table = col == SelectorColumn("e_logp") ? m_.ELogPCurve : col == SelectorColumn("mv_logp") ? m_.MvCurve : m_.CvCurve;
    // A curve with at least one point gets the mark.
    return table[static_cast<std::size_t>(layer)].n >= 1 ? kMark : kNoMark;
}

bool Dialog5Form::Choose(int row, int col) {
    // cl_ and c_rw_ are recorded even for a cell that is not a curve cell, so Kind and
    // PointsEditable follow the last cell moved to.
    c_rw_ = row;
    cl_ = col;
    if (!(cl_ >= kFirstCurveCol && cl_ <= kLastCurveCol && c_rw_ >= 1 && c_rw_ <= SelectorRows())) {
        // The name column: the table keeps what it shows and stores nothing.
        if (cl_ >= static_cast<int>(kSelectorColumns.size()) || c_rw_ > SelectorRows()) cl_ = 0;
        return false;
    }
    // rw_ is the 1-based layer index: selector row 2 over clay layers {0, 3} gives rw_ 4.
    rw_ = clay_[static_cast<std::size_t>(c_rw_ - 1)] + 1;
    // LoadPoints reads shownKind_, so it has to be set first.
    shownKind_ = cl_ - kFirstCurveCol;
    LoadPoints();
    txtX_ = grid::FormatNumber(xMax_[static_cast<std::size_t>(shownKind_)], "#0");
    // Mv's maximum is shown with two decimals, e-logP's and Cv's as whole numbers.
    txtY_ = grid::FormatNumber(yMax_[static_cast<std::size_t>(shownKind_)], shownKind_ == 1 ? "#0.00" : "#0");
    return true;
}

void Dialog5Form::LoadPoints() {
    points_.clear();
    const CurveTable& c = Curve(shownKind_, rw_ - 1);
    // The stored count is clamped to 0..kCurveRows, so a negative count loads no points.
    const int n = std::clamp<int>(c.n, 0, kCurveRows);
    for (int k = 0; k < n; ++k) points_.push_back({c.X[static_cast<std::size_t>(k)], c.Y[static_cast<std::size_t>(k)]});
    // UpdatePoints falls back on this copy, so an untouched cell keeps the exact stored value
    // rather than its rounded text.
    loaded_ = points_;
}

CurveKind Dialog5Form::Kind() const {
    if (cl_ >= kFirstCurveCol && cl_ <= kLastCurveCol) return static_cast<CurveKind>(cl_ - kFirstCurveCol);
    return CurveKind::None;
}

std::string Dialog5Form::PointText(int row, int col) const {
    const CurvePoint& p = Point(row);
    switch (col) {
    case PointColumn("no"): return grid::FormatNumber(row + 1, "#0");
    // Pressure is shown ten times its held value: 5 shows as 50.000.
    case PointColumn("pressure"): return grid::FormatNumber(p.X * 10, "##0.000");
    case PointColumn("value"): return grid::FormatNumber(Shown(shownKind_, p.Y), shownKind_ == 1 ? "##0.000000" : "##0.000");
    default: return {};
    }
}

std::string Dialog5Form::ValueHeader() const {
    static const char* kHeaders[] = {"e", "Mv (m2/kN)", "Cv (cm2/日)"};
    // The header is picked by shownKind_: 0 e, 1 Mv, 2 Cv.
    return kHeaders[shownKind_];
}

std::string Dialog5Form::ValuePattern() const { return shownKind_ == 1 ? "#0.000000" : "#0.000"; }

// Example: origin 2 with P typed as 200 and the value untouched gives X 20 and loaded_[2].Y. An
// inserted row (origin -1) with nothing typed gives 0, 0. Rows beyond kCurveRows are dropped.
void Dialog5Form::UpdatePoints(const std::vector<RowInput>& rows) {
    if (!PointsEditable()) return;
    points_.clear();
    for (const RowInput& r : rows) {
        if (PointCount() >= kCurveRows) break;
        const bool known = r.origin >= 0 && r.origin < static_cast<int>(loaded_.size());
        const CurvePoint old = known ? loaded_[static_cast<std::size_t>(r.origin)] : CurvePoint{};
        CurvePoint p;
        p.X = r.p ? *r.p * 0.1 : old.X;
        p.Y = r.value ? Held(shownKind_, *r.value) : old.Y;
        points_.push_back(p);
    }
}

void Dialog5Form::StorePoints() {
    if (!PointsEditable()) return;
    // The curve is picked by cl_ rather than shownKind_; after a Choose on a curve cell the two
    // give the same kind.
    CurveTable& c = Curve(cl_ - kFirstCurveCol, rw_ - 1);
    c.n = static_cast<i16>(PointCount());
    for (int k = 0; k < PointCount(); ++k) {
        c.X[static_cast<std::size_t>(k)] = points_[static_cast<std::size_t>(k)].X;
        c.Y[static_cast<std::size_t>(k)] = points_[static_cast<std::size_t>(k)].Y;
    }
}

// The text is always kept, because PlotInput reads it. The maximum changes only while picSw_ is
// set and the text parses to at most 100000; the result is true only then.
bool Dialog5Form::XEdited(std::string text) {
    txtX_ = std::move(text);
    if (!picSw_) return false;
    const std::optional<double> v = grid::NumericValue(txtX_);
    if (!v || *v > 100000) return false;
    if (cl_ >= kFirstCurveCol && cl_ <= kLastCurveCol) xMax_[static_cast<std::size_t>(cl_ - kFirstCurveCol)] = *v;
    return true;
}

bool Dialog5Form::YEdited(std::string text) {
    txtY_ = std::move(text);
    const std::optional<double> v = grid::NumericValue(txtY_);
    if (!v) return false;
    // The range is checked before picSw_: an e-logP maximum of 0.5 is refused and leaves the
    // stored maximum as it was.
    if (cl_ == SelectorColumn("e_logp") && (*v < 1 || *v > 30000)) return false;
    if ((cl_ == SelectorColumn("mv_logp") || cl_ == SelectorColumn("cv_logp")) && *v > 100000) return false;
    if (!picSw_) return false;
    if (cl_ >= kFirstCurveCol && cl_ <= kLastCurveCol) yMax_[static_cast<std::size_t>(cl_ - kFirstCurveCol)] = *v;
    return true;
}

SoilPlotInput Dialog5Form::PlotInput() const {
    SoilPlotInput in;
    // Text that does not parse leaves the optional maximum empty.
    in.pressureMax = grid::NumericValue(txtX_);
    in.valueMax = grid::NumericValue(txtY_);
    in.kind = Kind();
    // Points go to the plot in shown units: pressure times 10, and Mv divided by 10.
    for (const CurvePoint& p : points_) in.points.push_back({p.X * 10, Shown(shownKind_, p.Y)});
    return in;
}

void Dialog5Form::Restore() {
    m_.ELogPCurve = snapshot_[0];
    m_.MvCurve = snapshot_[1];
    m_.CvCurve = snapshot_[2];
}

// The method is the layer's effective one, derived from its settle method, whether it is clay, and
// the condition's UseSandImmediate. CurvesRead lists the curves it reads, and the first nonempty
// fault text is returned.
std::optional<std::string> LayerCurveFault(const Model& m, int layer) {
    const auto at = static_cast<std::size_t>(layer);
    const bool clay = m.SoilParam[at].SoilType == 0;
    const SettleMethodRow& method =
        SettleMethodOf(EffectiveMethod(m.SoilParam[at].SettleMethod, clay, m.Cond.UseSandImmediate));
    for (const CurveRead& read : CurvesRead(method, clay)) {
        // The sand curves are the sand dialog's.
        if (read.kind == SoilCurve::Sand) continue;
        const auto& table = read.kind == SoilCurve::ELogP ? m.ELogPCurve
                            : read.kind == SoilCurve::Mv  ? m.MvCurve
                                                          : m.CvCurve;
        const CurveTable& c = table[at];
        const std::string head = "土層「" + m.SoilLayer[at].Name + "」の" + SoilCurveOf(read.kind).name;
        if (std::string f = CurveFault(head, method.checked, read, c.n, c.X, c.Y); !f.empty()) return f;
    }
    return std::nullopt;
}

// Only clay layers are checked, in layer order; the first fault found ends the search.
std::optional<std::string> Dialog5Form::FirstCurveFault() const {
    for (int layer : clay_)
        if (auto fault = LayerCurveFault(m_, layer)) return fault;
    return std::nullopt;
}

}  // namespace kova
