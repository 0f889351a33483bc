/*
 * Splits rich text into the shown characters and the links over them. ParseRichText first copies
 * the bytes without link tags and notes where each tag stood, then decodes the result and turns
 * those byte positions into code point ranges. Links never nest or overlap.
 */
#include "engine/canvas/graphics/RichText.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Utf8.h"

namespace engine {
namespace {
// Only s is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// At s[0] == '<': the length of a link tag and its id, or 0 when it is none.
std::size_t MatchOpen(std::string_view s, std::string& id) {
    if (!StartsWithNoCase(s, "<link")) return 0;
    std::size_t i = 5;
    if (i < s.size() && s[i] == '>') {
        id.clear();
        return i + 1;
    }
    // Turns away longer names such as <linked>, which stay in the text.
    if (i >= s.size() || s[i] != '=') return 0;
    ++i;
    if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
        const char q = s[i];
        const auto close = s.find(q, i + 1);
        // The '>' must follow the closing quote at once. For <link="a"> the quotes are at 6 and 8
        // and the '>' at 9, so the length is 8 + 2 = 10.
        if (close == std::string_view::npos || close + 1 >= s.size() || s[close + 1] != '>') return 0;
        id = std::string(s.substr(i + 1, close - i - 1));
        return close + 2;
    }
    const auto close = s.find('>', i);
    if (close == std::string_view::npos) return 0;
    id = std::string(s.substr(i, close - i));
    // A '<' in a bare id means the '>' found belongs to a later tag, as in <link=a</link>, so this
    // one was never finished.
    if (id.find('<') != std::string::npos) return 0;
    return close + 1;
}
}  // namespace

RichTextParse ParseRichText(std::string_view utf8, bool richText) {
    RichTextParse out;
    if (!richText) {
        out.text = DecodeUtf8(utf8);
        return out;
    }
    std::string plain;
    plain.reserve(utf8.size());
    struct Mark {
        std::size_t bytePos;
        bool open;
        std::string id;
    };
    std::vector<Mark> marks;
    std::size_t i = 0;
    while (i < utf8.size()) {
        if (utf8[i] == '<') {
            std::string_view rest = utf8.substr(i);
            std::string id;
            if (std::size_t n = MatchOpen(rest, id)) {
                marks.push_back({plain.size(), true, std::move(id)});
                i += n;
                continue;
            }
            // Removed from the text even when no link is open.
            if (StartsWithNoCase(rest, "</link>")) {
                marks.push_back({plain.size(), false, {}});
                i += 7;
                continue;
            }
        }
        plain.push_back(utf8[i]);
        ++i;
    }
    // Tags sit between whole characters, so byte positions map to code points
    // by decoding the prefix.
    auto cpIndex = [&](std::size_t bytePos) { return DecodeUtf8(std::string_view(plain).substr(0, bytePos)).size(); };
    out.text = DecodeUtf8(plain);
    bool open = false;
    TextLink cur;
    // For é<link=x>ab</link> the marks are at bytes 2 and 4, as é takes two bytes; they become
    // code points 1 and 3, and the link covers [1, 3).
    for (auto& m : marks) {
        const std::size_t at = std::min(cpIndex(m.bytePos), out.text.size());
        // Either kind of tag ends the open link, so a second opening tag closes the first. Links
        // without characters are dropped.
        if (open) {
            cur.end = at;
            if (cur.end > cur.begin) out.links.push_back(cur);
            open = false;
        }
        if (m.open) {
            cur = TextLink{m.id, at, at};
            open = true;
        }
    }
    // A link that is never closed runs to the end of the text.
    if (open) {
        cur.end = out.text.size();
        if (cur.end > cur.begin) out.links.push_back(cur);
    }
    return out;
}

}  // namespace engine
