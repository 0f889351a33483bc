#pragma once
// The operating system's font files, as fontconfig lists them.
//
// FilePaths() is the list in fontconfig's own order (each file once), read
// once per process; FindFile() picks from it by a fragment of the path, the
// way configured font names are matched; MatchLanguage() asks fontconfig for
// its preferred font file for a language code ("hi", "zh", "ja"). Tests may
// replace the list.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

class SystemFonts {
public:
    static const std::vector<std::string>& FilePaths();
    // The first path ending in "/<fragment>", else the first path that
    // contains the fragment (case-sensitive); none for an empty fragment.
    static std::optional<std::string> FindFile(std::string_view fragment);
    // Fontconfig's best file for the language, when that file covers it.
    static std::optional<std::string> MatchLanguage(const std::string& language);

    // Replaces the list (tests); ClearOverride goes back to fontconfig's.
    static void SetOverride(std::vector<std::string> paths);
    static void ClearOverride();
    // Lets fontconfig free its caches (end of process); the list is read again when asked.
    static void Shutdown();
};

}  // namespace engine::text
