#pragma once
// How one text is built from a localisation key: an optional prefix and
// postfix around the translated text, format arguments for its placeholders,
// and upper-casing. A value: copies are independent.

#include <string>
#include <string_view>
#include <vector>

#include "runtime/extensions/TextFormat.h"

namespace lm {

struct Rule {
    std::string prefix{};
    std::string key{};
    std::string postfix{};
    // Arguments {0}, {1} ... of the translated text; empty: the text as it is.
    std::vector<std::string> formats{};
    bool Upcase = false;
    // An empty result leaves the visible text alone.
    bool SkipChangeVisibleIfnNotTranslated = false;
    // An untranslated key gives the empty text (only without formats).
    bool EmptyIfNotTranslate = false;

    // prefix + body + postfix, upper-cased when Upcase is set. The body is
    // the translation filled with the formats (a text whose placeholders go
    // beyond them stays as it is), or without formats the translation itself.
    std::string GetText() const;

    // Rules whose formats are the texts of the given values; all flags off.
    template <typename... A>
    static Rule Create(std::string key, const A&... formatStrings) {
        return CreateP(std::move(key), {}, {}, formatStrings...);
    }
    template <typename... A>
    static Rule CreateP(std::string key, std::string prefix, std::string postfix, const A&... formatStrings) {
        Rule r;
        r.key = std::move(key);
        r.prefix = std::move(prefix);
        r.postfix = std::move(postfix);
        r.formats = {ToText(formatStrings)...};
        return r;
    }

    // Unicode's simple upper-case mapping of every code point ("i" gives
    // "I" in every language, as Turkish texts need).
    static std::string ToUpper(std::string_view utf8);
};

}  // namespace lm
