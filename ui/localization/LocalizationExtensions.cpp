/*
 * Hands a catalogue key straight to LocalizationManager, whose lookup order and fallbacks apply
 * unchanged.
 */
#include "ui/localization/LocalizationExtensions.h"

#include "ui/localization/LocalizationManager.h"

namespace lm {

std::string LocalizationExtensions::Translate(DanvikKey key, bool emptyIfNotFound) {
    return LocalizationManager::TranslateKey(key, emptyIfNotFound);
}

}  // namespace lm
