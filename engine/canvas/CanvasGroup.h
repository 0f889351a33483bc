#pragma once
// A group over a subtree: its alpha multiplies down the tree (nested groups
// multiply), and interactable and blocks-raycasts apply to everything below
// (a false anywhere above wins). A disabled group has no effect.

#include "engine/core/Object.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha() const { return _alpha; }
    void SetAlpha(float alpha);  // clamped to [0, 1]
    bool interactable() const { return _interactable; }
    void SetInteractable(bool value);
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value);

    // What the groups on obj and its ancestors give it.
    static float InheritedAlpha(const Object* obj);
    static bool AllowsInteraction(const Object* obj);
    static bool BlocksRaycasts(const Object* obj);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed(bool interaction);
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace engine
