#pragma once
// The engine's result tables read back into the model: the settled ground
// profile (tnk.csv) and one row per calculation position (tnk1.csv).
#include <filesystem>
#include <string>

#include "model/model.hpp"

namespace kova {

inline constexpr const char* kProfileFile = "tnk.csv";
inline constexpr const char* kPositionFile = "tnk1.csv";

// The engine's ground level where no soil layer or embankment is crossed
// is -9999.99; anything at or below this is that marker.
inline constexpr double kNoGround = -9999.9;

// Reads 1000 rows of tnk.csv and CalcPosCount rows of tnk1.csv from
// `folder`, one line of three finite numbers a row, each line ended, nothing
// after the rows but blank lines, and holds them against the section asked
// for: tnk.csv's abscissae never fall, each tnk1.csv row stands at its
// position's X (within the six decimals printed), and every settlement is
// at least zero and, when positive, less than the soil the section's layers
// span at its abscissa. The model takes both tables only when both passed;
// otherwise it is unchanged, the result is false and `why` (when given)
// names the file, the line and what is wrong. A position without ground
// (no soil under it) gets no result (v = -1), so no settlement is drawn
// for it.
bool ReadResults(const std::filesystem::path& folder, Model& m, std::string* why = nullptr);

// No results: both tables zero, every position without a result (v = -1).
void ClearResults(Model& m);

}  // namespace kova
