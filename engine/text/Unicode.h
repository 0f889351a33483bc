#pragma once
// What the fonts need to know of Unicode text: the writing system of a code
// point, as the ISO 15924 tag the shaper takes ("Latn", "Deva", ...), for the
// scripts the shipped fonts cover (code points shared by many scripts, such
// as digits, punctuation and spaces, are "Zyyy"); and marks that attach to
// the glyph before them.

#include <string_view>

namespace engine::text {

std::string_view ScriptOf(char32_t cp);
// The first script of a run that is not "Zyyy"; "Latn" when there is none.
std::string_view RunScript(std::u32string_view run);
bool IsRightToLeft(std::string_view script);
// Marks drawn on the glyph before them (combining marks, joiners): a run
// keeps them when its font has them.
bool IsAttachedMark(char32_t cp);

}  // namespace engine::text
