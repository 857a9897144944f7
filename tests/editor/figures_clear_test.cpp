// A figure no line or neighbour changes: on the worked example's canvas after
// a run, at every scroll position, and in the section drawings the engine
// writes for the example, the full-capacity section and that section with an
// unloading strip, no figure's box meets a line (unless it is masked) and no
// two labels' boxes meet. Boxes come from the painter's font metrics and from
// the viewer's text cells; the crossing test here is the test's own.
#include <QScrollBar>
#include <cctype>
#include <cstring>

#include "editing/mouse_tools.hpp"
#include "editor/section_canvas.hpp"
#include "tests/editor/editor_fixture.hpp"
#include "textio/cp932.hpp"
#include "viewer/reader/layout.hpp"
#include "viewer/reader/reader.hpp"

namespace kova::test {
namespace {

struct Box {
    double l, t, r, b;
    std::string text;
    bool masked = false;
};
struct Seg {
    double x1, y1, x2, y2;
};

// A number, with a sign and a unit or not: what a reader takes for a value.
// (No std::regex: GCC's false uninitialized warning under the sanitizers.)
bool IsFigure(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return false;
    std::string t = s.substr(a, s.find_last_not_of(' ') + 1 - a);
    for (const char* unit : {"kN/m2", "kN/m", "kN", "m"})
        if (t.size() > std::strlen(unit) && t.ends_with(unit)) {
            t.resize(t.size() - std::strlen(unit));
            if (t.ends_with(' ')) t.pop_back();
            break;
        }
    std::size_t i = t.starts_with('-') ? 1 : 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
        return i > from;
    };
    if (!digits()) return false;
    if (i < t.size() && t[i] == '.' && (++i, !digits())) return false;
    return i == t.size();
}

// Whether the segment has a point strictly inside the box (walked in steps
// of a tenth of a unit).
bool Crosses(const Box& b, const Seg& s) {
    if (std::max(s.x1, s.x2) <= b.l || std::min(s.x1, s.x2) >= b.r || std::max(s.y1, s.y2) <= b.t ||
        std::min(s.y1, s.y2) >= b.b)
        return false;
    const int n = static_cast<int>(std::max(std::fabs(s.x2 - s.x1), std::fabs(s.y2 - s.y1)) * 10) + 1;
    for (int k = 0; k <= n; ++k) {
        const double x = s.x1 + (s.x2 - s.x1) * k / n, y = s.y1 + (s.y2 - s.y1) * k / n;
        if (x > b.l + 0.05 && x < b.r - 0.05 && y > b.t + 0.05 && y < b.b - 0.05) return true;
    }
    return false;
}

bool Meet(const Box& a, const Box& b) { return a.l < b.r && b.l < a.r && a.t < b.b && b.t < a.b; }

// The faults of one picture: a figure crossed by a line, two labels on one
// another.
std::vector<std::string> Faults(const std::string& where, const std::vector<Box>& texts,
                                const std::vector<Seg>& lines) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const Box& t = texts[i];
        if (IsFigure(t.text) && !t.masked)
            for (const Seg& s : lines)
                if (Crosses(t, s)) {
                    out.push_back(where + ": \"" + t.text + "\" crossed by a line");
                    break;
                }
        for (std::size_t j = 0; j < i; ++j)
            if (Meet(t, texts[j])) out.push_back(where + ": \"" + t.text + "\" on \"" + texts[j].text + "\"");
    }
    return out;
}

// The section drawings of a folder (run the engine on `input` first, if
// given) as the viewer reads them: a text's box by its cells (a character of
// one code page 932 byte half a cell wide), turned with the text.
std::vector<std::string> SectionDrawingFaults(const fs::path& folder, int& drawings, const std::string& input = "") {
    if (!input.empty()) {
        fs::create_directories(folder);
        WriteBytes(folder / "CAL_TNK.DAT", input);
        fs::copy_file(fs::path(KOVA_BIN_DIR) / "BKHough1.CSV", folder / "BKHough1.CSV");
        const std::string engine = (fs::path(KOVA_BIN_DIR) / "SETLCORE").string();
        EXPECT_EQ(std::system(("cd '" + folder.string() + "' && '" + engine + "' >/dev/null 2>&1").c_str()), 0);
    }
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name != "KT_ZUMEN.PZK" && name.rfind("TNK_", 0) != 0) continue;
        ++drawings;
        std::vector<Box> texts;
        std::vector<Seg> lines;
        for (const viewer::DrawingRecord& r : viewer::ReadDrawingFile(e.path()).records) {
            const auto& v = r.v;
            const double len = viewer::Columns(r.text) * v[2] / 2.0;
            if (r.kind == 'L') lines.push_back({double(v[0]), double(v[1]), double(v[2]), double(v[3])});
            const bool up = v[4] == 90;  // turned a quarter: the text runs up from its point
            if (r.kind == 'K')
                texts.push_back({v[0] - (up ? v[3] : 0.0), v[1] - (up ? len : v[3]), v[0] + (up ? 0.0 : len), double(v[1]), r.text});
        }
        for (std::string& f : Faults(folder.filename().string() + "/" + name, texts, lines)) out.push_back(f);
    }
    return out;
}

using FiguresClear = EditorFixture;

TEST_F(FiguresClear, NoLineOrNeighbourChangesAFigure) {
    engine = fs::path(KOVA_BIN_DIR) / "SETLCORE";
    Start();
    files.Script(fs::path(KOVA_EXAMPLES) / "road_embankment.kov");
    form->MenuAction("open")->trigger();
    ASSERT_TRUE(msg.shown.empty()) << msg.Last().text;
    form->Calculate();
    ASSERT_TRUE(form->ShowsSettlement());
    ASSERT_TRUE(form->MenuAction("t_dsp")->isChecked());
    std::vector<std::string> faults;

    // The canvas as opened and zoomed out twice (where positions 3.2 m
    // apart stand close), at the scroll positions 6 m apart that show a part
    // of the section.
    auto& canvas = *qobject_cast<SectionCanvas*>(form->Canvas());
    int figures = 0, pictures = 0;
    QScrollBar *h = form->HScroll(), *v = form->VScroll();
    for (int zoom = 0; zoom < 3; ++zoom) {
        if (zoom > 0) {
            form->ZoomOut();
            form->CanvasTools().Press({40, -5, 1, false});
        }
        for (int x = std::max(h->minimum(), -60); x <= std::min(h->maximum(), 60); x += 6)
            for (int y = std::max(v->minimum(), -32); y <= std::min(v->maximum(), 32); y += 6) {
                h->setValue(x);
                v->setValue(y);
                QApplication::processEvents();
                const PaintLayout& p = canvas.Painter().Layout();
                std::vector<Box> texts;
                std::vector<Seg> lines;
                for (const auto& t : p.texts) {
                    texts.push_back({t.box.left(), t.box.top(), t.box.right(), t.box.bottom(), t.text, t.masked});
                    figures += IsFigure(t.text);
                }
                for (const QLineF& l : p.lines) lines.push_back({l.x1(), l.y1(), l.x2(), l.y2()});
                // A patterned area strikes as its outline does.
                for (const QPolygonF& a : p.areas)
                    for (qsizetype k = 0; k < a.size(); ++k) {
                        const QPointF &s = a[k], &e = a[(k + 1) % a.size()];
                        lines.push_back({s.x(), s.y(), e.x(), e.y()});
                    }
                const std::string where =
                    "canvas zoom " + std::to_string(zoom) + " at " + std::to_string(x) + "," + std::to_string(y);
                for (std::string& f : Faults(where, texts, lines)) faults.push_back(f);
                ++pictures;
            }
        h->setValue(0);
        v->setValue(0);
    }
    EXPECT_GT(pictures, 500);
    EXPECT_GT(figures, 20 * pictures);  // the grid's values, the points, loads and settlements

    // The drawings the editor's run left, then the full-capacity section
    // and the same with its first strip load made an unloading of 100 kN/m2.
    int drawings = 0;
    for (std::string& f : SectionDrawingFaults(app, drawings)) faults.push_back(f);
    std::string full = ReadBytes(fs::path(KOVA_TEST_DATA) / "engine_bench" / "full.DAT");
    std::string unloading = full;
    const std::string strips = Utf8ToCp932("\"帯状荷重数\"\r\n1,");
    const auto found = unloading.find(strips);
    ASSERT_NE(found, std::string::npos);
    const auto at = found + strips.size();
    unloading.replace(at, unloading.find(',', at) - at, "-100");
    for (auto [name, input] : {std::pair{"full", full}, std::pair{"unloading", unloading}})
        for (std::string& f : SectionDrawingFaults(dir.path() / name, drawings, input)) faults.push_back(f);
    int signs = 0;
    for (const auto& r : viewer::ReadDrawingFile(dir.path() / "unloading" / "KT_ZUMEN.PZK").records)
        signs += r.kind == 'K' && r.text == "-100.000kN/m2";
    EXPECT_EQ(signs, 1);
    EXPECT_EQ(drawings, 2 + 4 + 2 * 22);

    std::string all;
    for (std::size_t i = 0; i < faults.size() && i < 40; ++i) all += faults[i] + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first:\n" << all;
}

}  // namespace
}  // namespace kova::test
