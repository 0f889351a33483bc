// Comparing two frames' draw commands: where the pixels differ, and only there.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/render/DrawList.h"

using engine::render::Damage;
using engine::render::DrawList;

namespace {

// Stand-in textures: only their ids are compared, never their pixels.
SDL_Texture* const kTexA = reinterpret_cast<SDL_Texture*>(0x10);
SDL_Texture* const kTexB = reinterpret_cast<SDL_Texture*>(0x20);
const SDL_Rect kScreen{0, 0, 540, 960};
const SDL_Color kWhite{255, 255, 255, 255};

// Adds one copy at its natural size: the source rectangle starts at 0,0 and has the same w and h
// as the target. Id 1 goes with kTexA and another id with kTexB, so a changed id changes the
// texture too.
void Copy(DrawList& l, std::uint64_t id, int x, int y, int w = 40, int h = 30, SDL_Color c = kWhite,
          const SDL_Rect* clip = nullptr) {
    l.AddCopy(id == 1 ? kTexA : kTexB, id, {0, 0, w, h}, {x, y}, c, clip);
}

// A textured quad with corners at whole pixels.
void Quad(DrawList& l, float x, float y, float w, float h) {
    const SDL_Color c = kWhite;
    const SDL_Vertex v[4] = {{{x, y + h}, c, {0, 1}}, {{x + w, y + h}, c, {1, 1}}, {{x + w, y}, c, {1, 0}},
                             {{x, y}, c, {0, 0}}};
    // Two triangles share the diagonal from vertex 0 (bottom left) to vertex 2 (top right), which
    // fills the quad without a gap.
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    l.AddMesh(v, 4, idx, 6, kTexA, 1, nullptr);
}

// One rectangle has to hold all of want. Two rectangles that hold it only between them count as
// not covered, so this is stricter than asking whether each pixel is damaged.
bool Covers(const std::vector<SDL_Rect>& rects, SDL_Rect want) {
    for (const SDL_Rect& r : rects)
        if (r.x <= want.x && r.y <= want.y && r.x + r.w >= want.x + want.w && r.y + r.h >= want.y + want.h)
            return true;
    return false;
}
// Adds the rectangles up one by one, so pixels under two of them count twice and the sum is never
// below the area really touched.
long long Area(const std::vector<SDL_Rect>& rects) {
    long long a = 0;
    for (const SDL_Rect& r : rects) a += static_cast<long long>(r.w) * r.h;
    return a;
}

DrawList Scene() {
    DrawList l;
    l.AddFill({0, 0, 540, 960}, {240, 230, 220, 255}, nullptr);
    // Each copy is 30 high and the next starts 40 lower, so none overlap. The last, at 485,860,
    // still ends inside the 540 x 960 screen.
    for (int i = 0; i < 20; ++i) Copy(l, 1 + i % 2, 10 + 25 * i, 100 + 40 * i);
    return l;
}

TEST(FrameDamage, TheSameCommandsDamageNothing) {
    const DrawList a = Scene(), b = Scene();
    EXPECT_TRUE(Damage(a, b, kScreen).empty());
    EXPECT_TRUE(Damage(DrawList{}, DrawList{}, kScreen).empty());
}

TEST(FrameDamage, AChangedCommandDamagesWhereItWasAndWhereItIs) {
    struct Case {
        const char* what;
        void (*change)(DrawList&);
        std::vector<SDL_Rect> covered;  // must be in the damage
        long long maxArea;
    };
    // One copy is 40 x 30 = 1200 pixels. The moved one may damage its old and its new place, hence
    // 2400; the others stay within the old place.
    const std::vector<Case> cases = {
        {"moved", [](DrawList& l) { Copy(l, 1, 300, 500); }, {{300, 500, 40, 30}, {210, 460, 40, 30}}, 2400},
        {"recoloured", [](DrawList& l) { Copy(l, 1, 210, 460, 40, 30, {255, 0, 0, 255}); }, {{210, 460, 40, 30}},
         1200},
        {"another texture", [](DrawList& l) { Copy(l, 2, 210, 460); }, {{210, 460, 40, 30}}, 1200},
        {"clipped", [](DrawList& l) {
             // The clip spans x 200 to 230 and y 450 to 480, which leaves 20 x 20 pixels of the
             // copy at 210,460.
             const SDL_Rect clip{200, 450, 30, 30};
             Copy(l, 1, 210, 460, 40, 30, kWhite, &clip);
         },
         {{210, 460, 20, 20}}, 1200},
    };
    for (const Case& k : cases) {
        DrawList before, after;
        before.AddFill({0, 0, 540, 960}, {240, 230, 220, 255}, nullptr);
        after.AddFill({0, 0, 540, 960}, {240, 230, 220, 255}, nullptr);
        Copy(before, 2, 50, 50);
        Copy(after, 2, 50, 50);
        // The changed command sits between equal ones, so the comparison has to match commands on
        // both sides of it.
        Copy(before, 1, 210, 460);
        k.change(after);
        Copy(before, 2, 400, 800);
        Copy(after, 2, 400, 800);
        const auto rects = Damage(before, after, kScreen);
        for (const SDL_Rect& want : k.covered) EXPECT_TRUE(Covers(rects, want)) << k.what;
        EXPECT_LE(Area(rects), k.maxArea) << k.what << ": the unchanged commands stay out";
        EXPECT_FALSE(Covers(rects, {50, 50, 40, 30})) << k.what;
    }
}

TEST(FrameDamage, InsertedRemovedAndReorderedCommands) {
    const DrawList base = Scene();
    DrawList inserted = Scene();
    // The copy ends at y 35 and the first one of Scene starts at y 100, so nothing else is touched
    // and 1200 is the new copy alone.
    Copy(inserted, 1, 5, 5);  // on top of everything
    auto rects = Damage(base, inserted, kScreen);
    EXPECT_TRUE(Covers(rects, {5, 5, 40, 30}));
    EXPECT_LE(Area(rects), 1200);
    rects = Damage(inserted, base, kScreen);  // and gone again
    EXPECT_TRUE(Covers(rects, {5, 5, 40, 30}));
    EXPECT_LE(Area(rects), 1200);

    // Two overlapping copies drawn in the other order: their overlap changes.
    DrawList ab, ba;
    // The copies span 100 to 140 by 100 to 130 and 120 to 160 by 110 to 140, so they share 20 x 20
    // pixels at 120,110. Only there does the order show.
    Copy(ab, 1, 100, 100);
    Copy(ab, 2, 120, 110);
    Copy(ba, 2, 120, 110);
    Copy(ba, 1, 100, 100);
    rects = Damage(ab, ba, kScreen);
    EXPECT_TRUE(Covers(rects, {120, 110, 20, 20})) << "the overlap is drawn again";
}

TEST(FrameDamage, ATexturedMeshReachedByDamageIsDrawnWhole) {
    DrawList before, after;
    Quad(before, 100, 100, 200, 100);
    Quad(after, 100, 100, 200, 100);
    // The copy moves by 2 pixels, so its own damage is 22 x 20 and meets just the corner of the
    // quad. The whole 200 x 100 quad is still expected in one rectangle.
    Copy(before, 2, 90, 90, 20, 20);  // over the quad's corner
    Copy(after, 2, 92, 90, 20, 20);
    const auto rects = Damage(before, after, kScreen);
    EXPECT_TRUE(Covers(rects, {100, 100, 200, 100})) << "the mesh is not cut by the damage";
}

TEST(FrameDamage, ManyScatteredChangesStayFewRectanglesInsideTheScreen) {
    DrawList before, after;
    for (int i = 0; i < 40; ++i) {
        Copy(before, 1, (i * 97) % 500, (i * 53) % 900, 10, 10);
        // Each copy moves 3 to the right, so its old and new places together are 13 wide and 10
        // high, the size looked for below.
        Copy(after, 1, (i * 97) % 500 + 3, (i * 53) % 900, 10, 10);
    }
    // It spans x -20 to 40 and y 950 to 1010. Cut to the screen, 40 x 10 pixels at 0,950 are left.
    Copy(after, 1, -20, 950, 60, 60);  // partly off the screen
    const auto rects = Damage(before, after, kScreen);
    EXPECT_LE(rects.size(), engine::render::kMaxDamageRects);
    for (int i = 0; i < 40; ++i) EXPECT_TRUE(Covers(rects, {(i * 97) % 500, (i * 53) % 900, 13, 10})) << i;
    for (const SDL_Rect& r : rects) {
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.w, kScreen.w);
        EXPECT_LE(r.y + r.h, kScreen.h);
    }
    EXPECT_TRUE(Covers(rects, {0, 950, 40, 10}));
}

}  // namespace
