/*
 * Shows the bone counter and animates a bone flying into it from a board cell. BuildTemplate lays
 * out three anchors, Up, Center and Down, behind a mask, and the animation rolls the texts and
 * icons between them by changing their parent and moving them to the new parent's origin.
 * Initialize sets the old and new counts before a run, and PlayCounterAnim then plays flight, roll
 * and, when the bone completed a feed, the change to the fed icon. The parts are shared by every
 * run, so ResetALL puts them back in their starting places first.
 */
#include "game/pet/CounterBonesView.h"

#include <utility>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/RectMask2D.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/templates/TemplateRegistry.h"
#include "engine/tween/CanvasShortcuts.h"
#include "game/TemplateValues.h"
#include "game/board/CellView.h"
#include "game/economy/BonesManager.h"

namespace Client {
namespace {

using engine::RectTransform;
namespace tw = engine::tween;

// A part of the counter: its rectangle as big as the counter's window, and its fade.
RectTransform* AddPart(const char* name, RectTransform* parent, engine::Vec2 size, engine::CanvasGroup** group) {
    RectTransform* rect = engine::UIFactory::CreateObject(name, parent);
    rect->SetSizeDelta(size);
    *group = rect->GetObject().AddComponent<engine::CanvasGroup>();
    (*group)->SetBlocksRaycasts(false);
    return rect;
}

// Right-aligned without wrapping, so a longer count grows to the left and stays on one line.
engine::Text* AddValue(RectTransform* rect, const TemplateValues& values) {
    auto* text = rect->GetObject().AddComponent<engine::Text>();
    text->SetFont(values.GetString("font", "Heavy SDF"));
    text->SetFontSize(values.GetFloat("fontSize", 54));
    text->SetColor(values.GetColor("textColor", engine::Color::White()));
    text->SetAlignment(engine::TextAnchor::MiddleRight);
    text->SetWrapping(false);
    text->SetRaycastTarget(false);
    return text;
}

// Under the anchor at its origin, active, with that scale and alpha.
void PutUnder(RectTransform* rect, engine::CanvasGroup* group, RectTransform* anchor, float scale, float alpha) {
    // Parts that were not set are skipped, so a reset works on a view with missing parts.
    if (!rect) return;
    rect->GetObject().SetActive(true);
    // The old place on screen need not be kept, since position and scale are set just below.
    rect->SetParent(anchor, false);
    rect->SetLocalPosition({0, 0});
    rect->SetLocalScale({scale, scale});
    if (group) group->SetAlpha(alpha);
}

// Three bones out of ten read "3/10".
std::string CounterText(int value, int of) { return std::to_string(value) + "/" + std::to_string(of); }

}  // namespace

// Builds the object tree once as a template and stores its parts in the view's fields. Sizes,
// sprites and colours come from the template values, with the defaults given here.
void CounterBonesView::BuildTemplate(engine::Object& root) {
    const TemplateValues values(kTemplateName);
    auto* rect = root.GetOrAddComponent<RectTransform>();
    const engine::Vec2 size = values.GetVec2("size", {260, 110});
    rect->SetSizeDelta(size);
    auto* back = root.AddComponent<engine::Image>();
    back->SetSprite(values.GetString("sprite", "Panels/Counter"));
    back->SetRaycastTarget(false);
    auto* view = root.AddComponent<CounterBonesView>();
    view->_boneObjectCanvasGroup = root.AddComponent<engine::CanvasGroup>();
    view->_boneObjectCanvasGroup->SetBlocksRaycasts(false);

    RectTransform* window = engine::UIFactory::CreateStretched("Window", rect);
    window->GetObject().AddComponent<engine::RectMask2D>();
    // By default one roll is the window's height: with 110, Up sits at 110 and Down at -110, so a
    // part at either lies just outside the mask.
    const float roll = values.GetFloat("rollDistance", size.y);
    auto anchor = [&](const char* name, float y) {
        RectTransform* a = engine::UIFactory::CreateObject(name, window);
        a->SetSizeDelta(size);
        a->SetAnchoredPosition({0, y});
        return a;
    };
    view->_containerUp = anchor("Up", roll);
    view->_containerCenter = anchor("Center", 0);
    view->_containerDown = anchor("Down", -roll);

    // The default is 60 narrower than the window: 200 of 260, which puts the right edge of the
    // text 30 inside the window's edge.
    const engine::Vec2 textSize = values.GetVec2("textSize", {size.x - 60, size.y});
    // The old text starts in Center and the new one in Up, the same places ResetALL returns them
    // to.
    view->_textPrevRect = AddPart("TextPrev", view->_containerCenter, textSize, &view->_textPrevCanvasGroup);
    view->_textValuePrev = AddValue(view->_textPrevRect, values);
    view->_textNewRect = AddPart("TextNew", view->_containerUp, textSize, &view->_textNewCanvasGroup);
    view->_textValueNew = AddValue(view->_textNewRect, values);

    // Measured from the window's middle: a width of 260 gives -130 + 60 = -70, near the left edge.
    const engine::Vec2 boneAt = values.GetVec2("bonePos", {-size.x * 0.5f + 60, 0});
    const float boneSize = values.GetFloat("boneSize", 76);
    const engine::Color boneColor = values.GetColor("boneColor", engine::Color::White());
    // The part is as large as the window and the icon is offset inside it, so moving the part to
    // an anchor's origin keeps the icon at its place on the left.
    view->_boneRectTransform = AddPart("Bone", view->_containerCenter, size, &view->_boneCanvasGroup);
    RectTransform* boneIcon = engine::UIFactory::CreateObject("Icon", view->_boneRectTransform);
    boneIcon->SetSizeDelta({boneSize, boneSize});
    boneIcon->SetAnchoredPosition(boneAt);
    boneIcon->SetRotationZ(values.GetFloat("boneAngle", 35));
    Quillon::CellView::BuildBoneShape(boneIcon, "Board/BoneShaft", "Board/BoneKnob", boneColor);

    view->_feedRectTransform = AddPart("Feed", view->_containerUp, size, &view->_feedCanvasGroup);
    RectTransform* feedIcon = engine::UIFactory::CreateObject("Icon", view->_feedRectTransform);
    const float feedSize = values.GetFloat("feedSize", 84);
    feedIcon->SetSizeDelta({feedSize, feedSize});
    auto* feedImage = feedIcon->GetObject().AddComponent<engine::Image>();
    feedImage->SetSprite(values.GetString("feedIcon", "Icons/Pet"));
    feedImage->SetColor(values.GetColor("feedColor", engine::Color::White()));
    feedImage->SetRaycastTarget(false);

    // Hangs under the root and not under the masked window, so the flying bone is not clipped on
    // its way in. It shares the position and size of the counter's own bone icon, so a flight to
    // its origin ends on that icon.
    view->_parentForBoneAnim = engine::UIFactory::CreateObject("BoneTarget", rect);
    view->_parentForBoneAnim->SetSizeDelta({boneSize, boneSize});
    view->_parentForBoneAnim->SetAnchoredPosition(boneAt);

    // Only the template's name is kept; TestRun makes the cell when it needs one.
    view->_testCellViewPrefab = Quillon::CellView::kTemplateName;
    view->_testParentForCell = engine::UIFactory::CreateObject("TestCellParent", rect);
    view->_testParentForCell->SetAnchoredPosition(values.GetVec2("testCellPos", {0, -300}));
}

void CounterBonesView::Awake() {
    RoutineHost::Awake();
    ResetALL();
}

// A count of zero is read as the last bone having completed a feed. That holds only once
// BonesManager has counted the bone, so PlayCounterAnim must come after the counting.
bool CounterBonesView::IsLastBone() { return BonesManager::BonesCount() == 0; }

// Expects the count from before the new bone: with 3 of 10 the old text is "3/10" and the new one
// "4/10".
void CounterBonesView::Initialize() {
    const int count = BonesManager::BonesCount();
    const int feed = BonesManager::BonesForFeed();
    ResetALL();
    // The new value must be set first, because SetValueNew also overwrites the old text with the
    // previous new one; SetValuePrev then puts the right old value in.
    SetValueNew(CounterText(count + 1, feed));
    SetValuePrev(CounterText(count, feed));
}

// Shifts the shown values along: what was new becomes old before the new text is stored.
void CounterBonesView::SetValueNew(const std::string& text) {
    if (_textValuePrev && _textValueNew) _textValuePrev->SetText(_textValueNew->text());
    if (_textValueNew) _textValueNew->SetText(text);
}

void CounterBonesView::SetValuePrev(const std::string& text) {
    if (_textValuePrev) _textValuePrev->SetText(text);
}

// The starting pose: old count and bone visible in Center, new count and fed icon transparent in
// Up. It restores the counter's alpha but does not activate the counter's own object, which a fed
// run leaves inactive.
void CounterBonesView::ResetALL() {
    PutUnder(_textPrevRect, _textPrevCanvasGroup, _containerCenter, 1.0f, 1.0f);
    PutUnder(_boneRectTransform, _boneCanvasGroup, _containerCenter, 1.0f, 1.0f);
    PutUnder(_textNewRect, _textNewCanvasGroup, _containerUp, kNewTextScale, 0.0f);
    PutUnder(_feedRectTransform, _feedCanvasGroup, _containerUp, 1.0f, 0.0f);
    if (_boneObjectCanvasGroup) _boneObjectCanvasGroup->SetAlpha(1.0f);
}

bool CounterBonesView::IsAnimating() const { return _animation.IsActive(); }

void CounterBonesView::Dispose() { _animation.Kill(true); }

void CounterBonesView::PlayCounterAnim(Quillon::CellView* cellView, std::function<void()> action) {
    // A run still going would move the same parts, so it is ended before a new one is built.
    _animation.Kill(true);
    RectTransform* icon = cellView ? cellView->GetBoneIconRect() : nullptr;
    engine::CanvasGroup* iconGroup = cellView ? cellView->GetBoneIconCanvasGroup() : nullptr;
    if (icon && _parentForBoneAnim) {
        // A fixed size first: under its new parent the icon keeps the size it has on the screen.
        const engine::Vec2 size = icon->rect().size();
        const engine::Vec2 at = icon->position();
        // New anchors can change both size and place, which is why the two were read before and
        // are written back after. Keeping the screen position through SetParent then lets the
        // flight start where the cell showed the bone. The icon is not returned to its cell.
        icon->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        icon->SetSizeDelta(size);
        icon->SetPosition(at);
        icon->SetParent(_parentForBoneAnim, true);
    }
    // Read once now, because the sequence plays later and the count may have changed by then.
    const bool fed = IsLastBone();

    engine::Sequence seq = engine::Tweens::NewSequence();
    seq.SetTarget(this);
    // Join runs a tween alongside the one appended before it, so the icon moves and scales
    // together, then after a pause returns to normal size while fading out.
    seq.Append(tw::DOLocalMove(icon, {0, 0}, kFlightTime)).Join(tw::DOScale(icon, kFlightScale, kFlightTime));
    seq.AppendInterval(kFlightPause);
    seq.Append(tw::DOScale(icon, 1.0f, kFlightTime)).Join(tw::DOFade(iconGroup, 0.0f, kFlightTime));
    seq.AppendCallback([this] {
        ResetALL();
        // Changing the parent while keeping the screen position turns the distance into a local
        // offset. With a roll of 110, the old text is at 110 seen from Down and the new one at 110
        // seen from Center, so moving both to their origin rolls them down by one height.
        if (_textPrevRect) _textPrevRect->SetParent(_containerDown, true);
        if (_textNewRect) _textNewRect->SetParent(_containerCenter, true);
    });
    seq.Append(tw::DOLocalMove(_textPrevRect, {0, 0}, kRollTime))
        .Join(tw::DOFade(_textPrevCanvasGroup, 0.0f, kRollTime))
        .Join(tw::DOLocalMove(_textNewRect, {0, 0}, kRollTime))
        .Join(tw::DOFade(_textNewCanvasGroup, 1.0f, kRollTime));
    // The new text arrives at kNewTextScale, set by the reset, and settles to full size here.
    seq.Append(tw::DOScale(_textNewRect, 1.0f, 0.1f));
    // An ordinary bone ends here: the action runs after the roll and the counter stays on screen.
    if (!fed) {
        seq.AppendCallback([action = std::move(action)] {
            if (action) action();
        });
        _animation = seq;
        return;
    }
    // This bone fed the pet: the counter turns into the fed icon and goes.
    seq.AppendCallback([this] {
        // The fed icon is placed straight in Center, so it fades in on the spot while the bone and
        // the new count roll away.
        PutUnder(_feedRectTransform, _feedCanvasGroup, _containerCenter, 1.0f, 0.0f);
        for (auto [rect, group] : {std::pair{_boneRectTransform, _boneCanvasGroup},
                                   std::pair{_textNewRect, _textNewCanvasGroup}}) {
            if (!rect) continue;
            // PutUnder would set the position to the origin and make the parts jump; keeping the
            // screen position leaves them the distance to roll.
            rect->SetParent(_containerDown, true);
            rect->SetLocalScale({1, 1});
            if (group) group->SetAlpha(1.0f);
        }
    });
    seq.Append(tw::DOLocalMove(_boneRectTransform, {0, 0}, kRollTime))
        .Join(tw::DOFade(_boneCanvasGroup, 0.0f, kRollTime))
        .Join(tw::DOLocalMove(_textNewRect, {0, 0}, kRollTime))
        .Join(tw::DOFade(_textNewCanvasGroup, 0.0f, kRollTime))
        .Join(tw::DOLocalMove(_feedRectTransform, {0, 0}, kRollTime))
        .Join(tw::DOFade(_feedCanvasGroup, 1.0f, kRollTime));
    // A short pulse of the fed icon, down to 0.7 and back, before the whole counter fades through
    // the root's group.
    seq.Append(tw::DOScale(_feedRectTransform, 0.7f, 0.2f));
    seq.Append(tw::DOScale(_feedRectTransform, 1.0f, 0.2f));
    seq.Append(tw::DOFade(_boneObjectCanvasGroup, 0.0f, 0.3f));
    seq.AppendCallback([this, action = std::move(action)] {
        // Hidden before the action runs, so the action finds the counter inactive and may set it
        // up again.
        GetObject().SetActive(false);
        if (action) action();
    });
    _animation = seq;
}

void CounterBonesView::UpdateTestRun() {
    if (!isTestRun) return;
    // The flag works as a one-shot switch: cleared at once, it starts one test run each time it is
    // set.
    isTestRun = false;
    ++_testCounter;
    if (_textValueNew) _textValueNew->SetText(CounterText(_testCounter, _testCounter2));
    StartRoutine(TestRun(engine::Weak<CounterBonesView>(this)));
}

// Holds weak handles because the view or the cell can be destroyed during a wait; plain pointers
// are fetched again after the first wait and checked before use.
engine::Routine CounterBonesView::TestRun(engine::Weak<CounterBonesView> self) {
    CounterBonesView* view = self.Get();
    if (!view || !view->_testParentForCell) co_return;
    auto* cell = engine::templates::TemplateRegistry::Instantiate<Quillon::CellView>(
        view->_testCellViewPrefab, &view->_testParentForCell->GetObject());
    if (!cell) co_return;
    engine::Weak<Quillon::CellView> made(cell);
    if (cell->RectTransform()) cell->RectTransform()->SetAnchoredPosition({0, 0});
    engine::WaitForSeconds first{1.0f};
    co_await first;
    view = self.Get();
    cell = made.Get();
    if (view && cell) view->PlayCounterAnim(cell, nullptr);
    engine::WaitForSeconds second{2.0f};
    co_await second;
    // Removes the test cell even when the view is gone. The bone icon is no longer under it once
    // PlayCounterAnim has moved it to the counter.
    if (Quillon::CellView* c = made.Get()) engine::Object::Destroy(&c->GetObject());
}

}  // namespace Client
