/*
 * Holds the five sand e-logP curves as rows that share one pressure column: each SandRow keeps the
 * pressure at index 0 and the five sand classes' void ratios at 1 to 5. Load splits the model's
 * curves into rows, SetValue and SetRows edit them, and Curves rebuilds the five tables over a
 * base. ConfirmUsableCurves checks the row count against every layer's method and each class's
 * curve, asking whether to store anyway on the first fault. StoreDefaults writes the rows' curves
 * to the sand-curve file under appPath; RestoreDefaults reads that file into the model and reloads
 * the rows; each first asks OK or Cancel.
 */
#include "dialogs/forms/dialog8_form.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "rules/curve_rule.hpp"
#include "rules/settle_methods.hpp"
#include "textio/cell_text.hpp"

namespace kova {

namespace {

bool Confirm(MessageSink& ui, const char* text) {
    Message m{text, "確認", MsgIcon::Information, MsgButtons::OkCancel, 1};
    // Only OK counts as agreement; Cancel and any other answer give false.
    return ui.Show(m) == MsgAnswer::Ok;
}

}  // namespace

// The sand classes of the curves, as their column headers name them.
constexpr const char* kSandClasses[kSandCurves] = {"非常にゆるい砂", "ゆるい砂", "中位に締まった砂", "締まった砂",
                                                    "非常に締まった砂"};

bool AskToStoreAnyway(MessageSink& ui, const std::string& fault) {
    // Yes stores the curves despite the fault; any other answer keeps them from being stored.
    return ui.Show(Message{fault + "\rこのまま保存しますか？", "確認", MsgIcon::Exclamation, MsgButtons::YesNo, 1}) ==
           MsgAnswer::Yes;
}

bool Dialog8Form::ConfirmUsableCurves(const Model& m, MessageSink& ui) const {
    const char* curve = SoilCurveOf(SoilCurve::Sand).name;
    // A layer of a sand-curve method reads the curve its N value picks; all
    // share the rows.
    for (int i = 0; i < std::clamp<int>(m.SoilLayerCount, 0, kMaxBlocks); ++i) {
        const auto at = static_cast<std::size_t>(i);
        const SettleMethodRow& method = SettleMethodOf(
            EffectiveMethod(m.SoilParam[at].SettleMethod, m.SoilParam[at].SoilType == 0, m.Cond.UseSandImmediate));
        // Layers of other curve methods are skipped. The first layer whose method needs more
        // points than there are rows asks the question, and its answer is returned without
        // checking the curves themselves.
        if (method.curve != MethodCurve::Sand) continue;
        if (std::string f = CurveCountFault(RowCount(), method.points, method.checked); !f.empty())
            return AskToStoreAnyway(ui, "土層「" + m.SoilLayer[at].Name + "」が読む" + curve + f + kNoCalculation);
    }
    // Each class's curve: the shared pressures and its void ratios.
    std::vector<double> pressure, ratio;
    // Every class's curve is checked over the same pressures taken from index 0.
    for (const SandRow& r : rows_) pressure.push_back(r[0]);
    // d runs from 1 to 5, and kSandClasses[d - 1] names the class in the message.
    for (std::size_t d = 1; d <= static_cast<std::size_t>(kSandCurves); ++d) {
        ratio.clear();
        for (const SandRow& r : rows_) ratio.push_back(r[d]);
        const std::string head = std::string(curve) + "「" + kSandClasses[d - 1] + "」";
        if (std::string f = CurveFault(head, "", {SoilCurve::Sand, 0}, RowCount(), pressure, ratio); !f.empty())
            return AskToStoreAnyway(ui, f + kNoCalculation);
    }
    // No fault was found, so the curves may be stored without asking.
    return true;
}

void Dialog8Form::Load(const SandCurves& curves) {
    rows_.clear();
    // The row count comes from the first curve alone; all five curves are read at the same
    // positions.
    const int n = std::clamp<int>(curves[0].n, 0, kSandRows);
    for (int a = 0; a < n; ++a) {
        SandRow r{};
        r[0] = curves[0].X[static_cast<std::size_t>(a)];
        for (int d = 0; d < kSandCurves; ++d)
            r[static_cast<std::size_t>(d + 1)] = curves[static_cast<std::size_t>(d)].Y[static_cast<std::size_t>(a)];
        rows_.push_back(r);
    }
}

void Dialog8Form::SetValue(int row, int column, double v) {
    // Writing to the row just past the last appends a zeroed row, up to kSandRows. Example: with 3
    // rows, SetValue(3, …) appends, while SetValue(5, …) throws std::out_of_range from at().
    if (row == RowCount() && row < kSandRows) rows_.push_back(SandRow{});
    rows_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column)) = v;
}

void Dialog8Form::SetRows(std::vector<SandRow> rows) {
    // Rows beyond kSandRows are dropped.
    if (rows.size() > static_cast<std::size_t>(kSandRows)) rows.resize(kSandRows);
    rows_ = std::move(rows);
}

SandCurves Dialog8Form::Curves(const SandCurves& base) const {
    // Copying the base keeps the entries above n as the base had them; all five curves get the
    // same n and the same pressures.
    SandCurves c = base;
    const int n = RowCount();
    for (int d = 0; d < kSandCurves; ++d) {
        CurveTable& t = c[static_cast<std::size_t>(d)];
        t.n = static_cast<i16>(n);
        for (int a = 0; a < n; ++a) {
            t.X[static_cast<std::size_t>(a)] = rows_[static_cast<std::size_t>(a)][0];
            t.Y[static_cast<std::size_t>(a)] = rows_[static_cast<std::size_t>(a)][static_cast<std::size_t>(d + 1)];
        }
    }
    return c;
}

bool Dialog8Form::StoreDefaults(const Model& m, const std::filesystem::path& appPath, MessageSink& ui) const {
    if (!Confirm(ui, "データを初期値として保存します")) return false;
    // The writer takes the table built from the rows; the model stays as it is.
    return WriteSandCurveFile(appPath, Curves(m.BKHoughCurve), ui);
}

bool Dialog8Form::RestoreDefaults(Model& m, const std::filesystem::path& appPath, MessageSink& ui) {
    if (!Confirm(ui, "データを初期化します")) return false;
    // A failed read returns false before the rows are reloaded.
    if (!ReadSandCurveFile(appPath, m.BKHoughCurve, ui)) return false;
    Load(m.BKHoughCurve);
    return true;
}

}  // namespace kova
