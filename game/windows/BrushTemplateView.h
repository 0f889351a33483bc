#pragma once
// One brush sample of the brush window: a button showing a stroke of its
// brush and, while it is the selected brush, its "Selected" frame. A tap
// hands the sample's brush to the callback given by Initialize; before that
// it does nothing.

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "game/economy/Brushes.h"

namespace engine {
class Button;
}

namespace Client {

class BrushTemplateView : public engine::Component {
public:
    using ClickCallback = std::function<void(Brushes)>;

    static constexpr float kSampleWidth = 56.0f;
    static constexpr float kSampleLength = 220.0f;

    // A horizontal stroke of the brush (a copy of its stroke template) under the sample.
    static void AddStroke(engine::Object& sample, Brushes type);
    // The view on a sample object that holds a button; its child "Selected"
    // is shown only while the sample is the selected brush.
    static BrushTemplateView* Attach(engine::Object& sample, Brushes type);

    void Initialize(ClickCallback onClick);
    // Shows or hides the selected-only objects.
    void SetActive(bool state);
    Brushes Type() const { return _type; }
    void OnClick();

    void Start() override;

private:
    engine::Button* _btn = nullptr;
    std::vector<engine::Object*> _activeObjects;
    Brushes _type = Brushes::brush_0;
    ClickCallback _onClick;
};

}  // namespace Client
