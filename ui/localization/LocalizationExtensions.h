#pragma once
// Translation by a member of the key catalogue.

#include <string>

#include "ui/localization/DanvikKey.h"

namespace lm {

class LocalizationExtensions {
public:
    LocalizationExtensions() = delete;
    // LocalizationManager::TranslateKey with the member's name as the key.
    static std::string Translate(DanvikKey key, bool emptyIfNotFound = false);
};

}  // namespace lm
