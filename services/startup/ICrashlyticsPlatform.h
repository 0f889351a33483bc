#pragma once
// A crash-reporting service behind CrashlyticsManager.

#include <exception>
#include <string>

namespace lm {

class ICrashlyticsPlatform {
public:
    virtual ~ICrashlyticsPlatform() = default;
    virtual bool IsInitialized() const = 0;
    virtual void Initialize() = 0;
    // Reports the error, with its nested causes, as a non-fatal exception.
    virtual void LogException(const std::exception& ex) = 0;
    virtual void SetUserId(const std::string& id) = 0;
};

}  // namespace lm
