// The container: parent lookup, lazy singletons, start-up order, errors that
// name the type, components from templates and new objects, and teardown.
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/LifetimeScope.h"
#include "engine/di/Scope.h"
#include "support/TestEnv.h"

namespace ditest {
using engine::Object;
using engine::di::IInitializable;
using engine::di::IInjectable;
using engine::di::ResolveError;
using engine::di::Scope;
using engine::di::ScopeBuilder;
using engine::templates::TemplateRegistry;

// Builds containers from registrations and checks what they make, when, in which order, and how
// they take it down. A request constructs the object and injects it, which may request further
// types in turn; types that are IInitializable are made and initialised during Build itself. The
// helper types write their construction, injection, initialisation and destruction to this shared
// log, so a test can compare whole sequences. The fixture clears the log, captures engine log
// lines, and shuts the engine down after each test.
std::vector<std::string> g_log;

struct Config {
    Config() { g_log.push_back("make Config"); }
    ~Config() { g_log.push_back("drop Config"); }
    // Shows up in the greeting, so the text tells which Config was injected: 7 for a default one,
    // 9 for the override.
    int value = 7;
};
struct IGreeter {
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};
struct IClock {
    virtual ~IClock() = default;
    virtual int Now() const = 0;
};
// Two interfaces, so the container must adjust pointers per interface.
struct Greeter : IGreeter, IClock, IInjectable {
    Config* config = nullptr;
    Greeter() { g_log.push_back("make Greeter"); }
    ~Greeter() override { g_log.push_back("drop Greeter"); }
    // Runs after the constructor, so a lazily made Config is logged after the Greeter that asked
    // for it. The pointer is borrowed; the container keeps the object.
    void Inject(const Scope& scope) override { config = &scope.Resolve<Config>(); }
    std::string Greet() const override { return "hi " + std::to_string(config->value); }
    int Now() const override { return 42; }
};
// Not registered in any scope here, so resolving it fails.
struct Missing {};
struct NeedsMissing : IInjectable {
    void Inject(const Scope& scope) override { scope.Resolve<Missing>(); }
};

// The letter is a template argument, so each one gives a distinct type and several can sit in one
// container with their own log entries.
template <char Name>
struct Startup : IInitializable {
    // Takes the scope as its argument, where Config takes none; the container can construct either
    // kind.
    explicit Startup(const Scope&) { g_log.push_back(std::string("make ") + Name); }
    ~Startup() override { g_log.push_back(std::string("drop ") + Name); }
    void Initialize() override { g_log.push_back(std::string("init ") + Name); }
};
// Injection throws, so Initialize must not be reached; its log entry would give that away.
struct FailingStartup : IInitializable, IInjectable {
    void Inject(const Scope& scope) override { scope.Resolve<Missing>(); }
    void Initialize() override { g_log.push_back("init FailingStartup"); }
};

struct CycleB;
struct CycleA : IInjectable {
    void Inject(const Scope& scope) override;
};
struct CycleB : IInjectable {
    void Inject(const Scope& scope) override { scope.Resolve<CycleA>(); }
};
// Defined only here because CycleB must be a complete type before it can be resolved.
void CycleA::Inject(const Scope& scope) { scope.Resolve<CycleB>(); }

class ScopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        // The sink holds a pointer to this fixture, so it must be taken out before the fixture is
        // destroyed.
        engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { logs.emplace_back(line); });
    }
    void TearDown() override {
        // Removed first, so lines logged during the shutdown no longer reach the fixture.
        engine::Log::SetSink({});
        TemplateRegistry::Clear();
        engine::App::Shutdown();
    }
    // Both texts must be in the same line, in either order; two separate lines holding one each do
    // not count.
    bool Logged(const std::string& a, const std::string& b) const {
        for (auto& l : logs)
            if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> logs;
};

TEST_F(ScopeTest, SingletonsAreMadeOnFirstRequestOnceAndServedUnderEachInterface) {
    ScopeBuilder b;
    b.Singleton<Config>();
    b.Singleton<Greeter, IGreeter, IClock>();
    auto scope = Scope::Build(std::move(b), nullptr, "root");
    EXPECT_TRUE(g_log.empty());  // registering makes nothing

    IGreeter& greeter = scope->Resolve<IGreeter>();
    EXPECT_EQ(greeter.Greet(), "hi 7");
    // Each interface is a base with its own address inside Greeter, so the pointers are compared
    // after a cast to the same interface. Equality then means one shared object.
    EXPECT_EQ(&scope->Resolve<IClock>(), static_cast<IClock*>(&scope->Resolve<Greeter>()));
    EXPECT_EQ(&greeter, static_cast<IGreeter*>(&scope->Resolve<Greeter>()));
    EXPECT_EQ(scope->Resolve<IClock>().Now(), 42);
    // One entry each, although the greeter was requested several times under three types.
    EXPECT_EQ(g_log, (std::vector<std::string>{"make Greeter", "make Config"}));
}

TEST_F(ScopeTest, ChildScopesLookUpThroughTheirParents) {
    ScopeBuilder rootBuilder;
    rootBuilder.Singleton<Config>();
    auto root = Scope::Build(std::move(rootBuilder), nullptr, "root");

    ScopeBuilder childBuilder;
    childBuilder.Singleton<Greeter, IGreeter>();
    auto child = root->CreateChild(std::move(childBuilder), "game");

    // The greeter is made in the child, and its request for Config goes on up to the root.
    EXPECT_EQ(child->Resolve<IGreeter>().Greet(), "hi 7");
    EXPECT_EQ(&child->Resolve<Config>(), &root->Resolve<Config>());
    EXPECT_EQ(child->Parent(), root.get());
    EXPECT_EQ(root->TryResolve<IGreeter>(), nullptr);  // a parent never sees its child's registrations

    // A child's own registration hides the parent's.
    auto own = std::make_shared<Config>();
    own->value = 9;
    ScopeBuilder overriding;
    // Registers an object that already exists, so the container does not construct one and the
    // value set above is kept.
    overriding.Instance(own);
    overriding.Singleton<Greeter, IGreeter>();
    auto other = root->CreateChild(std::move(overriding), "other");
    // The lookup starts in the child, so the greeter gets the config holding 9 and the root's is
    // not used.
    EXPECT_EQ(other->Resolve<IGreeter>().Greet(), "hi 9");
}

TEST_F(ScopeTest, StartupsRunInRegistrationOrderAfterAllAreMade) {
    ScopeBuilder rootBuilder;
    rootBuilder.Singleton<Startup<'A'>>();
    rootBuilder.Singleton<Config>();  // not a start-up: never made
    rootBuilder.Singleton<Startup<'B'>>();
    rootBuilder.Singleton<Startup<'C'>>();
    auto root = Scope::Build(std::move(rootBuilder), nullptr, "root");
    // All three are made before the first Initialize, so an Initialize can count on every other
    // start-up already existing.
    EXPECT_EQ(g_log, (std::vector<std::string>{"make A", "make B", "make C", "init A", "init B", "init C"}));

    g_log.clear();
    ScopeBuilder childBuilder;
    childBuilder.Singleton<Startup<'D'>>();
    auto child = root->CreateChild(std::move(childBuilder), "child");
    EXPECT_EQ(g_log, (std::vector<std::string>{"make D", "init D"}));  // the parent's ran once, at its build

    // Teardown in reverse order of creation.
    g_log.clear();
    // The child goes before its parent, so its objects are dropped while the parent's still exist.
    child.reset();
    root.reset();
    // Config has no entry, because it was never requested and so never made.
    EXPECT_EQ(g_log, (std::vector<std::string>{"drop D", "drop C", "drop B", "drop A"}));
}

TEST_F(ScopeTest, TeardownFollowsCreationNotRegistration) {
    ScopeBuilder b;
    b.Singleton<Greeter, IGreeter>();
    b.Singleton<Config>();
    auto scope = Scope::Build(std::move(b), nullptr, "root");
    scope->Resolve<IGreeter>();  // makes the greeter, whose injection makes the config first
    g_log.clear();
    scope.reset();
    // The config was finished during the greeter's injection, so it counts as made first and goes
    // last. Reversing the registration order would have dropped it before the greeter that points
    // to it.
    EXPECT_EQ(g_log, (std::vector<std::string>{"drop Greeter", "drop Config"}));
}

TEST_F(ScopeTest, ErrorsNameTheType) {
    ScopeBuilder b;
    b.Singleton<NeedsMissing>();
    b.Singleton<CycleA>();
    b.Singleton<CycleB>();
    b.Singleton<FailingStartup>();
    b.Singleton<Startup<'Z'>>();
    // Build does not throw, although several of these types cannot be made. Those that are not
    // start-ups are not tried until someone asks for them.
    auto scope = Scope::Build(std::move(b), nullptr, "root");

    // A failed start-up is logged with its type; the next one still runs.
    EXPECT_TRUE(Logged("ditest::FailingStartup", "ditest::Missing"));
    // The failing start-up has no init entry, as its injection had already thrown.
    EXPECT_EQ(g_log, (std::vector<std::string>{"make Z", "init Z"}));

    try {
        scope->Resolve<Missing>();
        FAIL() << "no error";
    } catch (const ResolveError& e) {
        EXPECT_EQ(e.Type(), "ditest::Missing");
        EXPECT_NE(std::string(e.what()).find("ditest::Missing"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("root"), std::string::npos);
    }
    try {
        scope->Resolve<NeedsMissing>();
        FAIL() << "no error";
    } catch (const ResolveError& e) {
        // The error names the type that could not be found, not the one that was requested.
        EXPECT_EQ(e.Type(), "ditest::Missing");
    }
    for (int attempt = 0; attempt < 2; ++attempt) {  // a failed request leaves nothing half made
        try {
            // CycleA's injection asks for CycleB, whose injection asks for CycleA while it is
            // still being made. That is reported as an error instead of recursing without end.
            scope->Resolve<CycleA>();
            FAIL() << "no error";
        } catch (const ResolveError& e) {
            EXPECT_EQ(e.Type(), "ditest::CycleA");
            EXPECT_NE(std::string(e.what()).find("circular"), std::string::npos);
        }
    }
    // The Try form answers null where Resolve throws.
    EXPECT_EQ(scope->TryResolve<Missing>(), nullptr);
}

// ---- components ----

struct Service {
    int calls = 0;
};
struct Manager : engine::Component, IInjectable, IInitializable {
    Service* service = nullptr;
    bool injectedBeforeAwake = false;
    int initializations = 0;
    void Inject(const Scope& scope) override { service = &scope.Resolve<Service>(); }
    // Notes whether the service was already set when Awake ran, so the test can check the order
    // afterwards.
    void Awake() override { injectedBeforeAwake = service != nullptr; }
    void Initialize() override { ++initializations; }
};
struct Part : engine::Component, IInjectable {
    // A count instead of a flag, so a part injected twice is caught as well as one left out.
    int injections = 0;
    void Inject(const Scope&) override { ++injections; }
};
struct PauseRelay : engine::Component, IInjectable {
    Service* service = nullptr;
    void Inject(const Scope& scope) override { service = &scope.Resolve<Service>(); }
};

TEST_F(ScopeTest, ComponentsFromTemplatesAndNewObjects) {
    engine::SceneManager::Register("Main", [](engine::Scene&) {});
    // With an ordinary scene active, finding the objects in the persistent scene later shows that
    // the option moved them there.
    engine::SceneManager::Load("Main");
    TemplateRegistry::Register("WindowsManager", [](Object& root) {
        root.AddComponent<Manager>();
        Object::Create("Dim", &root)->AddComponent<Part>();
        auto* hidden = Object::Create("Hidden", &root);
        // Switched off before its part is added, so the test covers injection into an inactive
        // object.
        hidden->SetActive(false);
        hidden->AddComponent<Part>();
    });
    TemplateRegistry::Register("Empty", [](Object&) {});

    ScopeBuilder b;
    b.Singleton<Service>();
    // Manager is IInitializable, so Build makes this one at once; the relay registered next is not
    // and waits for a request.
    b.ComponentInTemplate<Manager>("WindowsManager", {.dontDestroyOnLoad = true});
    b.ComponentOnNewObject<PauseRelay>("ApplicationPauseExecute", {.dontDestroyOnLoad = true});
    // The Empty template adds no Part, so this registration can only fail when it is requested.
    b.ComponentInTemplate<Part>("Empty");
    auto scope = Scope::Build(std::move(b), nullptr, "root");

    // The manager is a start-up: made and initialised at build, injected before Awake.
    Object* copy = engine::SceneManager::Persistent().FindRoot("WindowsManager");
    ASSERT_NE(copy, nullptr);
    Manager& manager = scope->Resolve<Manager>();
    // The resolved manager sits on the copy that Build made; the request did not make a second
    // one.
    EXPECT_EQ(&manager.GetObject(), copy);
    EXPECT_TRUE(manager.injectedBeforeAwake);
    EXPECT_EQ(manager.initializations, 1);
    for (Part* p : copy->GetComponentsInChildren<Part>(true)) EXPECT_EQ(p->injections, 1);  // inactive ones too

    // Nothing asked for the relay: no object was made for it.
    EXPECT_EQ(engine::SceneManager::FindObject("ApplicationPauseExecute"), nullptr);
    PauseRelay& relay = scope->Resolve<PauseRelay>();
    EXPECT_EQ(relay.service, &scope->Resolve<Service>());
    EXPECT_EQ(relay.GetObject().Name(), "ApplicationPauseExecute");
    EXPECT_EQ(relay.GetObject().GetScene(), &engine::SceneManager::Persistent());
    EXPECT_TRUE(relay.GetObject().ActiveSelf());

    try {
        scope->Resolve<Part>();
        FAIL() << "no error";
    } catch (const ResolveError& e) {
        EXPECT_NE(std::string(e.what()).find("'Empty' has no ditest::Part"), std::string::npos);
    }

    // A destroyed component is reported, not handed out.
    Object::DestroyImmediate(&relay.GetObject());
    EXPECT_THROW(scope->Resolve<PauseRelay>(), ResolveError);

    // The scope destroys what it made.
    engine::Weak<Object> managerObject(copy);
    scope.reset();
    // Gives deferred destruction a frame in which to finish before the check.
    lmtest::RunFrames(1);
    EXPECT_FALSE(managerObject.Alive());
}

// ---- the copy's injection pass ----

struct Marked : engine::Component, IInjectable, IInitializable, engine::di::IAutoInjectable {
    std::string tag;
    explicit Marked(std::string t) : tag(std::move(t)) {}
    void Inject(const Scope&) override { g_log.push_back("inject " + tag); }
    void Initialize() override { g_log.push_back("init " + tag); }
};
// Can be injected but is not IAutoInjectable, so the copy pass must leave it out.
struct Unmarked : engine::Component, IInjectable {
    void Inject(const Scope&) override { g_log.push_back("inject unmarked"); }
};

TEST_F(ScopeTest, CopyPassInjectsMarkedComponentsOnActiveObjectsOnce) {
    auto scope = Scope::Build(ScopeBuilder{}, nullptr, "root");
    auto* window = Object::Create("Window");
    auto* root = window->AddComponent<Marked>("root");  // the root component is marked too
    window->AddComponent<Marked>("root-sibling");
    auto* panel = Object::Create("Panel", window);
    panel->AddComponent<Unmarked>();
    panel->AddComponent<Marked>("panel");
    Object::Create("Nested", panel)->AddComponent<Marked>("nested");
    auto* closed = Object::Create("Closed", window);
    closed->SetActive(false);
    closed->AddComponent<Marked>("closed");

    // The root component is injected first and initialised last, once everything below it is
    // ready. The others are injected and initialised one by one, a parent's components before
    // those of its children. The inactive object and the unmarked component are skipped.
    scope->InjectCopy(*root);
    EXPECT_EQ(g_log, (std::vector<std::string>{"inject root", "inject root-sibling", "init root-sibling",
                                               "inject panel", "init panel", "inject nested", "init nested",
                                               "init root"}));
    g_log.clear();
    closed->SetActive(true);  // activated later: still nothing
    EXPECT_TRUE(g_log.empty());
}

struct Plain : IInjectable, IInitializable {
    std::vector<std::string> steps;
    void Inject(const Scope&) override { steps.push_back("inject"); }
    void Initialize() override { steps.push_back("initialize"); }
};

TEST_F(ScopeTest, PlainObjectIsInjectedThenFinishedOnce) {
    auto scope = Scope::Build(ScopeBuilder{}, nullptr, "root");
    Plain p;
    // The object lives on the stack and is not registered, so the scope only injects and
    // initialises it and does not own it.
    scope->InjectAndFinish(p);
    EXPECT_EQ(p.steps, (std::vector<std::string>{"inject", "initialize"}));
}

// ---- the scene component ----

struct RootScope : engine::di::LifetimeScope {
    void Awake() override {
        GetObject().DontDestroyOnLoad();
        // The base Awake is what builds the container, so an override has to call it. The object
        // has already moved to the persistent scene by then.
        LifetimeScope::Awake();
    }
    void Configure(ScopeBuilder& b) override {
        b.Singleton<Config>();
        b.Singleton<Startup<'R'>>();
    }
};
struct GameScope : RootScope {
    using RootScope::RootScope;
    void Configure(ScopeBuilder& b) override {
        RootScope::Configure(b);  // the root's registrations first, then the game's
        b.Singleton<Startup<'G'>>();
    }
};
struct SceneScope : engine::di::LifetimeScope {
    using LifetimeScope::LifetimeScope;
    // Registers no Config, so the greeter can work only if the scope was given a parent that has
    // one.
    void Configure(ScopeBuilder& b) override { b.Singleton<Greeter, IGreeter>(); }
};

TEST_F(ScopeTest, LifetimeScopeComponentsBuildOnAwakeAndTearDownOnDestroy) {
    auto* game = Object::Create("GameScope")->AddComponent<GameScope>();
    // AddComponent has already run Awake, so the container is ready without a frame.
    ASSERT_TRUE(game->IsBuilt());
    EXPECT_EQ(game->GetObject().GetScene(), &engine::SceneManager::Persistent());
    EXPECT_EQ(g_log, (std::vector<std::string>{"make R", "make G", "init R", "init G"}));

    // The game's container goes in through the constructor, so the parent is known before Awake
    // builds the child.
    auto* scene = Object::Create("SceneScope")->AddComponent<SceneScope>(game->Container());
    // This request also makes the Config, in the game's container where it is registered.
    EXPECT_EQ(scene->Container()->Resolve<IGreeter>().Greet(), "hi 7");

    g_log.clear();
    // The scene scope is destroyed before the game scope that serves as its parent.
    Object::DestroyImmediate(&scene->GetObject());
    EXPECT_EQ(g_log, (std::vector<std::string>{"drop Greeter"}));  // the parent's config lives on
    g_log.clear();
    Object::DestroyImmediate(&game->GetObject());
    // Config was made last, at the request of the scene's greeter, so it is dropped first, then
    // the start-ups in reverse.
    EXPECT_EQ(g_log, (std::vector<std::string>{"drop Config", "drop G", "drop R"}));
}

}  // namespace ditest
