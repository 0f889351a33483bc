#pragma once
// The coin that flies into the coins counter once a reward is granted (the
// gift windows and the level-end window): along a curve through (-200, -600)
// to its new parent's origin in 0.5 s, shrinking to 0.3 over 0.4 s after
// 0.1 s and fading out over 0.1 s after 0.3 s; on landing the coin sound
// plays and the wallet's visible coins catch up.

#include "engine/tween/Sequence.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine
namespace Client {
class ShopContainer;
}

namespace lm {

class CoinFlight {
public:
    CoinFlight() = delete;

    static constexpr float kPathTime = 0.5f;
    static constexpr int kPathResolution = 10;
    static constexpr float kScaleDelay = 0.1f;
    static constexpr float kScaleTime = 0.4f;
    static constexpr float kEndScale = 0.3f;
    static constexpr float kFadeDelay = 0.3f;
    static constexpr float kFadeTime = 0.1f;
    static constexpr float kRestWait = 0.2f;

    // The icon under parent at its origin, scale 1, its group's alpha 1.
    static void Reset(engine::RectTransform* icon, engine::CanvasGroup* iconGroup, engine::RectTransform* parent);
    // The move, the shrink and the fade, joined (0.5 s).
    static engine::Sequence Fly(engine::RectTransform* icon, engine::CanvasGroup* iconGroup);
    // The coin sound; the visible coins brought up to the stored ones.
    static void Land(Client::ShopContainer* wallet);
    // The whole flight of the gift windows: the icon back at its resting
    // place; 0.2 s; under the target (keeping its place on screen); 0.2 s;
    // Fly; Land.
    static engine::Sequence FromRest(engine::RectTransform* icon, engine::CanvasGroup* iconGroup,
                                     engine::RectTransform* rest, engine::RectTransform* target,
                                     Client::ShopContainer* wallet);
};

}  // namespace lm
