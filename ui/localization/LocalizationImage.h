#pragma once
// Puts the sprite of the current language into its object's image and gives
// the image's rectangle that entry's size. A language without an entry (or
// with an empty sprite) takes the default language's; with neither the image
// stays as it is and a log line names the object. Main thread only.

#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "ui/localization/LocalizationParams.h"
#include "ui/localization/SystemLanguage.h"
#include "ui/localization/SystemLanguageKolbrin.h"

namespace engine {
class Image;
}

namespace lm {

class LocalizationImage : public engine::Component {
public:
    // Both maps start with empty entries for English, Russian, French,
    // Turkish, German, Italian, Japanese, Korean, Portuguese, Spanish and
    // Chinese; the template sets their sprites and sizes.
    LocalizationImage();

    std::map<SystemLanguage, LocalizationParams> _params;
    std::map<SystemLanguageKolbrin, LocalizationParams> _paramsNew;

    // Applies the current language to every live instance.
    static void TranslateAll();
    void Translate();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static std::vector<LocalizationImage*>& _list();
    engine::Image* _image = nullptr;
};

}  // namespace lm
