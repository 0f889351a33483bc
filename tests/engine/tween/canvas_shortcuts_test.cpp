// The ready-made tweens of canvas values: each drives its property to the end
// value over the frames, and stops once its component or object is destroyed
// (run under the sanitizers).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/core/Object.h"
#include "engine/tween/CanvasShortcuts.h"
#include "support/TestEnv.h"

using engine::Color;
using engine::Ease;
using engine::RectTransform;
using engine::RotateMode;
using engine::Tweens;
using engine::UIFactory;
using engine::Vec2;
using engine::Vec3;
namespace tw = engine::tween;

namespace {

using Values = std::vector<float>;

// A parent moved, scaled and turned, so world and local positions differ.
RectTransform* MakeParent() {
    // A child at local (10, 0) is scaled to (20, 0), turned by 90 degrees to (0, 20) and moved to
    // (100, 70). A tween that mixed up the two spaces would therefore miss its expected values.
    RectTransform* parent = UIFactory::CreateObject("Parent");
    parent->SetAnchoredPosition({100, 50});
    parent->SetLocalScale({2, 2});
    parent->SetRotationZ(90);
    return parent;
}

// The target is the component that the tween is keyed by. The tests kill the tween through it, or
// destroy it and watch the tween stop.
struct Made {
    engine::Tween tween;
    engine::Component* target = nullptr;
};

// One row of the table that the tests share. Calling make builds a new item under the parent,
// starts its tween and fills read with a function that returns the property's current values.
struct Case {
    const char* name;
    // Makes the component and its one-second linear tween.
    std::function<Made(RectTransform* parent, std::function<Values()>& read)> make;
    // Both lists have the order and length of what read returns, since they are compared index by
    // index.
    Values mid, end;  // at half time and at the end
};

// Each component sits on an object of its own, so destroying that object for one case leaves the
// parent and the other cases' items alone.
template <typename C>
C* Add(RectTransform* parent) {
    return UIFactory::CreateObject("Item", parent)->GetObject().AddComponent<C>();
}
RectTransform* Rect(RectTransform* parent, Vec2 anchored = {}) {
    RectTransform* rt = UIFactory::CreateObject("Item", parent);
    rt->SetAnchoredPosition(anchored);
    return rt;
}
Values Xy(Vec2 v) { return {v.x, v.y}; }

// The table is built once, but its functions make new objects on each call, so the tests can go
// through it repeatedly, even twice within one test.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"DOFade group",
         [](RectTransform* p, auto& read) {
             auto* g = Add<engine::CanvasGroup>(p);
             read = [g] { return Values{g->alpha()}; };
             return Made{tw::DOFade(g, 0.0f, 1.0f).SetEase(Ease::Linear), g};
         },
         {0.5f}, {0.0f}},
        {"DOColor",
         [](RectTransform* p, auto& read) {
             // The expected middle relies on the image starting opaque white: red goes from 1 to 0
             // and passes 0.5, green goes from 1 to 0.5 and passes 0.75.
             auto* img = Add<engine::Image>(p);
             read = [img] {
                 const Color c = img->color();
                 return Values{c.r, c.g, c.b, c.a};
             };
             return Made{tw::DOColor(img, Color{0.0f, 0.5f, 1.0f, 0.0f}, 1.0f).SetEase(Ease::Linear), img};
         },
         {0.5f, 0.75f, 1.0f, 0.5f}, {0.0f, 0.5f, 1.0f, 0.0f}},
        {"DOFade graphic keeps the colour",
         [](RectTransform* p, auto& read) {
             auto* img = Add<engine::Image>(p);
             // Three different colour channels show that the fade writes alpha alone. Alpha goes
             // from 1 to 0.2 and is 0.6 halfway.
             img->SetColor({0.1f, 0.2f, 0.3f, 1.0f});
             read = [img] {
                 const Color c = img->color();
                 return Values{c.r, c.g, c.b, c.a};
             };
             return Made{tw::DOFade(img, 0.2f, 1.0f).SetEase(Ease::Linear), img};
         },
         {0.1f, 0.2f, 0.3f, 0.6f}, {0.1f, 0.2f, 0.3f, 0.2f}},
        {"DOAnchorPos",
         [](RectTransform* p, auto& read) {
             auto* rt = Rect(p, {10, 10});
             read = [rt] { return Xy(rt->anchoredPosition()); };
             return Made{tw::DOAnchorPos(rt, {50, -30}, 1.0f).SetEase(Ease::Linear), rt};
         },
         {30, -10}, {50, -30}},
        {"DOAnchorPosX",
         [](RectTransform* p, auto& read) {
             // The y of 7 must come through unchanged, which shows that the tween leaves the other
             // axis alone. The Y case below does the same with x.
             auto* rt = Rect(p, {10, 7});
             read = [rt] { return Xy(rt->anchoredPosition()); };
             return Made{tw::DOAnchorPosX(rt, 50, 1.0f).SetEase(Ease::Linear), rt};
         },
         {30, 7}, {50, 7}},
        {"DOAnchorPosY",
         [](RectTransform* p, auto& read) {
             auto* rt = Rect(p, {7, 10});
             read = [rt] { return Xy(rt->anchoredPosition()); };
             return Made{tw::DOAnchorPosY(rt, -30, 1.0f).SetEase(Ease::Linear), rt};
         },
         {7, -10}, {7, -30}},
        {"DOMove goes straight in world space",
         [](RectTransform* p, auto& read) {
             auto* rt = Rect(p, {10, 0});  // world (100, 70) under the turned parent
             read = [rt] { return Xy(rt->position()); };
             // The target is a world position. Halfway between (100, 70) and (300, 250) lies (200,
             // 160), so the parent's scale and turn must not bend or stretch the way.
             return Made{tw::DOMove(rt, {300, 250}, 1.0f).SetEase(Ease::Linear), rt};
         },
         {200, 160}, {300, 250}},
        {"DOLocalMove",
         [](RectTransform* p, auto& read) {
             auto* rt = Rect(p, {10, 0});
             read = [rt] { return Xy(rt->localPosition()); };
             return Made{tw::DOLocalMove(rt, {-10, 40}, 1.0f).SetEase(Ease::Linear), rt};
         },
         {0, 20}, {-10, 40}},
        {"DOScale uniform",
         [](RectTransform* p, auto& read) {
             auto* rt = Rect(p);
             read = [rt] { return Xy(rt->localScale()); };
             return Made{tw::DOScale(rt, 3.0f, 1.0f).SetEase(Ease::Linear), rt};
         },
         {2, 2}, {3, 3}},
        {"DOScale per axis",
         [](RectTransform* p, auto& read) {
             auto* rt = Rect(p);
             read = [rt] { return Xy(rt->localScale()); };
             // The axes move in opposite directions from a scale of 1: x passes 1.5 on its way to
             // 2, y passes 0.5 on its way to 0.
             return Made{tw::DOScale(rt, Vec2{2, 0}, 1.0f).SetEase(Ease::Linear), rt};
         },
         {1.5f, 0.5f}, {2, 0}},
        {"DOLocalRotate shortest",
         [](RectTransform* p, auto& read) {
             auto* rt = Rect(p);
             // From 350 to 10 the short way is 20 degrees forward, so z passes 360 and ends at 370
             // without being wrapped. The x and y angles must stay 5 and 6.
             rt->SetLocalEulerAngles({5, 6, 350});
             read = [rt] {
                 const Vec3 e = rt->localEulerAngles();
                 return Values{e.x, e.y, e.z};
             };
             return Made{tw::DOLocalRotate(rt, 10, 1.0f).SetEase(Ease::Linear), rt};
         },
         {5, 6, 360}, {5, 6, 370}},
        {"DOLocalRotate beyond 360",
         [](RectTransform* p, auto& read) {
             auto* rt = Rect(p);
             read = [rt] { return Values{rt->localEulerAngles().z}; };
             return Made{tw::DOLocalRotate(rt, 720, 1.0f, RotateMode::Beyond360).SetEase(Ease::Linear), rt};
         },
         {360}, {720}},
        {"DOLocalRotate relative, incremental loops",
         [](RectTransform* p, auto& read) {
             auto* rt = Rect(p);
             rt->SetRotationZ(30);
             read = [rt] { return Values{rt->localEulerAngles().z}; };
             // Four loops of 0.25 s fill the same second as the other cases. Each loop adds -45 to
             // the 30 it starts from: two loops give -60 at half time, four give -150.
             return Made{tw::DOLocalRotate(rt, -45, 0.25f, RotateMode::Relative)
                             .SetEase(Ease::Linear)
                             .SetLoops(4, engine::LoopType::Incremental),
                         rt};
         },
         {-60}, {-150}},
        {"DOValue",
         [](RectTransform* p, auto& read) {
             auto* s = Add<engine::Slider>(p);
             // The maximum is raised before the value is set, so that both the start of 2 and the
             // end of 8 lie within the slider's range.
             s->SetMaxValue(10);
             s->SetValue(2);
             // The last value reported by the slider is shared between the callback and read, so
             // it outlives this function. It starts at -1, which no expected value equals, so a
             // callback that never ran would show.
             auto last = std::make_shared<float>(-1.0f);
             auto link =
                 std::make_shared<engine::Connection>(s->onValueChanged().Connect([last](float v) { *last = v; }));
             // The link is captured without being used, to keep the connection for as long as read
             // exists. Both values must agree, which shows that the tween changes the slider in a
             // way its listeners hear of.
             read = [s, last, link] { return Values{s->value(), *last}; };
             return Made{tw::DOValue(s, 8, 1.0f).SetEase(Ease::Linear), s};
         },
         {5, 5}, {8, 8}},
    };
    return cases;
}

void ExpectValues(const Values& got, const Values& want) {
    // A failed assertion leaves only this helper, not the calling test. It keeps the loop below
    // from indexing past the shorter list.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-3) << "value " << i;
}

}  // namespace

TEST(CanvasShortcuts, EachDrivesItsPropertyToTheEnd) {
    RectTransform* parent = MakeParent();
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::function<Values()> read;
        Made m = c.make(parent, read);
        ASSERT_TRUE(m.tween.IsActive());
        // Two frames of 0.25 s bring the one-second tween to half time, and two more bring it
        // exactly to its end. Quarter seconds add up without rounding, so no spare frame is
        // needed.
        lmtest::RunFrames(2, 0.25f);
        ExpectValues(read(), c.mid);
        lmtest::RunFrames(2, 0.25f);
        ExpectValues(read(), c.end);
        EXPECT_TRUE(m.tween.IsComplete());
    }
}

TEST(CanvasShortcuts, KeyedByTheirComponent) {
    RectTransform* parent = MakeParent();
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::function<Values()> read;
        Made m = c.make(parent, read);
        lmtest::RunFrames(1, 0.25f);
        // The count of 1 shows that the tween is found by its component, and that tweens of the
        // earlier cases are not counted with it.
        EXPECT_EQ(Tweens::Kill(m.target), 1);
        EXPECT_FALSE(m.tween.IsActive());
        // The value is taken after the kill, a quarter of the way in. Two more frames must leave
        // it there, neither moving on nor jumping to the end.
        const Values stopped = read();
        lmtest::RunFrames(2, 0.25f);
        ExpectValues(read(), stopped);
    }
}

TEST(CanvasShortcuts, ADestroyedTargetStopsItsTween) {
    RectTransform* parent = MakeParent();
    // Every case runs twice, once losing the whole object and once only the component, since
    // either must be enough to stop the tween.
    for (bool wholeObject : {true, false}) {
        for (const auto& c : Cases()) {
            SCOPED_TRACE(std::string(c.name) + (wholeObject ? ", object destroyed" : ", component destroyed"));
            std::function<Values()> read;
            // The read function is not called in this test after the destruction, because it holds
            // a plain pointer to the destroyed component.
            Made m = c.make(parent, read);
            lmtest::RunFrames(1, 0.25f);
            ASSERT_TRUE(m.tween.IsActive());
            if (wholeObject) {
                engine::Object::DestroyImmediate(&m.target->GetObject());
            } else {
                engine::Object::Destroy(m.target);
            }
            // Writing now would touch freed memory.
            lmtest::RunFrames(3, 0.25f);
            // The frame before and the three after the destruction add up to the full second, so a
            // tween that had merely gone on would be complete by now. Inactive but not complete
            // means that it was stopped.
            EXPECT_FALSE(m.tween.IsActive());
            EXPECT_FALSE(m.tween.IsComplete());
        }
    }
    // The count covers all cases of both rounds, so a single tween left behind by any of them
    // fails here.
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST(CanvasShortcuts, NullComponentGivesAnEmptyHandle) {
    // The cast picks the overload, as DOFade takes a canvas group or a graphic and a bare null
    // would not say which. The chained setters also have to accept the empty handle.
    auto fade = tw::DOFade(static_cast<engine::CanvasGroup*>(nullptr), 0.0f, 1.0f).SetEase(Ease::Linear);
    auto move = tw::DOAnchorPos(nullptr, {1, 1}, 1.0f).SetLoops(2);
    auto turn = tw::DOLocalRotate(nullptr, 90, 1.0f);
    // The calls may return different handle types, so each is converted to the common Tween to go
    // into one list.
    for (const engine::Tween& t : {engine::Tween(fade), engine::Tween(move), engine::Tween(turn)})
        EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}
