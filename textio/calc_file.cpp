/*
 * Turns a File into its text lines, and finds the most lines any File can take, by running the
 * header's Walk with one of two visitors that each supply Record, Count and Same. Writer sends
 * each record through LineOut, which gathers values into one ListLine and pushes it onto the
 * shared vector at EndLine. LineCounter writes nothing. It sets each count, and each capped int
 * field, to its max, so the walk visits every row of every table.
 */
#include "textio/calc_file.hpp"

#include <memory>
#include <stdexcept>
#include <variant>

#include "textio/listline.hpp"

namespace kova::calfile {
namespace {

[[noreturn]] void Unwritable() { throw std::invalid_argument("a count beyond what the file holds"); }

// One record's values as list lines, its note last.
class LineOut {
public:
    explicit LineOut(std::vector<std::string>& lines) : lines_(lines) {}
    void Key(std::string_view k) { l_.Str(k); }
    void Write(int v, const auto& f) {
        // A nonzero max caps the value at 0..max, so an over-large count inside a record throws; a
        // max of zero means no cap.
        if (f.max && (v < 0 || v > f.max)) Unwritable();
        l_.Int(v);
    }
    void Write(std::int16_t v, const auto&) { l_.Int(v); }
    void Write(double v, const auto&) { l_.Real(v); }
    void Write(const std::string& v, const auto&) { l_.Str(v); }
    void EndLine() {
        lines_.push_back(l_.Text());
        // Reset so the next line does not carry this line's values.
        l_ = ListLine();
    }

private:
    std::vector<std::string>& lines_;
    ListLine l_;
};

class Writer {
public:
    std::vector<std::string> lines;
    template <class List, class R>
    void Record(const List& list, R& r) {
        WriteRecord(LineOut(lines), list, r);
    }
    void Count(int& n, const char* name, int max) {
        // Throwing here leaves w.lines partly filled, but the exception leaves Lines before it
        // returns anything.
        if (n < 0 || n > max) Unwritable();
        lines.push_back(ListLine().Int(n).Str(name));
    }
    // The value is written unchecked; the third argument is not used when writing.
    void Same(int& n, const char* note, const char*) { lines.push_back(ListLine().Int(n).Str(note)); }
};

// Walks the file with every table full, counting its lines.
class LineCounter {
public:
    std::uintmax_t lines = 0;
    template <class List, class R>
    void Record(const List& list, R& r) {
        for (const auto& f : list) {
            // Each keyed row starts a new line, so one key counts one line.
            if (f.key) ++lines;
            if (f.max)
                std::visit([&](auto* p) {
                    // Only capped int fields take their max, so counts held inside records, such
                    // as an outline's vertex count, make the walk run every vertex.
                    if constexpr (std::is_same_v<decltype(p), int*>) *p = f.max;
                }, f.at(r));
        }
    }
    void Count(int& n, const char*, int max) {
        // Setting n to max makes the following loop in Walk run to the table's capacity.
        n = max;
        ++lines;
    }
    void Same(int&, const char*, const char*) { ++lines; }
};

}  // namespace

std::vector<std::string> Lines(File& f) {
    Writer w;
    Walk(w, f);
    return std::move(w.lines);
}

std::uintmax_t MaxLines() {
    // File holds every table at full capacity; make_unique keeps it off the stack.
    auto f = std::make_unique<File>();
    LineCounter c;
    Walk(c, *f);
    return c.lines;
}

}  // namespace kova::calfile
