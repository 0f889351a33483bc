// One-component setters, the pivot change that keeps a rectangle in place,
// and the lookup of a descendant by path.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "runtime/extensions/TransformExtensions.h"

using lm::TransformExtensions;

namespace {
struct V2 {
    float x = 0, y = 0;
    bool operator==(const V2&) const = default;
};
struct V3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const V3&) const = default;
};

// A UI rectangle with point anchors: offsets and local position follow from
// the anchored position, size delta and pivot, as a layout rectangle does.
struct FakeRect {
    V2 _anchorMin{0.5f, 0.5f}, _anchorMax{0.5f, 0.5f}, _pivot{0.5f, 0.5f}, _anchored{}, _sizeDelta{100, 50};
    V2 anchorMin() const { return _anchorMin; }
    V2 anchorMax() const { return _anchorMax; }
    V2 pivot() const { return _pivot; }
    V2 anchoredPosition() const { return _anchored; }
    V2 sizeDelta() const { return _sizeDelta; }
    V2 size() const { return _sizeDelta; }
    V2 offsetMin() const { return {_anchored.x - _pivot.x * _sizeDelta.x, _anchored.y - _pivot.y * _sizeDelta.y}; }
    V2 offsetMax() const {
        return {_anchored.x + (1 - _pivot.x) * _sizeDelta.x, _anchored.y + (1 - _pivot.y) * _sizeDelta.y};
    }
    V2 localPosition() const { return _anchored; }  // parent of zero size at the origin
    void SetAnchorMin(V2 v) { _anchorMin = v; }
    void SetAnchorMax(V2 v) { _anchorMax = v; }
    void SetPivot(V2 v) { _pivot = v; }
    void SetAnchoredPosition(V2 v) { _anchored = v; }
    void SetSizeDelta(V2 v) { _sizeDelta = v; }
    void SetLocalPosition(V2 v) { _anchored = v; }
    void SetOffsetMin(V2 v) {
        V2 max = offsetMax();
        _sizeDelta = {max.x - v.x, max.y - v.y};
        _anchored = {v.x + _pivot.x * _sizeDelta.x, v.y + _pivot.y * _sizeDelta.y};
    }
    void SetOffsetMax(V2 v) {
        V2 min = offsetMin();
        _sizeDelta = {v.x - min.x, v.y - min.y};
        _anchored = {min.x + _pivot.x * _sizeDelta.x, min.y + _pivot.y * _sizeDelta.y};
    }
    // World position of the pivot, screen-left-bottom at (0, 0).
    V2 position() const { return _anchored; }
    void SetPosition(V2 v) { _anchored = v; }
    // Lower-left corner in the parent, to check the rectangle stays in place.
    V2 Corner() const { return offsetMin(); }
};

struct FakeNode {
    V3 _local{1, 2, 3}, _world{10, 20, 30}, _scale{1, 1, 1};
    V3 localPosition() const { return _local; }
    V3 position() const { return _world; }
    V3 localScale() const { return _scale; }
    void SetLocalPosition(V3 v) { _local = v; }
    void SetPosition(V3 v) { _world = v; }
    void SetLocalScale(V3 v) { _scale = v; }
};

struct FlatNode {  // a placement with two scale axes only
    V2 _scale{1, 1};
    V2 localScale() const { return _scale; }
    void SetLocalScale(V2 v) { _scale = v; }
};
}  // namespace

TEST(TransformExtensions, RectSettersChangeOneComponent) {
    struct Case {
        const char* name;
        std::function<void(FakeRect&)> apply;
        std::function<bool(const FakeRect&)> check;
    };
    const std::vector<Case> cases{
        {"SetWidthDelta", [](FakeRect& r) { TransformExtensions::SetWidthDelta(r, 7); },
         [](const FakeRect& r) { return r._sizeDelta == V2{7, 50}; }},
        {"SetHeightDelta", [](FakeRect& r) { TransformExtensions::SetHeightDelta(r, 8); },
         [](const FakeRect& r) { return r._sizeDelta == V2{100, 8}; }},
        {"SetAnchorPositionX", [](FakeRect& r) { TransformExtensions::SetAnchorPositionX(r, 3); },
         [](const FakeRect& r) { return r._anchored == V2{3, 0}; }},
        {"SetAnchorPositionY", [](FakeRect& r) { TransformExtensions::SetAnchorPositionY(r, -4); },
         [](const FakeRect& r) { return r._anchored == V2{0, -4}; }},
        {"SetAnchorMinX", [](FakeRect& r) { TransformExtensions::SetAnchorMinX(r, 0); },
         [](const FakeRect& r) { return r._anchorMin == V2{0, 0.5f} && r._anchorMax == V2{0.5f, 0.5f}; }},
        {"SetAnchorMaxY", [](FakeRect& r) { TransformExtensions::SetAnchorMaxY(r, 1); },
         [](const FakeRect& r) { return r._anchorMax == V2{0.5f, 1} && r._anchorMin == V2{0.5f, 0.5f}; }},
        {"SetAnchorMinMaxX", [](FakeRect& r) { TransformExtensions::SetAnchorMinMaxX(r, 1); },
         [](const FakeRect& r) { return r._anchorMin == V2{1, 0.5f} && r._anchorMax == V2{1, 0.5f}; }},
        {"SetAnchorMinMaxY", [](FakeRect& r) { TransformExtensions::SetAnchorMinMaxY(r, 0); },
         [](const FakeRect& r) { return r._anchorMin == V2{0.5f, 0} && r._anchorMax == V2{0.5f, 0}; }},
        {"SetLeft", [](FakeRect& r) { TransformExtensions::SetLeft(r, 10); },
         [](const FakeRect& r) { return r.offsetMin().x == 10 && r.offsetMax() == V2{50, 25}; }},
        {"SetBottom", [](FakeRect& r) { TransformExtensions::SetBottom(r, 5); },
         [](const FakeRect& r) { return r.offsetMin().y == 5 && r.offsetMax() == V2{50, 25}; }},
        {"SetRight", [](FakeRect& r) { TransformExtensions::SetRight(r, 10); },
         [](const FakeRect& r) { return r.offsetMax().x == -10 && r.offsetMin() == V2{-50, -25}; }},
        {"SetTop", [](FakeRect& r) { TransformExtensions::SetTop(r, 10); },
         [](const FakeRect& r) { return r.offsetMax().y == -10 && r.offsetMin() == V2{-50, -25}; }},
    };
    for (const auto& c : cases) {
        FakeRect r;
        c.apply(r);
        EXPECT_TRUE(c.check(r)) << c.name;
    }
}

TEST(TransformExtensions, NodeSettersAndScales) {
    FakeNode n;
    TransformExtensions::SetLocalPositionX(n, 9);
    TransformExtensions::SetLocalPositionY(n, 8);
    EXPECT_EQ(n._local, (V3{9, 8, 3}));
    TransformExtensions::SetPositionX(n, -1);
    TransformExtensions::SetPositionY(n, -2);
    EXPECT_EQ(n._world, (V3{-1, -2, 30}));

    TransformExtensions::SetScale2D(n, 2.0f);
    EXPECT_EQ(n._scale, (V3{2, 2, 1}));
    TransformExtensions::SetScale2D(n, 3.0f, 4.0f);
    EXPECT_EQ(n._scale, (V3{3, 4, 1}));
    TransformExtensions::SetScale2D(n, V2{5, 6});
    EXPECT_EQ(n._scale, (V3{5, 6, 1}));
    TransformExtensions::SetScale(n, 0.5f);
    EXPECT_EQ(n._scale, (V3{0.5f, 0.5f, 0.5f}));
    TransformExtensions::SetScale(n, 1.0f, 2.0f, 3.0f);
    EXPECT_EQ(n._scale, (V3{1, 2, 3}));
    TransformExtensions::SetScale(n, V3{7, 8, 9});
    EXPECT_EQ(n._scale, (V3{7, 8, 9}));

    FlatNode flat;
    TransformExtensions::SetScale(flat, 1.0f, 2.0f, 3.0f);
    EXPECT_EQ(flat._scale, (V2{1, 2}));
}

TEST(TransformExtensions, SetPivotKeepsTheRectangleInPlace) {
    FakeRect r;  // 100 x 50 at local position (0, 0), pivot in the middle
    const V2 corner = r.Corner();
    TransformExtensions::SetPivot(&r, V2{0, 0});
    EXPECT_EQ(r.pivot(), (V2{0, 0}));
    EXPECT_EQ(r.localPosition(), (V2{-50, -25}));
    EXPECT_EQ(r.Corner(), corner);
    TransformExtensions::SetPivot(static_cast<FakeRect*>(nullptr), V2{1, 1});  // nothing happens
}

TEST(TransformExtensions, FindPathWalksChildrenByName) {
    auto* root = engine::Object::Create("Root");
    auto* a = engine::Object::Create("a", root);
    auto* b = engine::Object::Create("b", a);
    engine::Object::Create("b", root);  // a namesake elsewhere is not on the path

    EXPECT_EQ(TransformExtensions::FindPath(root, "a//b/"), b);
    EXPECT_EQ(TransformExtensions::FindPath(root, "/a/b"), b);
    EXPECT_EQ(TransformExtensions::FindPath(root, ""), root);
    EXPECT_EQ(TransformExtensions::FindPath(root, "a"), a);
    try {
        TransformExtensions::FindPath(root, "a/c/b");
        FAIL() << "a missing part must throw";
    } catch (const lm::MissingObjectError& e) {
        EXPECT_STREQ(e.what(), "Cant find part \"c\" of path \"a/c/b\"");
    }
}
