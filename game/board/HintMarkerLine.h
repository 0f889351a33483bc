#pragma once
// The idle hint stroke: a bar over the first unfound word with a texture
// that scrolls along it (35 units a second, repeating every 1024 units) and
// a hand that keeps travelling from the word's first letter to its last.
//
// Hand loop (ShowLine): the hand moves under handParent and waits a second;
// then, over and over: it shows at the stroke (its frames once), glides to
// the end cell in 1.2 s (standing still while paused), hides over 0.3 s and
// waits 1.5 s. On an upside-down board (handParent turned more than 90
// degrees) the stroke and the hand are turned 180 degrees.
//
// The texture's glows are clipped to the bar by filling only their part
// inside it, so the stroke looks the same in every direction.

#include <vector>

#include "engine/core/Weak.h"
#include "engine/tween/Tween.h"
#include "game/board/BaseMarkerLine.h"

namespace Quillon {

class HandAnim;

class HintMarkerLine : public BaseMarkerLine {
public:
    static constexpr float kScrollSpeed = 35.0f;
    static constexpr float kTextureRepeat = 1024.0f;
    static constexpr float kShowTime = 0.5f;
    static constexpr float kGlideTime = 1.2f;
    static constexpr float kHandHideTime = 0.3f;

    // Values: the bar's "sprite" and "color", the "mask" sprite and
    // "maskColor", the "glow" sprite, "glowColor" and "glowWidth" (a share
    // of the width), "glows" per repeat.
    static void BuildTemplate(engine::Object& root, const Client::TemplateValues& values);

    void ShowLine(engine::RectTransform* endCell, engine::RectTransform* handParent);
    void SetHandAngle(float angle);
    void PauseAnim(bool pause) { _pause = pause; }
    void SetPause(bool pause) { _pause = pause; }

    HandAnim* Hand() const { return _handAnim.Get(); }
    float OffsetX() const { return _offsetX; }
    engine::Image* TextureImage() const { return _textureImage; }
    engine::Image* MaskImage() const { return _maskImage; }

    void Update() override;
    void OnDestroy() override;

    // The hand loop shared with the tutorial stroke; pause is read every frame.
    static engine::Routine HandLoop(BaseMarkerLine* stroke, engine::Weak<HandAnim> hand,
                                    engine::Weak<engine::RectTransform> endCell,
                                    engine::Weak<engine::RectTransform> handParent, float hideTime, const bool* pause);

protected:
    void DoInit(int colorIndex) override;

private:
    // Each glow shows only its part inside the bar.
    void ClipGlows();

    engine::Image* _textureImage = nullptr;
    engine::Image* _maskImage = nullptr;
    engine::Weak<HandAnim> _handAnim;
    float _offsetX = -kTextureRepeat;
    engine::Tween _showTween;
    bool _pause = false;
    std::vector<engine::Image*> _glows;
    float _glowWidth = 0;
};

// Turns the stroke and the hand 180 degrees when the hand's parent is turned
// more than 90 degrees (the board upside down).
void TurnForUpsideDownBoard(engine::RectTransform* stroke, engine::RectTransform* hand,
                            engine::RectTransform* handParent);

}  // namespace Quillon
