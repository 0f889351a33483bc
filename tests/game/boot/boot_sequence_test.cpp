// The boot as the program runs it without --scene: the scene "Boot" with
// the real services' desktop stand-ins, frame by frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/canvas/CanvasGroup.h"
#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/ScenePath.h"
#include "engine/di/Scope.h"
#include "engine/native/DeepLinks.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/EngineAnalyticsStandIn.h"
#include "engine/sdk/StandInLog.h"
#include "engine/templates/TemplateRegistry.h"
#include "game/AppData.h"
#include "game/GameManager.h"
#include "game/GameTemplates.h"
#include "game/boot/ClientLifetimeScope.h"
#include "game/boot/GameScenes.h"
#include "game/boot/InitializeInstaller.h"
#include "game/boot/Splash.h"
#include "runtime/ApplicationPauseExecute.h"
#include "runtime/DateTime.h"
#include "runtime/MainSceneLifetimeScope.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"
#include "ui/UiTemplates.h"
#include "ui/menu/MainMenuWindow.h"

namespace {

using engine::SceneManager;
using engine::ScenePath;
using lmtest::FrameDriver;

// The analytics event names the Firebase stand-in has written, in order.
std::vector<std::string> FirebaseEvents() {
    // Reads the whole log again on each call, so a caller in the frame loop sees events as they
    // are written. Records whose op is missing or is not "event" are passed over.
    std::vector<std::string> names;
    for (const auto& record : engine::sdk::StandInLog::Read("firebase.jsonl"))
        if (record.value("op", "") == "event") names.push_back(record.value("name", ""));
    return names;
}

// Gives the place of the first match, or -1 when the event was never sent.
int IndexOf(const std::vector<std::string>& names, const std::string& name) {
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// What each frame of the boot showed.
struct Frame {
    // One sample is taken per frame, so an order that holds only between frames can be checked
    // after the boot is over.
    bool splashShown = false;     // "splash_show" was sent
    bool scope = false;           // the game's scope exists
    bool mainLoaded = false;      // "Main" is loaded
    // Stays at 1 when the splash object no longer exists, since there is no alpha to read then.
    float splashAlpha = 1.0f;     // the whole splash's alpha
    bool consentForm = false;     // a consent form is up
};

class GameBoot : public ::testing::Test {
protected:
    // The boot finds its scenes and templates by name, so they must be registered before RunBoot
    // loads the first scene.
    void SetUp() override {
        lm::UiTemplates::Register();
        Client::GameTemplates::Register();
        Client::GameScenes::Register();
    }
    // The template registry outlives the app, so it is emptied here for the next test's SetUp to
    // fill again.
    void TearDown() override {
        engine::App::Shutdown();
        engine::templates::TemplateRegistry::Clear();
    }

    // Loads "Boot" and runs frames until the boot scene has gone (at most 20 s).
    void RunBoot() {
        SceneManager::Load(Client::InitializeInstaller::kBootScene);
        // Relies on the load having made the scene's objects by the time it returns; no frame has
        // run yet.
        auto* splash = ScenePath::Find("//Splash")->GetComponent<Client::Splash>();
        // The splash goes away with the boot scene while frames are still being sampled, so the
        // loop must not hold a plain pointer.
        engine::Weak<Client::Splash> weakSplash(splash);
        // The condition doubles as the recorder: it stores a sample, then answers whether the boot
        // scene has gone. The last sample is therefore the one in which it was found gone. The
        // limit of 1200 frames is 20 s at 60 frames a second.
        bool bootGone = FrameDriver::RunUntil(
            [&] {
                Frame f;
                f.splashShown = IndexOf(FirebaseEvents(), "splash_show") >= 0;
                f.scope = ScenePath::Find("//GameLifetimeScope") != nullptr;
                f.mainLoaded = SceneManager::Get(Client::InitializeInstaller::kMainScene) != nullptr;
                if (Client::Splash* s = weakSplash.Get()) f.splashAlpha = s->MainCanvasGroup()->alpha();
                engine::Object* form = ScenePath::Find("//ConsentForm");
                // A form that exists but is inactive counts as not shown.
                f.consentForm = form && form->ActiveInHierarchy();
                frames.push_back(f);
                return SceneManager::Get(Client::InitializeInstaller::kBootScene) == nullptr;
            },
            1200);
        ASSERT_TRUE(bootGone) << "the boot scene is still loaded";
        // Gives the first screen time to come up. These frames are not sampled, and a failed
        // assertion above skips them, leaving RunBoot but not the test.
        FrameDriver::RunFor(0.5);
    }

    std::vector<Frame> frames;
};

TEST_F(GameBoot, ConsentComesAfterTheSplashAndBeforeTheScopeWhichComesBeforeTheSplashFades) {
    // Made before the boot so that errors logged from the first frame on are caught.
    lmtest::LogCapture log;
    RunBoot();
    const auto firstScope = std::find_if(frames.begin(), frames.end(), [](const Frame& f) { return f.scope; });
    ASSERT_NE(firstScope, frames.end());
    EXPECT_TRUE(firstScope->splashShown) << "the scope was built before the splash was shown";
    for (const Frame& f : frames) {
        EXPECT_FALSE(f.consentForm) << "the boot shows no consent form";
        // The fade may begin once Main is loaded, so the alpha is held to 1 just for the samples
        // before that.
        if (!f.mainLoaded) {
            EXPECT_FLOAT_EQ(f.splashAlpha, 1.0f) << "the splash faded before Main loaded";
        }
    }
    const std::vector<std::string> events = FirebaseEvents();
    // An event that never came has index -1 and fails as the later side of a comparison. The chain
    // puts consent_status, push_action and splash_hide there in turn, and splash_show is covered
    // by the check on firstScope.
    EXPECT_LT(IndexOf(events, "splash_show"), IndexOf(events, "consent_status"));
    EXPECT_LT(IndexOf(events, "consent_status"), IndexOf(events, "push_action"));
    EXPECT_LT(IndexOf(events, "push_action"), IndexOf(events, "splash_hide"));
    // The message is evaluated on failure alone, so front() is not called on an empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(GameBoot, TheBootGoesAndLeavesTheGameScopeTheManagerAndTheMainScope) {
    RunBoot();
    EXPECT_EQ(ScenePath::Find("//InitializeInstaller"), nullptr);
    EXPECT_EQ(ScenePath::Find("//Splash"), nullptr);
    EXPECT_EQ(ScenePath::Find("//GDPRWindow"), nullptr);
    // The manager has to sit in the persistent scene; otherwise it would be unloaded along with
    // the scene that made it.
    engine::Object* manager = ScenePath::Find("//" + std::string(Client::Managers::GameManager::kObjectName));
    ASSERT_NE(manager, nullptr) << "the game manager went with the boot scene";
    EXPECT_TRUE(manager->GetScene()->IsPersistent());

    engine::Object* mainScope = ScenePath::Find("//MainSceneLifetimeScope");
    ASSERT_NE(mainScope, nullptr);
    auto* scope = mainScope->GetComponent<lm::MainSceneLifetimeScope>();
    ASSERT_TRUE(scope && scope->Container());
    auto* game = ScenePath::Find("//GameLifetimeScope")->GetComponent<Client::ClientLifetimeScope>();
    // Comparing addresses shows that the main scope hands out the game scope's own AppData and not
    // a second one with equal contents.
    EXPECT_EQ(&scope->Container()->Resolve<Client::AppData>(), &game->Container()->Resolve<Client::AppData>());

    // The planner's pause subscription makes the one pause relay; nothing asks the scope for its own.
    int relays = 0;
    for (engine::Object* root : SceneManager::Persistent().Roots())
        if (root->GetComponent<lm::ApplicationPauseExecute>()) ++relays;
    EXPECT_EQ(relays, 1);

    const auto resumes = engine::sdk::StandInLog::Read(engine::sdk::engine_analytics::kLogFile);
    ASSERT_EQ(resumes.size(), 1u);
    EXPECT_EQ(resumes[0].value("op", ""), "resume_initialization");
}

TEST_F(GameBoot, AFirstSessionStoresTodayAsTheInstallDateAndTheNotificationAnswerOnce) {
    RunBoot();
    EXPECT_EQ(Client::AppData::InstallDate(), lm::DateTime::Now().Date());
    // This flag marks the notification answer as stored. It reads 1 after a boot that found
    // nothing, and push_action is sent once along with it.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("anpa", 0), 1);
    const auto events = FirebaseEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "push_action"), 1);
}

TEST_F(GameBoot, AStoredInstallDateAndNotificationAnswerAreKept) {
    // Thirty days back cannot be mistaken for today, so a boot that overwrote the date would show.
    // The flag set below makes this a later session, in which push_action must not be sent again.
    const lm::DateTime earlier = lm::DateTime::Now().Date().AddDays(-30);
    Client::AppData::SetInstallDate(earlier);
    engine::PlayerPrefs::SetInt("anpa", 1);
    RunBoot();
    EXPECT_EQ(Client::AppData::InstallDate(), earlier);
    const auto events = FirebaseEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "push_action"), 0);
}

struct FirstScreenCase {
    const char* name;
    bool tutorialCompleted;
    bool menu;
};

class BootFirstScreen : public GameBoot, public ::testing::WithParamInterface<FirstScreenCase> {};

TEST_P(BootFirstScreen, FreshGoesToTheTutorialWarmToTheMenu) {
    Client::AppData::SetTutorialCompleted(GetParam().tutorialCompleted);
    lmtest::LogCapture log;
    RunBoot();
    engine::Object* menu = ScenePath::Find("//" + std::string(UI::MainMenuWindow::kTypeName));
    // A screen that was never made counts as hidden. The two checks together ask for exactly one
    // of them: fresh expects the tutorial without the menu, warm the menu without the tutorial.
    EXPECT_EQ(menu && menu->ActiveInHierarchy(), GetParam().menu);
    engine::Object* tutorial = ScenePath::Find("//UITutorialScreen");
    EXPECT_EQ(tutorial && tutorial->ActiveInHierarchy(), !GetParam().menu);
}

// The last argument names each case after its name field; gtest accepts letters, digits and
// underscores there and needs the names to be unique.
INSTANTIATE_TEST_SUITE_P(Starts, BootFirstScreen,
                         ::testing::Values(FirstScreenCase{"fresh", false, false}, FirstScreenCase{"warm", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LinkCase {
    const char* name;
    const char* link;
    bool pushOpen;
};

class BootLink : public GameBoot, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(BootLink, ANotificationLinkAtStartSendsPushOpen) {
    // The link has to be in place before the boot, as it stands for the one the app was launched
    // with.
    engine::native::DeepLinks::SetLaunchLink(GetParam().link);
    RunBoot();
    int opens = 0;
    for (const auto& record : engine::sdk::StandInLog::Read("firebase.jsonl")) {
        if (record.value("name", "") != "push_open") continue;
        ++opens;
        // Both values come from the link's query, key=k and notification_time=t, so the event must
        // carry them over and not just be sent.
        EXPECT_EQ(record["params"].value("key", ""), "k");
        EXPECT_EQ(record["params"].value("notification_time", ""), "t");
    }
    EXPECT_EQ(opens, GetParam().pushOpen ? 1 : 0);
}

// The two links have the same query and differ in the part after the scheme, so that part alone
// decides whether push_open is sent.
INSTANTIATE_TEST_SUITE_P(
    Links, BootLink,
    ::testing::Values(LinkCase{"notification", "lettermaze://notification?key=k&notification_time=t", true},
                      LinkCase{"other_type", "lettermaze://gift?key=k&notification_time=t", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
