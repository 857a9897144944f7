/*
 * Builds each editor's canvas tools from one table that pairs a cmd_mode with a tool class, and
 * keeps them in a ToolSet indexed by cmd_mode. SwitchTool and ResetTool always deactivate the tool
 * in force before cmd_mode changes; SwitchTool then activates the new one. Picks are dropped with
 * a repaint when the user leaves a tool, or forgotten without one on a reset. ToolHost turns
 * canvas twips into model metres and hands each press or move to whichever tool cmd_mode names at
 * that moment.
 */
#include "editing/mouse_tools.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

#include "editing/tools/delete_block_tool.hpp"
#include "editing/tools/delete_line_tool.hpp"
#include "editing/tools/line_tool.hpp"
#include "editing/tools/pick_block_tool.hpp"
#include "editing/tools/point_line_tool.hpp"
#include "editing/tools/register_tool.hpp"
#include "editing/tools/two_lines_tool.hpp"
#include "editing/tools/zoom_tool.hpp"
#include "editing/view.hpp"
#include "textio/numfmt.hpp"

namespace kova {

namespace {

// The one place where a tool code meets its tool: each row makes the tool
// of its cmd_mode.
struct ToolRow {
    int mode;
    std::unique_ptr<CanvasTool> (*make)(int mode);
};
// Gives each row a plain function pointer. The class gets the row's mode, so one class serves
// several codes: ZoomTool is made for both 1 and 2.
template <typename T>
std::unique_ptr<CanvasTool> Make(int mode) {
    return std::make_unique<T>(mode);
}

std::span<const ToolRow> Table() {
    using namespace tools;
    namespace M = CmdMode;
    static const ToolRow table[]{
        {M::kZoomIn, Make<ZoomTool>},
        {M::kZoomOut, Make<ZoomTool>},
        {M::kBoundaryLines, Make<LineTool>},
        {M::kDeleteBoundaryLines, Make<DeleteLineTool>},
        {M::kNewEmbankment, Make<RegisterTool>},
        {M::kNewSoilLayer, Make<RegisterTool>},
        {M::kPickFill, Make<PickBlockTool>},
        {M::kTerrainLines, Make<LineTool>},
        {M::kDeleteTerrainLines, Make<DeleteLineTool>},
        {M::kNewCut, Make<RegisterTool>},
        {M::kDeleteFill, Make<DeleteBlockTool>},
        {M::kDeleteCut, Make<DeleteBlockTool>},
        {M::kPickCut, Make<PickBlockTool>},
        {M::kReshapeEmbankment, Make<RegisterTool>},
        {M::kReshapeSoilLayer, Make<RegisterTool>},
        {M::kReshapeCut, Make<RegisterTool>},
        {M::kTwoLinesCrossing, Make<TwoLinesTool>},
        {M::kVerticalThroughPoint, Make<PointLineTool>},
        {M::kHorizontalThroughPoint, Make<PointLineTool>},
        {M::kFootOfPerpendicular, Make<PointLineTool>},
    };
    return table;
}

}  // namespace

// The table's highest mode is 20, so this gives 21 slots. An empty table would still give 1.
int ToolModeEnd() {
    int end = 1;
    for (const ToolRow& r : Table()) end = std::max(end, r.mode + 1);
    return end;
}

// Mode 0, and any code without a row, stays a null slot, so For returns null for them.
ToolSet::ToolSet() : tools_(static_cast<std::size_t>(ToolModeEnd())) {
    for (const ToolRow& r : Table()) tools_[static_cast<std::size_t>(r.mode)] = r.make(r.mode);
}

ToolSet::~ToolSet() = default;

CanvasTool* ToolSet::For(int cmd_mode) const {
    // Negative or too-large codes, -1 included, give null instead of indexing past the vector.
    if (cmd_mode < 0 || cmd_mode >= static_cast<int>(tools_.size())) return nullptr;
    return tools_[static_cast<std::size_t>(cmd_mode)].get();
}

void ToolSet::ForgetPicks() {
    for (auto& t : tools_)
        if (t) t->Forget();
}

void ToolSet::Put(std::unique_ptr<CanvasTool> tool) {
    const int mode = tool->Mode();
    // Only a slot that already holds a tool is replaced. A tool whose mode has no row is not
    // stored and goes with the argument.
    if (For(mode)) tools_[static_cast<std::size_t>(mode)] = std::move(tool);
}

void CanvasTool::DropPicks(EditorState& ed, CanvasView& view) {
    // Read before Forget, which clears what Holds reports. The canvas is repainted only if
    // something was held or marked.
    bool held = Holds();
    Forget();
    if (MarksLines()) {
        held = held || ed.SelCount > 0;
        ed.SelFlags.fill(-1);
        ed.SelCount = 0;
    }
    if (held) view.Refresh();
}

void DropToolPicks(EditorState& ed, CanvasView& view, int mode) {
    if (CanvasTool* t = ed.tools.For(mode)) t->DropPicks(ed, view);
}

CanvasTool* SwitchTool(EditorState& ed, CanvasView& view, int mode, StatusPanels* status) {
    const int from = ed.cmd_mode;
    // Deactivate sees the target mode and whether the user chose it (status given), so a switch to
    // a zoom keeps the picks.
    if (CanvasTool* t = ed.Tool()) t->Deactivate(ed, view, mode, status != nullptr);
    ed.cmd_mode = mode;
    CanvasTool* t = ed.Tool();
    if (t) t->Activate(ed, view, status, from);
    return t;
}

void ResetTool(EditorState& ed, CanvasView& view, ToolReset why) {
    if (CanvasTool* t = ed.Tool()) t->Deactivate(ed, view, CmdMode::kNone, false);
    ed.cmd_mode = CmdMode::kNone;
    // SetOldMode also ends a pending full repaint.
    ed.SetOldMode(CmdMode::kNone);
    // Only a project change clears the marked lines; a taken canvas keeps them visible.
    if (why == ToolReset::kProjectChanged) ed.ClearSelection();
    else ed.tools.ForgetPicks();
}

CanvasInput ToolHost::Input(int Button, int Shift, double X, double Y) const {
    CanvasInput in;
    CanvasToModel(ctx_.ed, X, Y, in.x, in.y);
    in.button = Button;
    // Only bit 1 of Shift, the Shift key, counts.
    in.shift = (Shift & 1) != 0;
    return in;
}

void ToolHost::pic_gm_MouseDown(int Button, int Shift, double X, double Y) { Press(Input(Button, Shift, X, Y)); }
void ToolHost::pic_gm_MouseMove(int Button, int Shift, double X, double Y) { Move(Input(Button, Shift, X, Y)); }

void ToolHost::Press(const CanvasInput& in) {
    // The copy binds the same referenced objects and gives the tool a context it may take as
    // non-const.
    ToolContext c = ctx_;
    if (CanvasTool* t = c.ed.Tool()) t->Press(c, in);
}

void ToolHost::Move(const CanvasInput& in) {
    ToolContext c = ctx_;
    // With no boundary points, a move neither writes the read-out nor updates the cursor.
    if (c.m.BndPtCount <= 0) return;
    c.status.SetStatusText(2, CursorReadout(in.x, in.y));
    c.ed.CursorX = in.x;
    c.ed.CursorY = in.y;
    if (CanvasTool* t = c.ed.Tool()) t->Move(c, in);
}

std::string CursorReadout(double X, double Y) {
    auto field = [](double v) {
        // NaN shows as 0. For example, 1234.5 clamps to 999.99 and shows as " 999.99", padded to 7
        // characters.
        v = std::isnan(v) ? 0 : std::clamp(v, -999.99, 999.99);
        // "####0.00": halves away from zero, no "-" on a value shown as 0.
        return AlignRight(FormatFixed(v, 2), 7);
    };
    return "X:" + field(X) + " Y:" + field(Y);
}

}  // namespace kova
