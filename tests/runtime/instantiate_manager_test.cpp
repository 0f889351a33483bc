// The object factory and the root scope: the factory is the first start-up
// of the root scope; copies of templates get the injection pass (marked
// components on active objects once, the rest nothing); plain objects are
// injected and finished once; use before the root scope is a clear error.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/di/Scope.h"
#include "engine/canvas/RectTransform.h"
#include "engine/templates/Placement.h"
#include "engine/templates/TemplateRegistry.h"
#include "runtime/ApplicationPauseExecute.h"
#include "runtime/GameLifetimeScope.h"
#include "runtime/IAutoInjectable.h"
#include "runtime/InstantiateManager.h"
#include "runtime/MainSceneLifetimeScope.h"
#include "support/TestEnv.h"

namespace imtest {
using engine::Object;
using engine::di::IInitializable;
using engine::di::IInjectable;
using engine::di::Scope;
using engine::di::ScopeBuilder;
using engine::templates::TemplateRegistry;
using engine::Vec3;
using lm::InstantiateManager;

// Runs the object factory against a small client scope, a shop window template and components that
// count what they receive. Components append their wake, inject and finish steps to this shared
// list, so a test can compare the whole order at once. SetUp clears the list, loads an empty scene
// and registers the template; BuildRoot then creates the root scope, and before that the factory's
// calls throw. TearDown clears the templates and shuts the app down, so each test starts without a
// factory.
std::vector<std::string> g_steps;

// Registered as a singleton. Tests compare its address, not its coins, to prove which container
// served a component.
struct Wallet {
    int coins = 100;
};

// A start-up of the game's scope: it needs the factory already in place.
struct GameStart : IInitializable {
    // Records the state at the moment Initialize runs. Asking after the build would prove nothing,
    // since the factory exists by then in any case.
    bool factoryReady = false;
    void Initialize() override { factoryReady = InstantiateManager::HasInstance(); }
};

// The game's scope on top of the root scope.
struct ClientScope : lm::GameLifetimeScope {
    void Configure(ScopeBuilder& b) override {
        // The base registrations go in ahead of the game's own; GameStart expects the factory to
        // be in place when it starts.
        GameLifetimeScope::Configure(b);
        b.Singleton<Wallet>();
        b.Singleton<GameStart, IInitializable>();
    }
};

// Counts what it receives; marked or not by the template parameter.
struct Counted : engine::Component, IInjectable, IInitializable {
    std::string tag;
    int injected = 0;
    int finished = 0;
    // Stays null until Inject runs, which tells an unserved component from a served one.
    Wallet* wallet = nullptr;
    explicit Counted(std::string t) : tag(std::move(t)) {}
    void Awake() override { g_steps.push_back("awake " + tag); }
    void Inject(const Scope& scope) override {
        ++injected;
        // Resolve returns a reference, so this keeps the address of the scope's own wallet, not a
        // copy.
        wallet = &scope.Resolve<Wallet>();
        g_steps.push_back("inject " + tag);
    }
    void Initialize() override {
        ++finished;
        g_steps.push_back("finish " + tag);
    }
};
// Lacks the IAutoInjectable marker, so it is served only when it is the component asked for on the
// root of the copy.
struct Window : Counted {
    using Counted::Counted;
};
// Carries the marker, so the injection pass serves it at whatever depth it stands, provided its
// object is active.
struct Panel : Counted, lm::IAutoInjectable {
    using Counted::Counted;
};

// One template with every case: a requested root component, a marked one beside it, an unmarked
// one in a child, marked ones at two depths and a marked one on an inactive object.
void RegisterShopWindow() {
    TemplateRegistry::Register("Windows/Shop", [](Object& root) {
        root.AddComponent<Window>("window");
        root.AddComponent<Panel>("root panel");
        auto* content = Object::Create("Content", &root);
        content->AddComponent<Window>("unmarked");
        content->AddComponent<Panel>("coins");
        Object::Create("Deep", content)->AddComponent<Panel>("product");
        auto* hidden = Object::Create("Hidden", &root);
        // Switched off before the panel is added, so that panel doesn't wake until a test
        // activates the object.
        hidden->SetActive(false);
        hidden->AddComponent<Panel>("hidden");
    });
}

class FactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list is global; steps from an earlier test would otherwise break the exact
        // comparisons.
        g_steps.clear();
        // The scene has to be registered under its name before Load can ask for it.
        engine::SceneManager::Register("Main", [](engine::Scene&) {});
        engine::SceneManager::Load("Main");
        RegisterShopWindow();
    }
    void TearDown() override {
        TemplateRegistry::Clear();
        engine::App::Shutdown();
    }
    // Adding the component is enough to build the scope. The returned pointer doesn't own it: the
    // scene object does, and destroying that object ends the scope.
    ClientScope* BuildRoot() { return Object::Create("ClientLifetimeScope")->AddComponent<ClientScope>(); }
};

TEST_F(FactoryTest, RootScopeSetsTheFactoryBeforeTheGamesStartUps) {
    EXPECT_FALSE(InstantiateManager::HasInstance());
    ClientScope* root = BuildRoot();
    ASSERT_TRUE(root->IsBuilt());
    // Being in the persistent scene is what lets the root outlive the scene load further down.
    EXPECT_EQ(root->GetObject().GetScene(), &engine::SceneManager::Persistent());
    ASSERT_TRUE(InstantiateManager::HasInstance());
    // Addresses are compared, so the container and the static accessor must hand out the same
    // object, not two alike.
    EXPECT_EQ(&root->Container()->Resolve<InstantiateManager>(), &InstantiateManager::Instance());
    EXPECT_EQ(&InstantiateManager::Instance().LifetimeScope(), root->Container().get());
    EXPECT_TRUE(root->Container()->Resolve<GameStart>().factoryReady);

    // The root survives a scene load; the factory goes with its scope.
    engine::SceneManager::Load("Main");
    EXPECT_TRUE(InstantiateManager::HasInstance());
    // The scope component goes with its object, so root must not be used after this line.
    Object::DestroyImmediate(&root->GetObject());
    EXPECT_FALSE(InstantiateManager::HasInstance());
}

TEST_F(FactoryTest, CopyInjectsMarkedComponentsOnActiveObjectsOnce) {
    ClientScope* root = BuildRoot();
    Wallet& wallet = root->Container()->Resolve<Wallet>();
    Object* canvas = Object::Create("Canvas");

    Window* window = InstantiateManager::InstantiateAndInject<Window>("Windows/Shop", canvas, false);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetObject().Parent(), canvas);
    // Woken first, then injected: root, marked ones in hierarchy order, root finished last.
    EXPECT_EQ(g_steps, (std::vector<std::string>{"awake window", "awake root panel", "awake unmarked", "awake coins",
                                                 "awake product", "inject window", "inject root panel",
                                                 "finish root panel", "inject coins", "finish coins",
                                                 "inject product", "finish product", "finish window"}));
    // The argument true takes in inactive objects, so the hidden panel is checked too.
    for (Counted* c : window->GetObject().GetComponentsInChildren<Counted>(true)) {
        const bool served = c->tag != "unmarked" && c->tag != "hidden";
        EXPECT_EQ(c->injected, served ? 1 : 0) << c->tag;
        EXPECT_EQ(c->finished, served ? 1 : 0) << c->tag;
        EXPECT_EQ(c->wallet, served ? &wallet : nullptr) << c->tag;
    }
    // Activated later, the hidden panel still receives nothing.
    Object* hidden = window->GetObject().Find("Hidden");
    ASSERT_NE(hidden, nullptr);
    // Cleared so that the next comparison sees only what the activation causes.
    g_steps.clear();
    hidden->SetActive(true);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"awake hidden"}));
    EXPECT_EQ(hidden->GetComponent<Panel>()->injected, 0);

    // Injecting a component again runs the pass again (the factory keeps no record).
    Panel* coins = window->GetObject().Find("Content")->GetComponent<Panel>();
    InstantiateManager::Inject(*coins);
    // One pass from the copy and one from the explicit call.
    EXPECT_EQ(coins->injected, 2);
}

TEST_F(FactoryTest, EveryPlacementFormPutsTheCopyWhereAsked) {
    BuildRoot();
    TemplateRegistry::Register("Marker", [](Object& root) {
        root.AddComponent<Panel>("marker");
        // An offset of its own lets the results tell the placement forms apart: under a parent at
        // 10, a kept local position ends at 11 and a kept world position at 1.
        root.AddComponent<engine::RectTransform>()->SetLocalPosition({1, 0});
    });
    Object* parent = Object::Create("Parent");
    parent->AddComponent<engine::RectTransform>()->SetLocalPosition({10, 0});

    // Both helpers read world values through the placement hook, so the parent's offset is
    // included.
    auto at = [](Panel* p) { return TemplateRegistry::PlacementHook().WorldPosition(p->GetObject()); };
    auto turn = [](Panel* p) { return TemplateRegistry::PlacementHook().WorldRotation(p->GetObject()); };
    Panel* own = InstantiateManager::InstantiateAndInject<Panel>("Marker");
    EXPECT_EQ(own->GetObject().Parent(), nullptr);
    EXPECT_EQ(at(own), (Vec3{1, 0, 0}));
    Panel* local = InstantiateManager::InstantiateAndInject<Panel>("Marker", parent);
    // Parent 10 plus local 1: without a flag the template's position counts as local.
    EXPECT_EQ(at(local), (Vec3{11, 0, 0}));
    Panel* world = InstantiateManager::InstantiateAndInject<Panel>("Marker", parent, true);
    // With true the world position stays 1, although the parent stands at 10.
    EXPECT_EQ(at(world), (Vec3{1, 0, 0}));
    Panel* localAgain = InstantiateManager::InstantiateAndInject<Panel>("Marker", parent, false);
    EXPECT_EQ(at(localAgain), (Vec3{11, 0, 0}));
    Panel* moved = InstantiateManager::InstantiateAndInject<Panel>("Marker", parent, Vec3{5, 5, 0});
    EXPECT_EQ(moved->GetObject().Parent(), parent);
    // A given position is a world position and replaces the template's own: 5, not 10 + 5 or 10 +
    // 5 + 1.
    EXPECT_EQ(at(moved), (Vec3{5, 5, 0}));
    Panel* turned = InstantiateManager::InstantiateAndInject<Panel>("Marker", Vec3{2, 3, 0}, 90.0f);
    EXPECT_EQ(turned->GetObject().Parent(), nullptr);
    EXPECT_EQ(at(turned), (Vec3{2, 3, 0}));
    EXPECT_FLOAT_EQ(turn(turned), 90.0f);
    Panel* both = InstantiateManager::InstantiateAndInject<Panel>("Marker", parent, Vec3{7, 0, 0}, 45.0f);
    EXPECT_EQ(both->GetObject().Parent(), parent);
    EXPECT_EQ(at(both), (Vec3{7, 0, 0}));
    EXPECT_FLOAT_EQ(turn(both), 45.0f);
    // Every form must run the injection pass exactly once, wherever it puts the copy.
    for (Panel* p : {own, local, world, localAgain, moved, turned, both}) {
        EXPECT_EQ(p->injected, 1);
        EXPECT_EQ(p->finished, 1);
    }

    // An unknown template or one without the component gives nothing.
    EXPECT_EQ(InstantiateManager::InstantiateAndInject<Panel>("Windows/Missing"), nullptr);
    // The template exists but holds only a Panel, so asking for a Window gives null.
    EXPECT_EQ(InstantiateManager::InstantiateAndInject<Window>("Marker"), nullptr);
}

// Not a component, so there is no wake step. It keeps its own step list, which lets several
// instances in one test be checked separately.
struct Plain : IInjectable, IInitializable {
    std::vector<std::string> steps;
    Wallet* wallet = nullptr;
    void Inject(const Scope& scope) override {
        wallet = &scope.Resolve<Wallet>();
        steps.push_back("inject");
    }
    void Initialize() override { steps.push_back("initialize"); }
};
// Has neither interface; shows that the factory accepts a type with nothing to inject or finish.
struct Bare {
    int value = 3;
};

TEST_F(FactoryTest, PlainObjectsAreInjectedThenFinishedOnce) {
    ClientScope* root = BuildRoot();
    Wallet* wallet = &root->Container()->Resolve<Wallet>();
    const std::vector<std::string> once{"inject", "initialize"};

    // Without a maker function the factory creates the object itself and hands ownership to the
    // caller.
    std::unique_ptr<Plain> made = InstantiateManager::NewAndInject<Plain>();
    EXPECT_EQ(made->steps, once);
    EXPECT_EQ(made->wallet, wallet);

    auto shared = InstantiateManager::NewAndInject([] { return std::make_shared<Plain>(); });
    // The maker's return type passes through unchanged, so shared ownership stays shared.
    static_assert(std::is_same_v<decltype(shared), std::shared_ptr<Plain>>);
    EXPECT_EQ(shared->steps, once);
    // A maker may return null; it comes back as null, with no attempt to inject into it.
    auto none = InstantiateManager::NewAndInject([] { return std::unique_ptr<Plain>(); });
    EXPECT_EQ(none, nullptr);
    Bare bare = InstantiateManager::NewAndInject([] { return Bare{}; });  // nothing to inject
    EXPECT_EQ(bare.value, 3);

    Plain local;
    // Takes an object that already exists and serves it in place; the test remains its owner.
    InstantiateManager::Inject(local);
    EXPECT_EQ(local.steps, once);
}

TEST_F(FactoryTest, UseBeforeTheRootScopeIsAClearError) {
    EXPECT_THROW(InstantiateManager::Instance(), std::logic_error);
    // Written as try and catch because the message is checked as well as the type.
    try {
        InstantiateManager::InstantiateAndInject<Window>("Windows/Shop");
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("before the root scope"), std::string::npos);
    }
    EXPECT_EQ(engine::SceneManager::FindObject("Shop"), nullptr);  // nothing was made
    // No component woke, so the error came before any template was copied.
    EXPECT_TRUE(g_steps.empty());
    Plain p;
    EXPECT_THROW(InstantiateManager::Inject(p), std::logic_error);
    EXPECT_THROW(InstantiateManager::NewAndInject<Plain>(), std::logic_error);
}

TEST_F(FactoryTest, MainSceneScopeServesTheRootsRegistrations) {
    ClientScope* root = BuildRoot();
    // The root's container is passed as the parent, and through it the scene scope reaches the
    // root's registrations.
    auto* scene = Object::Create("MainSceneLifetimeScope")->AddComponent<lm::MainSceneLifetimeScope>(root->Container());
    ASSERT_TRUE(scene->IsBuilt());
    // The same address means the root's singleton is shared and the scene scope made no second
    // wallet.
    EXPECT_EQ(&scene->Container()->Resolve<Wallet>(), &root->Container()->Resolve<Wallet>());
    // Unlike the root, this scope lives in the active scene.
    EXPECT_EQ(scene->GetObject().GetScene(), &engine::SceneManager::Active());
}

TEST_F(FactoryTest, RootScopeRegistersThePauseListenerOnItsOwnSurvivingObject) {
    ClientScope* root = BuildRoot();
    ASSERT_TRUE(root->Container()->IsRegistered<lm::ApplicationPauseExecute>());
    EXPECT_EQ(engine::SceneManager::FindObject("ApplicationPauseExecute"), nullptr) << "nothing asked for it yet";

    // The first Resolve creates both the scene object and its listener.
    auto& listener = root->Container()->Resolve<lm::ApplicationPauseExecute>();
    Object* object = engine::SceneManager::FindObject("ApplicationPauseExecute");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(&listener.GetObject(), object);
    EXPECT_EQ(object->Parent(), nullptr);
    EXPECT_EQ(object->GetScene(), &engine::SceneManager::Persistent());
    EXPECT_EQ(&root->Container()->Resolve<lm::ApplicationPauseExecute>(), &listener) << "one for the scope";
    engine::SceneManager::Load("Main");
    // A frame is run after the load, so that a removal put off until then would show as well.
    lmtest::RunFrames(1);
    EXPECT_EQ(engine::SceneManager::FindObject("ApplicationPauseExecute"), object);
}

}  // namespace imtest
