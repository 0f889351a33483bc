/*
 * Puts the sprite of the current state on the image, and does nothing once the image is gone.
 * Native sizing comes second because it depends on the new sprite.
 */
#include "ui/settings/SpriteSwitcher.h"

#include "engine/canvas/graphics/Image.h"

namespace lm {

void SpriteSwitcher::OnSwitched() {
    engine::Image* image = _image.Get();
    if (!image) return;
    image->SetSprite(_isActive ? _activatedSprite : _deactivatedSprite);
    if (_isNeedNativeSize) image->SetNativeSize();
}

}  // namespace lm
