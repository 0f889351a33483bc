/*
 * Keeps just the initialised flag, so callers see IsInitialized turn true after Initialize while
 * exceptions and user ids are dropped.
 */
#pragma once
// A crash-reporting platform that reports nothing.

#include "services/startup/ICrashlyticsPlatform.h"

namespace lm {

class MockupCrashlyticsPlatform : public ICrashlyticsPlatform {
public:
    bool IsInitialized() const override { return _isInitialized; }
    void Initialize() override { _isInitialized = true; }
    void LogException(const std::exception&) override {}
    void SetUserId(const std::string&) override {}

private:
    bool _isInitialized = false;
};

}  // namespace lm
