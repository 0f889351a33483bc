/*
 * Builds and animates a stroke whose glows scroll along a bar while a hand glides from the stroke
 * to an end cell. BuildTemplate makes the parts, DoInit sizes the glows from the stroke's width,
 * and Update advances _offsetX, from which ClipGlows works out how much of each glow may show.
 * ShowLine starts HandLoop, a static routine that gets the hand, the cells and the pause flag as
 * arguments, so another stroke class can run it too.
 */
#include "game/board/HintMarkerLine.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/core/Time.h"
#include "engine/tween/CanvasShortcuts.h"
#include "engine/tween/Tweens.h"
#include "game/TemplateValues.h"
#include "game/board/HandAnim.h"

namespace Quillon {

// The angle is set, not added, so calling this twice does no more than calling it once. At 90
// degrees or less the rotations are left as they are, not put back to 0. Stroke and hand may each
// be null.
void TurnForUpsideDownBoard(engine::RectTransform* stroke, engine::RectTransform* hand,
                            engine::RectTransform* handParent) {
    if (!handParent || std::fabs(handParent->localEulerAngles().z) <= 90.0f) return;
    if (stroke) stroke->SetRotationZ(180);
    if (hand) hand->SetRotationZ(180);
}

void HintMarkerLine::BuildTemplate(engine::Object& root, const Client::TemplateValues& values) {
    auto* line = root.AddComponent<HintMarkerLine>();
    BuildParts(root, *line, values);
    line->_maskImage = AddBarPart(*line, "Mask", values.GetString("mask", "Markers/HintMask"),
                                  values.GetColor("maskColor", engine::Color::White()));
    engine::RectTransform* texture = engine::UIFactory::CreateObject("Texture", line->_maskImage->rectTransform());
    texture->SetAnchors({0, 0}, {0, 1});
    texture->SetPivot({0, 0.5f});
    // At least one glow is built. Four glows make the texture 4 * 1024 = 4096 units long, with
    // centres at 512, 1536, 2560 and 3584.
    const int glows = std::max(1, static_cast<int>(values.GetFloat("glows", 4)));
    texture->SetSizeDelta({kTextureRepeat * static_cast<float>(glows), 0});
    line->_textureImage = texture->GetObject().AddComponent<engine::Image>();
    line->_textureImage->SetColor(engine::Color::Clear());
    line->_textureImage->SetRaycastTarget(false);
    line->_glowWidth = values.GetFloat("glowWidth", 0.8f);
    const std::string glowSprite = values.GetString("glow", "Markers/HintGlow");
    const engine::Color glowColor = values.GetColor("glowColor", engine::Color::White());
    for (int i = 0; i < glows; ++i) {
        engine::RectTransform* glow = engine::UIFactory::CreateObject("Glow_" + std::to_string(i), texture);
        glow->SetAnchors({0, 0.15f}, {0, 0.85f});
        glow->SetAnchoredPosition({kTextureRepeat * (static_cast<float>(i) + 0.5f), 0});
        auto* image = glow->GetObject().AddComponent<engine::Image>();
        image->SetSprite(glowSprite);
        image->SetColor(glowColor);
        image->SetRaycastTarget(false);
        // The filled type lets ClipGlows show part of a glow from either side.
        image->SetType(engine::ImageType::Filled);
        image->SetFillMethod(engine::FillMethod::Horizontal);
        line->_glows.push_back(image);
    }
    engine::RectTransform* hand = engine::UIFactory::CreateObject("Hand", &root);
    HandAnim::BuildTemplate(hand->GetObject());
    // HandLoop moves the hand out from under this root, so it can be destroyed separately; hence
    // the weak reference.
    line->_handAnim = engine::Weak<HandAnim>(hand->GetObject().GetComponent<HandAnim>());
}

void HintMarkerLine::DoInit(int /*colorIndex*/) {
    const float multiplier = TextureMultiplier(_width);
    if (_textureImage) _textureImage->SetPixelsPerUnitMultiplier(multiplier);
    if (_maskImage) _maskImage->SetPixelsPerUnitMultiplier(multiplier);
    for (engine::Image* glow : _glows) glow->rectTransform()->SetSizeDelta({_width * _glowWidth, 0});
    if (_canvasGroup) {
        _canvasGroup->SetAlpha(0.0f);
        // A fade left from an earlier init would go on writing the same alpha.
        _showTween.Kill();
        _showTween = engine::tween::DOFade(_canvasGroup, 1.0f, kShowTime);
    }
    // The glow widths have just changed, so the fills are worked out again without waiting for
    // Update.
    ClipGlows();
}

void HintMarkerLine::Update() {
    _offsetX += engine::Time::deltaTime() * kScrollSpeed;
    // Subtracting a whole repeat keeps the overshoot: 0.5 becomes -1023.5. Glows stand one repeat
    // apart, so glow i + 1 lands where glow i was.
    if (_offsetX > 0) _offsetX -= kTextureRepeat;
    if (_textureImage) _textureImage->rectTransform()->SetAnchoredPositionX(_offsetX);
    ClipGlows();
}

void HintMarkerLine::ClipGlows() {
    engine::RectTransform* bar = LineRect();
    if (!bar) return;
    const float length = bar->sizeDelta().x;
    for (std::size_t i = 0; i < _glows.size(); ++i) {
        engine::Image* glow = _glows[i];
        const float half = glow->rectTransform()->sizeDelta().x * 0.5f;
        const float centre = _offsetX + kTextureRepeat * (static_cast<float>(i) + 0.5f);
        const float from = centre - half, to = centre + half;
        // Glows wholly outside the bar are emptied. A zero width also ends here, which keeps the
        // divisions below from dividing by zero.
        if (half <= 0 || to <= 0 || from >= length) {
            glow->SetFillAmount(0);
        } else if (from < 0) {
            glow->SetFillOrigin(1);  // the part right of the bar's start
            // A glow 80 wide centred at 10 runs from -30 to 50, so its right 50 / 80 = 0.625 is
            // filled.
            glow->SetFillAmount(to / (2 * half));
        } else {
            glow->SetFillOrigin(0);  // the part left of the bar's end
            // On a bar 300 long, a glow 80 wide starting at 250 is filled to 50 / 80 = 0.625. One
            // wholly inside gives 1 or more and is capped.
            glow->SetFillAmount(std::min(1.0f, (length - from) / (2 * half)));
        }
    }
}

void HintMarkerLine::ShowLine(engine::RectTransform* endCell, engine::RectTransform* handParent) {
    StopAllRoutines();
    // The loop holds the address of _pause, so a change is seen in the middle of a glide, and the
    // loop must not outlive this stroke.
    StartRoutine(HandLoop(this, _handAnim, engine::Weak<engine::RectTransform>(endCell),
                          engine::Weak<engine::RectTransform>(handParent), kHandHideTime, &_pause));
    HandAnim* hand = _handAnim.Get();
    TurnForUpsideDownBoard(RectTransform(), hand ? hand->RectTransform() : nullptr, handParent);
}

void HintMarkerLine::SetHandAngle(float angle) {
    // This replaces the 180 degrees ShowLine may have set, so a custom angle has to be given after
    // ShowLine.
    if (HandAnim* hand = _handAnim.Get())
        if (engine::RectTransform* rect = hand->RectTransform()) rect->SetRotationZ(angle);
}

engine::Routine HintMarkerLine::HandLoop(BaseMarkerLine* stroke, engine::Weak<HandAnim> hand,
                                         engine::Weak<engine::RectTransform> endCell,
                                         engine::Weak<engine::RectTransform> handParent, float hideTime,
                                         const bool* pause) {
    HandAnim* h = hand.Get();
    engine::RectTransform* strokeRect = stroke->RectTransform();
    if (!h || !strokeRect || !handParent) co_return;
    // The stroke's and the end cell's local positions are used as the hand's local positions, so
    // their parents must share handParent's coordinates.
    h->RectTransform()->SetParent(handParent.Get(), false);
    h->SetHideTime(hideTime);
    const engine::Vec2 own = strokeRect->localPosition();
    h->SetLocalPos(own.x, own.y);
    {
        engine::WaitForSeconds wait{1.0f};
        co_await wait;
    }
    for (;;) {
        h = hand.Get();
        engine::RectTransform* end = endCell.Get();
        if (!h || !end) co_return;
        // Both ends are read afresh each lap, so a moved cell counts from the next lap on, not
        // during a glide.
        const engine::Vec2 start = strokeRect->localPosition();
        const engine::Vec2 target = end->localPosition();
        h->Show(strokeRect, false);
        h->SetLocalPos(start.x, start.y);
        {
            engine::WaitForSeconds wait{1.0f};
            co_await wait;
        }
        float t = 0;
        for (;;) {
            // The hand may have been destroyed while the routine was suspended, so the pointer is
            // fetched again after each wait.
            h = hand.Get();
            if (!h) co_return;
            // Time stands still with the hand during a pause, so the glide resumes where it
            // stopped. The fixed waits run on regardless.
            if (!*pause) {
                t += engine::Time::deltaTime();
                const engine::Vec2 p = start + (target - start) * std::min(t / kGlideTime, 1.0f);
                h->SetLocalPos(p.x, p.y);
                if (t / kGlideTime >= 1.0f) break;
            }
            engine::NextFrame next;
            co_await next;
        }
        {
            engine::WaitForSeconds wait{0.1f};
            co_await wait;
        }
        if (HandAnim* shown = hand.Get()) shown->Hide(false);
        {
            engine::WaitForSeconds wait{0.5f};
            co_await wait;
        }
        {
            engine::WaitForSeconds wait{1.0f};
            // An unpaused lap takes about 1 + 1.2 + 0.1 + 0.5 + 1 = 3.8 seconds.
            co_await wait;
        }
    }
}

void HintMarkerLine::OnDestroy() {
    _showTween.Kill();
    // Once HandLoop has put the hand under handParent, it no longer goes with the stroke's own
    // object.
    if (HandAnim* hand = _handAnim.Get()) engine::Object::Destroy(&hand->GetObject());
    BaseMarkerLine::OnDestroy();
}

}  // namespace Quillon
