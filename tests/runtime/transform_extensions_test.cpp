// One-component setters, the pivot change that keeps a rectangle in place,
// and the lookup of a descendant by path.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/UIFactory.h"
#include "engine/core/Object.h"
#include "runtime/extensions/TransformExtensions.h"

using engine::RectTransform;
using engine::UIFactory;
using engine::Vec2;
using engine::Vec3;
using lm::TransformExtensions;

namespace {
// A 400 x 300 parent moved away from the origin, and a 100 x 50 child at its
// centre with point anchors and the pivot in the middle.
RectTransform* MakeChild() {
    // The offset from the origin keeps world and local positions apart; with a parent at (0, 0) a
    // setter that mixed them up could still pass.
    RectTransform* parent = UIFactory::CreateObject("Parent");
    parent->SetSizeDelta({400, 300});
    parent->SetAnchoredPosition({1000, 500});
    RectTransform* child = UIFactory::CreateObject("Child", parent);
    // With point anchors and a middle pivot the offsets are half the size either way, (-50, -25)
    // and (50, 25), which the offset cases below count on.
    child->SetSizeDelta({100, 50});
    return child;
}

// Compares with a tolerance, because positions that went through a rotation or a scale carry float
// rounding errors.
void ExpectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
}
}  // namespace

// Each setter is paired with a check that also looks at values it must leave alone. The child
// starts with size (100, 50), anchored position (0, 0) and both anchors at (0.5, 0.5).
TEST(TransformExtensions, RectSettersChangeOneComponent) {
    struct Case {
        const char* name;
        std::function<void(RectTransform&)> apply;
        std::function<bool(const RectTransform&)> check;
    };
    // Left and bottom are stored as given, but right and top are insets from the far edges and are
    // stored negated: SetRight with 10 gives offsetMax.x = -10. Moving one edge must leave the
    // opposite corner where it was, so SetLeft still finds offsetMax at (50, 25).
    const std::vector<Case> cases{
        {"SetWidthDelta", [](RectTransform& r) { TransformExtensions::SetWidthDelta(r, 7); },
         [](const RectTransform& r) { return r.sizeDelta() == Vec2{7, 50}; }},
        {"SetHeightDelta", [](RectTransform& r) { TransformExtensions::SetHeightDelta(r, 8); },
         [](const RectTransform& r) { return r.sizeDelta() == Vec2{100, 8}; }},
        {"SetAnchorPositionX", [](RectTransform& r) { TransformExtensions::SetAnchorPositionX(r, 3); },
         [](const RectTransform& r) { return r.anchoredPosition() == Vec2{3, 0}; }},
        {"SetAnchorPositionY", [](RectTransform& r) { TransformExtensions::SetAnchorPositionY(r, -4); },
         [](const RectTransform& r) { return r.anchoredPosition() == Vec2{0, -4}; }},
        {"SetAnchorMinX", [](RectTransform& r) { TransformExtensions::SetAnchorMinX(r, 0); },
         [](const RectTransform& r) { return r.anchorMin() == Vec2{0, 0.5f} && r.anchorMax() == Vec2{0.5f, 0.5f}; }},
        {"SetAnchorMaxY", [](RectTransform& r) { TransformExtensions::SetAnchorMaxY(r, 1); },
         [](const RectTransform& r) { return r.anchorMax() == Vec2{0.5f, 1} && r.anchorMin() == Vec2{0.5f, 0.5f}; }},
        {"SetAnchorMinMaxX", [](RectTransform& r) { TransformExtensions::SetAnchorMinMaxX(r, 1); },
         [](const RectTransform& r) { return r.anchorMin() == Vec2{1, 0.5f} && r.anchorMax() == Vec2{1, 0.5f}; }},
        {"SetAnchorMinMaxY", [](RectTransform& r) { TransformExtensions::SetAnchorMinMaxY(r, 0); },
         [](const RectTransform& r) { return r.anchorMin() == Vec2{0.5f, 0} && r.anchorMax() == Vec2{0.5f, 0}; }},
        {"SetLeft", [](RectTransform& r) { TransformExtensions::SetLeft(r, 10); },
         [](const RectTransform& r) { return r.offsetMin().x == 10 && r.offsetMax() == Vec2{50, 25}; }},
        {"SetBottom", [](RectTransform& r) { TransformExtensions::SetBottom(r, 5); },
         [](const RectTransform& r) { return r.offsetMin().y == 5 && r.offsetMax() == Vec2{50, 25}; }},
        {"SetRight", [](RectTransform& r) { TransformExtensions::SetRight(r, 10); },
         [](const RectTransform& r) { return r.offsetMax().x == -10 && r.offsetMin() == Vec2{-50, -25}; }},
        {"SetTop", [](RectTransform& r) { TransformExtensions::SetTop(r, 10); },
         [](const RectTransform& r) { return r.offsetMax().y == -10 && r.offsetMin() == Vec2{-50, -25}; }},
    };
    for (const auto& c : cases) {
        // A new child for each case, so that no case sees the changes of the one before.
        RectTransform* r = MakeChild();
        c.apply(*r);
        EXPECT_TRUE(c.check(*r)) << c.name;
    }
}

TEST(TransformExtensions, PositionSettersKeepTheOtherAxisInTheirSpace) {
    RectTransform* r = MakeChild();
    // A quarter turn and a scale of 2 make the local x axis run along the world's y axis, so a
    // setter that works in the wrong space changes the wrong coordinate.
    r->ParentRect()->SetLocalScale({2, 2});
    r->ParentRect()->SetRotationZ(90);
    r->SetAnchoredPosition({1, 2});

    TransformExtensions::SetLocalPositionX(*r, 9);
    // The 2 comes from the anchored position set above: with the anchors at the parent's centre,
    // the local and the anchored position agree.
    ExpectNear(r->localPosition(), {9, 2});
    TransformExtensions::SetLocalPositionY(*r, 8);
    ExpectNear(r->localPosition(), {9, 8});

    // Local (9, 8) is scaled to (18, 16), turned by 90 degrees to (-16, 18) and then moved by
    // (1000, 500).
    const Vec2 world = r->position();  // (1000 - 16, 500 + 18) under the turned, scaled parent
    ExpectNear(world, {984, 518});
    // Under this parent a change of world x alone is a change of local y: 1000 - 2y = -1 gives y =
    // 500.5, while local x stays 9 and so keeps world y at 518.
    TransformExtensions::SetPositionX(*r, -1);
    ExpectNear(r->position(), {-1, world.y});
    TransformExtensions::SetPositionY(*r, -2);
    ExpectNear(r->position(), {-1, -2});
}

TEST(TransformExtensions, Scales) {
    RectTransform* r = MakeChild();
    TransformExtensions::SetScale2D(*r, 2.0f);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(r->localScale(), (Vec2{2, 2}));
    TransformExtensions::SetScale2D(*r, 3.0f, 4.0f);
    EXPECT_EQ(r->localScale(), (Vec2{3, 4}));
    TransformExtensions::SetScale2D(*r, Vec2{5, 6});
    EXPECT_EQ(r->localScale(), (Vec2{5, 6}));
    TransformExtensions::SetScale(*r, 0.5f);
    EXPECT_EQ(r->localScale(), (Vec2{0.5f, 0.5f}));
    // The rectangle's scale has two components, so the third value is dropped.
    TransformExtensions::SetScale(*r, 1.0f, 2.0f, 3.0f);
    EXPECT_EQ(r->localScale(), (Vec2{1, 2}));
    TransformExtensions::SetScale(*r, Vec3{7, 8, 9});
    EXPECT_EQ(r->localScale(), (Vec2{7, 8}));
}

// The four world corners are taken before and after the change and must agree. Setting the pivot
// alone would shift the rectangle, as its position is that of the pivot, so SetPivot has to move
// the position as well.
TEST(TransformExtensions, SetPivotKeepsTheRectangleInPlace) {
    struct Case {
        const char* name;
        std::function<void(RectTransform&)> setup;
    };
    const std::vector<Case> cases{
        {"point anchors", [](RectTransform&) {}},
        {"stretched anchors",
         [](RectTransform& r) {
             // The anchors span 0.6 x 400 = 240 by 0.7 x 300 = 210, which with the delta makes 220
             // x 220. A correction computed from the size delta alone, (-20, 10), would miss the
             // corners.
             r.SetAnchors({0.1f, 0.2f}, {0.7f, 0.9f});
             r.SetSizeDelta({-20, 10});
         }},
        {"turned and scaled",
         [](RectTransform& r) {
             // Here the correction has to be scaled and turned like the rectangle itself before it
             // is added to the position.
             r.SetRotationZ(30);
             r.SetLocalScale({2, 0.5f});
             r.SetAnchoredPosition({15, -5});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* r = MakeChild();
        c.setup(*r);
        const auto corners = r->GetWorldCorners();
        TransformExtensions::SetPivot(r, Vec2{0, 1});
        EXPECT_EQ(r->pivot(), (Vec2{0, 1}));
        const auto after = r->GetWorldCorners();
        for (int i = 0; i < 4; ++i) ExpectNear(after[i], corners[i]);
    }

    // With point anchors the local position moves by the size times the pivot change.
    RectTransform* r = MakeChild();
    // From the middle to the lower left corner: (0 - 0.5) x 100 = -50 and (0 - 0.5) x 50 = -25.
    TransformExtensions::SetPivot(r, Vec2{0, 0});
    ExpectNear(r->localPosition(), {-50, -25});
    TransformExtensions::SetPivot(nullptr, Vec2{1, 1});  // nothing happens
}

TEST(TransformExtensions, FindPathWalksChildrenByName) {
    auto* root = engine::Object::Create("Root");
    auto* a = engine::Object::Create("a", root);
    auto* b = engine::Object::Create("b", a);
    engine::Object::Create("b", root);  // a namesake elsewhere is not on the path

    // Empty parts of a path are skipped, so doubled, leading and trailing slashes change nothing.
    // A path without parts gives the starting object itself.
    EXPECT_EQ(TransformExtensions::FindPath(root, "a//b/"), b);
    EXPECT_EQ(TransformExtensions::FindPath(root, "/a/b"), b);
    EXPECT_EQ(TransformExtensions::FindPath(root, ""), root);
    EXPECT_EQ(TransformExtensions::FindPath(root, "a"), a);
    // Caught by hand because the text matters too: it names the first part that was not found, c,
    // and the whole path, although b comes after it.
    try {
        TransformExtensions::FindPath(root, "a/c/b");
        FAIL() << "a missing part must throw";
    } catch (const lm::MissingObjectError& e) {
        EXPECT_STREQ(e.what(), "Cant find part \"c\" of path \"a/c/b\"");
    }
}
