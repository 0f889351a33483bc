/*
 * Sorts code points into writing systems by a binary search over a fixed table of ranges.
 * RunScript builds on that to give a whole run one script, and two small tests tell right-to-left
 * scripts and attached marks. Nothing here keeps state.
 */
#include "engine/text/Unicode.h"

#include <array>

namespace engine::text {
namespace {
// Both ends are inclusive. Ranges must stay sorted and must not overlap, or the search in ScriptOf
// misses entries. The tags view string literals, so the returned views stay valid.
struct Range {
    char32_t first, last;
    std::string_view tag;
};
// Sorted by first code point.
constexpr std::array kRanges{
    Range{0x0041, 0x005A, "Latn"}, Range{0x0061, 0x007A, "Latn"}, Range{0x00C0, 0x024F, "Latn"},
    Range{0x0370, 0x03FF, "Grek"}, Range{0x0400, 0x052F, "Cyrl"}, Range{0x0530, 0x058F, "Armn"},
    Range{0x0590, 0x05FF, "Hebr"}, Range{0x0600, 0x06FF, "Arab"}, Range{0x0750, 0x077F, "Arab"},
    Range{0x08A0, 0x08FF, "Arab"}, Range{0x0900, 0x097F, "Deva"}, Range{0x0980, 0x09FF, "Beng"},
    Range{0x0A00, 0x0A7F, "Guru"}, Range{0x0A80, 0x0AFF, "Gujr"}, Range{0x0B80, 0x0BFF, "Taml"},
    Range{0x0C00, 0x0C7F, "Telu"}, Range{0x0C80, 0x0CFF, "Knda"}, Range{0x0D00, 0x0D7F, "Mlym"},
    Range{0x0D80, 0x0DFF, "Sinh"}, Range{0x0E00, 0x0E7F, "Thai"}, Range{0x0E80, 0x0EFF, "Laoo"},
    Range{0x1000, 0x109F, "Mymr"}, Range{0x10A0, 0x10FF, "Geor"}, Range{0x1100, 0x11FF, "Hang"},
    Range{0x1200, 0x139F, "Ethi"}, Range{0x1780, 0x17FF, "Khmr"}, Range{0x1E00, 0x1EFF, "Latn"},
    Range{0x1F00, 0x1FFF, "Grek"}, Range{0x3040, 0x309F, "Hira"}, Range{0x30A0, 0x30FF, "Kana"},
    Range{0x3400, 0x4DBF, "Hani"}, Range{0x4E00, 0x9FFF, "Hani"}, Range{0xA8E0, 0xA8FF, "Deva"},
    Range{0xAC00, 0xD7AF, "Hang"}, Range{0xFB1D, 0xFB4F, "Hebr"}, Range{0xFB50, 0xFDFF, "Arab"},
    Range{0xFE70, 0xFEFF, "Arab"},
};
}  // namespace

std::string_view ScriptOf(char32_t cp) {
    std::size_t lo = 0, hi = kRanges.size();
    // The candidates are [lo, hi). For U+0915, mid goes 18, 9, 14, 12, 11, 10 and ends on 0x0900
    // to 0x097F, "Deva". A code point in a gap empties the interval and gets "Zyyy".
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (cp < kRanges[mid].first)
            hi = mid;
        else if (cp > kRanges[mid].last)
            lo = mid + 1;
        else
            return kRanges[mid].tag;
    }
    return "Zyyy";
}

std::string_view RunScript(std::u32string_view run) {
    // Leading digits and spaces are skipped: "12 " followed by a Devanagari letter gives "Deva".
    for (char32_t cp : run)
        if (auto s = ScriptOf(cp); s != "Zyyy") return s;
    return "Latn";
}

bool IsRightToLeft(std::string_view script) { return script == "Arab" || script == "Hebr"; }

bool IsAttachedMark(char32_t cp) {
    // Covers marks shared between scripts, for which ScriptOf gives "Zyyy". A script's own signs,
    // such as those inside the Devanagari block, are not counted here.
    return (cp >= 0x0300 && cp <= 0x036F) || cp == 0x200C || cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F) ||
           (cp >= 0x1AB0 && cp <= 0x1AFF) || (cp >= 0x20D0 && cp <= 0x20FF);
}

}  // namespace engine::text
