#pragma once
// One entry of the words panel: the word, a fill that flashes behind it when
// it is found, and a strike line across it.
//
// Unfound look: fill alpha 0, the unfound text colour, no strike line.
// Found look: fill alpha 0, the found text colour, the line across the word.
// The found animation resets the look, flashes the fill in (0.5 s) with the
// text in the flash colour, waits 0.5 s, then fades the fill out with the
// text going to the found colour (0.3 s) while the line crosses the word
// (0.8 s); every time halves at double speed, but the wait.
//
// The template "Board/WordItemView" (BuildTemplate, values in
// "Board/WordsView"). An entry taken again from the pool shows the
// template's unfound colour, whatever it showed before.

#include <string>

#include "engine/canvas/Geometry.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine

namespace Quillon {

class WordItemView : public engine::Component {
public:
    static constexpr const char* kTemplateName = "Board/WordItemView";

    static void BuildTemplate(engine::Object& root);

    void Init(const std::string& word);
    // The unfound look.
    void ViewReset();
    // Counts as found; with isPassed false only the look is reset; with
    // skipAnimation the found look is set at once, else the found animation plays.
    void SetPassed(bool isPassed, bool skipAnimation, bool isDoubleAnimSpeed);
    // The unfound look only.
    void SetNotPassed();
    bool GetIsPassed() const { return _isPassed; }
    engine::Text* GetTextView() const { return text; }
    const std::string& Word() const { return _word; }
    // Stops the running animation.
    void Dispose();
    bool IsAnimating() const { return _animation.IsActive(); }

    engine::CanvasGroup* ContainerFill() const { return _containerFill; }
    engine::RectTransform* StrikeLine() const { return _line; }
    engine::Color FoundColor() const { return _textColorComplite; }
    engine::Color FlashColor() const { return _textColorFillTo; }
    engine::Color UnfoundColor() const { return _textColorFrom; }

    void OnDestroy() override;

    engine::Text* text = nullptr;

private:
    void AnimationWord(bool isDoubleAnimSpeed);
    void SetTextColor(engine::Color color);
    void SetLineAnchorMax(engine::Vec2 anchorMax);

    engine::CanvasGroup* _containerFill = nullptr;
    engine::RectTransform* _containerLine = nullptr;
    engine::RectTransform* _line = nullptr;
    engine::Color _textColorStart = engine::Color::Black();
    engine::Color _textColorFillTo = engine::Color::White();
    engine::Color _textColorComplite = engine::Color::Black();
    engine::Color _textColorFrom = engine::Color::Black();
    std::string _word;
    bool _isPassed = false;
    engine::Tween _animation;
    engine::Vec2 _lineAnchorMaxPassed{1.0f, 0.5f};
    engine::Vec2 _lineAnchorMaxNotPassed{0.0f, 0.5f};
};

}  // namespace Quillon
