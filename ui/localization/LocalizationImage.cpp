/*
 * Gives each registered image the sprite and size of the current language. Awake finds the image
 * component and joins a shared list, Start applies the language, and OnDestroy leaves the list, so
 * TranslateAll reaches just the objects between Awake and OnDestroy. Translate asks
 * LocalizationManager which enumeration is in use, turns the language code into a member of it and
 * searches the matching map.
 */
#include "ui/localization/LocalizationImage.h"

#include <algorithm>

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/core/Log.h"
#include "ui/localization/LocalizationManager.h"

namespace lm {
namespace {

// Works for both enumerations because they share these member names. The empty entries count as
// absent in EntryFor until a sprite is set.
template <typename Language>
std::map<Language, LocalizationParams> EmptyEntries() {
    std::map<Language, LocalizationParams> map;
    for (auto l : {Language::English, Language::Russian, Language::French, Language::Turkish, Language::German,
                   Language::Italian, Language::Japanese, Language::Korean, Language::Portuguese, Language::Spanish,
                   Language::Chinese})
        map[l] = LocalizationParams{};
    return map;
}

// The entry of the language named by the code, when it has a sprite.
template <typename Map, typename Convert>
const LocalizationParams* EntryFor(const Map& map, const std::string& code, Convert convert) {
    // An unknown code converts to English and so finds the English entry. "ms" converts to Malay,
    // which has no entry from the constructor, so the default language's sprite is used unless one
    // is added.
    auto it = map.find(convert(code));
    return it != map.end() && !it->second.sprite.empty() ? &it->second : nullptr;
}

}  // namespace

LocalizationImage::LocalizationImage()
    : _params(EmptyEntries<SystemLanguage>()), _paramsNew(EmptyEntries<SystemLanguageKolbrin>()) {}

// Never destroyed: images may still go after the end of main.
std::vector<LocalizationImage*>& LocalizationImage::_list() {
    static auto* list = new std::vector<LocalizationImage*>();
    return *list;
}

void LocalizationImage::TranslateAll() {
    // A copy: nothing here adds or removes images, but a sprite change must not see a moving list.
    const std::vector<LocalizationImage*> list = _list();
    for (auto* image : list) image->Translate();
}

void LocalizationImage::Translate() {
    // _image is null until Awake has run, and stays so on an object without an image.
    if (!_image) return;
    const std::string& current = LocalizationManager::CurrentLanguage();
    const std::string& fallback = LocalizationManager::DefaultLanguage();
    const LocalizationParams* entry = nullptr;
    if (LocalizationManager::IsKolbrinSystemLanguageEnum()) {
        auto convert = [](const std::string& c) { return LocalizationManager::GetSystemLanguageKolbrin(c); };
        entry = EntryFor(_paramsNew, current, convert);
        if (!entry) entry = EntryFor(_paramsNew, fallback, convert);
    } else {
        auto convert = [](const std::string& c) { return LocalizationManager::GetSystemLanguage(c); };
        entry = EntryFor(_params, current, convert);
        if (!entry) entry = EntryFor(_params, fallback, convert);
    }
    if (!entry) {
        engine::Log::Error("[LocalizationImage] '{}' has no sprite for '{}' nor for '{}'", GetObject().Path(), current,
                           fallback);
        return;
    }
    _image->SetSprite(entry->sprite);
    // Sprite and size come from the same entry, so a fallback sprite also brings its own size.
    if (auto* rt = GetComponent<engine::RectTransform>()) rt->SetSizeDelta(entry->size);
}

void LocalizationImage::Awake() {
    _image = GetComponent<engine::Image>();
    _list().push_back(this);
}

void LocalizationImage::Start() { Translate(); }

// Erases by value, so it does nothing if the object never joined the list.
void LocalizationImage::OnDestroy() { std::erase(_list(), this); }

}  // namespace lm
