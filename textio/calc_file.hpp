#pragma once
// CAL_TNK.DAT, the one file the section editor and the engine exchange: its
// records as the file holds them (numbers as written, before any unit is
// converted), their field lists and the one walk of their order that the
// editor's writer and the engine's reader both run. The engine's capacities
// are the file's: what it reads is what may stand here.
#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "rules/capacities.hpp"
#include "rules/limits.hpp"
#include "textio/fieldfile.hpp"
#include "textio/fieldlist.hpp"

namespace kova::calfile {

inline constexpr int kMaxPositions = rules::kMaxPositions;
inline constexpr int kMaxPoints = rules::kMaxPoints;  // numbered 1..500
inline constexpr int kMaxSoilLayers = rules::kMaxBlocks;
inline constexpr int kMaxLoadBlocks = 100;
inline constexpr int kMaxCutBlocks = 100;
inline constexpr int kMaxVertices = rules::kMaxBlockVertices;
inline constexpr int kMaxCurveNumber = 99;  // soil curves numbered 1..99
inline constexpr int kMaxCurvePoints = 50;
inline constexpr int kSandCurves = rules::kSandCurves;  // numbered 1..5
inline constexpr int kMaxLoads = rules::kMaxLoads;        // of each kind
inline constexpr int kMaxWalls = rules::kWallSlots;
inline constexpr int kMaxStages = rules::kMaxStages;

// The engine's own wording of a value outside what it reads.
inline constexpr const char* kTooMany = "件数が上限を超えています。";
inline constexpr const char* kBadPoint = "境界点番号が1～500の範囲にありません。";
inline constexpr const char* kBadVertices = "構成点数が100を超えています。";
inline constexpr const char* kBadStage = "段階荷重番号が1～5の範囲にありません。";
inline constexpr const char* kBadCurve = "曲線番号または曲線の点数が正しくありません。";
inline constexpr const char* kBadText = "文字列が正しくありません。";
inline constexpr const char* kLayerCountDiffers = "土層数が前の土層数と異なります。";

// What a value must be: within its item of the table of limits, or an
// integer within lo..hi (any 32-bit integer, any finite real by default),
// refused with `why`.
struct Check {
    Item item = Item::X;
    bool byItem = false;
    long long lo = INT32_MIN;
    long long hi = INT32_MAX;
    const char* why = kFaultNumber;
};
constexpr Check By(Item item) { return {item, true}; }
constexpr Check Range(long long lo, long long hi, const char* why) { return {Item::X, false, lo, hi, why}; }

// Every line is one record's list: a row with a key ("") starts a line, a
// row without `at` nor key is the note that ends it (the editor writes it,
// the engine skips it). A count's row has the count's name and its max.
template <class R>
using Row = Field<R, Check, int, std::int16_t, double, std::string>;

struct Position {
    int number = 0;
    double x = 0;
    std::string name;
};
struct Point {
    int number = 0;  // the number the vertices name
    double x = 0, y = 0;
    int line = 0;  // the file's line, set by a reader
};
struct Vertex {
    int index = 0;
    int point = 0;
    int line = 0;
};
struct Outline {
    int number = 0;
    int count = 0;
    std::array<Vertex, kMaxVertices> vertices{};
    double cx = 0, cy = 0;  // where the label stands
};
struct Layer {
    Outline outline;
    std::int16_t soilType = 0;
    double unitWeight = 0;
    std::int16_t nValue = 0;
    double c1 = 0, c2 = 0, c3 = 0;
    std::int16_t method = 0;
    std::int16_t drainage = 0;
    std::int16_t drainMethod = 0;
    std::array<double, 7> detail{};  // d, dw, alpha, kc/kw, n, as, beta
};
struct Stage {
    int stage = 1, startDay = 0, days = 0;
};
struct Embankment {
    Outline outline;
    double unitWeight = 0;
    Stage stage;
};
struct Cut {
    Outline outline;
    double unitWeight = 0;
};
struct CurvePoint {
    int index = 0;
    double p = 0, v = 0;  // pressure and value as the editor holds them
};
struct Curve {
    int number = 0;
    int count = 0;
    int index = 0;  // a sand curve's 0-based index line
    std::array<CurvePoint, kMaxCurvePoints> points{};
};
struct LayerCurves {
    Curve elogp, mv, cv;
};
struct Load {
    int number = 0;
    double load = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Stage stage;
};
struct Wall {
    double x = 0, top = 0, bottom = 0;
};

// The whole file. Each table holds its capacity; its count says how many
// rows stand in the file.
struct File {
    std::string title;
    int leavePeriod = 0;
    double residualSettlement = 0;
    int timeCondKind = 0, useSandImmediate = 0, useCutPreload = 0, mvPMethod = 0, cvPMethod = 0, autoScaleXY = 0;
    int positionCount = 0;
    std::array<Position, kMaxPositions> positions;
    int pointCount = 0;
    std::array<Point, kMaxPoints> points{};
    int layerCount = 0;
    std::array<Layer, kMaxSoilLayers> layers{};
    int embankmentCount = 0;
    std::array<Embankment, kMaxLoadBlocks> embankments{};
    int cutCount = 0;
    std::array<Cut, kMaxCutBlocks> cuts{};
    std::array<LayerCurves, kMaxSoilLayers> curves{};  // the layers' again
    int sandCount = kSandCurves;
    std::array<Curve, kSandCurves> sand{};
    int pointLoadCount = 0, lineLoadCount = 0, stripLoadCount = 0;
    std::array<Load, kMaxLoads> pointLoads{}, lineLoads{}, stripLoads{};
    int wallCount = 0;
    std::array<Wall, kMaxWalls> walls{};
};

// ---- the field lists -------------------------------------------------------

template <class R>
constexpr Row<R> Note(const char* text) {
    return {nullptr, {}, nullptr, text};
}

inline constexpr Row<File> kHeadItems[] = {
    {At<&File::title>, {}, ""},
    {At<&File::leavePeriod>, By(Item::LeavePeriod), ""},
    {At<&File::residualSettlement>, By(Item::ResidualSettlement), ""},
    {At<&File::timeCondKind>, By(Item::TimeCondKind), ""},
    {At<&File::useSandImmediate>, By(Item::UseSandImmediate), ""},
    {At<&File::useCutPreload>, By(Item::UseCutPreload), ""},
    {At<&File::mvPMethod>, By(Item::MvPMethod), ""},
    {At<&File::cvPMethod>, By(Item::CvPMethod), ""},
    {At<&File::autoScaleXY>, By(Item::AutoScaleXY), ""},
};

inline constexpr Row<Position> kPositionItems[] = {
    {At<&Position::number>, {}, ""},
    {At<&Position::x>, By(Item::X)},
    Note<Position>("計算位置座標"),
    {At<&Position::name>, {}, ""},
};

inline constexpr Row<Point> kPointItems[] = {
    {At<&Point::number>, Range(1, kMaxPoints, kBadPoint), ""},
    {At<&Point::x>, By(Item::X)},
    {At<&Point::y>, By(Item::Y)},
    Note<Point>("境界点座標"),
};

// The outline of a block of a kind ("土層", "盛土", "切土").
struct OutlineNotes {
    const char* count;
    const char* vertex;
};
inline constexpr OutlineNotes kLayerNotes{"土層構成点数", "土層構成点番号"};
inline constexpr OutlineNotes kEmbankmentNotes{"盛土構成点数", "盛土構成点番号"};
inline constexpr OutlineNotes kCutNotes{"切土構成点数", "切土構成点番号"};

constexpr std::array<Row<Outline>, 3> OutlineHeadItems(const OutlineNotes& n) {
    return {{{At<&Outline::number>, {}, ""},
             {At<&Outline::count>, Range(0, kMaxVertices, kBadVertices), nullptr, "構成点数", kMaxVertices},
             Note<Outline>(n.count)}};
}
constexpr std::array<Row<Vertex>, 3> VertexItems(const OutlineNotes& n) {
    return {{{At<&Vertex::index>, {}, ""},
             {At<&Vertex::point>, Range(1, kMaxPoints, kBadPoint)},
             Note<Vertex>(n.vertex)}};
}
inline constexpr Row<Outline> kLabelItems[] = {
    {At<&Outline::cx>, By(Item::X), ""},
    {At<&Outline::cy>, By(Item::Y)},
    Note<Outline>("ブロック中心"),
};

template <std::size_t K>
Row<Layer>::Ref DetailAt(Layer& l) {
    return &l.detail[K];
}

inline constexpr Row<Layer> kLayerItems[] = {
    {At<&Layer::soilType>, By(Item::SoilType), ""},
    Note<Layer>("土質"),
    {At<&Layer::unitWeight>, By(Item::UnitWeight), ""},
    {At<&Layer::nValue>, By(Item::NValue)},
    Note<Layer>("有効重量,Ｎ値"),
    {At<&Layer::c1>, By(Item::CompressionIndex), ""},
    {At<&Layer::c2>},
    {At<&Layer::c3>},
    Note<Layer>("圧縮指数"),
    {At<&Layer::method>, By(Item::SettleMethod), ""},
    Note<Layer>("沈下計算方法"),
    {At<&Layer::drainage>, By(Item::Drainage), ""},
    Note<Layer>("排水条件"),
    {At<&Layer::drainMethod>, By(Item::DrainMethod), ""},
    Note<Layer>("促進工法"),
    {DetailAt<0>, By(Item::DrainSpacing), ""},
    {DetailAt<1>, By(Item::DrainDiameter)},
    {DetailAt<2>, By(Item::DrainAlpha)},
    {DetailAt<3>, By(Item::PermRatio)},
    {DetailAt<4>, By(Item::ShareRatio)},
    {DetailAt<5>, By(Item::ReplaceRatio)},
    {DetailAt<6>, By(Item::ReductionFactor)},
    Note<Layer>("工法詳細"),
};

inline constexpr Row<Stage> kStageItems[] = {
    {At<&Stage::stage>, Range(1, kMaxStages, kBadStage), ""},
    {At<&Stage::startDay>, By(Item::StageStartDay)},
    {At<&Stage::days>, By(Item::StageDays)},
    Note<Stage>("段階荷重番号,施工開始日,施工日数"),
};

template <class B>
inline constexpr Row<B> kWeightItems[] = {
    {At<&B::unitWeight>, By(Item::UnitWeight), ""},
    Note<B>("有効重量"),
};

// A curve of a kind: its head, a sand curve's index line, its points.
struct CurveKind {
    int highestNumber;
    const char* countName;  // what a wrong count is called
    const char* headNote;
    Item pressure, value;
    const char* pointNote;
    bool indexLine;
};
inline constexpr CurveKind kELogP{kMaxCurveNumber, "曲線の点数", "e-LogP曲線要素数", Item::CurvePressure,
                                  Item::VoidRatio, "e-LogP", false};
inline constexpr CurveKind kMv{kMaxCurveNumber, "曲線の点数", "LogMv-LogP曲線要素数", Item::CurvePressure,
                               Item::MvValue, "LogMv-LogP", false};
inline constexpr CurveKind kCv{kMaxCurveNumber, "曲線の点数", "LogCv-LogP曲線要素数", Item::CurvePressure,
                               Item::CvValue, "LogCv-LogP", false};
inline constexpr CurveKind kSand{kSandCurves, "BKHough曲線の点数", "BKHough曲線要素数", Item::SandPressure,
                                 Item::SandVoidRatio, "e-LogP", true};

constexpr std::array<Row<Curve>, 3> CurveHeadItems(const CurveKind& k) {
    return {{{At<&Curve::number>, Range(1, k.highestNumber, kBadCurve), ""},
             {At<&Curve::count>, Range(0, kMaxCurvePoints, kBadCurve), nullptr, k.countName, kMaxCurvePoints},
             Note<Curve>(k.headNote)}};
}
inline constexpr Row<Curve> kSandIndexItems[] = {{At<&Curve::index>, {}, ""}};
constexpr std::array<Row<CurvePoint>, 4> CurvePointItems(const CurveKind& k) {
    return {{{At<&CurvePoint::index>, {}, ""},
             {At<&CurvePoint::p>, By(k.pressure)},
             {At<&CurvePoint::v>, By(k.value)},
             Note<CurvePoint>(k.pointNote)}};
}

// A load of a kind; a strip load has its end on a line of its own.
constexpr std::array<Row<Load>, 6> LoadItems(Item load, bool strip) {
    return {{{At<&Load::number>, {}, ""},
             {At<&Load::load>, By(load)},
             Note<Load>("荷重"),
             {At<&Load::x1>, By(Item::X), ""},
             {At<&Load::y1>, By(Item::Y)},
             Note<Load>(strip ? "開始位置" : "位置")}};
}
inline constexpr Row<Load> kLoadEndItems[] = {
    {At<&Load::x2>, By(Item::X), ""},
    {At<&Load::y2>, By(Item::Y)},
    Note<Load>("終了位置"),
};

inline constexpr Row<Wall> kWallItems[] = {
    {At<&Wall::x>, By(Item::X), ""},
    {At<&Wall::top>, By(Item::Y)},
    {At<&Wall::bottom>, By(Item::Y)},
    Note<Wall>("位置、天端、下端"),
};

// ---- the walk ----------------------------------------------------------------

// The records of the file in their order, for a writer and a reader alike.
// io.Record(list, record) writes or reads one record's lines;
// io.Count(count, name, max) a count line of a table whose rows follow;
// io.Same(value, note, why) a line that repeats a count read before.
template <class Io>
void Walk(Io& io, File& f) {
    auto outline = [&io](Outline& o, const OutlineNotes& notes) {
        io.Record(OutlineHeadItems(notes), o);
        const auto vertex = VertexItems(notes);
        for (int k = 0; k < o.count; ++k) io.Record(vertex, o.vertices[k]);
        io.Record(kLabelItems, o);
    };
    auto curve = [&io](Curve& c, const CurveKind& kind) {
        io.Record(CurveHeadItems(kind), c);
        if (kind.indexLine) io.Record(kSandIndexItems, c);
        const auto point = CurvePointItems(kind);
        for (int k = 0; k < c.count; ++k) io.Record(point, c.points[k]);
    };
    auto loads = [&io](int& count, std::array<Load, kMaxLoads>& table, const char* name, Item load, bool strip) {
        io.Count(count, name, kMaxLoads);
        const auto items = LoadItems(load, strip);
        for (int i = 0; i < count; ++i) {
            io.Record(items, table[i]);
            if (strip) io.Record(kLoadEndItems, table[i]);
            io.Record(kStageItems, table[i].stage);
        }
    };

    io.Record(kHeadItems, f);
    io.Count(f.positionCount, "計算位置数", kMaxPositions);
    for (int i = 0; i < f.positionCount; ++i) io.Record(kPositionItems, f.positions[i]);
    io.Count(f.pointCount, "境界点数", kMaxPoints);
    for (int i = 0; i < f.pointCount; ++i) io.Record(kPointItems, f.points[i]);

    io.Count(f.layerCount, "土層数", kMaxSoilLayers);
    for (int i = 0; i < f.layerCount; ++i) {
        outline(f.layers[i].outline, kLayerNotes);
        io.Record(kLayerItems, f.layers[i]);
    }
    io.Count(f.embankmentCount, "盛土数", kMaxLoadBlocks);
    for (int i = 0; i < f.embankmentCount; ++i) {
        outline(f.embankments[i].outline, kEmbankmentNotes);
        io.Record(kWeightItems<Embankment>, f.embankments[i]);
        io.Record(kStageItems, f.embankments[i].stage);
    }
    io.Count(f.cutCount, "切土数", kMaxCutBlocks);
    for (int i = 0; i < f.cutCount; ++i) {
        outline(f.cuts[i].outline, kCutNotes);
        io.Record(kWeightItems<Cut>, f.cuts[i]);
    }

    // The layer count again: a copy that differs means a damaged file.
    io.Same(f.layerCount, "土層数", kLayerCountDiffers);
    for (int i = 0; i < f.layerCount; ++i) {
        curve(f.curves[i].elogp, kELogP);
        curve(f.curves[i].mv, kMv);
        curve(f.curves[i].cv, kCv);
    }
    io.Same(f.sandCount, "BKHough曲線数", kBadCurve);  // always five sand curves
    for (int k = 0; k < kSandCurves; ++k) curve(f.sand[k], kSand);

    loads(f.pointLoadCount, f.pointLoads, "集中荷重数", Item::PointLoad, false);
    loads(f.lineLoadCount, f.lineLoads, "線荷重数", Item::LineLoad, false);
    loads(f.stripLoadCount, f.stripLoads, "帯状荷重数", Item::StripLoad, true);

    io.Count(f.wallCount, "矢板の数", kMaxWalls);
    for (int i = 0; i < f.wallCount; ++i) io.Record(kWallItems, f.walls[i]);
}

// The lines of the file (UTF-8, without line ends). Throws
// std::invalid_argument for a count beyond its table or a number that is
// not finite: such a file must never be written.
std::vector<std::string> Lines(File& f);

// The most lines a file can hold: every table at its capacity.
std::uintmax_t MaxLines();

}  // namespace kova::calfile
