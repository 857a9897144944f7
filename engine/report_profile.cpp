// TNK_Z_nn.PZK and TNK_MAX.PZK: the section with the settled ground surface
// beside the settlement along the section.
#include <cmath>

#include "engine/report.hpp"
#include "engine/report_common.hpp"
#include "print/text_board.hpp"
#include "textio/cformat.hpp"

namespace kova::engine {
namespace {

// The profile's ground mark for an abscissa without soil layer or
// embankment.
bool has_ground(const ProfileRow& r) { return r.ground > -9999.9; }

}  // namespace

// code is either kMaxProfileCode, which marks the row of greatest settlement and boxes its value,
// or a position index, which marks that position and boxes its name, abscissa and final total.
void draw_settlement_profile(const EngineState& st, int code) {
    // st.await_profile is called, when set, before anything in st.profile is read.
    if (st.await_profile) st.await_profile();
    const CalcInput& in = st.input;
    const bool isMax = code == kMaxProfileCode;
    const std::string name = isMax ? "TNK_MAX.PZK" : CFormat("TNK_Z_%02d.PZK", code + 1);
    print::DrawingWriter w = open_report_drawing(st, name, print::kSizeSection);

    draw_section_frame(w);
    w.Line(0, 0, 3000, 6000, 3000, 500, 0, 2);
    w.Line(0, 0, 3000, 6000, 4100, 6000, 0, 2);

    // Greatest settlement: the first row with the largest value above 0.
    int maxRow = 0;
    // The comparison is strict and M starts at 0. So with no positive settlement, M stays 0 and
    // maxRow stays 0, and a tie keeps the first row.
    double M = 0;
    for (int i = 0; i < kProfileRows; ++i)
        if (st.profile[i].settlement > M) {
            M = st.profile[i].settlement;
            maxRow = i;
        }
    // For the greatest-settlement drawing the mark goes at that row's abscissa; otherwise it goes
    // at the position's own.
    const double Xm = isMax ? st.profile[maxRow].x : in.positions[code].x;

    const SectionScale sc = section_scale(in);
    // Settled ground; rows without ground break the line.
    std::vector<SheetLine> settled;
    // An invalid scale draws neither the settled line, the scales nor the settlement curve; only
    // the frame, blocks and captions remain.
    if (sc.valid) {
        bool havePrev = false;
        int px = 0, py = 0;
        for (int i = 0; i < kProfileRows; ++i) {
            const ProfileRow& r = st.profile[i];
            if (!has_ground(r)) {
                havePrev = false;
                continue;
            }
            // The sheet is turned: x carries depth below ymax of the settled surface (ground
            // lowered by settlement), and y carries the abscissa, decreasing from the origin.
            const int x = sc.ox() + dint((sc.ymax - r.ground + r.settlement) * sc.sy);
            const int y = sc.oy() - dint((r.x - sc.xmin) * sc.sx);
            if (havePrev) settled.push_back({px, py, x, y});
            px = x;
            py = y;
            havePrev = true;
        }
    }
    // The settled line and the abscissa mark's lines are handed to draw_section_blocks_and_loads
    // before any of them is drawn here.
    std::vector<SheetLine> later = settled;
    if (sc.valid)
        for (const SheetLine& l : abscissa_mark_lines(sc, Xm, 4100)) later.push_back(l);
    draw_section_blocks_and_loads(w, in, sc, later);

    if (sc.valid) {
        for (const SheetLine& l : settled) w.Line(0, 0, l.x1, l.y1, l.x2, l.y2, 0, 1);
        draw_abscissa_scale(w, sc, true);

        draw_abscissa_mark(w, sc, Xm, 4100);
        draw_elevation_scale(w, sc);
    }
    draw_section_captions(w);
    w.Text(0, 0, 3400, 6400, 100, 100, 90, 2, " 沈");
    w.Text(0, 0, 3600, 6400, 100, 100, 90, 2, " 下");
    w.Text(0, 0, 3800, 6400, 100, 100, 90, 2, " 量");
    w.Text(0, 0, 4000, 6375, 100, 100, 90, 2, "(m)");

    if (sc.valid) {
        // Settlement scale: M >= 0, so E is at least 0.2 m.
        const double E = std::floor((M + 0.2) * 10) * 0.1;
        // The settlement axis is 1100 sheet units long whatever E is.
        const double sp = 1100 / E;
        // The margin keeps an E of 0.2 that came out slightly above it in binary on the fine step.
        // For example, E = 0.5 ticks at 0, 0.2 and 0.4, while E = 0.2 ticks at 0, 0.05, 0.1 and
        // 0.15.
        const bool coarse = E >= 0.20001;
        const double step = coarse ? 0.2 : 0.05;
        for (int i = 0; i < kMaxScaleSteps; ++i) {
            const double s = i * step;
            // Ticks strictly below E; the margin keeps a tick that equals E
            // by decimal arithmetic out whatever the binary rounding.
            if (!(s < E - 1e-9)) break;
            const int q = dint(s * sp);
            w.Line(3000, 6000, q, 50, q, 0, 0, 2);
            w.Line(3000, 6000, q, 0, q, -5500, 1, 1);
            std::string label = CFormat(coarse ? "%1.1lf" : "%1.2lf", s);
            w.Text(3000, 6000, q + 35, dint(label_bytes(label) * 35) + 70, 70, 70, 90, 2, label);
        }
        const int oy = 6000 - sc.f;
        for (int i = 0; i + 1 < kProfileRows; ++i) {
            const ProfileRow& a = st.profile[i];
            const ProfileRow& b = st.profile[i + 1];
            // Adjacent rows are joined whether or not they have ground, so the settlement curve
            // runs unbroken along the whole section.
            w.Line(3000, oy, dint(a.settlement * sp), -dint((a.x - sc.xmin) * sc.sx), dint(b.settlement * sp),
                   -dint((b.x - sc.xmin) * sc.sx), 0, 2);
        }
    }
    w.Text(0, 0, 300, 4000, 140, 140, 90, 2, "沈  下  予  測  図");

    if (isMax) {
        w.Line(0, 0, 150, 1500, 150, 0, 0, 2);
        w.Line(0, 0, 0, 900, 150, 900, 0, 1);
        w.Line(0, 0, 0, 1500, 150, 1500, 0, 2);
        w.Text(0, 0, 130, 1450, 100, 100, 90, 2, "最大沈下量");
        std::string v = real_text("%1.3lf m", M);
        w.Text(0, 0, 130, dint(label_bytes(v) * 100 * 0.5) + 100, 100, 100, 90, 2, v);
    } else {
        const CalcPoint& p = in.positions[code];
        // The final cumulative total of the history is the value boxed for this position.
        const double T = st.history.stage_total[st.history.stage_count];
        w.Line(0, 0, 150, 1500, 150, 0, 0, 1);
        w.Line(0, 0, 300, 1500, 300, 0, 0, 1);
        w.Line(0, 0, 450, 1500, 450, 0, 0, 2);
        w.Line(0, 0, 0, 1000, 450, 1000, 0, 1);
        w.Line(0, 0, 0, 1500, 450, 1500, 0, 2);
        w.Text(0, 0, 130, 1450, 100, 100, 90, 2, " 名  称");
        w.Text(0, 0, 280, 1450, 100, 100, 90, 2, " 位  置");
        w.Text(0, 0, 430, 1450, 100, 100, 90, 2, "沈 下 量");
        // The name keeps to its cell (950 down to 50).
        w.Text(0, 0, 130, 950, 100, 100, 90, 2, print::FitText(p.name, 100, 900));
        std::string xs = real_text("%1.3lf m", p.x);
        // Each value is offset by half its byte length times the text height, which centres it in
        // the value cell.
        w.Text(0, 0, 280, dint(label_bytes(xs) * 100 * 0.5) + 100, 100, 100, 90, 2, xs);
        std::string ts = real_text("%1.3lf m", T);
        w.Text(0, 0, 430, dint(label_bytes(ts) * 100 * 0.5) + 100, 100, 100, 90, 2, ts);
    }
    w.Close();
}

}  // namespace kova::engine
