// The game's root scope as the boot builds it from its template: what its
// container starts and in which order (seen from what each start-up does),
// what each registration is, the C locale for number texts, and the pause
// listener that nothing asks for.

#include <gtest/gtest.h>

#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameTestSupport.h"
#include "data/DM.h"
#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/di/Scope.h"
#include "engine/templates/TemplateRegistry.h"
#include "game/AppData.h"
#include "game/GameManager.h"
#include "game/GameTemplates.h"
#include "game/boot/ClientLifetimeScope.h"
#include "game/economy/ShopContainer.h"
#include "game/level/EmbeddedPath.h"
#include "runtime/ApplicationPauseExecute.h"
#include "runtime/InstantiateManager.h"
#include "services/notifications/LocalNotificationManager.h"
#include "support/FrameDriver.h"
#include "ui/UiTemplates.h"
#include "ui/screen/Screen.h"
#include "ui/windows/WindowsManager.h"

namespace {

using Client::AppData;
using Client::ClientLifetimeScope;
using Client::ShopContainer;
using engine::Object;
using engine::SceneManager;
using lm::ApplicationPauseExecute;

// What had started when a start-up ran.
struct Moment {
    std::string who;
    bool factory = false;      // the object factory is in place
    bool appData = false;      // AppData has started
    bool wallet = false;       // the wallet has started
    // A count and not a flag, because the event is static and may already have handlers; the test
    // compares it with the count before the build.
    std::size_t pauseHandlers = 0;  // handlers of the pause event (the planner adds one)
};

// The values follow the order of Moment's fields. Three of them are bools in a row, so swapping
// two would still compile and mislabel the start-ups.
Moment Now(std::string who) {
    return {std::move(who), lm::InstantiateManager::HasInstance(), AppData::Instance() != nullptr,
            ShopContainer::Instance() != nullptr, ApplicationPauseExecute::OnApplicationPauseEvent.Count()};
}

// AppData's start-up registers the level counters with the game's analytics.
class Watch : public lmtest::RecordingGameAnalytics {
public:
    // Not owned. It must be set before AppData starts, because the override below writes through
    // it unchecked.
    std::vector<Moment>* moments = nullptr;
    void RegisterLevelCounters(Counter level, Counter ended) override {
        // The snapshot is taken before passing the call on, so it shows the state at the moment
        // AppData registers its counters.
        moments->push_back(Now("AppData"));
        RecordingGameAnalytics::RegisterLevelCounters(std::move(level), std::move(ended));
    }
};

// Prints 1.5 as "1,5".
struct CommaDecimal : std::numpunct<char> {
    // The one character changed; the rest of the number format comes from the base facet.
    char do_decimal_point() const override { return ','; }
};

class GameScopes : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty scene is enough to build the scope in, and its name is used again later to test
        // what a reload leaves standing.
        SceneManager::Register("Main", [](engine::Scene&) {});
        SceneManager::Load("Main");
        lm::UiTemplates::Register();
        Client::GameTemplates::Register();
        lmtest::StartGameRemote();
        lm::DM::Initialize();  // as the boot, before the scope
    }
    void TearDown() override {
        // One test installs a comma locale for the whole process, so the classic one is put back
        // even if that test fails midway.
        std::locale::global(std::locale::classic());
        engine::App::Shutdown();
        engine::templates::TemplateRegistry::Clear();
        // A Watch installed by a test points to a vector local to the test body, which is gone by
        // now, so it must not stay installed for a later AppData start.
        Client::GameAnalytics::Install(nullptr);
    }
    // Uses EXPECT because gtest's ASSERT needs a function returning void. A missing template or
    // component therefore gives a null result, which the callers check before going on.
    ClientLifetimeScope* Build() {
        Object* copy = engine::templates::TemplateRegistry::Instantiate(ClientLifetimeScope::kTemplateName);
        EXPECT_NE(copy, nullptr);
        auto* scope = copy ? copy->GetComponent<ClientLifetimeScope>() : nullptr;
        EXPECT_TRUE(scope && scope->Container());
        return scope;
    }
};

TEST_F(GameScopes, TheFactoryThenAppDataThenTheWalletThenThePlannerStart) {
    std::vector<Moment> moments;
    auto watch = std::make_shared<Watch>();
    watch->moments = &moments;
    Client::GameAnalytics::Install(watch);
    engine::Connection wallet(ShopContainer::OnStarted.Connect([&] { moments.push_back(Now("ShopContainer")); }));
    // The planner is seen through its pause handler: the count stays at this value until it starts
    // and is one higher afterwards.
    const std::size_t handlersBefore = ApplicationPauseExecute::OnApplicationPauseEvent.Count();
    // Without this, a factory left from before would make moments[0].factory true and prove
    // nothing about the order.
    ASSERT_FALSE(lm::InstantiateManager::HasInstance());

    ClientLifetimeScope* scope = Build();
    ASSERT_NE(scope, nullptr);
    moments.push_back(Now("built"));

    // Exactly AppData, ShopContainer and the closing "built": a start-up that ran twice, or not at
    // all, would change the number and the order checked below.
    ASSERT_EQ(moments.size(), 3u);
    EXPECT_EQ(moments[0].who, "AppData");
    EXPECT_TRUE(moments[0].factory) << "the factory starts before AppData";
    EXPECT_FALSE(moments[0].wallet) << "the wallet started before AppData";
    EXPECT_EQ(moments[0].pauseHandlers, handlersBefore) << "the planner started before AppData";
    EXPECT_EQ(moments[1].who, "ShopContainer");
    EXPECT_TRUE(moments[1].appData);
    EXPECT_EQ(moments[1].pauseHandlers, handlersBefore) << "the planner started before the wallet";
    EXPECT_TRUE(moments[2].wallet);
    EXPECT_EQ(moments[2].pauseHandlers, handlersBefore + 1) << "the planner did not start";
    // The factory must work from this very container, so that what it creates is served by the
    // same registrations.
    EXPECT_EQ(&lm::InstantiateManager::Instance().LifetimeScope(), scope->Container().get());
}

TEST_F(GameScopes, EachRegistrationIsServedFromTheOneScope) {
    ClientLifetimeScope* scope = Build();
    ASSERT_NE(scope, nullptr);
    const engine::di::Scope& c = *scope->Container();
    // Resolving twice and comparing addresses tells a shared instance from one made for each
    // request.
    EXPECT_EQ(&c.Resolve<lm::Screen>(), &c.Resolve<lm::Screen>());
    EXPECT_EQ(&c.Resolve<lm::InstantiateManager>(), &lm::InstantiateManager::Instance());
    auto& windows = c.Resolve<lm::WindowsManager>();
    // The interface part may lie at another address inside the object, so the pointer is converted
    // before the comparison.
    EXPECT_EQ(&c.Resolve<lm::IWindowsManager>(), static_cast<lm::IWindowsManager*>(&windows));
    EXPECT_EQ(c.Resolve<lm::EmbeddedPath>().Paths(), lm::EmbeddedPath::Load()->Paths());
    // Guards the line above, which two empty lists would also pass.
    EXPECT_FALSE(c.Resolve<lm::EmbeddedPath>().Paths().empty());
    EXPECT_EQ(&c.Resolve<AppData>(), AppData::Instance());
    EXPECT_EQ(&c.Resolve<ShopContainer>(), ShopContainer::Instance());
    EXPECT_EQ(&c.Resolve<lm::LocalNotificationManager>(), &c.Resolve<lm::LocalNotificationManager>());

    auto& manager = c.Resolve<Client::Managers::GameManager>();
    EXPECT_EQ(manager.GetObject().Name(), Client::Managers::GameManager::kObjectName);
    // The scope, the window manager and the game manager outlive a scene load.
    const engine::Weak<Object> scopeObject(&scope->GetObject());
    const engine::Weak<Object> windowsObject(&windows.GetObject());
    const engine::Weak<Object> managerObject(&manager.GetObject());
    // Reloads the scene under the scope, then runs a frame so that pending removals take effect
    // before the weak references are read.
    SceneManager::Load("Main");
    lmtest::FrameDriver::Step();
    EXPECT_TRUE(scopeObject.Get());
    EXPECT_TRUE(windowsObject.Get());
    EXPECT_TRUE(managerObject.Get());
    // The container must still give the same manager, not a new one made after the load.
    EXPECT_EQ(&c.Resolve<Client::Managers::GameManager>(), &manager);
}

TEST_F(GameScopes, NumbersPrintWithADotWhateverTheLocaleBefore) {
    // The new locale takes ownership of the facet, so nothing deletes it here.
    std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    std::ostringstream before;
    before << 1.5;
    // Proves that the comma is really in force; otherwise the dot at the end would say nothing
    // about Build.
    ASSERT_EQ(before.str(), "1,5");
    ASSERT_NE(Build(), nullptr);
    // A stream takes the global locale when it is constructed, so the effect of Build shows in a
    // new stream, while the earlier one would keep its comma.
    std::ostringstream after;
    after << 1.5;
    EXPECT_EQ(after.str(), "1.5");
}

// The planner's pause subscription makes the one relay; the container's own
// pause listener is registered but nothing asks for it, so a pause arrives once.
TEST_F(GameScopes, ThePauseListenerIsMadeOnlyWhenAsked) {
    ClientLifetimeScope* scope = Build();
    ASSERT_NE(scope, nullptr);
    ASSERT_TRUE(scope->Container()->IsRegistered<ApplicationPauseExecute>());
    // Looks at root objects of the persistent scene alone, where the relays live.
    auto relays = [] {
        int n = 0;
        for (Object* root : SceneManager::Persistent().Roots())
            if (root->GetComponent<ApplicationPauseExecute>()) ++n;
        return n;
    };
    EXPECT_EQ(relays(), 1);
    int pauses = 0;
    engine::Connection counted(ApplicationPauseExecute::OnApplicationPauseEvent.Connect([&] { ++pauses; }));
    // One pause and one frame to deliver it; a second relay would raise the event twice and make
    // the count 2.
    lmtest::FrameDriver::Pause();
    lmtest::FrameDriver::Step();
    EXPECT_EQ(pauses, 1);

    // The first Resolve is what creates the container's own listener, so the number of relays goes
    // from 1 to 2 at this line and not during the build.
    auto& asked = scope->Container()->Resolve<ApplicationPauseExecute>();
    EXPECT_EQ(relays(), 2);
    EXPECT_EQ(asked.GetObject().Name(), "ApplicationPauseExecute");
    EXPECT_TRUE(asked.GetObject().GetScene()->IsPersistent());
}

}  // namespace
