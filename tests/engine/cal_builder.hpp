/*
 * Builds engine test inputs as plain structs with defaults, turns them into the text lines of
 * CAL_TNK.DAT and runs the engine on them in a fresh folder. Input gathers numbered points,
 * outlines that refer to those numbers, curves, loads, walls and positions. Lines copies all of it
 * into a cf::File record and lets cf::Lines produce the text. EngineRun writes those lines, lets
 * `prepare` change the folder, runs the calculation with a fixed clock, and keeps the code, state
 * and messages for the test to inspect.
 */
#pragma once
// Builds calculation input files for the engine tests, through the list of
// records the section editor writes by.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "engine/run.hpp"
#include "platform/message.hpp"
#include "testing/fakes.hpp"
#include "tests/support/tempdir.hpp"
#include "textio/calc_file.hpp"
#include "textio/cp932.hpp"

namespace enginetest {

struct Curve {
    std::vector<std::pair<double, double>> pts;  // as written in the file
};

struct Layer {
    std::vector<int> verts{};
    int kind = 0;
    double gamma = 18;
    int n = 5;
    double cc = 0.5;
    int method = 0;
    int drainage = 0;
    double beta = 1;
    int drain = 0;  // 0 none, 1 triangular, 2 square pattern
    double d = 0, dw = 0, alpha = 1, kk = 0;
    Curve elogp{}, mv{}, cv{};
};

struct Block {
    std::vector<int> verts{};
    double gamma = 19;
    int stage = 1, start = 0, days = 0;
};

struct Load {
    double load = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int stage = 1, start = 0, days = 0;
};

struct Wall {
    double x = 0, top = 0, bottom = 0;
};

struct Input {
    std::string title = "test";
    int sand = 1, cut = 1, mvp = 1, cvp = 1;
    int leave = 1000, time_cond = 0, auto_scale = 0;
    double residual = 1;
    std::vector<std::pair<double, std::string>> positions;
    std::vector<std::pair<double, double>> points;  // numbered from 1
    std::vector<Layer> layers;
    std::vector<Block> blocks, cuts;
    // Lines reads sand_curves.at(d) for every entry of the record's sand table, so this vector
    // must hold at least that many curves or Lines throws.
    std::vector<Curve> sand_curves = std::vector<Curve>(5, Curve{{{10, 0.9}, {1000, 0.7}}});
    std::vector<Load> point_loads, line_loads, strip_loads;
    std::vector<Wall> walls;

    // Returns the point's 1-based number, which is what outlines store: the first call returns 1,
    // the third returns 3.
    int Point(double x, double y) {
        points.emplace_back(x, y);
        return static_cast<int>(points.size());
    }

    // The lines through the product's own list of the file's records.
    std::vector<std::string> Lines() const {
        namespace cf = kova::calfile;
        // Every table below is filled through at(). More entries than a table holds therefore
        // throw std::out_of_range instead of writing past its end.
        auto f = std::make_unique<cf::File>();
        f->title = title;
        f->leavePeriod = leave;
        f->residualSettlement = residual;
        f->timeCondKind = time_cond;
        f->useSandImmediate = sand;
        f->useCutPreload = cut;
        f->mvPMethod = mvp;
        f->cvPMethod = cvp;
        f->autoScaleXY = auto_scale;
        f->positionCount = static_cast<int>(positions.size());
        for (std::size_t i = 0; i < positions.size(); ++i)
            f->positions.at(i) = {static_cast<int>(i + 1), positions[i].first, positions[i].second};
        f->pointCount = static_cast<int>(points.size());
        for (std::size_t i = 0; i < points.size(); ++i)
            f->points.at(i) = {static_cast<int>(i + 1), points[i].first, points[i].second};
        // Record i gets number i+1, and its vertices are numbered from 1 to count. Each vertex
        // holds a point number from Point, not an index into points.
        auto outline = [](cf::Outline& o, std::size_t i, const std::vector<int>& v) {
            o.number = static_cast<int>(i + 1);
            o.count = static_cast<int>(v.size());
            for (std::size_t k = 0; k < v.size(); ++k) o.vertices.at(k) = {static_cast<int>(k + 1), v[k]};
        };
        // The curve's number is 1-based while its index is 0-based, so layer 3's curves get number
        // 3 and index 2.
        auto curve = [](cf::Curve& c, std::size_t i, const Curve& from) {
            c.number = static_cast<int>(i + 1);
            c.index = static_cast<int>(i);
            c.count = static_cast<int>(from.pts.size());
            for (std::size_t k = 0; k < from.pts.size(); ++k)
                c.points.at(k) = {static_cast<int>(k + 1), from.pts[k].first, from.pts[k].second};
        };
        f->layerCount = static_cast<int>(layers.size());
        for (std::size_t i = 0; i < layers.size(); ++i) {
            const Layer& s = layers[i];
            cf::Layer& l = f->layers.at(i);
            outline(l.outline, i, s.verts);
            l.soilType = static_cast<std::int16_t>(s.kind);
            l.unitWeight = s.gamma;
            l.nValue = static_cast<std::int16_t>(s.n);
            l.c1 = s.cc;
            l.method = static_cast<std::int16_t>(s.method);
            l.drainage = static_cast<std::int16_t>(s.drainage);
            l.drainMethod = static_cast<std::int16_t>(s.drain);
            // The detail fields go in this order: d, dw, alpha, kk, two zeros, then beta as the
            // seventh value.
            l.detail = {s.d, s.dw, s.alpha, s.kk, 0, 0, s.beta};
            // Layer i's three curves go to curves[i], so curve records line up with layer records
            // by position.
            curve(f->curves.at(i).elogp, i, s.elogp);
            curve(f->curves.at(i).mv, i, s.mv);
            curve(f->curves.at(i).cv, i, s.cv);
        }
        f->embankmentCount = static_cast<int>(blocks.size());
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            outline(f->embankments.at(i).outline, i, blocks[i].verts);
            f->embankments.at(i).unitWeight = blocks[i].gamma;
            // The stage triple is start stage, start day and days. Cuts below copy only the
            // outline and unit weight, so Block's stage fields are ignored for them.
            f->embankments.at(i).stage = {blocks[i].stage, blocks[i].start, blocks[i].days};
        }
        f->cutCount = static_cast<int>(cuts.size());
        for (std::size_t i = 0; i < cuts.size(); ++i) {
            outline(f->cuts.at(i).outline, i, cuts[i].verts);
            f->cuts.at(i).unitWeight = cuts[i].gamma;
        }
        // The loop runs over the record's sand table, not over sand_curves, so extra entries in
        // sand_curves are never written.
        for (std::size_t d = 0; d < f->sand.size(); ++d) curve(f->sand.at(d), d, sand_curves.at(d));
        // Shared by the three load kinds: each load is numbered from 1 and carries its own stage
        // triple.
        auto loads = [](int& count, std::array<cf::Load, cf::kMaxLoads>& out, const std::vector<Load>& v) {
            count = static_cast<int>(v.size());
            for (std::size_t i = 0; i < v.size(); ++i)
                out.at(i) = {static_cast<int>(i + 1), v[i].load, v[i].x1, v[i].y1, v[i].x2, v[i].y2,
                             {v[i].stage, v[i].start, v[i].days}};
        };
        loads(f->pointLoadCount, f->pointLoads, point_loads);
        loads(f->lineLoadCount, f->lineLoads, line_loads);
        loads(f->stripLoadCount, f->stripLoads, strip_loads);
        f->wallCount = static_cast<int>(walls.size());
        for (std::size_t i = 0; i < walls.size(); ++i) f->walls.at(i) = {walls[i].x, walls[i].top, walls[i].bottom};
        return cf::Lines(*f);
    }
};

// Each line, the last included, ends in CRLF. The text is converted to CP932 as a whole, and
// binary mode keeps the stream from translating the line endings.
inline void WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    std::ofstream f(path, std::ios::binary);
    f << kova::Utf8ToCp932(text);
}

// A fresh folder, removed at the end of the test.
struct TempDir {
    kova::test::TempDir owner;
    // This is initialised after owner because it is declared after it, so owner's folder exists
    // before its path is read.
    std::filesystem::path path = owner.path();
};

// One engine run in a fresh folder with the clock fixed. `prepare` may put
// files in the folder first (an input of its own, a folder blocking a file).
struct EngineRun {
    TempDir dir;
    std::unique_ptr<kova::engine::EngineState> st = std::make_unique<kova::engine::EngineState>();
    kova::RecordingMessages msgs;
    // Stays -1 only if run_calculation never returns; the constructor otherwise overwrites it.
    int code = -1;

    explicit EngineRun(const std::vector<std::string>& lines, int threads = 0,
                       const std::function<void(const std::filesystem::path&)>& prepare = {},
                       kova::engine::RunStamp stamp = {26, 12, 8, 9, 5, 7}) {
        // With no lines, no input is written, so a run can rely entirely on `prepare` (such as
        // Copy) or test a folder without CAL_TNK.DAT.
        if (!lines.empty()) WriteLines(dir.path / "CAL_TNK.DAT", lines);
        // Runs after the written input, so a prepared file replaces the one just written.
        if (prepare) prepare(dir.path);
        kova::engine::RunOptions o;
        // Every call to the clock returns the same stamp, so outputs that carry the run time stay
        // the same from run to run.
        o.clock = [stamp] { return stamp; };
        o.threads = threads;
        code = kova::engine::run_calculation(dir.path, *st, msgs, o);
    }
    explicit EngineRun(const Input& in, int threads = 0) : EngineRun(in.Lines(), threads) {}
    // A run of a stored input file (under the test data folder).
    static std::function<void(const std::filesystem::path&)> Copy(const std::filesystem::path& input) {
        return [input](const std::filesystem::path& dir) {
            // overwrite_existing lets the copy replace an input already present in the folder.
            std::filesystem::copy_file(std::filesystem::path(KOVA_TEST_DATA) / input, dir / "CAL_TNK.DAT",
                                       std::filesystem::copy_options::overwrite_existing);
        };
    }
    bool Has(const std::string& name) const { return std::filesystem::exists(dir.path / name); }
    std::string Bytes(const std::string& name) const { return kova::test::ReadBytes(dir.path / name); }
};

// Clay with an e-logP curve through (P/10, e) points.
inline Layer Clay(std::vector<int> verts, double gamma, int method) {
    Layer l;
    l.verts = std::move(verts);
    l.gamma = gamma;
    l.method = method;
    // Three e-logP points give e = 2.0, 1.6 and 1.2 at 1, 10 and 100, i.e. a drop of 0.4 per
    // tenfold step.
    l.elogp.pts = {{1, 2.0}, {10, 1.6}, {100, 1.2}};
    l.mv.pts = {{1, 0.02}, {100, 0.002}};
    l.cv.pts = {{1, 100}};
    return l;
}

}  // namespace enginetest
