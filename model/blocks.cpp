/*
 * Edits the three block tables of a Model (embankments, soil layers and cuts), which TableOf
 * selects by kind code together with their counts. Counts may come from files out of range, so
 * loops bound them through UsedCount. Adding stores an outline and label point after checking the
 * outline size and that no existing label lies inside it; removal shifts later entries down,
 * carrying the soil layers' parameter and curve arrays with them. Lookups pick the nearest label
 * point within a group and build a display title.
 */
#include "model/blocks.hpp"

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "model/geometry.hpp"
#include "model/trace.hpp"

namespace kova {

namespace {

// Converts an int index to size_t for array subscripts.
std::size_t Idx(int i) { return static_cast<std::size_t>(i); }

struct TableRef {
    BlockTable* table;
    i16* count;
};

TableRef TableOf(Model& m, i16 kind) {
    switch (kind) {
    case kKindEmbankment: return {&m.Embankment, &m.EmbankmentCount};
    case kKindSoilLayer: return {&m.SoilLayer, &m.SoilLayerCount};
    case kKindCut: return {&m.CutBlock, &m.CutCount};
    // An unknown kind gives null pointers; RemoveBlockAt tests for that and returns false.
    default: return {nullptr, nullptr};
    }
}

// A count read from a file may claim more than the table holds.
int UsedCount(i16 count) { return count < 0 ? 0 : (count > kMaxBlocks + 1 ? kMaxBlocks + 1 : count); }

void StoreOutline(SoilBlock& b, double CX, double CY, const Outline& o) {
    // Copies o.n + 1 points, indices 0 through o.n.
    for (int i = 0; i <= o.n; ++i) {
        b.PX[Idx(i)] = o.X[Idx(i)];
        b.PY[Idx(i)] = o.Y[Idx(i)];
    }
    b.CX = CX;
    b.CY = CY;
    b.nPt = o.n;
}

// An outline must have from 1 to kMaxVertices as its n.
bool OutlineFits(const Outline& o) { return o.n > 0 && o.n <= kMaxVertices; }

// True when the label point of some block of the table lies inside o.
bool EnclosesLabel(const BlockTable& table, i16 count, const Outline& o) {
    for (int i = 0; i < UsedCount(count); ++i) {
        const SoilBlock& b = table[Idx(i)];
        if (PointInRegion(b.CX, b.CY, o.X.data(), o.Y.data(), o.n) == 1) return true;
    }
    return false;
}

}  // namespace

bool SetBlockShape(Model& m, i16 kind, double CX, double CY, const Outline& o, i16 k) {
    TableRef t = TableOf(m, kind);
    // k must lie inside both the used count and kMaxBlocks, so the slot at index kMaxBlocks is
    // never reshaped.
    if (!OutlineFits(o) || k < 0 || k >= UsedCount(*t.count) || k >= kMaxBlocks) return false;
    StoreOutline((*t.table)[Idx(k)], CX, CY, o);
    return true;
}

bool AddBlock(Model& m, i16 kind, double CX, double CY, const Outline& o) {
    TableRef t = TableOf(m, kind);
    // The count must be from 0 to kMaxBlocks − 1 before adding.
    if (!OutlineFits(o) || *t.count >= kMaxBlocks || *t.count < 0) return false;
    // A cut is tested only against cut labels; embankments and soil layers are tested against both
    // of those tables.
    if (kind == kKindCut) {
        if (EnclosesLabel(m.CutBlock, m.CutCount, o)) return false;
    } else {
        if (EnclosesLabel(m.Embankment, m.EmbankmentCount, o)) return false;
        if (EnclosesLabel(m.SoilLayer, m.SoilLayerCount, o)) return false;
    }
    // The new block takes index count, and only then is the count raised.
    StoreOutline((*t.table)[Idx(*t.count)], CX, CY, o);
    ++*t.count;
    return true;
}

BlockRef NearestBlock(const Model& m, double x, double y, i16 Group) {
    // The fill group searches embankments and soil layers and keeps the nearer; on equal distances
    // the soil layer wins, since the test is strict.
    if (Group == kGroupFill) {
        double dE = 0, dS = 0;
        i16 iE = NearestBlockCentre(x, y, m.Embankment, m.EmbankmentCount, dE);
        i16 iS = NearestBlockCentre(x, y, m.SoilLayer, m.SoilLayerCount, dS);
        if (iE < 0 && iS < 0) return {};
        if (iS < 0) return {kKindEmbankment, iE};
        if (iE < 0) return {kKindSoilLayer, iS};
        if (dE < dS) return {kKindEmbankment, iE};
        return {kKindSoilLayer, iS};
    }
    if (Group == kGroupCut) {
        double d = 0;
        i16 i = NearestBlockCentre(x, y, m.CutBlock, m.CutCount, d);
        if (i < 0) return {};
        return {kKindCut, i};
    }
    // An unknown group, or a group with no block found, gives a default BlockRef.
    return {};
}

const SoilBlock& BlockAt(const Model& m, BlockRef b) {
    const BlockTable& t = b.kind == kKindEmbankment  ? m.Embankment
                          : b.kind == kKindSoilLayer ? m.SoilLayer
                                                     : m.CutBlock;
    // Any kind other than embankment or soil layer reads the cut table; at() throws
    // std::out_of_range on a bad index.
    return t.at(Idx(b.index));
}

std::string BlockTitle(const Model& m, BlockRef b) {
    std::string t = b.kind == kKindEmbankment ? "盛土 " : b.kind == kKindSoilLayer ? "土層 " : "切土 ";
    t += std::to_string(b.index + 1);
    // The index is bounded before BlockAt is called, and the name is appended in brackets only
    // when it is not empty.
    if (b.index >= 0 && b.index <= kMaxBlocks && !BlockAt(m, b).Name.empty()) t += "「" + BlockAt(m, b).Name + "」";
    return t;
}

i16 NearestBlockCentre(double x, double y, const BlockTable& table, i16 count, double& Dist) {
    auto centre = [&](int i) { return std::pair{table[Idx(i)].CX, table[Idx(i)].CY}; };
    // A negative result means no block was found, which NearestBlock tests for.
    return static_cast<i16>(NearestWithin(x, y, 10, UsedCount(count), centre, Dist));
}

bool RemoveBlockAt(Model& m, i16 Kind, i16 r) {
    TableRef t = TableOf(m, Kind);
    if (t.table == nullptr) return false;
    const int count = UsedCount(*t.count);
    if (r < 0 || r >= count) return false;
    BlockTable& tab = *t.table;
    // Entry count-1 takes the first free slot (a table has one slot more
    // than its largest count); with an over-full table the last slot stays.
    for (int i = r; i < count && i + 1 <= kMaxBlocks; ++i) {
        tab[Idx(i)] = tab[Idx(i + 1)];
        // Soil layers keep parallel arrays indexed like the table, so they shift in step with it.
        if (Kind == kKindSoilLayer) {
            m.SoilParam[Idx(i)] = m.SoilParam[Idx(i + 1)];
            m.ELogPCurve[Idx(i)] = m.ELogPCurve[Idx(i + 1)];
            m.MvCurve[Idx(i)] = m.MvCurve[Idx(i + 1)];
            m.CvCurve[Idx(i)] = m.CvCurve[Idx(i + 1)];
            m.DrainMethod[Idx(i)] = m.DrainMethod[Idx(i + 1)];
        }
    }
    *t.count = static_cast<i16>(count - 1);
    return true;
}

}  // namespace kova
