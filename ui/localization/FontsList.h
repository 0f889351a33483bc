#pragma once
// Fragments of font file paths, tried in order.

#include <string>
#include <vector>

namespace lm {

struct FontsList {
    std::vector<std::string> Fonts;
    bool operator==(const FontsList&) const = default;
};

}  // namespace lm
