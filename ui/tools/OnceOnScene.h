#pragma once
// The process-wide holder of the scene's persistent tools. The first one made
// becomes Instance and survives scene loads (its object must be a root); any
// later one destroys its own object. The canvases draw in screen space, so
// there is no camera to hold.

#include "engine/core/Object.h"

namespace lm {

class OnceOnScene : public engine::Component {
public:
    static OnceOnScene* Instance();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace lm
