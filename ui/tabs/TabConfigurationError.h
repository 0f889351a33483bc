#pragma once
// A tab bar asked for a tab value that none of its tabs has.

#include <stdexcept>
#include <string>

namespace lm {

class TabConfigurationError : public std::runtime_error {
public:
    explicit TabConfigurationError(std::string tab)
        : std::runtime_error("[TabSystem] no tab '" + tab + "' in the bar"), _tab(std::move(tab)) {}
    const std::string& Tab() const { return _tab; }

private:
    std::string _tab;
};

}  // namespace lm
