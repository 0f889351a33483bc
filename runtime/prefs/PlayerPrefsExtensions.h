#pragma once
// Booleans and dates in the preference store, in the encodings every part of
// the game shares:
//   boolean: integer 1 (true) or 0; reads true only for exactly 1.
//   date:    text, the signed decimal form of the date's 64-bit binary form.
// The getters store the given default when the key is missing. Nothing here
// flushes the store.

#include <optional>
#include <string>
#include <string_view>

#include "runtime/DateTime.h"

namespace lm {

class PlayerPrefsExtensions {
public:
    static bool GetBool(const std::string& key, bool defaultValue);
    static void SetBool(const std::string& key, bool value);
    // A stored text that is not a decimal 64-bit integer reads as the default
    // (with a warning) and stays as it is.
    static DateTime GetDate(const std::string& key, const DateTime& defaultValue);
    static void SetDate(const std::string& key, const DateTime& value);

    // The date encoding itself.
    static std::string EncodeDate(const DateTime& value);
    static std::optional<DateTime> DecodeDate(std::string_view text);
};

}  // namespace lm
