#pragma once
// The device's language and region from the locale plugin
// (engine/native/LocalePlugin.h), whose text is the language, a separator
// ("_" or "-") and the region: "en_US" gives "en" and "US".
//
// A failing plugin, or an answer shorter than two characters, is reported to
// Crashlytics as a non-fatal exception; the call then answers the empty text
// and the next call asks the plugin again. Main thread only.

#include <optional>
#include <string>

namespace lm {

class LocaleTool {
public:
    // The two-letter language, cached after the first answer (and written
    // to the log as "Locale: xx"); the empty text for a language of another
    // length ("fil_PH") or on a failure.
    static std::string GetLocale();
    // The region, asked anew each time: the part after the first separator,
    // when it is two upper-case letters ("fil_PH" gives "PH"); otherwise, or
    // with no region at all ("en"), the empty text.
    static std::string GetRegion();

    // Drops the cached language, as a new process would start.
    static void ResetState();

private:
    static std::optional<std::string> _locale;
};

}  // namespace lm
