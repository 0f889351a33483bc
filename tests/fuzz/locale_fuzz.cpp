// The device's locale as the game gets it: a POSIX locale value from the
// environment (LC_ALL, LC_MESSAGES, LANG) and the locale plugin's text
// ("en_US"), read by the device layer and by LocaleTool.
//   - a locale value gives two or three lower-case letters of language and a
//     country of two upper-case letters, three digits or nothing;
//   - the plugin's text gives a language of two letters or nothing, and a
//     region of two upper-case letters or nothing;
//   - through the desktop plugin the two readings agree.

#include <cctype>
#include <memory>

#include "engine/native/DeviceLocale.h"
#include "engine/native/LocalePlugin.h"
#include "engine/native/fake/FakeLocalePlugin.h"
#include "services/device/LocaleTool.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

namespace native = engine::native;

bool All(std::string_view s, int (*pred)(int)) {
    for (char c : s)
        if (!pred(static_cast<unsigned char>(c))) return false;
    return true;
}

void CheckLocale(const native::Locale& l, const std::string& text) {
    FUZZ_CHECK(l.language.size() >= 2 && l.language.size() <= 3 && All(l.language, &islower),
               "a language that is not two or three lower-case letters, from '" + text + "'");
    FUZZ_CHECK(l.country.empty() || (l.country.size() == 2 && All(l.country, &isupper)) ||
                   (l.country.size() == 3 && All(l.country, &isdigit)),
               "a country that is not two upper-case letters or three digits, from '" + text + "'");
}

void CheckTool(const std::string& text) {
    lm::LocaleTool::ResetState();
    const std::string language = lm::LocaleTool::GetLocale();
    FUZZ_CHECK(language.empty() || (language.size() == 2 && All(language, &isalpha)),
               "a language that is not two letters, from '" + text + "'");
    FUZZ_CHECK(lm::LocaleTool::GetLocale() == language, "the language changes once read");
    const std::string region = lm::LocaleTool::GetRegion();
    FUZZ_CHECK(region.empty() || (region.size() == 2 && All(region, &isupper)),
               "a region that is not two upper-case letters, from '" + text + "'");
}

class Environment : public native::DesktopDeviceLocale {
public:
    explicit Environment(std::string value)
        : native::DesktopDeviceLocale([this](const char* name) {
              return std::string_view(name) == "LC_ALL" ? _value.c_str() : nullptr;
          }),
          _value(std::move(value)) {}

private:
    std::string _value;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lmfuzz::Setup();
    const std::string text(lmfuzz::AsText(data, size));

    const native::Locale parsed = native::ParseLocale(text);
    CheckLocale(parsed, text);

    // The plugin answering the text itself.
    native::SetLocalePlugin(std::make_shared<native::FakeLocalePlugin>(text));
    CheckTool(text);

    // The desktop plugin over the environment: the value up to its first NUL, as getenv would give it.
    const std::string value = text.substr(0, text.find('\0'));
    native::SetDeviceLocale(std::make_shared<Environment>(value));
    native::SetLocalePlugin(std::make_shared<native::DesktopLocalePlugin>());
    const native::Locale fromEnvironment = native::DeviceLocale().Current();
    if (!value.empty()) FUZZ_CHECK(fromEnvironment == native::ParseLocale(value), "the environment reads otherwise");
    CheckLocale(fromEnvironment, value);
    lm::LocaleTool::ResetState();
    const std::string language = lm::LocaleTool::GetLocale();
    FUZZ_CHECK(language == (fromEnvironment.language.size() == 2 ? fromEnvironment.language : std::string()),
               "the plugin's language is not the device's: '" + value + "'");
    FUZZ_CHECK(lm::LocaleTool::GetRegion() == (fromEnvironment.country.size() == 2 ? fromEnvironment.country : ""),
               "the plugin's region is not the device's: '" + value + "'");
    native::SetDeviceLocale(nullptr);
    native::SetLocalePlugin(nullptr);
    return 0;
}
