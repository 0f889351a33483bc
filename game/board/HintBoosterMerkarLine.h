#pragma once
// The stroke of a word drawn by the hint booster (brush 8): the bar with a
// second image inside it, 9 units in from every edge. The colour index is
// not used.

#include "game/board/BaseMarkerLine.h"

namespace Quillon {

class HintBoosterMerkarLine : public BaseMarkerLine {
public:
    static constexpr float kSecondInset = 9.0f;

    // Values: the bar's "sprite" and "color", the second image's "second" sprite and "secondColor".
    static void BuildTemplate(engine::Object& root, const Client::TemplateValues& values);

    engine::Image* SecondImage() const { return _secondImage; }

protected:
    void DoInit(int colorIndex) override;

private:
    engine::Image* _secondImage = nullptr;
};

}  // namespace Quillon
