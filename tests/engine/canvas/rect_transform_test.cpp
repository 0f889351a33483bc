// Rectangles from anchors, pivots and stretch; conversions between screen,
// world and local space; size-change notifications.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "CanvasTestUtil.h"
#include "engine/canvas/Display.h"
#include "support/TestEnv.h"

using engine::Rect;
using engine::RectTransform;
using engine::Vec2;

namespace {

// Compares the two components separately with a tolerance of 0.001. The checks are non-fatal, so a
// wrong x still lets y be reported, both labelled with the same text.
void ExpectNear(Vec2 a, Vec2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

// A 400 x 300 parent centred at world (500, 600).
RectTransform* Parent() {
    // Created without a parent, so the anchored position is the world position itself. The
    // rectangle spans 300 to 700 in x and 450 to 750 in y, which the corner checks below rely on.
    RectTransform* p = engine::UIFactory::CreateObject("Parent");
    p->SetSizeDelta({400, 300});
    p->SetAnchoredPosition({500, 600});
    return p;
}

// One row of the layout table. Rows are brace lists without field names, so the order of the
// fields must not change.
struct RectCase {
    const char* name;
    // The size is the anchor span plus sizeDelta. The pivot lies at anchoredPosition from the
    // point that the pivot fraction picks between the two anchors.
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect rect;           // expected local rectangle
    Vec2 localPosition;  // expected pivot in the parent
};

TEST(RectTransformLayout, RectsFromAnchorsPivotsAndStretch) {
    // Expected rectangles are relative to the child's own pivot, with y up, and pivot positions
    // are relative to the parent's centre. Bottom strip: width 400 * 1 - 40 = 360, height 300 * 0
    // + 60 = 60; the pivot (.5, 0) puts the lower-left corner at (-180, 0), and the pivot itself
    // lies at y = -150 + 5 = -145.
    const RectCase cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}, {0, 0}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {0, -50, 100, 50}, {-190, 130}},
        {"full stretch inset 10", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}, {-190, -140, 380, 280}, {0, 0}},
        {"bottom strip", {0, 0}, {1, 0}, {.5f, 0}, {0, 5}, {-40, 60}, {-180, 0, 360, 60}, {0, -145}},
        {"right column", {1, 0}, {1, 1}, {1, .5f}, {-10, 0}, {80, 0}, {-80, -150, 80, 300}, {190, 0}},
        {"middle quarter", {.25f, .25f}, {.75f, .75f}, {0, 0}, {0, 0}, {0, 0}, {0, 0, 200, 150}, {-100, -75}},
        {"stretch, off-centre pivot", {0, 0}, {1, 1}, {0, 1}, {5, 5}, {0, 0}, {0, -300, 400, 300}, {-195, 155}},
    };
    // All rows share one parent. The children are siblings and do not influence each other's
    // layout.
    RectTransform* parent = Parent();
    for (const auto& c : cases) {
        RectTransform* rt = engine::UIFactory::CreateObject(c.name, parent);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.anchoredPosition);
        rt->SetSizeDelta(c.sizeDelta);
        const Rect r = rt->rect();
        EXPECT_NEAR(r.x, c.rect.x, 1e-3f) << c.name;
        EXPECT_NEAR(r.y, c.rect.y, 1e-3f) << c.name;
        EXPECT_NEAR(r.width, c.rect.width, 1e-3f) << c.name;
        EXPECT_NEAR(r.height, c.rect.height, 1e-3f) << c.name;
        ExpectNear(rt->localPosition(), c.localPosition, c.name);
        // The world lower-left corner is the parent's centre plus the local placement.
        ExpectNear(rt->GetWorldCorners()[0], Vec2{500, 600} + c.localPosition + r.min(), c.name);
    }
}

TEST(RectTransformLayout, OffsetsAndEdgeInsetsKeepTheirMeaning) {
    RectTransform* parent = Parent();
    RectTransform* rt = engine::UIFactory::CreateObject("R", parent);
    rt->SetStretch(10, 20, 30, 40);  // left, bottom, right, top
    ExpectNear(rt->offsetMin(), {10, 20}, "offsetMin");
    // offsetMax is measured from the upper-right anchor, so insets from the right and top come out
    // negative.
    ExpectNear(rt->offsetMax(), {-30, -40}, "offsetMax");
    Rect r = rt->rect();
    // 400 - 10 - 30 = 360 wide, and 300 - 20 - 40 = 240 high.
    EXPECT_FLOAT_EQ(r.width, 360);
    EXPECT_FLOAT_EQ(r.height, 240);
    // The lower-left corner sits 10 in from the parent's left and 20 up from its bottom.
    ExpectNear(rt->GetWorldCorners()[0], {300 + 10, 450 + 20}, "corner");

    // A parent resize keeps the insets.
    parent->SetSizeDelta({200, 100});
    // The earlier rectangle is a copy, so it has to be read again after the resize: 200 - 40 = 160
    // and 100 - 60 = 40.
    r = rt->rect();
    EXPECT_FLOAT_EQ(r.width, 160);
    EXPECT_FLOAT_EQ(r.height, 40);

    RectTransform* top = engine::UIFactory::CreateObject("Top", parent);
    // The parent is now 200 x 100 around (500, 600), so its top edge is at 600 + 50 = 650. Corner
    // 1 is on the child's upper edge.
    top->SetInsetAndSizeFromParentEdge(engine::RectEdge::Top, 15, 30);
    EXPECT_NEAR(top->GetWorldCorners()[1].y, 650 - 15, 1e-3f) << "15 below the parent's top edge";
    EXPECT_FLOAT_EQ(top->rect().height, 30);

    RectTransform* half = engine::UIFactory::CreateObject("Half", parent);
    half->SetAnchors({0, 0}, {0.5f, 1});
    // Sets the resulting width, not sizeDelta: the anchors stay where they are and sizeDelta takes
    // up whatever their span does not cover.
    half->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, 150);
    EXPECT_FLOAT_EQ(half->rect().width, 150);
    EXPECT_FLOAT_EQ(half->sizeDelta().x, 50);  // 150 - 200 * 0.5
}

TEST(RectTransformLayout, ScreenWorldAndLocalConversionsFollowRotationAndScale) {
    RectTransform* parent = Parent();
    // The child's offset (50, 0) is first doubled to (100, 0), then turned to (0, 100), and lands
    // at world (500, 700).
    parent->SetRotationZ(90);
    parent->SetLocalScale({2, 2});
    RectTransform* rt = engine::UIFactory::CreateObject("R", parent);
    rt->SetAnchoredPosition({50, 0});
    rt->SetSizeDelta({20, 10});

    // Local x of the parent points up in the world after the turn, twice as long.
    ExpectNear(rt->position(), {500, 700}, "position");
    EXPECT_NEAR(rt->worldRotationZ(), 90, 1e-4f);
    // Screen y runs down from the top while world y runs up, so the display height of 1920 enters
    // the conversion.
    ExpectNear(engine::Display::WorldToScreen(rt->position()), {500, 1920 - 700}, "screen");
    ExpectNear(rt->ScreenPosition(), {500, 1220}, "screen position");

    // The 20 x 10 rectangle covers 20 px wide and 40 px tall on screen after the turn.
    EXPECT_TRUE(rt->ContainsScreenPoint({500 + 9, 1220 - 19}));
    EXPECT_FALSE(rt->ContainsScreenPoint({500 + 11, 1220}));
    EXPECT_FALSE(rt->ContainsScreenPoint({500, 1220 - 21}));
    // The inverse path by hand: the screen offset (-4, -10) is (-4, 10) in the world, turning back
    // by 90 degrees gives (10, 4), and halving gives (5, 2).
    auto local = rt->ScreenToLocalPoint({500 - 4, 1220 - 10});
    ASSERT_TRUE(local.has_value());
    ExpectNear(*local, {5, 2}, "local");
    ExpectNear(rt->LocalToScreenPoint(*local), {496, 1210}, "round trip");

    // Setting a world position moves the pivot there.
    rt->SetPosition({520, 640});
    ExpectNear(rt->position(), {520, 640}, "moved");
    // The parent still turns by 90 degrees, so a world rotation of 0 needs a local one of -90.
    rt->SetWorldRotationZ(0);
    EXPECT_NEAR(rt->localEulerAngles().z, -90, 1e-4f);

    // A collapsed scale has no inverse: no local point, no hit.
    parent->SetLocalScale({0, 0});
    // The result is an optional, and an empty one stands for the missing inverse. The hit test
    // must answer false here instead of working with a division by zero.
    EXPECT_FALSE(rt->ScreenToLocalPoint({500, 1220}).has_value());
    EXPECT_FALSE(rt->ContainsScreenPoint({500, 1220}));
}

// A parent's place under a 400 x 300 holder centred at world (500, 600).
struct Frame {
    // The defaults describe an unturned, unscaled 200 x 100 rectangle on centred anchors, so table
    // rows can leave off trailing fields.
    Vec2 anchorMin{.5f, .5f}, anchorMax{.5f, .5f};
    Vec2 anchoredPosition, sizeDelta{200, 100};
    float rotation = 0;
    Vec2 scale{1, 1};
};

// Builds one of the two parents of a move case under the holder. The pivot is left at its default.
RectTransform* Framed(const char* name, RectTransform* holder, const Frame& f) {
    RectTransform* rt = engine::UIFactory::CreateObject(name, holder);
    rt->SetAnchors(f.anchorMin, f.anchorMax);
    rt->SetAnchoredPosition(f.anchoredPosition);
    rt->SetSizeDelta(f.sizeDelta);
    rt->SetRotationZ(f.rotation);
    rt->SetLocalScale(f.scale);
    return rt;
}

// Folds an angle into -180 to 180, so that two angles a full turn apart compare as equal: a
// difference of 360 becomes 0.
float Turn(float degrees) { return std::remainder(degrees, 360.0f); }

struct MoveCase {
    const char* name;
    Frame from, to;
    // When set, the child moves to no parent at all and the "to" frame of the row is ignored.
    bool toSceneRoot;
    // Used for both the minimum and the maximum anchor, so the child never stretches and its size
    // does not depend on the parent's.
    Vec2 childAnchor, childPivot;
    float childRotation;
    Vec2 childScale;
};

TEST(RectTransformLayout, SetParentKeepingTheWorldPlacementKeepsTheWorldCorners) {
    const Frame plain{};
    // Under the 400 x 300 holder this comes to 360 x 240.
    const Frame stretched{{0, 0}, {1, 1}, {10, -5}, {-40, -60}};
    // Uneven scales appear only in the row without any rotation. An uneven scale above a turned
    // child would shear it, and one rotation with one scale per axis cannot reproduce a shear, so
    // such a row could not keep its corners.
    const MoveCase cases[] = {
        {"plain to offset", {{.5f, .5f}, {.5f, .5f}, {-100, 50}}, {{.5f, .5f}, {.5f, .5f}, {120, -80}}, false,
         {.5f, .5f}, {.5f, .5f}, 0, {1, 1}},
        {"rotated to rotated the other way", {{.5f, .5f}, {.5f, .5f}, {30, 20}, {200, 100}, 30},
         {{.5f, .5f}, {.5f, .5f}, {-60, 10}, {150, 250}, -45}, false, {.5f, .5f}, {.5f, .5f}, 15, {1, 1}},
        {"scaled to scaled unevenly", {{.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, 0, {2, 2}},
         {{.5f, .5f}, {.5f, .5f}, {40, -30}, {100, 100}, 0, {.5f, 3}}, false, {.5f, .5f}, {.5f, .5f}, 0, {1.5f, .5f}},
        {"stretched to stretched, corner anchors", stretched, {{.1f, .2f}, {.9f, .7f}, {-15, 25}, {10, 0}}, false,
         {0, 1}, {0, 1}, 0, {1, 1}},
        {"turned and scaled into stretched", {{.5f, .5f}, {.5f, .5f}, {-50, 70}, {120, 80}, 90, {1.5f, 1.5f}},
         stretched, false, {1, 0}, {.2f, .8f}, 20, {1.2f, 1.2f}},
        {"stretched and turned into turned and scaled", {{0, 0}, {1, 1}, {0, 0}, {-100, -100}, 60, {.75f, .75f}},
         {{.5f, .5f}, {.5f, .5f}, {80, 80}, {300, 200}, 180, {.5f, .5f}}, false, {.25f, .75f}, {1, 0}, -30,
         {2, 2}},
        {"turned and scaled to the scene root", {{.5f, .5f}, {.5f, .5f}, {25, -35}, {200, 100}, 45, {2, 2}}, plain,
         true, {.5f, .5f}, {.3f, .6f}, 10, {1, 1}},
    };
    for (const auto& c : cases) {
        // Each row gets a hierarchy of its own, destroyed at the end of the loop body.
        RectTransform* holder = Parent();
        RectTransform* from = Framed("From", holder, c.from);
        RectTransform* to = c.toSceneRoot ? nullptr : Framed("To", holder, c.to);
        // Makes identical children under the old parent, one for each mode of SetParent, so the
        // second move starts from the same values as the first.
        const auto makeChild = [&](const char* name) {
            RectTransform* rt = engine::UIFactory::CreateObject(name, from);
            rt->SetAnchors(c.childAnchor, c.childAnchor);
            rt->SetPivot(c.childPivot);
            rt->SetAnchoredPosition({12, -7});
            rt->SetSizeDelta({60, 40});
            rt->SetRotationZ(c.childRotation);
            rt->SetLocalScale(c.childScale);
            return rt;
        };
        RectTransform* child = makeChild("Child");
        // Corners and turn must be taken before the move, because they are the reference for the
        // comparison afterwards.
        const auto before = child->GetWorldCorners();
        const float turn = child->worldRotationZ();

        child->SetParent(to, true);
        // For a move to the scene root both sides are null.
        EXPECT_EQ(child->ParentRect(), to) << c.name;
        const auto after = child->GetWorldCorners();
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(after[k].x, before[k].x, 2e-3f) << c.name << " corner " << k;
            EXPECT_NEAR(after[k].y, before[k].y, 2e-3f) << c.name << " corner " << k;
        }
        // The local rotation may come out a full turn away from the old sum, so only the folded
        // difference counts.
        EXPECT_NEAR(Turn(child->worldRotationZ() - turn), 0, 1e-3f) << c.name;
        // The size is not rewritten to make up for a different parent scale; the corners hold
        // through the child's scale and position.
        EXPECT_FLOAT_EQ(child->sizeDelta().x, 60) << c.name;

        // Without keeping the world placement the local values stay and the
        // corners follow the new parent.
        RectTransform* twin = makeChild("Twin");
        twin->SetParent(to, false);
        // Compared exactly, not within a tolerance: in this mode the local values must stay
        // untouched, not be computed back.
        EXPECT_EQ(twin->anchoredPosition(), (Vec2{12, -7})) << c.name;
        EXPECT_EQ(twin->localEulerAngles().z, c.childRotation) << c.name;
        EXPECT_EQ(twin->localScale(), c.childScale) << c.name;
        // Rebuilds the expected corner from the matrices, from child to parent and then from
        // parent to world. Without a parent the second step is the identity.
        const engine::Affine2D up = to ? to->LocalToWorldMatrix() : engine::Affine2D::Identity();
        const Rect r = twin->rect();
        const Vec2 lowerLeft = up.Apply(twin->LocalToParentMatrix().Apply(r.min()));
        ExpectNear(twin->GetWorldCorners()[0], lowerLeft, c.name);
        engine::Object::DestroyImmediate(&holder->GetObject());
        // At the scene root the two children are no longer below the holder, so they have to be
        // destroyed separately.
        if (c.toSceneRoot) {
            engine::Object::DestroyImmediate(&child->GetObject());
            engine::Object::DestroyImmediate(&twin->GetObject());
        }
    }
}

// Moving to a collapsed parent keeps the turn and the anchored position: no
// point of the new parent lands on the old place.
TEST(RectTransformLayout, SetParentUnderACollapsedParentKeepsTheAnchoredPosition) {
    RectTransform* holder = Parent();
    RectTransform* from = Framed("From", holder, {{.5f, .5f}, {.5f, .5f}, {10, 10}, {100, 100}, 30});
    // The last pair is a scale of zero on both axes, which makes this parent collapsed.
    RectTransform* to = Framed("To", holder, {{.5f, .5f}, {.5f, .5f}, {-40, 0}, {100, 100}, 0, {0, 0}});
    RectTransform* child = engine::UIFactory::CreateObject("Child", from);
    child->SetAnchoredPosition({5, 6});
    child->SetRotationZ(10);
    child->SetParent(to, true);
    EXPECT_EQ(child->ParentRect(), to);
    EXPECT_EQ(child->anchoredPosition(), (Vec2{5, 6}));
    // The child's world turn was 30 + 10 = 40 degrees and the new parent has none, so the local
    // rotation takes all of it. The scale stays 1, since dividing by the parent's zero scale has
    // no result.
    EXPECT_NEAR(child->localEulerAngles().z, 40, 1e-4f);
    EXPECT_EQ(child->localScale(), (Vec2{1, 1}));
}

// Chains deeper than a few levels: every level moves (1, 2) in its parent
// and turns 3 degrees more, so the leaf sits on a spiral it is easy to add up.
TEST(RectTransformLayout, DeepChainsArePlacedLevelByLevel) {
    // The depths cover a single level, three neighbouring lengths and a long chain, all held
    // against a sum made without the engine's matrices.
    for (int depth : {1, 23, 24, 25, 60}) {
        RectTransform* top = Parent();
        RectTransform* leaf = top;
        Vec2 expected{500, 600};
        float turn = 0;
        for (int i = 0; i < depth; ++i) {
            leaf = engine::UIFactory::CreateObject("Level", leaf);
            leaf->SetAnchoredPosition({1, 2});
            leaf->SetRotationZ(3);
            // Degrees to radians. This is the turn of the levels above only, as a level's own
            // rotation does not move its pivot.
            const float r = turn * 0.017453292519943295f;
            // Turns the step (1, 2) by the angle so far. The first level lands at (501, 602); the
            // second, turned by 3 degrees, adds about (0.894, 2.050).
            expected += Vec2{std::cos(r) * 1 - std::sin(r) * 2, std::sin(r) * 1 + std::cos(r) * 2};
            // Added after the step, so it counts from the next level on.
            turn += 3;
        }
        const std::string name = "depth " + std::to_string(depth);
        EXPECT_NEAR(leaf->position().x, expected.x, 2e-3f) << name;
        EXPECT_NEAR(leaf->position().y, expected.y, 2e-3f) << name;
        EXPECT_NEAR(leaf->worldRotationZ(), turn, 1e-3f) << name;
        // At depth 60 the turn is 180 degrees, which an angle read from a matrix can give as -180.
        // Folding the difference makes both pass.
        EXPECT_NEAR(Turn(leaf->LocalToWorldMatrix().RotationDegrees() - turn), 0, 1e-2f) << name;
        EXPECT_FLOAT_EQ(leaf->GetWorldCorners()[0].x, leaf->TransformPoint(leaf->rect().min()).x) << name;
        // The pivot is the origin of local space, so its world position must map back to (0, 0).
        auto back = leaf->InverseTransformPoint(expected);
        ASSERT_TRUE(back.has_value()) << name;
        ExpectNear(*back, {0, 0}, name.c_str());
        // Straight under the top the leaf takes the whole turn itself.
        leaf->SetParent(top, true);
        EXPECT_NEAR(leaf->localEulerAngles().z, turn, 1e-3f) << name;
        EXPECT_NEAR(leaf->position().x, expected.x, 2e-3f) << name;
        EXPECT_NEAR(leaf->position().y, expected.y, 2e-3f) << name;
        engine::Object::DestroyImmediate(&top->GetObject());
    }
}

// The parent rectangle follows every change of the hierarchy at once: moves
// of an object above, rectangles added and destroyed on the way up, canvases
// that make the rectangle a root or no longer one.
TEST(RectTransformLayout, TheParentRectangleFollowsEveryHierarchyChange) {
    engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas");
    RectTransform* a = engine::UIFactory::CreateObject("A", canvas->rectTransform());
    a->SetAnchoredPosition({100, 0});
    RectTransform* b = engine::UIFactory::CreateObject("B", canvas->rectTransform());
    b->SetAnchoredPosition({0, 200});
    // A plain object without a rectangle, so the leaf's parent rectangle has to be searched for
    // further up.
    engine::Object* plain = engine::Object::Create("Plain", &a->GetObject());
    RectTransform* leaf = engine::UIFactory::CreateObject("Leaf", plain);
    leaf->SetAnchoredPosition({5, 5});
    // Both are filled in by steps and used by later ones, which is why the lambdas capture by
    // reference.
    RectTransform* plainRect = nullptr;
    engine::Canvas* leafCanvas = nullptr;

    struct Step {
        const char* name;
        std::function<void()> change;
        // A function and not a value, because some of the expected rectangles do not exist until
        // their step has run.
        std::function<RectTransform*()> expected;
    };
    // The steps build on each other and must keep their order. A requested destroy counts at once,
    // before the frame ends. The leaf's canvas is nested while the outer one exists; once that
    // goes, the leaf becomes a root without a parent rectangle, until its own canvas goes as well.
    const Step steps[] = {
        {"first look", [] {}, [&] { return a; }},
        {"a rectangle on the object in between", [&] { plainRect = plain->AddComponent<RectTransform>(); },
         [&] { return plainRect; }},
        {"that rectangle's destroy asked for", [&] { engine::Object::Destroy(plainRect); }, [&] { return a; }},
        {"the frame ends", [] { lmtest::RunFrames(1); }, [&] { return a; }},
        {"the object in between moved", [&] { plain->SetParent(&b->GetObject()); }, [&] { return b; }},
        {"a nested canvas on the leaf", [&] { leafCanvas = leaf->GetObject().AddComponent<engine::Canvas>(); },
         [&] { return b; }},
        {"the outer canvas's destroy asked for", [&] { engine::Object::Destroy(canvas); },
         [] { return static_cast<RectTransform*>(nullptr); }},
        {"the leaf's canvas's destroy asked for", [&] { engine::Object::Destroy(leafCanvas); },
         [&] { return b; }},
        {"the leaf moved up", [&] { leaf->GetObject().SetParent(&a->GetObject()); }, [&] { return a; }},
    };
    for (const auto& step : steps) {
        step.change();
        RectTransform* expected = step.expected();
        EXPECT_EQ(leaf->ParentRect(), expected) << step.name;
        // Nothing in this hierarchy is turned or scaled, so the leaf is simply (5, 5) away from
        // its parent's pivot, or from the world origin without a parent.
        const Vec2 origin = expected ? expected->position() : Vec2{};
        ExpectNear(leaf->position(), origin + Vec2{5, 5}, step.name);
    }
}

TEST(RectTransformLayout, SizeChangesAreNotifiedOncePerChange) {
    engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas");
    RectTransform* root = canvas->rectTransform();
    RectTransform* stretched = engine::UIFactory::CreateStretched("Stretched", root);
    RectTransform* inner = engine::UIFactory::CreateStretched("Inner", stretched);
    RectTransform* fixed = engine::UIFactory::CreateObject("Fixed", root);
    int rootCalls = 0, stretchedCalls = 0, innerCalls = 0, fixedCalls = 0;
    auto c1 = root->OnSizeChanged().Connect([&] { ++rootCalls; });
    auto c2 = stretched->OnSizeChanged().Connect([&] { ++stretchedCalls; });
    auto c3 = inner->OnSizeChanged().Connect([&] { ++innerCalls; });
    auto c4 = fixed->OnSizeChanged().Connect([&] { ++fixedCalls; });
    // The first frame only records the sizes; calls come from later frames that find a difference.
    lmtest::RunFrames(1);
    EXPECT_EQ(rootCalls + stretchedCalls + innerCalls + fixedCalls, 0) << "first sight is no change";

    // The root canvas follows the display, and the change passes through both stretched levels.
    // The fixed rectangle has centred anchors, so its size stays the same.
    engine::Display::SetSize(1080, 2400);
    lmtest::RunFrames(1);
    EXPECT_EQ(rootCalls, 1);
    EXPECT_EQ(stretchedCalls, 1);
    EXPECT_EQ(innerCalls, 1);
    EXPECT_EQ(fixedCalls, 0);
    EXPECT_FLOAT_EQ(inner->rect().height, 2400);

    lmtest::RunFrames(2);
    EXPECT_EQ(rootCalls, 1) << "no change, no call";

    // Raising the bottom edge by 100 shrinks this rectangle and the one stretched inside it, but
    // nothing above, so the root's count stays at 1.
    stretched->SetStretch(0, 100, 0, 0);
    fixed->SetAnchoredPosition({30, 30});  // moves, keeps its size
    lmtest::RunFrames(1);
    EXPECT_EQ(rootCalls, 1);
    EXPECT_EQ(stretchedCalls, 2);
    EXPECT_EQ(innerCalls, 2);
    EXPECT_EQ(fixedCalls, 0);
}

}  // namespace
