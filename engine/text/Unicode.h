#pragma once
// What the fonts need to know of Unicode text: the writing system of a code
// point, as the ISO 15924 tag the shaper takes ("Latn", "Deva", ...), for the
// scripts the shipped fonts cover (code points shared by many scripts, such
// as digits, punctuation and spaces, are "Zyyy"); marks that attach to the
// glyph before them; and UTF-8 encoding (decoding lives with the canvas
// texts: engine/canvas/graphics/RichText.h).

#include <string>
#include <string_view>

namespace engine::text {

std::string_view ScriptOf(char32_t cp);
// The first script of a run that is not "Zyyy"; "Latn" when there is none.
std::string_view RunScript(std::u32string_view run);
bool IsRightToLeft(std::string_view script);
// Marks drawn on the glyph before them (combining marks, joiners): a run
// keeps them when its font has them.
bool IsAttachedMark(char32_t cp);

inline void AppendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

inline std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) AppendUtf8(out, cp);
    return out;
}

}  // namespace engine::text
