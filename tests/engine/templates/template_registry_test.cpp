// Templates: the six placements of a copy, the tree built before it wakes up,
// and what happens with unknown templates, failing builders and missing components.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/UIFactory.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/templates/TemplateRegistry.h"
#include "support/TestEnv.h"

namespace {
using engine::Object;
using engine::RectTransform;
using engine::Vec2;
using engine::Vec3;
using engine::templates::TemplateRegistry;

// Length of the world x axis of the rectangle.
float WorldScale(const RectTransform& rt) {
    // (a, b) is where the matrix sends the x unit vector, and turning does not change its length.
    // Scale 2 turned by 120 degrees gives about (-1, 1.73), whose length is 2.
    const engine::Affine2D m = rt.LocalToWorldMatrix();
    return std::hypot(m.a, m.b);
}

// Records what a component can see at the moment it wakes up, so the tests can tell a copy placed
// before Awake from one moved afterwards.
struct Panel : engine::Component {
    bool childSeenInAwake = false;
    Vec2 worldInAwake;
    float rotationInAwake = 0;
    int awakes = 0;
    void Awake() override {
        ++awakes;
        childSeenInAwake = GetObject().Find("Body/Label") != nullptr;
        // The "Plain" and "Hidden" templates add this component without a rectangle; the recorded
        // placement then keeps its defaults.
        if (const auto* rt = GetObject().GetComponent<RectTransform>()) {
            worldInAwake = rt->position();
            rotationInAwake = rt->worldRotationZ();
        }
    }
};
// No template here adds this component, so asking for it makes a copy that builds well but has to
// be rejected.
struct Other : engine::Component {};

class Templates : public ::testing::Test {
protected:
    void SetUp() override {
        TemplateRegistry::Register("Windows/Panel", [](Object& root) {
            auto* rt = root.AddComponent<RectTransform>();
            rt->SetAnchoredPosition({1, 2});
            rt->SetRotationZ(30);
            root.AddComponent<Panel>();
            // The inner call runs first: Body goes under the root, then Label under Body. That
            // gives the path "Body/Label" that Panel looks up in Awake.
            engine::UIFactory::CreateObject("Label", engine::UIFactory::CreateObject("Body", &root));
        });
        RectTransform* prt = engine::UIFactory::CreateObject("Canvas");
        prt->SetAnchoredPosition({10, 20});
        prt->SetRotationZ(90);
        prt->SetLocalScale({2, 2});
        parent = &prt->GetObject();
        // The sink holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture dies. Each line is copied into a string because a view does not own its text.
        engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { logs.emplace_back(line); });
    }
    void TearDown() override {
        engine::Log::SetSink({});
        TemplateRegistry::Clear();
        engine::App::Shutdown();
    }
    Object* parent = nullptr;
    std::vector<std::string> logs;
};

// Compares with a tolerance because turning by 90 or 120 degrees in floating point leaves small
// rounding errors.
void ExpectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
}

TEST_F(Templates, SixPlacements) {
    // A null expectedParent means the copy belongs at the root of the active scene. The world
    // values are what the copy must show both inside Awake and after Instantiate returns.
    struct Case {
        const char* what;
        std::function<Panel*()> make;
        Object* expectedParent;
        Vec2 world;
        float worldRotation;
        float worldScale;
    };
    // The parent sits at (10, 20), turned by 90 degrees and scaled by 2; the
    // template's own placement is (1, 2) turned by 30. Its local placement
    // under the parent is therefore (10, 20) + 2 * (-2, 1), turned by 120.
    // A plain object under the parent places like the parent's rectangle.
    Object* group = Object::Create("Group", parent);
    // Turning (1, 2) by 90 degrees gives (-2, 1), hence world (6, 22) when the local placement is
    // kept. Keeping the world placement instead needs local (-9, 4.5), turned by -60 and scaled by
    // 0.5. A given position or rotation is a world value and replaces just that part: with a
    // position alone the turn stays 30 + 90 = 120, and the parent's scale of 2 still applies.
    const std::vector<Case> cases = {
        {"own placement", [] { return TemplateRegistry::Instantiate<Panel>("Windows/Panel"); }, nullptr, {1, 2}, 30,
         1},
        {"under parent, local kept",
         [this] { return TemplateRegistry::Instantiate<Panel>("Windows/Panel", parent); }, parent, {6, 22}, 120, 2},
        {"under parent, world kept",
         [this] { return TemplateRegistry::Instantiate<Panel>("Windows/Panel", parent, true); }, parent, {1, 2}, 30,
         1},
        {"under parent, flag false",
         [this] { return TemplateRegistry::Instantiate<Panel>("Windows/Panel", parent, false); }, parent, {6, 22},
         120, 2},
        {"under parent at a position",
         [this] { return TemplateRegistry::Instantiate<Panel>("Windows/Panel", parent, Vec3{5, 5, 1}); }, parent,
         {5, 5}, 120, 2},
        {"at a position and rotation",
         [] { return TemplateRegistry::Instantiate<Panel>("Windows/Panel", Vec3{-3, 4, 0}, 45.0f); }, nullptr,
         {-3, 4}, 45, 1},
        {"under parent at a position and rotation",
         [this] { return TemplateRegistry::Instantiate<Panel>("Windows/Panel", parent, Vec3{0, 7, 0}, -10.0f); },
         parent, {0, 7}, -10, 2},
        {"under a plain object, local kept",
         [group] { return TemplateRegistry::Instantiate<Panel>("Windows/Panel", group); }, group, {6, 22}, 120, 2},
        {"under a plain object, world kept",
         [group] { return TemplateRegistry::Instantiate<Panel>("Windows/Panel", group, true); }, group, {1, 2}, 30, 1},
    };
    for (const auto& c : cases) {
        // All cases share the checks below, so the trace is what names the failing one.
        SCOPED_TRACE(c.what);
        Panel* panel = c.make();
        ASSERT_NE(panel, nullptr);
        Object& copy = panel->GetObject();
        // The copy is named after the last part of the template's path, not the whole
        // "Windows/Panel".
        EXPECT_EQ(copy.Name(), "Panel");
        EXPECT_EQ(copy.Parent(), c.expectedParent);
        if (!c.expectedParent) {
            EXPECT_EQ(copy.GetScene(), &engine::SceneManager::Active());
        }
        const auto* rt = copy.GetComponent<RectTransform>();
        ASSERT_NE(rt, nullptr);
        ExpectNear(rt->position(), c.world);
        EXPECT_NEAR(rt->worldRotationZ(), c.worldRotation, 1e-4);
        EXPECT_NEAR(WorldScale(*rt), c.worldScale, 1e-4);
        // The placement is in force when the copy wakes up, and the tree is whole.
        EXPECT_EQ(panel->awakes, 1);
        EXPECT_TRUE(panel->childSeenInAwake);
        ExpectNear(panel->worldInAwake, c.world);
        EXPECT_NEAR(panel->rotationInAwake, c.worldRotation, 1e-4);
    }
    // Only the copies and the parent remain at the scene's root: no holders left.
    lmtest::RunFrames(1);
    // Copies made under the parent or the group are not roots, so the names allowed here cover
    // just the parentless copies.
    for (Object* root : engine::SceneManager::Active().Roots()) EXPECT_TRUE(root->Name() == "Panel" || root == parent);
}

TEST_F(Templates, ARootWithoutARectangleGetsOneOnlyWhenPlaced) {
    TemplateRegistry::Register("Plain", [](Object& root) { root.AddComponent<Panel>(); });
    // With no rectangle there is no placement to preserve, so asking to keep the world placement
    // must not add one. The explicit position and rotation further down do need one.
    Object* kept = TemplateRegistry::Instantiate("Plain", parent, true);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Parent(), parent);
    EXPECT_EQ(kept->GetComponent<RectTransform>(), nullptr);

    Object* placed = TemplateRegistry::Instantiate("Plain", parent, Vec3{3, 4, 0}, 15.0f);
    ASSERT_NE(placed, nullptr);
    const auto* rt = placed->GetComponent<RectTransform>();
    ASSERT_NE(rt, nullptr);
    // World coordinates: the parent's (10, 20), turn and scale must not shift them.
    ExpectNear(rt->position(), {3, 4});
    EXPECT_NEAR(rt->worldRotationZ(), 15, 1e-4);
}

TEST_F(Templates, EachCopyIsFresh) {
    auto* a = TemplateRegistry::Instantiate<Panel>("Windows/Panel", parent);
    auto* b = TemplateRegistry::Instantiate<Panel>("Windows/Panel", parent);
    ASSERT_TRUE(a && b);
    EXPECT_NE(&a->GetObject(), &b->GetObject());
    // Moving one copy must leave the other at the builder's values. The anchored position is
    // local, so it reads (1, 2) although the world position under this parent is (6, 22).
    a->GetObject().GetComponent<RectTransform>()->SetAnchoredPosition({100, 0});
    EXPECT_EQ(b->GetObject().GetComponent<RectTransform>()->anchoredPosition(), (Vec2{1, 2}));
    EXPECT_EQ(parent->ChildCount(), 2u);
}

TEST_F(Templates, RootLeftInactiveByBuilderStaysAsleep) {
    TemplateRegistry::Register("Hidden", [](Object& root) {
        root.AddComponent<Panel>();
        // The builder's own choice has to survive Instantiate, which otherwise wakes the copy.
        // Awake is then merely put off until the first SetActive(true), and runs once.
        root.SetActive(false);
    });
    auto* panel = TemplateRegistry::Instantiate<Panel>("Hidden", parent);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->GetObject().ActiveSelf());
    EXPECT_EQ(panel->awakes, 0);
    panel->GetObject().SetActive(true);
    EXPECT_EQ(panel->awakes, 1);
}

TEST_F(Templates, BeforeActivateSeesThePlacedCopyAsleep) {
    // Starts at -1 so that a callback that never ran is told apart from one that saw 0 awakes.
    int awakesSeen = -1;
    Object* seenParent = nullptr;
    TemplateRegistry::Request request;
    request.parent = parent;
    // Capturing locals by reference works because the callback runs inside Instantiate, after the
    // copy has its parent and before Awake.
    request.beforeActivate = [&](Object& copy) {
        awakesSeen = copy.GetComponent<Panel>()->awakes;
        seenParent = copy.Parent();
    };
    auto* panel = TemplateRegistry::Instantiate<Panel>("Windows/Panel", request);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(awakesSeen, 0);
    EXPECT_EQ(seenParent, parent);
    EXPECT_EQ(panel->awakes, 1);
}

TEST_F(Templates, FailuresLeaveNothingBehind) {
    // Throws after a component and a child already exist, so the half-built tree has to be removed
    // too, and the exception's text has to reach the log.
    TemplateRegistry::Register("Broken", [](Object& root) {
        root.AddComponent<Panel>();
        Object::Create("Half", &root);
        throw std::runtime_error("missing sprite");
    });
    const auto rootsBefore = engine::SceneManager::Active().Roots().size();

    EXPECT_EQ(TemplateRegistry::Instantiate("NoSuchTemplate", parent), nullptr);
    EXPECT_EQ(TemplateRegistry::Instantiate("Broken", parent), nullptr);
    EXPECT_EQ(TemplateRegistry::Instantiate<Other>("Windows/Panel", parent), nullptr);
    // The frame runs before the counts so that objects whose destruction waits for it are gone by
    // then.
    lmtest::RunFrames(1);

    EXPECT_EQ(engine::SceneManager::Active().Roots().size(), rootsBefore);
    EXPECT_EQ(parent->ChildCount(), 0u);  // the copy without the component was destroyed
    // Both fragments must be in the same line; a name in one message and a reason in another would
    // not tie the failure to its template.
    auto mentions = [&](const std::string& a, const std::string& b) {
        for (auto& l : logs)
            if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(mentions("NoSuchTemplate", "no template"));
    EXPECT_TRUE(mentions("Broken", "missing sprite"));
    EXPECT_TRUE(mentions("Windows/Panel", "Other"));
}

TEST_F(Templates, PlacementGoesThroughTheInstalledHook) {
    struct RecordingHook : engine::templates::IPlacementHook {
        std::vector<std::string> calls;
        Vec3 WorldPosition(const Object& o) const override {
            // The interface makes this method const, yet the call has to be recorded. The cast is
            // well defined because the hook object itself is not created const.
            const_cast<RecordingHook*>(this)->calls.push_back("get " + o.Name());
            return {7, 7, 7};
        }
        // Leaves no entry in calls; its use shows through the value 15 arriving in
        // SetWorldRotation.
        float WorldRotation(const Object&) const override { return 15; }
        void SetWorldPosition(Object& o, Vec3 p) override {
            // Cast to int so the entry reads "7" and not "7.000000".
            calls.push_back("pos " + o.Name() + " " + std::to_string(static_cast<int>(p.x)));
        }
        void SetWorldRotation(Object& o, float d) override {
            calls.push_back("rot " + o.Name() + " " + std::to_string(static_cast<int>(d)));
        }
    };
    auto hook = std::make_shared<RecordingHook>();
    TemplateRegistry::SetPlacementHook(hook);
    // Keeping the world placement reads it through the hook and then writes the same values back:
    // 7 and 15. The next call has its values given, so it writes 3 and 60 and reads no position.
    ASSERT_NE(TemplateRegistry::Instantiate("Windows/Panel", parent, true), nullptr);
    ASSERT_NE(TemplateRegistry::Instantiate("Windows/Panel", parent, Vec3{3, 0, 0}, 60.0f), nullptr);
    // The hook is installed for the whole registry, so it is taken out here. The local shared
    // pointer keeps the recorded calls alive for the check.
    TemplateRegistry::SetPlacementHook(nullptr);
    EXPECT_EQ(hook->calls,
              (std::vector<std::string>{"get Panel", "pos Panel 7", "rot Panel 15", "pos Panel 3", "rot Panel 60"}));
}

}  // namespace
