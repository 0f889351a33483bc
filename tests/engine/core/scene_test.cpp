// Scenes: single and additive loads, unloads, the persistent scene.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "support/FrameDriver.h"
#include "support/TestEnv.h"

using engine::LoadSceneMode;
using engine::Object;
using engine::SceneManager;
using engine::Weak;
using lmtest::FrameDriver;

namespace {
// Builds scenes from registered builder functions and checks which objects survive a load or an
// unload. A Noted component adds its object's name to this shared list in OnDestroy, so a test can
// compare both who was destroyed and in what order. SetUp empties the list and registers the
// builders; TearDown resets the manager, which can itself destroy objects and add names, so each
// test relies on the clearing at its start.
std::vector<std::string> g_destroyed;

struct Noted : engine::Component {
    void OnDestroy() override { g_destroyed.push_back(GetObject().Name()); }
};

class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        g_destroyed.clear();
        SceneManager::Register("Boot", [](engine::Scene&) {
            // Splash stays in the scene being built, so it goes when Boot is unloaded, unlike the
            // object made next.
            Object::Create("Splash")->AddComponent<Noted>();
            auto* boot = Object::Create("Boot");
            boot->AddComponent<Noted>();
            // Moves the object to the persistent scene while the builder still runs, so Boot the
            // object outlives Boot the scene.
            boot->DontDestroyOnLoad();
        });
        SceneManager::Register("Main", [](engine::Scene&) {
            auto* menu = Object::Create("Menu");
            menu->AddComponent<Noted>();
            Object::Create("Button", menu)->AddComponent<Noted>();
        });
        SceneManager::Register("Broken", [](engine::Scene&) {
            // Made before the throw, so a failing load has something to leave behind.
            Object::Create("Half");
            throw std::runtime_error("builder failed");
        });
    }
    void TearDown() override { SceneManager::Reset(); }
};
}  // namespace

TEST_F(Scenes, AdditiveLoadThenUnloadOfTheFirstScene) {
    auto* boot = SceneManager::Load("Boot");
    ASSERT_NE(boot, nullptr);
    EXPECT_EQ(&SceneManager::Active(), boot);
    EXPECT_EQ(SceneManager::FindObject("Boot")->GetScene(), &SceneManager::Persistent());

    auto* main = SceneManager::Load("Main", LoadSceneMode::Additive);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(&SceneManager::Active(), boot);  // an additive load keeps the active scene
    EXPECT_EQ(SceneManager::FindObject("Menu/Button")->GetScene(), main);
    EXPECT_NE(SceneManager::FindObject("Splash"), nullptr);

    EXPECT_TRUE(SceneManager::Unload("Boot"));
    EXPECT_EQ(g_destroyed, std::vector<std::string>{"Splash"});
    EXPECT_EQ(SceneManager::FindObject("Splash"), nullptr);
    // The active scene is gone, so the remaining ordinary scene takes its place.
    EXPECT_EQ(&SceneManager::Active(), main);
    EXPECT_NE(SceneManager::FindObject("Boot"), nullptr);  // survives in the persistent scene
    // The scene is no longer loaded; the surviving object of the same name does not count.
    EXPECT_FALSE(SceneManager::Unload("Boot"));
    FrameDriver::Step();
    // Main and the persistent scene.
    EXPECT_EQ(SceneManager::All().size(), 2u);
}

TEST_F(Scenes, SingleLoadReplacesEverythingButThePersistentScene) {
    SceneManager::Load("Boot");
    SceneManager::Load("Main", LoadSceneMode::Additive);
    auto* again = SceneManager::Load("Main");
    // Main was loaded last and goes first, parent before child, then Boot's Splash. The new Menu
    // and Button are alive and not in the list.
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"Menu", "Button", "Splash"}));
    EXPECT_EQ(SceneManager::All().size(), 2u);
    EXPECT_EQ(&SceneManager::Active(), again);
    EXPECT_NE(SceneManager::FindObject("Boot"), nullptr);
    EXPECT_EQ(SceneManager::Get("Boot"), nullptr);
}

TEST_F(Scenes, UnloadDestroysRootsAlreadyMarkedForTheEndOfTheFrame) {
    SceneManager::Load("Main");
    auto* menu = SceneManager::FindObject("Menu");
    // This only marks the object; it stays until the end of the frame, so the load below meets a
    // root that is marked but not yet gone.
    Object::Destroy(menu);
    Weak<Object> w(menu);
    // A single load right after: the marked root still gets its callbacks.
    SceneManager::Load("Boot");
    EXPECT_FALSE(w.Alive());
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"Menu", "Button"}));
    FrameDriver::Step();
    // The end of the frame must not run the callbacks again for a root that the load already
    // destroyed.
    EXPECT_EQ(g_destroyed.size(), 2u);
}

TEST_F(Scenes, UnknownOrFailingScenes) {
    EXPECT_EQ(SceneManager::Load("Nope"), nullptr);
    EXPECT_FALSE(SceneManager::Unload("Nope"));
    auto* broken = SceneManager::Load("Broken", LoadSceneMode::Additive);
    ASSERT_NE(broken, nullptr);  // logged; what the builder made stays
    EXPECT_NE(broken->FindRoot("Half"), nullptr);
}

TEST_F(Scenes, ObjectsMadeWhileAnUnloadRunsAreNotLost) {
    struct Spawner : engine::Component {
        // Runs in the middle of the unload that loading Main sets off, when the old scene is
        // already going away.
        void OnDestroy() override { Object::Create("Orphan")->AddComponent<Noted>(); }
    };
    SceneManager::Register("Spawning", [](engine::Scene&) { Object::Create("S")->AddComponent<Spawner>(); });
    SceneManager::Load("Spawning");
    SceneManager::Load("Main");
    // What the destroy callback made went to the persistent scene and still lives.
    auto* orphan = SceneManager::FindObject("Orphan");
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->GetScene(), &SceneManager::Persistent());
    SceneManager::Reset();
    // The orphan is still tracked by the manager, so the reset destroys it and its callback runs.
    EXPECT_EQ(g_destroyed.back(), "Orphan");
}
