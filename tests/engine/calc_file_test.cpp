// CAL_TNK.DAT has one list of records: the benchmark script, the engine's
// reader and the capacity the reader refuses a file above all follow it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "cal_builder.hpp"
#include "engine/reader.hpp"
#include "textio/textfile.hpp"

namespace enginetest {
namespace {

namespace cf = kova::calfile;

// What the script writes reads back through the engine's reader, and the
// records read write again, through the list, as the very lines it wrote:
// the script's layout, notes included, is the list's.
TEST(CalcFile, TheBenchmarkScriptWritesTheListsLayout) {
    if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    for (const char* kind : {"typical", "maximal", "drained", "full"}) {
        SCOPED_TRACE(kind);
        TempDir dir;
        const std::string cmd = std::string("python3 '") + KOVA_TOOLS + "/gen_cal_tnk.py' " + kind + " '" +
                                dir.path.string() + "' >/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        kova::RecordingMessages msgs;
        auto records = std::make_unique<cf::File>();
        ASSERT_NO_THROW(kova::engine::read_calc_records(dir.path, *records, msgs)) << msgs.Last().text;
        const std::vector<std::string> written = kova::ReadCp932Lines(dir.path / "CAL_TNK.DAT");
        const std::vector<std::string> listed = cf::Lines(*records);
        ASSERT_EQ(listed.size(), written.size());
        for (std::size_t k = 0; k < written.size(); ++k) ASSERT_EQ(listed[k], written[k]) << "line " << k + 1;
    }
}

// The reader's cap is the file with every table full: the two walks of the
// list that count and write its lines agree, and such a file, its numbers
// written as long as a number is written, is read, not refused as too large.
TEST(CalcFile, AFileWithEveryTableFullIsWithinTheCap) {
    auto f = std::make_unique<cf::File>();
    Input in;
    for (int i = 0; i < cf::kMaxPoints; ++i) in.Point(-1234.56789012345, -0.000123456789012);
    const std::vector<int> verts(cf::kMaxVertices, cf::kMaxPoints);
    Layer l = Clay(verts, 18.123456789, 0);
    Curve full;
    for (int k = 0; k < cf::kMaxCurvePoints; ++k) full.pts.emplace_back(1000.12345678901 + k, 1.12345678901234);
    l.elogp = l.mv = l.cv = full;
    in.layers.assign(cf::kMaxSoilLayers, l);
    in.blocks.assign(cf::kMaxLoadBlocks, Block{verts, 19.123456789012, 5, 1000, 1000});
    in.cuts.assign(cf::kMaxCutBlocks, Block{verts, 19.123456789012});
    in.sand_curves.assign(cf::kSandCurves, full);
    const Load load{1.23456789012345, -1234.56789012345, -1234.56789012345, -1234.56789012345, -1234.56789012345, 5,
                    1000, 1000};
    in.point_loads = in.line_loads = in.strip_loads = std::vector<Load>(cf::kMaxLoads, load);
    in.walls.assign(cf::kMaxWalls, Wall{-1234.56789012345, -1234.56789012345, -1234.56789012345});
    in.positions.assign(cf::kMaxPositions, {-1234.56789012345, std::string(125, 'N')});
    const std::vector<std::string> lines = in.Lines();
    EXPECT_EQ(lines.size(), cf::MaxLines());

    TempDir dir;
    WriteLines(dir.path / "CAL_TNK.DAT", lines);
    kova::RecordingMessages msgs;
    auto back = std::make_unique<cf::File>();
    EXPECT_NO_THROW(kova::engine::read_calc_records(dir.path, *back, msgs)) << msgs.Last().text;
}

}  // namespace
}  // namespace enginetest
