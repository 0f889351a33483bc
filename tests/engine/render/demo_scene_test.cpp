// The demo scene's taps and toast while its Update rests between them: the
// loop may leave its idle frames out, and the toast still keeps its times.
#include <gtest/gtest.h>

#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/DemoScene.h"
#include "engine/render/Renderer.h"
#include "support/FrameDriver.h"

using engine::App;
using engine::SceneManager;
using engine::render::DemoScene;
using lmtest::FrameDriver;

namespace {

bool ToastShown() {
    engine::Object* toast = SceneManager::FindObject("Canvas/Toast");
    return toast && toast->ActiveSelf();
}

// Seconds until the frames next have work, from now.
double Idle() { return App::NextWork() - engine::Time::realtimeSinceStartup(); }

TEST(DemoScene, RestsBetweenTapsAndTheToastKeepsItsTimes) {
    engine::render::Renderer::InstallServices();
    DemoScene::Register();
    auto renderer = engine::render::Renderer::CreateHeadless(540, 960);
    ASSERT_TRUE(renderer);
    SceneManager::Load(DemoScene::kName);
    FrameDriver::Steps(3);
    renderer->RenderIfChanged();
    EXPECT_GT(Idle(), 1.0) << "nothing to run but the day's check";
    EXPECT_LE(Idle(), 60.0);

    for (int tap = 1; tap <= 2; ++tap) {
        SCOPED_TRACE(tap);
        SceneManager::FindObject("Canvas/Button")->GetComponent<engine::Button>()->Press();
        EXPECT_LT(Idle(), 0.0) << "a toast to time: every frame";
        FrameDriver::RunFor(DemoScene::kToastDelay - 0.05);
        EXPECT_FALSE(ToastShown());
        FrameDriver::RunFor(0.1);
        EXPECT_TRUE(ToastShown());
        FrameDriver::RunFor(DemoScene::kToastTime - 0.1);
        EXPECT_TRUE(ToastShown());
        FrameDriver::RunFor(0.1);
        EXPECT_FALSE(ToastShown());
        FrameDriver::Step();
        EXPECT_GT(Idle(), 1.0) << "resting again";
    }

    // A day of wall clock shows within the minute the rest lasts at most.
    FrameDriver::AdvanceClock(24 * 3600 + 1);
    FrameDriver::RunFor(61.0, 0.5f);
    EXPECT_EQ(SceneManager::FindObject("Canvas/Day")->GetComponent<engine::Text>()->text(), "Day 1");
    SceneManager::Reset();
}

}  // namespace
