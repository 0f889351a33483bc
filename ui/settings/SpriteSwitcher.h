#pragma once
// The image's sprite by the state; with _isNeedNativeSize the image then
// takes the sprite's own size.
#include <string>

#include "engine/core/Weak.h"
#include "ui/settings/ASwitcher.h"

namespace engine {
class Image;
}

namespace lm {

class SpriteSwitcher : public ASwitcher {
public:
    engine::Weak<engine::Image> _image;
    std::string _activatedSprite;
    std::string _deactivatedSprite;
    bool _isNeedNativeSize = true;

protected:
    void OnSwitched() override;
};

}  // namespace lm
