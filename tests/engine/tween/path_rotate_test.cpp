// Path tweens through points, rotation modes, one value to several places,
// and tweens of 2-D and 3-D values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/canvas/Geometry.h"
#include "engine/tween/Tweens.h"
#include "support/TestEnv.h"

using engine::Color;
using engine::Ease;
using engine::LoopType;
using engine::RotateMode;
using engine::Tweens;
using engine::Vec2;
using engine::Vec3;

namespace {
float Dist(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }
}  // namespace

TEST(TweenPath, CatmullRomPathThroughThePointsFromTheStartValue) {
    // The value differs from the start set below, so a path that read its start when it was
    // created would set out from the wrong place.
    Vec3 pos{300.0f, 100.0f, 0.0f};
    const std::vector<Vec3> points = {{-200.0f, -600.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    auto path = Tweens::Path<Vec3>([&] { return pos; }, [&](Vec3 v) { pos = v; }, points, 0.5f, 10)
                    .SetEase(Ease::Linear);
    const Vec3 start{100.0f, 100.0f, 0.0f};
    pos = start;  // the path starts where the value is when it starts

    // The trail holds the start and one position per frame. The 0.5 s path takes 100 frames of
    // 0.005 s, which makes 101 entries.
    std::vector<Vec3> trail{pos};
    while (path.IsActive()) {
        lmtest::RunFrames(1, 0.005f);
        trail.push_back(pos);
    }
    ASSERT_EQ(trail.size(), 101u);
    EXPECT_FLOAT_EQ(trail.back().x, 0.0f);
    EXPECT_FLOAT_EQ(trail.back().y, 0.0f);
    float nearest = 1e9f;
    // The whole way is roughly 1394 long, about 14 per frame. Some frame must then come within
    // about 7 of the middle point, which is why 8 is enough below.
    for (const auto& p : trail) nearest = std::min(nearest, Dist(p, points[0]));
    EXPECT_LT(nearest, 8.0f);  // within a step of the middle point

    // A curve, not two straight lines: it leaves the chords a little.
    auto offChord = [](const Vec3& p, const Vec3& a, const Vec3& b) {
        // The cross product divided by the length of the chord is the distance from the line
        // through a and b. Leaving out z is fine here because every point has a z of 0.
        const float dx = b.x - a.x, dy = b.y - a.y;
        return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / std::hypot(dx, dy);
    };
    float most = 0.0f;
    // The first stretch is about 762 of 1394 long, so the middle point is passed near entry 55.
    // The entries from 50 to 55 are left out, so that no position is held against the wrong chord
    // around the corner.
    for (std::size_t i = 0; i < 50; ++i) most = std::max(most, offChord(trail[i], start, points[0]));
    for (std::size_t i = 56; i < trail.size(); ++i) most = std::max(most, offChord(trail[i], points[0], points[1]));
    EXPECT_GT(most, 2.0f);
    EXPECT_LT(most, 10.0f);
}

TEST(TweenPath, EqualTimesCoverNearlyEqualLengths) {
    Vec2 pos{0.0f, 0.0f};
    auto path = Tweens::Path<Vec2>([&] { return pos; }, [&](Vec2 v) { pos = v; }, {{100.0f, 100.0f}, {200.0f, 0.0f}},
                                 1.0f)
                    .SetEase(Ease::Linear);
    std::vector<float> steps;
    while (path.IsActive()) {
        const Vec2 before = pos;
        lmtest::RunFrames(1, 0.02f);
        // The distance covered in one frame. At constant speed these are all alike, although the
        // path bends at its middle point.
        steps.push_back(std::hypot(pos.x - before.x, pos.y - before.y));
    }
    ASSERT_EQ(steps.size(), 50u);
    const auto [lo, hi] = std::minmax_element(steps.begin(), steps.end());
    // The longest step may be at most a tenth longer than the shortest.
    EXPECT_LT(*hi / *lo, 1.1f);
    EXPECT_FLOAT_EQ(pos.x, 200.0f);
}

TEST(TweenPath, TweensOfVectorsAndColours) {
    Vec2 anchored{10.0f, 20.0f};
    // The returned handle is dropped here and below; the tweens run on without it.
    Tweens::To<Vec2>([&] { return anchored; }, [&](Vec2 v) { anchored = v; }, Vec2{30.0f, -20.0f}, 1.0f)
        .SetEase(Ease::Linear);
    Vec3 scale{1.0f, 1.0f, 1.0f};
    // The end value is an offset because the tween is relative: each loop adds 0.5, from 1 to 1.5
    // and then to 2. Half a loop in, the scale is 1.25.
    Tweens::To<Vec3>([&] { return scale; }, [&](Vec3 v) { scale = v; }, Vec3{0.5f, 0.5f, 0.5f}, 1.0f)
        .SetEase(Ease::Linear)
        .SetRelative()
        .SetLoops(2, LoopType::Incremental);
    Color colour{1.0f, 1.0f, 1.0f, 0.0f};
    Tweens::To<Color>([&] { return colour; }, [&](Color c) { colour = c; }, Color{0.0f, 0.5f, 1.0f, 1.0f}, 1.0f)
        .SetEase(Ease::Linear);

    lmtest::RunFrames(1, 0.5f);
    EXPECT_FLOAT_EQ(anchored.x, 20.0f);
    EXPECT_FLOAT_EQ(anchored.y, 0.0f);
    EXPECT_FLOAT_EQ(scale.x, 1.25f);
    EXPECT_FLOAT_EQ(colour.r, 0.5f);
    EXPECT_FLOAT_EQ(colour.g, 0.75f);
    EXPECT_FLOAT_EQ(colour.a, 0.5f);
    // This brings the time to 2 s, which the two loops of the scale need. The other two tweens
    // ended at 1 s and must hold their end values.
    lmtest::RunFrames(3, 0.5f);
    EXPECT_FLOAT_EQ(anchored.x, 30.0f);
    EXPECT_FLOAT_EQ(scale.z, 2.0f);  // relative by 0.5, twice
    EXPECT_FLOAT_EQ(colour.b, 1.0f);
}

TEST(TweenRotate, ShortestBeyond360AndRelative) {
    struct Case {
        RotateMode mode;
        float start, angle;
        float mid, end;  // linear, at half time and at the end
    };
    // The angles are not wrapped into one turn. From 10 to 350 the short way is 20 degrees back,
    // so the end is -10, and 720 is two whole turns, which the shortest mode treats as no turn at
    // all.
    const Case cases[] = {
        {RotateMode::Shortest, 350.0f, 10.0f, 360.0f, 370.0f},  // over 360, not back through 180
        {RotateMode::Shortest, 10.0f, 350.0f, 0.0f, -10.0f},
        {RotateMode::Shortest, 0.0f, 720.0f, 0.0f, 0.0f},
        {RotateMode::Beyond360, 0.0f, 720.0f, 360.0f, 720.0f},
        {RotateMode::Relative, 30.0f, 90.0f, 75.0f, 120.0f},
    };
    for (const auto& c : cases) {
        // The number tells the rows apart in a failure: the mode counts thousands and the angle is
        // added to it.
        SCOPED_TRACE(static_cast<int>(c.mode) * 1000 + static_cast<int>(c.angle));
        float z = c.start;
        auto t = Tweens::Rotate([&] { return z; }, [&](float v) { z = v; }, c.angle, 1.0f, c.mode)
                     .SetEase(Ease::Linear);
        lmtest::RunFrames(1, 0.5f);
        EXPECT_FLOAT_EQ(z, c.mid);
        lmtest::RunFrames(1, 0.5f);
        EXPECT_FLOAT_EQ(z, c.end);
        EXPECT_FALSE(t.IsActive());
    }

    // Relative with incremental loops keeps turning the same way.
    float z = 0.0f;
    // Each loop starts from where the last one ended, so four turns of -45 give -180.
    Tweens::Rotate([&] { return z; }, [&](float v) { z = v; }, -45.0f, 0.25f, RotateMode::Relative)
        .SetEase(Ease::Linear)
        .SetLoops(4, LoopType::Incremental);
    lmtest::RunFrames(4, 0.25f);
    EXPECT_FLOAT_EQ(z, -180.0f);
}

TEST(TweenValue, OneValueToSeveralPlacesAndAFreeFloat) {
    float a = 1.0f, b = 5.0f, c = 9.0f;
    // The start is read from a alone. Once the tween runs, b and c leave their 5 and 9 and take
    // the same value as a, which is 0.5 halfway from 1 to 0.
    Tweens::ToAll([&] { return a; }, {[&](float v) { a = v; }, [&](float v) { b = v; }, [&](float v) { c = v; }},
                  0.0f, 1.0f)
        .SetEase(Ease::Linear);
    std::vector<float> seen;
    Tweens::Float(10.0f, 20.0f, 1.0f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    lmtest::RunFrames(1, 0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_FLOAT_EQ(c, 0.5f);
    lmtest::RunFrames(1, 0.5f);
    // Exactly one call per frame, and none for the start value of 10.
    EXPECT_EQ(seen, (std::vector<float>{15.0f, 20.0f}));

    int called = 0;
    auto delayed = Tweens::DelayedCall(0.5f, [&] { ++called; });
    // The call is due at 0.5 s, so the first quarter second must not trigger it and the second one
    // must.
    lmtest::RunFrames(1, 0.25f);
    EXPECT_EQ(called, 0);
    lmtest::RunFrames(1, 0.25f);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(delayed.IsActive());
}
