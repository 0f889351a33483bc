#pragma once
// The device's locale. The desktop form reads the environment as POSIX does
// for messages: LC_ALL, then LC_MESSAGES, then LANG ("pt_BR.UTF-8" gives
// language "pt" and country "BR"). "C", "POSIX", an empty or unreadable value
// give English with no country.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine::native {

struct Locale {
    std::string language;  // two or three lower-case letters
    std::string country;   // two upper-case letters (or three digits), or empty
    bool operator==(const Locale&) const = default;
};

// The locale named by one POSIX locale value.
Locale ParseLocale(std::string_view value);

class IDeviceLocale {
public:
    virtual ~IDeviceLocale() = default;
    virtual Locale Current() const = 0;
    std::string LanguageCode() const { return Current().language; }
};

IDeviceLocale& DeviceLocale();
void SetDeviceLocale(std::shared_ptr<IDeviceLocale> locale);

class DesktopDeviceLocale : public IDeviceLocale {
public:
    using Getenv = std::function<const char*(const char*)>;
    // Tests give their own environment.
    explicit DesktopDeviceLocale(Getenv getenv = nullptr);
    Locale Current() const override;

private:
    Getenv _getenv;
};

}  // namespace engine::native
