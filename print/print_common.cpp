/*
 * Builds the shared pieces of the page and drawing files. It composes the message of a file that
 * could not be created, written or closed, and reads the local time into a date stamp. It lays the
 * stamp out in either of the two date-line layouts. It turns computed reals into 16-bit drawing
 * integers by rounding first and clamping second, and it measures labels in code page 932 bytes.
 */
#include "print/print_common.hpp"

#include <cmath>

#include "textio/cformat.hpp"
#include "textio/cp932.hpp"

namespace kova::print {
namespace {

// Gives the words that open a PrintFileError message. The empty return is reached only by a value
// outside the three stages.
const char* StageText(PrintFileError::Stage s) {
    switch (s) {
    case PrintFileError::Stage::Create: return "cannot create";
    case PrintFileError::Stage::Write: return "cannot write";
    case PrintFileError::Stage::Close: return "cannot close";
    }
    return "";
}

}  // namespace

// The message is the stage words, the name, then ": detail" only when detail is non-empty, e.g.
// "cannot write A.PDT: disk full". The base is built before the members, so it reads fileName
// before fileName_ moves it.
PrintFileError::PrintFileError(std::string fileName, Stage stage, const std::string& detail, int err)
    : std::runtime_error(std::string(StageText(stage)) + " " + fileName +
                         (detail.empty() ? "" : ": " + detail)),
      fileName_(std::move(fileName)),
      stage_(stage),
      errno_(err) {}

// tm_year counts from 1900 and tm_mon from 0, so both are shifted here. Only the last two digits
// of the year are kept.
DateStamp StampFromTime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    DateStamp s;
    s.year2 = (tm.tm_year + 1900) % 100;
    s.month = tm.tm_mon + 1;
    s.day = tm.tm_mday;
    s.hour = tm.tm_hour;
    s.minute = tm.tm_min;
    s.second = tm.tm_sec;
    return s;
}

DateStamp StampNow() { return StampFromTime(std::time(nullptr)); }

// For a year2 of 5, Prediction writes "  05" and Engine writes "   5".
std::string FormatDateLine(const DateStamp& s, DateLineStyle style) {
    if (style == DateLineStyle::Prediction)
        return CFormat("  %02d  %02d  %02d  %02d  %02d  %02dtest", s.year2, s.month, s.day,
                       s.hour, s.minute, s.second);
    return CFormat("%4d%4d%4d%4d%4d%4d%15s", s.year2, s.month, s.day, s.hour, s.minute,
                   s.second, "");
}

// With ties to even, 2.5 gives 2 and 3.5 gives 4. For -0.5, Floor gives -1 while TowardZero gives
// 0. A value of 40000.7 or +infinity becomes 32767.
int ToDrawingInt(double v, Rounding mode) {
    if (std::isnan(v)) return 0;
    // Round first (inside double, which is exact for these magnitudes), then
    // clamp, so that no out-of-range double ever reaches the conversion.
    double r;
    switch (mode) {
    case Rounding::Floor: r = std::floor(v); break;
    case Rounding::NearestEven: r = std::nearbyint(v); break;  // default mode: ties to even
    case Rounding::TowardZero:
    default: r = std::trunc(v); break;
    }
    if (r < kDrawingMin) return kDrawingMin;
    if (r > kDrawingMax) return kDrawingMax;
    return static_cast<int>(r);
}

// Takes a long long so that an origin plus a coordinate can be summed without int overflow before
// it is clamped.
int ClampDrawing(long long v) {
    if (v < kDrawingMin) return kDrawingMin;
    if (v > kDrawingMax) return kDrawingMax;
    return static_cast<int>(v);
}

int TextBytes(std::string_view utf8) { return static_cast<int>(Cp932Length(utf8)); }

// Each "─" is three UTF-8 bytes, so the string is 3n bytes long. An n of zero or less gives an
// empty string.
std::string Dashes(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "─";
    return s;
}

}  // namespace kova::print
