#pragma once
// Crash reports to Firebase Crashlytics (the SDK stand-in on the desktop).

#include "services/startup/ICrashlyticsPlatform.h"

namespace lm {

class FirebaseCrashlyticsPlatform : public ICrashlyticsPlatform {
public:
    bool IsInitialized() const override { return _isInitialized; }
    void Initialize() override { _isInitialized = true; }
    void LogException(const std::exception& ex) override;
    void SetUserId(const std::string& id) override;

private:
    bool _isInitialized = false;
};

}  // namespace lm
