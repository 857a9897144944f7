// The reports the engine writes, laid out as the viewer prints them: every
// form written has its layout in the catalogue, and no page holds a lone row
// of a split table (each part keeps at least a quarter of the table's rows).
// The prediction's writer is held against the catalogue by its own tests.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "model/calcinput.hpp"
#include "model/model.hpp"
#include "model/projectfile.hpp"
#include "testing/fakes.hpp"
#include "textio/cp932.hpp"
#include "textio/textfile.hpp"
#include "tests/support/tempdir.hpp"
#include "tests/support/viewer_grammar.hpp"
#include "viewer/reader/layout.hpp"
#include "viewer/reader/report_set.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kBin = KOVA_BIN_DIR;

bool RunEngine(const fs::path& dir) {
    for (const char* data : {"BKHough1.CSV", "SYSVER.DAT"})
        if (fs::exists(kBin / data)) fs::copy_file(kBin / data, dir / data);
    return std::system(("cd '" + dir.string() + "' && '" + (kBin / "SETLCORE").string() + "' >/dev/null 2>&1").c_str()) ==
           0;
}

// The worked example, with a position far off its soil or with a strip
// that takes 100 kN/m2 off in the second stage when asked.
void WriteExample(const fs::path& dir, bool positionWithoutSoil, bool unloading = false) {
    kova::Model m;
    kova::ProgramState ps;
    kova::RecordingMessages msgs;
    ASSERT_TRUE(kova::ReadCondFile(m, ps, fs::path(KOVA_EXAMPLES) / "road_embankment.kov", msgs));
    if (positionWithoutSoil) {
        const int n = m.CalcPosCount++;
        m.Cond.CalcPosX[n] = 5000;
        m.Cond.CalcPosName[n] = "外";
    }
    if (unloading) {
        m.StripLoad[m.StripLoadCount] = m.StripLoad[0];
        m.StripLoad[m.StripLoadCount].Load = -100;
        m.StripLoad[m.StripLoadCount++].Stage = 2;
    }
    ASSERT_TRUE(kova::WriteCalcInput(m, dir, msgs));
}

// Every strip load of a section takes 150 kN/m2 off in stage 5: 20 layers
// keep their settlements, a table of marks longer than a page.
void UnloadInTheLastStage(const fs::path& file) {
    std::vector<std::string> lines = kova::SplitLines(kova::Cp932ToUtf8(kova::test::ReadBytes(file)));
    const auto at = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("帯状荷重数") != l.npos; });
    ASSERT_NE(at, lines.end());
    for (int k = 0, n = std::atoi(at->c_str()); k < n; ++k) {
        at[1 + 4 * k] = std::to_string(k + 1) + ",-150,\"荷重\"";
        at[4 + 4 * k] = "5,400,10,\"段階荷重番号,施工開始日,施工日数\"";
    }
    std::string text;
    for (std::string& l : lines)
        if (!l.empty() && l != "\r") text += (l.back() == '\r' ? l : l + "\r") + "\n";
    std::ofstream(file, std::ios::binary) << kova::Utf8ToCp932(text);
}

struct Laid {
    int pages = 0;
    int markedPages = 0;  // pages with a settlement kept from an earlier stage
    std::vector<std::string> faults;
};

// A settlement kept from an earlier stage ("＊0.065") is explained on its page
// for the layer heading its row (the leftmost text on its line).
void CheckKeptMarks(const kova::viewer::LaidPage& page, const std::string& where, Laid& out) {
    using kova::viewer::PageText;
    const PageText* start = nullptr;  // the note, and the lines it is wrapped onto under it
    for (const PageText& t : page.texts)
        if (t.text.rfind("＊：前の段階までの最大値（", 0) == 0) start = &t;
    std::string text;
    for (const PageText& t : page.texts)
        if (start && t.x == start->x && t.cell == start->cell && t.y >= start->y) text += t.text;
    const std::string* note = start ? &text : nullptr;
    bool marked = false;
    for (const PageText& t : page.texts) {
        if (t.text.rfind("＊", 0) != 0 || !std::isdigit(static_cast<unsigned char>(t.text[3]))) continue;
        marked = true;
        const PageText* head = &t;
        for (const PageText& o : page.texts)
            if (std::fabs(o.y - t.y) < 1 && o.x < head->x) head = &o;
        const std::string layer = "層 " + std::to_string(std::atoi(head->text.c_str()));
        if (!note || (note->find(layer + "：") == std::string::npos && note->find(layer + "（") == std::string::npos))
            out.faults.push_back(where + ": " + t.text + " of " + layer + " without its note");
    }
    out.markedPages += marked ? 1 : 0;
}

// Every report of a folder laid out; a fault for each table part with fewer
// than its share of rows.
Laid LayOutFolder(const fs::path& dir) {
    Laid out;
    for (const fs::path& f : kova::viewer::PageFilesIn(dir)) {
        const kova::viewer::Report r = kova::viewer::LoadReport(f);
        const auto pages = kova::viewer::LayOut(r);
        out.pages += static_cast<int>(pages.size());
        for (const auto& p : pages) {
            CheckKeptMarks(p, f.filename().string() + " page " + std::to_string(p.number), out);
            for (const kova::viewer::TablePart& t : p.tables) {
                const int least = std::max(1, (t.of + 3) / 4);
                if (t.of > 0 && t.rows < least)
                    out.faults.push_back(f.filename().string() + " page " + std::to_string(p.number) + ": " +
                                         std::to_string(t.rows) + " of " + std::to_string(t.of) + " rows");
            }
        }
    }
    return out;
}

}  // namespace

// ... and every kept settlement is explained on its page.
TEST(WrittenReports, EveryFormHasALayoutAndNoPageHoldsALoneRow) {
    for (const char* section :
         {"example", "position without soil", "unloading strip", "full capacity", "full capacity unloading"}) {
        kova::test::TempDir dir;
        const std::string name = section;
        if (name.rfind("full capacity", 0) == 0) {
            ASSERT_EQ(std::system(("python3 '" + (fs::path(KOVA_TOOLS) / "gen_cal_tnk.py").string() + "' full '" +
                                   dir.path().string() + "' >/dev/null")
                                      .c_str()),
                      0);
            if (name != "full capacity") UnloadInTheLastStage(dir.path() / "CAL_TNK.DAT");
        } else {
            WriteExample(dir.path(), name == "position without soil", name == "unloading strip");
        }
        ASSERT_TRUE(RunEngine(dir.path())) << section;
        const auto errors = kova::testsupport::CheckViewerFolder(dir.path(), kova::testsupport::DateStyle::Engine);
        EXPECT_TRUE(errors.empty()) << section << "\n" << kova::testsupport::JoinErrors(errors);
        const Laid laid = LayOutFolder(dir.path());
        EXPECT_GT(laid.pages, 0) << section;
        EXPECT_TRUE(laid.faults.empty()) << section << "\n" << kova::testsupport::JoinErrors(laid.faults);
        EXPECT_TRUE(name.find("unloading") == std::string::npos || laid.markedPages > 0);
        if (name == "full capacity") std::printf("full capacity: %d pages\n", laid.pages);
    }
}

