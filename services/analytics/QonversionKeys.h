#pragma once
// The key asset of a subscription service the game does not use; nothing loads it.

#include <string>

namespace lm {

struct QonversionKeys {
    std::string Key;
};

}  // namespace lm
