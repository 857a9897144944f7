/*
 * Reads page files and drawing files from code page 932 bytes into PageFile and DrawingFile
 * values. ReadPageFile and ReadDrawingFile load the whole file through ReadFileWith, which turns a
 * failed read into a fault or passes the bytes to ReadPage or ReadDrawing. Both parsers split the
 * bytes with SplitLines, check the heading lines, then walk the remaining lines. Every problem
 * goes through Note, which keeps only the first fault, so reading goes on and a faulty file still
 * yields whatever parts could be read. Page lines are decoded to UTF-8 before parsing, while
 * drawing records are parsed from the raw bytes.
 */
#include "viewer/reader/reader.hpp"

#include <cerrno>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

#include "textio/cp932.hpp"
#include "textio/fieldfile.hpp"
#include "textio/textfile.hpp"
#include "viewer/reader/grammar.hpp"

namespace kova::viewer {
namespace {

// A view into the caller's bytes, so those bytes must outlive it; number counts from 1 and is the
// line that faults report.
struct Line {
    std::string_view raw;  // code page 932, without line end
    int number = 0;
};

// Splits at LF (a CR before it belongs to the line end). A last line
// without its line end is kept (the file may have been cut short);
// unterminated notes that the file did not end cleanly. Lines are decoded
// where they are read: a drawing's record lines are plain ASCII and are
// parsed as they stand, which keeps a large drawing quick to read.
std::vector<Line> SplitLines(std::string_view bytes, bool& unterminated) {
    std::vector<Line> out;
    // One entry per LF plus one for a last line without its end; for example "a\nb" has one LF and
    // gives two lines.
    out.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    unterminated = false;
    std::size_t start = 0;
    int n = 0;
    // Empty input gives no lines, and input ending in LF gives no empty line after it, because
    // start then equals the size.
    while (start < bytes.size()) {
        std::size_t lf = bytes.find('\n', start);
        std::size_t end = lf == std::string_view::npos ? bytes.size() : lf;
        std::string_view raw = bytes.substr(start, end - start);
        // Only one CR at the very end is removed, so "ab\r\n" gives "ab"; a CR anywhere else stays
        // in the line.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        out.push_back({raw, ++n});
        if (lf == std::string_view::npos) {
            unterminated = true;
            break;
        }
        start = lf + 1;
    }
    return out;
}

// A line as UTF-8, or nothing when it is no code page 932.
std::optional<std::string> Decoded(const Line& l) {
    // Any std::exception raised while decoding becomes nullopt, so callers can tell an undecodable
    // line from an empty one.
    try {
        return Cp932ToUtf8(l.raw);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// True for an empty string.
bool Ascii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Only the first fault is kept; later calls do nothing, so a file reports its earliest problem in
// reading order.
void Note(std::optional<Fault>& fault, const std::string& file, int line, std::string what) {
    if (!fault) fault = Fault{file, line, std::move(what)};
}

// substr clamps to the string's length, so a string shorter than p compares unequal.
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

std::string_view TrimRight(std::string_view s) {
    // Trims spaces only; an all-space string gives an empty view.
    std::size_t last = s.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1);
}

// Whitespace-separated integers of s; false when anything else is there or
// a number leaves the int range.
bool Numbers(std::string_view s, std::vector<long long>& out) {
    out.clear();
    std::size_t pos = 0;
    while (true) {
        while (pos < s.size() && s[pos] == ' ') ++pos;
        if (pos == s.size()) return true;
        long long v = 0;
        const char* b = s.data() + pos;
        const char* e = s.data() + s.size();
        auto [p, ec] = std::from_chars(b, e, v);
        // from_chars takes a leading '-' but not '+', and a number must end at a blank or at the
        // end, so "12a" fails.
        if (ec != std::errc() || (p != e && *p != ' ')) return false;
        // Values are read as long long, so a number outside the int range is caught here rather
        // than failing inside from_chars.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out.push_back(v);
        pos = static_cast<std::size_t>(p - s.data());
    }
}

// Parses a form line ("$1" or "$0" already checked).
bool ParseFormLine(std::string_view s, FormBlock& f, std::string& why) {
    // The second character alone picks a new page; a bare "$1" or "$0" has no form or drawing
    // name.
    f.newPage = s[1] == '1';
    if (s.size() == 2) return true;
    // The column constants count from 1, so one is taken away to get offsets.
    const std::size_t formAt = kFormNameColumn - 1;
    const std::size_t drawingAt = kDrawingColumn - 1;
    // The line must reach the form column, and everything between the mark and that column must be
    // exactly two blanks.
    if (s.size() <= formAt || s.substr(2, formAt - 2) != "  ") {
        why = "columns 3-4 of the form line are not blank";
        return false;
    }
    // A line that ends before the drawing column carries only a form name, and drawing stays
    // empty.
    if (s.size() <= drawingAt) {
        f.form = std::string(TrimRight(s.substr(formAt)));
        return true;
    }
    std::string_view formCols = s.substr(formAt, drawingAt - formAt);
    std::string_view drawingCols = s.substr(drawingAt);
    f.form = std::string(TrimRight(formCols));
    // A name that starts with a blank is indented, not empty after trimming.
    if (!f.form.empty() && formCols[0] == ' ') {
        why = "the form name does not start in column 5";
        return false;
    }
    if (f.form.find(' ') != std::string::npos) {
        // A form name longer than 16 characters runs into the drawing's columns.
        why = "the form name runs into column 21";
        return false;
    }
    // After trimming, a drawing name that started with a blank would lose its column position, so
    // it is rejected.
    if (!drawingCols.empty() && drawingCols[0] == ' ') {
        why = "the drawing name does not start in column 21";
        return false;
    }
    f.drawing = std::string(TrimRight(drawingCols));
    return true;
}

}  // namespace

std::string Fault::Text() const {
    // A line of zero or less marks a fault of the whole file, as ReadFileWith reports, so no line
    // number is shown.
    if (line <= 0) return file + ": " + what;
    return file + " " + std::to_string(line) + "行目: " + what;
}

std::optional<std::string> DateText(std::string_view dateLine) {
    std::vector<long long> v;
    // Six numbers of four columns each; the trailer follows.
    if (dateLine.size() < 24 || !Numbers(dateLine.substr(0, 24), v) || v.size() != 6) return std::nullopt;
    for (long long x : v)
        if (x < 0 || x > 99) return std::nullopt;
    // Each value is within 0 to 99, so the text is always 17 characters and fits.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d %02d:%02d:%02d", static_cast<int>(v[0]),
                  static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3]),
                  static_cast<int>(v[4]), static_cast<int>(v[5]));
    return std::string(buf);
}

// Takes text such as " 10, 20": exactly one integer on each side of the first comma, with blanks
// allowed around them.
std::optional<std::pair<int, int>> FrameOfSizeLine(std::string_view s) {
    std::size_t comma = s.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    std::vector<long long> a, b;
    if (!Numbers(s.substr(0, comma), a) || !Numbers(s.substr(comma + 1), b) || a.size() != 1 ||
        b.size() != 1)
        return std::nullopt;
    // A frame of at least one hundred units and at most the drawing range.
    if (a[0] < 4 || a[0] > 330 || b[0] < 2 || b[0] > 328) return std::nullopt;
    return std::make_pair(FrameWidth(static_cast<int>(a[0])), FrameHeight(static_cast<int>(b[0])));
}

PageFile ReadPage(std::string_view bytes, const std::string& name) {
    PageFile page;
    page.name = name;
    bool unterminated = false;
    std::vector<Line> lines = SplitLines(bytes, unterminated);
    auto& fault = page.fault;
    if (lines.size() < 2) {
        if (!lines.empty())
            if (auto t = Decoded(lines[0])) page.title = *t;
        Note(fault, name, static_cast<int>(lines.size()) + 1, "タイトル行と日付行がありません");
        return page;
    }
    if (auto t = Decoded(lines[0])) page.title = *t;
    else Note(fault, name, 1, "シフトJISとして読めません");
    // The decoded date line is kept even when it is no valid date, so its text stays available.
    const auto date = Decoded(lines[1]);
    if (date) page.dateLine = *date;
    if (!date || !DateText(page.dateLine)) Note(fault, name, 2, "日付行が読めません");

    // -1 means no reserve line is waiting. A reserve line applies only to the next form read, and
    // a later reserve line replaces an earlier one.
    int pendingReserve = -1;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const Line& l = lines[i];
        const auto text = Decoded(l);
        if (!text) {
            Note(fault, name, l.number, "シフトJISとして読めません");
            continue;
        }
        const std::string& s = *text;
        if (StartsWith(s, kReserveMark)) {
            std::vector<long long> v;
            // The mark must be followed by two blanks and a single non-negative number, for
            // example "  12" giving 12.
            if (s.size() > 4 && s.substr(2, 2) == "  " && Numbers(std::string_view(s).substr(4), v) &&
                v.size() == 1 && v[0] >= 0)
                pendingReserve = static_cast<int>(v[0]);
            else
                Note(fault, name, l.number, "行の確保の行が読めません");
            continue;
        }
        if (StartsWith(s, kNewPageMark) || StartsWith(s, kSamePageMark)) {
            FormBlock f;
            std::string why;
            f.line = l.number;
            // A rejected form line is skipped, and any pending reserve waits for the next form.
            if (!ParseFormLine(s, f, why)) {
                Note(fault, name, l.number, why);
                continue;
            }
            f.reserve = pendingReserve;
            pendingReserve = -1;
            page.forms.push_back(std::move(f));
            continue;
        }
        // A field line is two digits and two blanks; for example "07  abc" gives field 7 with text
        // "abc".
        if (s.size() >= 4 && s[0] >= '0' && s[0] <= '9' && s[1] >= '0' && s[1] <= '9' &&
            s.substr(2, 2) == "  ") {
            int n = (s[0] - '0') * 10 + (s[1] - '0');
            if (n > kLastFieldNumber) {
                Note(fault, name, l.number, "項目番号が19を超えています");
                continue;
            }
            // Fields belong to the latest form, so a field line before any form has nowhere to go.
            if (page.forms.empty()) {
                Note(fault, name, l.number, "書式の行より前に項目があります");
                continue;
            }
            page.forms.back().fields.push_back(Field{n, s.substr(4)});
            continue;
        }
        // A blank line can be last when the file ends in a blank line; it is passed over instead
        // of faulted.
        if (s.empty() && i + 1 == lines.size()) continue;  // nothing after the last line end
        Note(fault, name, l.number, "読めない行です");
    }
    // Because Note keeps the first fault, a cut-off end is reported only when nothing earlier was
    // wrong.
    if (unterminated && !lines.empty()) Note(fault, name, lines.back().number, "最後の行が途中で切れています");
    return page;
}

DrawingFile ReadDrawing(std::string_view bytes, const std::string& name) {
    DrawingFile d;
    d.name = name;
    bool unterminated = false;
    std::vector<Line> lines = SplitLines(bytes, unterminated);
    auto& fault = d.fault;
    // Too few heading lines is noted, but the lines that are there are still read.
    if (lines.size() < 3) {
        Note(fault, name, static_cast<int>(lines.size()) + 1, "図面の見出し行が足りません");
    }
    // An undecodable name line is left empty without a fault.
    if (!lines.empty()) d.nameLine = Decoded(lines[0]).value_or(std::string());
    if (lines.size() >= 2) {
        const auto size = Decoded(lines[1]);
        d.sizeLine = size.value_or(std::string());
        auto frame = size ? FrameOfSizeLine(d.sizeLine) : std::nullopt;
        if (frame) {
            d.width = frame->first;
            d.height = frame->second;
        } else {
            Note(fault, name, 2, kNoSizeLine);
        }
    }
    if (lines.size() >= 3) {
        const auto head = Decoded(lines[2]);
        if (!head || *head != kDrawingHeader) Note(fault, name, 3, "3行目が「# 枠＆軸」ではありません");
    }

    std::vector<long long> v;
    d.records.reserve(lines.size());
    for (std::size_t i = 3; i < lines.size(); ++i) {
        const Line& l = lines[i];
        const std::string_view s = l.raw;
        // A record is ASCII; any other line is none, if it can be read at all.
        if (!Ascii(s)) {
            Note(fault, name, l.number, Decoded(l) ? "読めない記録です" : "シフトJISとして読めません");
            continue;
        }
        if (s.empty() && i + 1 == lines.size()) continue;
        DrawingRecord r;
        // An empty line gets kind 0 and fails the record check unless it is last.
        r.kind = s.empty() ? 0 : s[0];
        r.line = l.number;
        int want = 0;
        switch (r.kind) {
        case kLineRecord:
        case kBoxRecord: want = kLineNumbers; break;
        case kTextRecord: want = kTextNumbers; break;
        case kMarkerRecord: want = kMarkerNumbers; break;
        default: break;
        }
        // The second character must be a blank and the rest exactly as many integers as the kind
        // needs; v is reused across records to save allocations.
        if (want == 0 || s.size() < 2 || s[1] != ' ' || !Numbers(s.substr(1), v) ||
            static_cast<int>(v.size()) != want) {
            Note(fault, name, l.number, "読めない記録です");
            continue;
        }
        for (int k = 0; k < want; ++k) r.v[static_cast<std::size_t>(k)] = v[static_cast<std::size_t>(k)];
        r.count = want;
        if (r.kind == kTextRecord) {
            // The text is the next line, whatever it holds; a file that ends
            // here lost it.
            if (i + 1 >= lines.size()) {
                Note(fault, name, l.number, "文字の記録に文字の行がありません");
                continue;
            }
            // Incrementing i consumes the text line, so it is never parsed as a record.
            const Line& t = lines[++i];
            auto text = Decoded(t);
            if (!text) {
                Note(fault, name, t.number, "シフトJISとして読めません");
                // A record whose text cannot be decoded is dropped.
                continue;
            }
            r.text = std::move(*text);
        }
        d.records.push_back(std::move(r));
    }
    if (unterminated && !lines.empty()) Note(fault, name, lines.back().number, "最後の行が途中で切れています");
    return d;
}

namespace {

// A file read whole and parsed; one that cannot be read is a fault of its
// own, named with its cause.
template <typename File>
File ReadFileWith(const std::filesystem::path& path, std::uintmax_t maxBytes,
                  File (*parse)(std::string_view, const std::string&)) {
    std::string bytes;
    std::uintmax_t size = 0;
    const std::string name = path.filename().string();
    // errno is cleared before the read and saved right after it, so OpenCause sees the read's own
    // error rather than one left by later calls.
    errno = 0;
    const ReadFault read = ReadWholeFile(path, bytes, maxBytes, &size);
    const int err = errno;
    if (read == ReadFault::None) return parse(bytes, name);
    File f;
    f.name = name;
    const std::string cause = OpenCause(err);
    f.fault = Fault{name, 0,
                    read == ReadFault::NotRegular ? "通常のファイルではありません（フォルダーや特殊なファイルです）"
                    : read == ReadFault::TooLarge
                        ? "大きすぎます（" + std::to_string(size) + " バイト。読める最大は " + std::to_string(maxBytes) +
                              " バイトです）"
                    : read == ReadFault::Read ? "読み込めません（" + cause + "）"
                    : err == ENOENT           ? std::string("開けません")
                                              : "開けません（" + cause + "）"};
    return f;
}

}  // namespace

// Page files and drawing files have separate size limits.
PageFile ReadPageFile(const std::filesystem::path& path) { return ReadFileWith(path, kMaxPageBytes, ReadPage); }

DrawingFile ReadDrawingFile(const std::filesystem::path& path) {
    return ReadFileWith(path, kMaxDrawingBytes, ReadDrawing);
}

}  // namespace kova::viewer
