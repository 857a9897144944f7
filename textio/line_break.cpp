#include "textio/line_break.hpp"

#include <cstddef>
#include <cstdint>

namespace kova {

namespace {

enum class Kind { Space, Open, Close, Small, Hiragana, Katakana, Kanji, Word, Other };

struct Ch {
    std::string_view bytes;
    Kind kind;
    double width;
};

char32_t Decode(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(s[i])); };
    if (s.size() == 1) return b(0);
    if (s.size() == 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    if (s.size() == 3) return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
}

bool OneOf(char32_t c, std::u32string_view set) { return set.find(c) != std::u32string_view::npos; }

Kind KindOf(char32_t c) {
    if (c == U' ' || c == U'\t' || c == U'\u3000') return Kind::Space;
    if (OneOf(c, U"（「『【〔［｛〈《([{“‘")) return Kind::Open;
    if (OneOf(c, U"）」』】〕］｝〉》)]}”’、。，．！？：；・")) return Kind::Close;
    // Small kana, the prolonged sound mark and the voicing marks hang on
    // the character before them.
    if (OneOf(c, U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶーｧｨｩｪｫｬｭｮｯｰﾞﾟ゛゜")) return Kind::Small;
    if (c >= 0x3040 && c <= 0x309F) return Kind::Hiragana;
    if ((c >= 0x30A0 && c <= 0x30FF) || (c >= 0xFF66 && c <= 0xFF9F)) return Kind::Katakana;
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || c == U'々') return Kind::Kanji;
    // Letters, digits and signs of a word or number, half- or full-width.
    if (c < 0x80 || (c >= 0xFF01 && c <= 0xFF5E)) return Kind::Word;
    return Kind::Other;
}

std::vector<Ch> Characters(std::string_view text, const CharWidth& width) {
    std::vector<Ch> out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (i + n > text.size()) n = text.size() - i;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) n = k;  // a cut sequence
        const std::string_view ch = text.substr(i, n);
        out.push_back({ch, n == 1 && lead >= 0x80 ? Kind::Other : KindOf(Decode(ch)), width(ch)});
        i += n;
    }
    return out;
}

bool Kana(Kind k) { return k == Kind::Hiragana || k == Kind::Katakana || k == Kind::Small; }

// How good a break before character k is: 3 best, 0 a last resort before
// cutting, -1 never.
int BreakScore(const std::vector<Ch>& c, std::size_t k) {
    const Kind a = c[k - 1].kind, b = c[k].kind;
    if (a == Kind::Space || b == Kind::Space) {
        // A blank that only joins a number to the word before or after it
        // ("土層 2", "4 段") holds.
        std::size_t before = k - 1, after = k;
        while (before > 0 && c[before].kind == Kind::Space) --before;
        while (after + 1 < c.size() && c[after].kind == Kind::Space) ++after;
        auto digit = [&](std::size_t i) { return c[i].bytes[0] >= '0' && c[i].bytes[0] <= '9'; };
        auto word = [&](std::size_t i) { return c[i].kind == Kind::Word || c[i].kind == Kind::Space; };
        return (digit(after) && !word(before)) || (digit(before) && !word(after)) ? 1 : 3;
    }
    if (b == Kind::Close || b == Kind::Small || a == Kind::Open) return -1;
    // A label's colon holds its value closer than a comma holds a list.
    if (a == Kind::Close) return c[k - 1].bytes == "：" || c[k - 1].bytes == "・" ? 2 : 3;
    if (b == Kind::Open) return 2;
    if (a == Kind::Word && b == Kind::Word) return -1;
    if ((a == Kind::Katakana || a == Kind::Small) && b == Kind::Katakana) return -1;
    // A particle or an ending closes a phrase: after kana, before another
    // script.
    if (Kana(a) && a != Kind::Katakana && !Kana(b)) return 2;
    if (b == Kind::Hiragana) return 0;  // the ending stays with its stem
    if (a == Kind::Katakana && b == Kind::Kanji) return 2;
    return 1;
}

}  // namespace

std::vector<std::string> BreakLine(std::string_view text, double limit, const CharWidth& width) {
    const std::vector<Ch> c = Characters(text, width);
    std::vector<std::string> lines;
    auto emit = [&](std::size_t from, std::size_t to) {
        while (to > from && c[to - 1].kind == Kind::Space) --to;
        std::string line;
        for (std::size_t i = from; i < to; ++i) line += c[i].bytes;
        lines.push_back(std::move(line));
    };
    std::size_t start = 0;
    while (start < c.size()) {
        double used = 0;
        std::size_t i = start;
        // Blanks never overflow: those at a break are dropped.
        while (i < c.size() && (c[i].kind == Kind::Space || used + c[i].width <= limit || i == start))
            used += c[i++].width;
        if (i == c.size()) {
            emit(start, i);
            break;
        }
        // The best break among those the line reaches, the latest of the
        // best; one that leaves the line less than half full only when no
        // other is found.
        std::size_t best = 0;
        int bestRank = -1;
        double w = c[start].width;
        for (std::size_t k = start + 1; k <= i; ++k) {
            const int score = BreakScore(c, k);
            if (score >= 0 && score * 2 + (w >= limit / 2 ? 10 : 0) >= bestRank) {
                best = k;
                bestRank = score * 2 + (w >= limit / 2 ? 10 : 0);
            }
            w += c[k].width;
        }
        // One word wider than a line: cut, though not before a mark that
        // hangs on the character before it.
        if (bestRank < 0) {
            best = i;
            for (std::size_t k = i; k > start + 1 && (c[k].kind == Kind::Close || c[k].kind == Kind::Small); --k)
                best = k - 1;
        }
        emit(start, best);
        start = best;
        while (start < c.size() && c[start].kind == Kind::Space) ++start;
    }
    if (lines.empty()) lines.emplace_back();
    return lines;
}

}  // namespace kova
