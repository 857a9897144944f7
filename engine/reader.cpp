#include "engine/reader.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/errors.hpp"
#include "rules/limits.hpp"
#include "textio/cformat.hpp"
#include "textio/cp932.hpp"
#include "textio/fieldfile.hpp"
#include "textio/calc_file.hpp"
#include "textio/fieldlist.hpp"
#include "textio/listline.hpp"

namespace kova::engine {
namespace {

// The fields at the start of one line: numbers separated by commas; whatever
// follows the last number wanted (the quoted note) is ignored.
class LineScan {
public:
    explicit LineScan(LineFields fields) : f_(std::move(fields)) {}

    const LineFields& Fields() const { return f_; }
    [[noreturn]] void Fail(std::string_view why) const { f_.Fail(why); }

    long long Int(long long lo = -2147483648LL, long long hi = 2147483647LL, const char* why = kFaultNumber) {
        long long v = f_.Int();
        if (v < -2147483648LL || v > 2147483647LL) Fail(kFaultNumber);
        if (v < lo || v > hi) Fail(why);
        return v;
    }
    double Real() { return f_.Real(); }
    // A value checked against the table of limits; an integer is checked
    // before it is narrowed, so 65537 never passes as 1.
    double Real(Item item) {
        double v = Real();
        if (!WithinLimit(item, v)) Fail(LimitFileText(item));
        return v;
    }
    int Int(Item item) {
        long long v = Int();
        if (!CheckedInt32(item, v)) Fail(LimitFileText(item));
        return static_cast<int>(v);
    }
    i16 Int16(Item item) {
        long long v = Int();
        auto n = CheckedInt16(item, v);
        if (!n) Fail(LimitFileText(item));
        return *n;
    }

private:
    LineFields f_;
};

// Reads the records of calfile::Walk, a line at a time, each value checked
// as its row says.
class CalIn {
public:
    explicit CalIn(FieldFile& f) : f_(f) {}

    template <class List, class R>
    void Record(const List& list, R& r) {
        ReadRecord(*this, list, r);
        // Where a point or a vertex stands, for refusals that name its line.
        if constexpr (requires { r.line; }) r.line = l_->Fields().Line();
    }
    // A count line: 0..max entries follow; name says of what.
    void Count(int& n, const char* name, int max) {
        LineScan l(f_.NextLine());
        long long v = l.Int(0, 2147483647LL);
        if (v > max) l.Fail(calfile::kTooMany);
        n = static_cast<int>(f_.Count(l.Fields(), v, 0, max, name));
    }
    void Same(int& n, const char*, const char* why) { LineScan(f_.NextLine()).Int(n, n, why); }

    void Line(const auto&, int) { l_.emplace(f_.NextLine()); }
    void Read(int& v, const auto& f) {
        if (f.limit.byItem) {
            v = l_->Int(f.limit.item);
            return;
        }
        long long n = l_->Int(f.limit.lo, f.limit.hi, f.limit.why);
        // A count of what follows on the lines after it.
        if (f.max) n = f_.Count(l_->Fields(), n, f.limit.lo, f.max, f.label);
        v = static_cast<int>(n);
    }
    void Read(i16& v, const auto& f) { v = l_->Int16(f.limit.item); }
    void Read(double& v, const auto& f) { v = f.limit.byItem ? l_->Real(f.limit.item) : l_->Real(); }
    // The text between the first and the last double quote of the line.
    void Read(std::string& v, const auto&) {
        v = TruncateCp932(l_->Fields().Quoted(calfile::kBadText), kMaxTextBytes);
    }

private:
    FieldFile& f_;
    std::optional<LineScan> l_;
};

// No file of a section the capacities allow is larger: every line at its
// longest (a title or a name of kMaxTextBytes, or numbers written as long
// as a reader accepts them), so a larger file is refused before it is read.
constexpr std::uintmax_t kMaxLineBytes = 512;
std::uintmax_t MaxInputBytes() {
    static const std::uintmax_t bytes = calfile::MaxLines() * kMaxLineBytes;
    return bytes;
}

template <typename Block>
void TakeOutline(const calfile::Outline& o, Block& b) {
    b.vertex_count = static_cast<i16>(o.count);
    for (int k = 0; k < o.count; ++k) b.vertices[k] = o.vertices[k].point;
    if (o.count > 0) b.vertex_line = o.vertices[0].line;
    b.label_x = o.cx;
    b.label_y = o.cy;
}

void TakeStage(const calfile::Stage& s, i16& stage, int& start, int& days) {
    stage = static_cast<i16>(s.stage);
    start = s.startDay;
    days = s.days;
}

// A curve into the slot of its number, in the engine's units.
void TakeCurve(const calfile::Curve& c, std::span<CurveRec> table, double pScale, double vScale, bool divide) {
    CurveRec& curve = table[static_cast<std::size_t>(c.number)];
    curve = CurveRec{};
    curve.count = c.count;
    for (int k = 0; k < c.count; ++k) {
        curve.pressure[k] = c.points[k].p * pScale;
        const double v = c.points[k].v;
        curve.value[k] = divide ? v / vScale : v * vScale;
    }
}

void TakeLoads(int count, const std::array<calfile::Load, kMaxLoads>& in, int& n, std::array<LoadRec, kMaxLoads>& out) {
    n = count;
    for (int i = 0; i < count; ++i) {
        const calfile::Load& l = in[i];
        LoadRec& r = out[i];
        r.load = l.load;
        r.x1 = l.x1;
        r.y1 = l.y1;
        r.x2 = l.x2;
        r.y2 = l.y2;
        TakeStage(l.stage, r.stage, r.start_day, r.days);
    }
}

// The file's records as the engine's tables.
void Take(const calfile::File& f, CalcInput& d) {
    d = CalcInput{};
    d.ProjectTitle = f.title;
    d.LeavePeriod = f.leavePeriod;
    d.ResidualSettlement = f.residualSettlement;
    d.TimeCondKind = f.timeCondKind;
    d.UseSandImmediate = f.useSandImmediate;
    d.UseCutPreload = f.useCutPreload;
    d.MvPMethod = f.mvPMethod;
    d.CvPMethod = f.cvPMethod;
    d.AutoScaleXY = f.autoScaleXY;

    d.position_count = f.positionCount;
    for (int i = 0; i < f.positionCount; ++i) {
        d.positions[i].x = f.positions[i].x;
        d.positions[i].name = f.positions[i].name;
    }

    d.node_count = f.pointCount;
    for (int i = 0; i < f.pointCount; ++i) {
        const calfile::Point& p = f.points[i];
        d.node_numbers[i] = p.number;
        if (i == 0) d.node_line = p.line;
        d.nodes[p.number].x = p.x;
        d.nodes[p.number].y = p.y;
        if (i == 0 || p.y < d.node_ymin) d.node_ymin = p.y;
        if (i == 0 || p.y > d.node_ymax) d.node_ymax = p.y;
    }

    d.soil_count = f.layerCount;
    bool first = true;
    for (int i = 0; i < f.layerCount; ++i) {
        const calfile::Layer& l = f.layers[i];
        SoilLayerRec& s = d.soil[i];
        TakeOutline(l.outline, s);
        for (int k = 0; k < s.vertex_count; ++k) {
            double x = d.nodes[s.vertices[k]].x;
            if (first || x < d.xmin) d.xmin = x;
            if (first || x > d.xmax) d.xmax = x;
            first = false;
        }
        s.soil_kind = l.soilType;
        s.unit_weight = l.unitWeight;
        s.n_value = l.nValue;
        s.cc = l.c1;
        s.method = l.method;
        s.drainage = l.drainage;
        s.drain_kind = l.drainMethod;
        s.drain_spacing = l.detail[0];
        s.drain_diameter = l.detail[1];
        s.alpha = l.detail[2];
        s.perm_ratio = l.detail[3];
        s.share_ratio = l.detail[4];
        s.replace_ratio = l.detail[5];
        s.beta = l.detail[6];
        s.curve_elogp = s.curve_mv = s.curve_cv = static_cast<i16>(i + 1);
    }

    d.block_count = f.embankmentCount;
    for (int i = 0; i < f.embankmentCount; ++i) {
        LoadBlockRec& b = d.blocks[i];
        TakeOutline(f.embankments[i].outline, b);
        b.unit_weight = f.embankments[i].unitWeight;
        TakeStage(f.embankments[i].stage, b.stage, b.start_day, b.days);
    }

    d.cut_count = f.cutCount;
    for (int i = 0; i < f.cutCount; ++i) {
        TakeOutline(f.cuts[i].outline, d.cuts[i]);
        d.cuts[i].unit_weight = f.cuts[i].unitWeight;
    }

    // Pressures are kept in tenths of kN/m2, Mv ten times m2/kN, Cv in cm2/day.
    for (int i = 0; i < f.layerCount; ++i) {
        TakeCurve(f.curves[i].elogp, d.elogp, 10.0, 1.0, false);
        TakeCurve(f.curves[i].mv, d.mv, 10.0, 0.1, false);
        TakeCurve(f.curves[i].cv, d.cv, 10.0, 10000.0, true);
    }
    for (int k = 0; k < kSandCurveCount; ++k) TakeCurve(f.sand[k], d.sand, 1.0, 1.0, false);

    TakeLoads(f.pointLoadCount, f.pointLoads, d.point_load_count, d.point_loads);
    TakeLoads(f.lineLoadCount, f.lineLoads, d.line_load_count, d.line_loads);
    TakeLoads(f.stripLoadCount, f.stripLoads, d.strip_load_count, d.strip_loads);

    d.wall_count = f.wallCount;
    for (int i = 0; i < f.wallCount; ++i) {
        d.walls[i].x = f.walls[i].x;
        d.walls[i].top = f.walls[i].top;
        d.walls[i].bottom = f.walls[i].bottom;
    }
}

}  // namespace

void read_calc_records(const std::filesystem::path& folder, calfile::File& records, MessageSink& messages) {
    const std::filesystem::path path = folder / kInputFileName;
    auto refuse = [&](const std::string& text, const char* why) {
        messages.Show(Message{text, "error", MsgIcon::None, MsgButtons::Ok, 0});
        throw RunAborted(why);
    };
    {
        std::error_code ec;
        const std::filesystem::file_status status = std::filesystem::status(path, ec);
        // A loop of links or a folder that cannot be searched is there, not
        // missing: told by its cause.
        if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
            refuse("条件ファイル(CAL_TNK.DAT)を開けません（" + OpenCause(ec.value()) + "）。", "input file unreadable");
        if (!std::filesystem::exists(status))
            refuse("条件ファイルが見つかりません。\rインストールが正常に行われていない可能性があります。",
                   "input file missing");
        // A folder, a FIFO or a device is there, but holds no conditions (and
        // a FIFO or a device might never end).
        if (!std::filesystem::is_regular_file(status))
            refuse("条件ファイル(CAL_TNK.DAT)が通常のファイルではありません（フォルダーや特殊なファイルです）。",
                   "input not a regular file");
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        if (!ec && size > MaxInputBytes())
            refuse(CFormat("条件ファイル(CAL_TNK.DAT)が大きすぎます（%ju バイト。計算できる最大の断面でも %ju "
                           "バイトを超えません）。",
                           static_cast<std::uintmax_t>(size), MaxInputBytes()),
                   "input file too large");
    }
    try {
        const std::string text = DecodeCp932Text(ReadFileBytes(path, MaxInputBytes()));
        // Every try reads into the same record, from its defaults.
        std::unique_ptr<calfile::File> file;
        auto parse = [&](FieldFile& f) {
            file = std::make_unique<calfile::File>();
            CalIn io(f);
            calfile::Walk(io, *file);
        };
        ReadFields(text, parse);
        records = std::move(*file);
    } catch (const FileFault& bad) {
        if (bad.Line() <= 0)
            refuse("条件ファイル(CAL_TNK.DAT)を読み込めません。" +
                       (bad.Reason() == kFaultOpen ? std::string() : "\r" + bad.Reason()),
                   "input file unreadable");
        refuse(FileLineText(bad.Line(), bad.Reason()), "malformed input");
    }
}

void read_calc_input(const std::filesystem::path& folder, CalcInput& in, MessageSink& messages) {
    auto records = std::make_unique<calfile::File>();
    read_calc_records(folder, *records, messages);
    Take(*records, in);
}

}  // namespace kova::engine
