#pragma once
// Breaking a line of UTF-8 text where Japanese text breaks: between words,
// never inside one.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kova {

// The width of one character (its UTF-8 bytes), in the caller's unit.
using CharWidth = std::function<double(std::string_view)>;

// The lines of `text` (one line, no line breaks) each at most `limit` wide.
// A line breaks, best first, at a blank or after punctuation (、。）」：…),
// where kana gives way to another script, between two kanji; never inside
// a run of katakana, of half-width letters and digits (a word, a number, a
// name like "Ac1") or before closing punctuation or a small kana, nor after
// an opening bracket. A word wider than a whole line is cut between
// characters. Blanks at a break are dropped.
std::vector<std::string> BreakLine(std::string_view text, double limit, const CharWidth& width);

}  // namespace kova
