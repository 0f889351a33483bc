#pragma once
// One dot of a page indicator: its on and off objects, and the dot's colour
// while its page is current. Its template "UI/PaginationItem": a ring ("Off")
// under a filled dot ("On", the coloured one).

#include "engine/canvas/Geometry.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}

namespace UI {

class PaginationItem : public engine::Component {
public:
    static constexpr const char* kTemplateName = "UI/PaginationItem";
    static constexpr float kSize = 36.0f;

    static void BuildTemplate(engine::Object& root);

    void UpdateView(bool isOn, engine::Color activeDotColor);

    // Template parts; the on and off objects may be absent.
    void SetParts(engine::Object* objOn, engine::Object* objOff, engine::Image* dot) {
        _objOn = objOn;
        _objOff = objOff;
        dotActive = dot;
    }

    engine::Image* dotActive = nullptr;

private:
    engine::Object* _objOn = nullptr;
    engine::Object* _objOff = nullptr;
};

}  // namespace UI
