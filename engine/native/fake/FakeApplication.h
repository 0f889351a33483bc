#pragma once
// Test stand-in for the app's device operations: records the links it was
// asked to open (refusing the same ones the desktop refuses) and the quits.

#include <string>
#include <vector>

#include "engine/native/Application.h"

namespace engine::native {

class FakeApplication : public IApplication {
public:
    bool OpenUrl(const std::string& url) override {
        if (!IsAllowedUrl(url) || _failOpen) {
            refused.push_back(url);
            return false;
        }
        opened.push_back(url);
        return true;
    }
    void Quit(int exitCode = 0) override { quits.push_back(exitCode); }
    // Every later open fails as if no handler could be started.
    void SetOpenFails(bool fails) { _failOpen = fails; }

    std::vector<std::string> opened;
    std::vector<std::string> refused;
    std::vector<int> quits;

private:
    bool _failOpen = false;
};

}  // namespace engine::native
