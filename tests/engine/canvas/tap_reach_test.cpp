// Whether a tap at an object's centre reaches it: covered, see-through,
// inside, not interactable, hidden.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CanvasTestUtil.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/GraphicRaycaster.h"
#include "engine/canvas/events/PointerInput.h"
#include "engine/canvas/events/TapReach.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "support/TestEnv.h"

using canvastest::MakeImage;
using canvastest::Screen;
using engine::Object;
using engine::RectTransform;
using engine::TapReach;
using engine::UIFactory;

namespace {

// Builds small canvases and compares what TapReach says about an object with what a tap at its
// centre would hit. The table test makes a new root canvas for each case, puts a full-screen
// background on it, lets the case add its objects on top, updates the canvases and asks Clickable
// for the object the case returned. Destroying the canvas at the end of each round keeps one scene
// from covering the next. The second test checks the centre point itself and then taps there, so
// the prediction is held against a real click.
engine::Button* MakeButton(const std::string& name, RectTransform* parent, engine::Vec2 pos) {
    return MakeImage(name, parent, pos, {300, 120})->GetObject().AddComponent<engine::Button>();
}

TEST(TapReach, ATapAtTheCentreReachesTheObjectOrSomethingInsideIt) {
    struct Case {
        const char* what;
        // Builds on a full-screen canvas with a background image; the object to check.
        std::function<Object*(RectTransform*)> build;
        // The answer Clickable should give for the object that build returned.
        bool clickable;
    };
    const Case cases[] = {
        {"an image", [](RectTransform* m) { return &MakeImage("img", m, {100, 0}, {200, 200})->GetObject(); }, true},
        {"a button", [](RectTransform* m) { return &MakeButton("b", m, {0, 300})->GetObject(); }, true},
        {"a button that is not interactable",
         [](RectTransform* m) {
             auto* b = MakeButton("b", m, {0, 0});
             b->SetInteractable(false);
             return &b->GetObject();
         },
         false},
        {"a button under a group that is not interactable",
         [](RectTransform* m) {
             RectTransform* panel = UIFactory::CreateStretched("Panel", m);
             // The group sits on the parent and the button itself stays interactable, so the
             // answer has to come from looking up the hierarchy.
             panel->GetObject().AddComponent<engine::CanvasGroup>()->SetInteractable(false);
             return &MakeButton("b", panel, {0, 0})->GetObject();
         },
         false},
        {"a button whose component is off",
         [](RectTransform* m) {
             auto* b = MakeButton("b", m, {0, 0});
             b->SetEnabled(false);
             return &b->GetObject();
         },
         false},
        {"an image under a later sibling",
         [](RectTransform* m) {
             Object* o = &MakeImage("under", m, {0, 0}, {200, 200})->GetObject();
             // The cover spans x from -50 to 150, so it lies over the centre of the lower image at
             // x = 0 although it leaves that image's left part free.
             MakeImage("cover", m, {50, 0}, {200, 200});
             return o;
         },
         false},
        {"the sibling over it",
         [](RectTransform* m) {
             MakeImage("under", m, {0, 0}, {200, 200});
             return &MakeImage("cover", m, {50, 0}, {200, 200})->GetObject();
         },
         true},
        {"an image under a cover that takes no hits",
         [](RectTransform* m) {
             Object* o = &MakeImage("under", m, {0, 0}, {200, 200})->GetObject();
             // Same overlap as above, but a graphic that is no raycast target lets the tap through
             // to the one below.
             MakeImage("cover", m, {50, 0}, {200, 200})->SetRaycastTarget(false);
             return o;
         },
         true},
        {"a bare rectangle with an image inside at its centre",
         [](RectTransform* m) {
             RectTransform* row = UIFactory::CreateObject("Row", m);
             // The row has no graphic of its own. It counts as reached only because the cell, its
             // child, covers the row's centre.
             row->SetSizeDelta({600, 100});
             MakeImage("cell", row, {0, 0}, {100, 100});
             return &row->GetObject();
         },
         true},
        {"a bare rectangle with nothing at its centre",
         [](RectTransform* m) {
             RectTransform* row = UIFactory::CreateObject("Row", m);
             row->SetSizeDelta({600, 100});
             // The cell spans x from -250 to -150, so at the row's centre there is only the
             // background, which is not inside the row.
             MakeImage("cell", row, {-200, 0}, {100, 100});
             return &row->GetObject();
         },
         false},
        {"a bare rectangle around a button that is not interactable",
         [](RectTransform* m) {
             RectTransform* row = UIFactory::CreateObject("Row", m);
             row->SetSizeDelta({600, 200});
             // The button's image does lie at the row's centre, so a hit inside the object is not
             // enough when the control hit is not interactable.
             MakeButton("b", row, {0, 0})->SetInteractable(false);
             return &row->GetObject();
         },
         false},
        {"a label that takes no hits",
         [](RectTransform* m) {
             RectTransform* rt = UIFactory::CreateObject("Label", m);
             auto* t = rt->GetObject().AddComponent<engine::Text>();
             t->SetText("Taps: 0");
             // The text is the only graphic on the object; with its hits off, nothing of the label
             // is left to reach.
             t->SetRaycastTarget(false);
             return &rt->GetObject();
         },
         false},
        {"an inactive image",
         [](RectTransform* m) {
             Object* o = &MakeImage("img", m, {0, 0}, {200, 200})->GetObject();
             o->SetActive(false);
             return o;
         },
         false},
        {"an object without a rectangle", [](RectTransform* m) { return Object::Create("Plain", &m->GetObject()); },
         false},
        {"a button on a canvas whose raycaster is off",
         [](RectTransform* m) {
             // The raycaster belongs to the canvas root, so turning it off takes away the hits of
             // everything on that canvas, not just the button's.
             m->GetObject().GetComponent<engine::GraphicRaycaster>()->SetEnabled(false);
             return &MakeButton("b", m, {0, 0})->GetObject();
         },
         false},
    };
    for (const Case& c : cases) {
        engine::Canvas* canvas = UIFactory::CreateRootCanvas("Main", 0);
        RectTransform* m = canvas->rectTransform();
        // Made before the case's objects, it lies under them and takes the taps that miss them.
        MakeImage("bg", m, {0, 0}, {1080, 1920});
        Object* o = c.build(m);
        // Positions and draw order of the new objects must be brought up to date before they are
        // asked about, since no frame runs here.
        engine::Canvas::ForceUpdateCanvases();
        EXPECT_EQ(TapReach::Clickable(*o), c.clickable) << c.what;
        Object::DestroyImmediate(&canvas->GetObject());
    }
}

TEST(TapReach, TheCentreIsWhereATapLandsAndClicks) {
    engine::Canvas* canvas = UIFactory::CreateRootCanvas("Main", 0);
    RectTransform* m = canvas->rectTransform();
    auto* b = MakeButton("b", m, {200, -300});
    // With the pivot at the top left, the 300 x 120 rectangle runs right and down from (200,
    // -300), so its centre is 150 further right and 60 further down.
    b->GetComponent<RectTransform>()->SetPivot({0, 1});  // the centre is not the pivot
    int clicks = 0;
    b->onClick().Add([&] { ++clicks; });
    engine::Canvas::ForceUpdateCanvases();

    const auto centre = TapReach::Centre(b->GetObject());
    ASSERT_TRUE(centre.has_value());
    // Expected centre on the canvas: x = 200 + 150 = 350 and y = -300 - 60 = -360, each turned
    // into screen pixels.
    EXPECT_NEAR(centre->x, Screen(200 + 150, 0).x, 0.01f);
    EXPECT_NEAR(centre->y, Screen(0, -300 - 60).y, 0.01f);
    EXPECT_TRUE(TapReach::Clickable(b->GetObject()));
    engine::PointerInput::Tap(*centre);
    // The tap is handled by the frame, so the click count is read only after one has run.
    lmtest::RunFrames(1);
    EXPECT_EQ(clicks, 1);

    // Without a rectangle there is no centre, and the result is empty rather than some default
    // point.
    EXPECT_FALSE(TapReach::Centre(*Object::Create("Plain", &m->GetObject())).has_value());
}

}  // namespace
