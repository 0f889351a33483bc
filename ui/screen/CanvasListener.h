#pragma once
// Re-applies the screen adapters below a canvas when the canvas changes size:
// every registered banner adapter first, then every safe-area adapter, each
// in registration order; then OnDimensionsChanged. Adapters register
// themselves when they start and leave when they are destroyed.

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Weak.h"

namespace lm {

class ABannerArea;
class ASafeArea;

class CanvasListener : public engine::Component {
public:
    engine::Event<> OnDimensionsChanged;

    void Add(ABannerArea* item);
    void Add(ASafeArea* item);
    void Remove(ABannerArea* item);
    void Remove(ASafeArea* item);

    // What a canvas resize does; also run by the size event.
    void ApplyAll();

    void Awake() override;

private:
    std::vector<engine::Weak<ABannerArea>> _aBannerAreas;
    std::vector<engine::Weak<ASafeArea>> _aSafeAreas;
    engine::Connection _sizeChanged;
};

}  // namespace lm
