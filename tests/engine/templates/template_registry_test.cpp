// Templates: the six placements of a copy, the tree built before it wakes up,
// and what happens with unknown templates, failing builders and missing components.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/templates/TemplateRegistry.h"
#include "support/TestEnv.h"

namespace {
using engine::Object;
using engine::templates::Placement;
using engine::templates::TemplateRegistry;
using engine::templates::Vec3;

struct Panel : engine::Component {
    bool childSeenInAwake = false;
    Vec3 worldInAwake;
    float rotationInAwake = 0;
    int awakes = 0;
    void Awake() override {
        ++awakes;
        childSeenInAwake = GetObject().Find("Body/Label") != nullptr;
        worldInAwake = Placement::WorldPositionOf(GetObject());
        rotationInAwake = Placement::WorldRotationOf(GetObject());
    }
};
struct Other : engine::Component {};

class Templates : public ::testing::Test {
protected:
    void SetUp() override {
        TemplateRegistry::Register("Windows/Panel", [](Object& root) {
            auto* p = root.AddComponent<Placement>();
            p->localPosition = {1, 2, 0};
            p->localRotation = 30;
            root.AddComponent<Panel>();
            Object::Create("Label", Object::Create("Body", &root));
        });
        parent = Object::Create("Canvas");
        auto* pp = parent->AddComponent<Placement>();
        pp->localPosition = {10, 20, 0};
        pp->localRotation = 90;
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

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST_F(Templates, SixPlacements) {
    struct Case {
        const char* what;
        std::function<Panel*()> make;
        bool underParent;
        Vec3 world;
        float worldRotation;
    };
    // The parent sits at (10, 20) turned by 90 degrees; the template's own
    // placement is (1, 2) turned by 30.
    const std::vector<Case> cases = {
        {"own placement", [] { return TemplateRegistry::Instantiate<Panel>("Windows/Panel"); }, false, {1, 2, 0}, 30},
        {"under parent, local kept",
         [this] { return TemplateRegistry::Instantiate<Panel>("Windows/Panel", parent); }, true, {8, 21, 0}, 120},
        {"under parent, world kept",
         [this] { return TemplateRegistry::Instantiate<Panel>("Windows/Panel", parent, true); }, true, {1, 2, 0}, 30},
        {"under parent, flag false",
         [this] { return TemplateRegistry::Instantiate<Panel>("Windows/Panel", parent, false); }, true, {8, 21, 0},
         120},
        {"under parent at a position",
         [this] { return TemplateRegistry::Instantiate<Panel>("Windows/Panel", parent, Vec3{5, 5, 1}); }, true,
         {5, 5, 1}, 120},
        {"at a position and rotation",
         [] { return TemplateRegistry::Instantiate<Panel>("Windows/Panel", Vec3{-3, 4, 0}, 45.0f); }, false,
         {-3, 4, 0}, 45},
        {"under parent at a position and rotation",
         [this] { return TemplateRegistry::Instantiate<Panel>("Windows/Panel", parent, Vec3{0, 7, 0}, -10.0f); },
         true, {0, 7, 0}, -10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Panel* panel = c.make();
        ASSERT_NE(panel, nullptr);
        Object& copy = panel->GetObject();
        EXPECT_EQ(copy.Name(), "Panel");
        EXPECT_EQ(copy.Parent(), c.underParent ? parent : nullptr);
        if (!c.underParent) {
            EXPECT_EQ(copy.GetScene(), &engine::SceneManager::Active());
        }
        ExpectNear(Placement::WorldPositionOf(copy), c.world);
        EXPECT_NEAR(Placement::WorldRotationOf(copy), c.worldRotation, 1e-4);
        // The placement is in force when the copy wakes up, and the tree is whole.
        EXPECT_EQ(panel->awakes, 1);
        EXPECT_TRUE(panel->childSeenInAwake);
        ExpectNear(panel->worldInAwake, c.world);
        EXPECT_NEAR(panel->rotationInAwake, c.worldRotation, 1e-4);
    }
    // Only the copies and the parent remain at the scene's root: no holders left.
    lmtest::RunFrames(1);
    for (Object* root : engine::SceneManager::Active().Roots()) EXPECT_TRUE(root->Name() == "Panel" || root == parent);
}

TEST_F(Templates, EachCopyIsFresh) {
    auto* a = TemplateRegistry::Instantiate<Panel>("Windows/Panel", parent);
    auto* b = TemplateRegistry::Instantiate<Panel>("Windows/Panel", parent);
    ASSERT_TRUE(a && b);
    EXPECT_NE(&a->GetObject(), &b->GetObject());
    a->GetObject().GetComponent<Placement>()->localPosition = {100, 0, 0};
    EXPECT_EQ(b->GetObject().GetComponent<Placement>()->localPosition, (Vec3{1, 2, 0}));
    EXPECT_EQ(parent->ChildCount(), 2u);
}

TEST_F(Templates, RootLeftInactiveByBuilderStaysAsleep) {
    TemplateRegistry::Register("Hidden", [](Object& root) {
        root.AddComponent<Panel>();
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
    int awakesSeen = -1;
    Object* seenParent = nullptr;
    TemplateRegistry::Request request;
    request.parent = parent;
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
    TemplateRegistry::Register("Broken", [](Object& root) {
        root.AddComponent<Panel>();
        Object::Create("Half", &root);
        throw std::runtime_error("missing sprite");
    });
    const auto rootsBefore = engine::SceneManager::Active().Roots().size();

    EXPECT_EQ(TemplateRegistry::Instantiate("NoSuchTemplate", parent), nullptr);
    EXPECT_EQ(TemplateRegistry::Instantiate("Broken", parent), nullptr);
    EXPECT_EQ(TemplateRegistry::Instantiate<Other>("Windows/Panel", parent), nullptr);
    lmtest::RunFrames(1);

    EXPECT_EQ(engine::SceneManager::Active().Roots().size(), rootsBefore);
    EXPECT_EQ(parent->ChildCount(), 0u);  // the copy without the component was destroyed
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
            const_cast<RecordingHook*>(this)->calls.push_back("get " + o.Name());
            return {7, 7, 7};
        }
        float WorldRotation(const Object&) const override { return 15; }
        void SetWorldPosition(Object& o, Vec3 p) override {
            calls.push_back("pos " + o.Name() + " " + std::to_string(static_cast<int>(p.x)));
        }
        void SetWorldRotation(Object& o, float d) override {
            calls.push_back("rot " + o.Name() + " " + std::to_string(static_cast<int>(d)));
        }
    };
    auto hook = std::make_shared<RecordingHook>();
    TemplateRegistry::SetPlacementHook(hook);
    ASSERT_NE(TemplateRegistry::Instantiate("Windows/Panel", parent, true), nullptr);
    ASSERT_NE(TemplateRegistry::Instantiate("Windows/Panel", parent, Vec3{3, 0, 0}, 60.0f), nullptr);
    TemplateRegistry::SetPlacementHook(nullptr);
    EXPECT_EQ(hook->calls, (std::vector<std::string>{"get Panel", "pos Panel 7", "rot Panel 15", "get Panel",
                                                     "pos Panel 3", "rot Panel 60"}));
}

}  // namespace
