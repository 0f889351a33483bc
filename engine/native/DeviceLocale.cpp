/*
 * Turns the environment's locale settings into a language and a country.
 * DesktopDeviceLocale::Current takes the first variable that holds text and passes it to
 * ParseLocale, which answers English for what it cannot read. The environment is read again on
 * each call, and nothing is cached.
 */
#include "engine/native/DeviceLocale.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine::native {
namespace {
std::shared_ptr<IDeviceLocale>& CurrentLocale() {
    static std::shared_ptr<IDeviceLocale> l = std::make_shared<DesktopDeviceLocale>();
    return l;
}
const Locale kEnglish{"en", ""};

bool AllOf(std::string_view s, int (*pred)(int)) {
    return std::all_of(s.begin(), s.end(), [pred](char c) { return pred(static_cast<unsigned char>(c)) != 0; });
}
}  // namespace

Locale ParseLocale(std::string_view value) {
    // language[_territory][.codeset][@modifier]
    value = value.substr(0, value.find_first_of(".@"));
    const auto sep = value.find_first_of("_-");
    std::string_view language = value.substr(0, sep);
    std::string_view territory = sep == std::string_view::npos ? std::string_view() : value.substr(sep + 1);
    // The length test also catches "C" with one letter and "POSIX" with five.
    if (language.size() < 2 || language.size() > 3 || !AllOf(language, &isalpha)) return kEnglish;
    Locale out;
    for (char c : language) out.language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // "es_419" keeps 419 as its country. A territory of another form is dropped, but the language
    // stays.
    if ((territory.size() == 2 && AllOf(territory, &isalpha)) || (territory.size() == 3 && AllOf(territory, &isdigit)))
        for (char c : territory) out.country += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

IDeviceLocale& DeviceLocale() { return *CurrentLocale(); }
void SetDeviceLocale(std::shared_ptr<IDeviceLocale> locale) {
    CurrentLocale() = locale ? std::move(locale) : std::make_shared<DesktopDeviceLocale>();
}

DesktopDeviceLocale::DesktopDeviceLocale(Getenv getenv)
    : _getenv(getenv ? std::move(getenv) : Getenv([](const char* name) { return std::getenv(name); })) {}

Locale DesktopDeviceLocale::Current() const {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = _getenv(name);
        // The first value with text decides even if it cannot be parsed: LC_ALL=C with LANG=de_DE
        // gives English.
        if (value && *value) return ParseLocale(value);
    }
    return kEnglish;
}

}  // namespace engine::native
