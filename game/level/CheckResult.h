#pragma once
// The answer of a content check: passed, or the reason it did not.

#include <string>

namespace lm {

struct CheckResult {
    // Empty when the check passed.
    std::string reason;

    static CheckResult Pass() { return {}; }
    static CheckResult Fail(std::string why) { return CheckResult{std::move(why)}; }
    bool Ok() const { return reason.empty(); }
    explicit operator bool() const { return Ok(); }
};

}  // namespace lm
