// The pet view over the shipped puppy: each PetAnimations value plays its
// own script, and the delayed pet sound plays once after its pause unless a
// new script or a new sound comes first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/UIFactory.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/media/AnimationState.h"
#include "engine/templates/TemplateRegistry.h"
#include "game/pet/PetView.h"
#include "support/FrameDriver.h"
#include "ui/animation/SpineAnimator.h"
#include "ui/animation/SpineAnimatorContainer.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/AudioManagerHelper.h"
#include "ui/audio/AudioPack.h"

namespace {

using Client::PetAnimations;
using Client::PetView;
using lmtest::FrameDriver;
using Clip = lm::AudioKeys::SoundClip;

// Builds a fresh scene, audio helper and pet for each test. The sound test reaches the bark only
// through the helper's pool, so audio has to be up before a sound is asked for.
class PetViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneManager::Register("Main", [](engine::Scene&) {});
        engine::SceneManager::Load("Main");
        // The template must be registered before it can be instantiated by name on the next line;
        // Barking() later reaches the resulting helper through Instance().
        lm::AudioManagerHelper::RegisterTemplate();
        engine::templates::TemplateRegistry::Instantiate(lm::AudioManagerHelper::kTemplateName);
        lm::AudioManager<Clip>::Initialize([] { return true; }, [] { return true; });
        engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas");
        pet = PetView::Build(*engine::UIFactory::CreateObject("Pet", canvas->rectTransform())->object());
        FrameDriver::Step();
    }
    // Scene, audio and templates are all reached through static calls, so what one test set up has
    // to go before the next SetUp registers it again.
    void TearDown() override {
        engine::App::Shutdown();
        engine::templates::TemplateRegistry::Clear();
    }
    // How many pool sources play the bark now.
    static int Barking() {
        lm::AudioManagerHelper* helper = lm::AudioManagerHelper::Instance();
        // The enum value is the index into the pack's other sounds; at() throws if the pack has no
        // entry there.
        const auto& bark = helper->Pack()->OtherSounds().at(static_cast<std::size_t>(Clip::WinScreenHappyBark));
        int n = 0;
        for (std::size_t i = 0; i < helper->PoolSize(); ++i)
            if (helper->PoolSource(i)->Clip() == bark && helper->PoolSource(i)->IsPlaying()) ++n;
        return n;
    }
    // Set by SetUp on an object under the canvas; the fixture never deletes it.
    PetView* pet = nullptr;
};

TEST_F(PetViewTest, EachAnimationPlaysItsOwnScript) {
    // One script for each of the ten rows in the table below.
    ASSERT_EQ(pet->AnimatorContainer()->SpineAnimatorTracksInfos().size(), 10u);
    struct Case {
        PetAnimations type;
        const char* first;  // what plays first on track 0
    };
    // Only the opening clip is listed, so types can share one: the three unsleep_ types all start
    // with "unsleep", while bad_to_happy opens with "to_happy".
    const Case cases[] = {{PetAnimations::unsleep_to_happy, "unsleep"}, {PetAnimations::unsleep_to_happy_ball, "unsleep"},
                          {PetAnimations::happy, "happy"},            {PetAnimations::happy_ball, "happy_ball"},
                          {PetAnimations::unsleep_to_sad, "unsleep"}, {PetAnimations::sad, "sad"},
                          {PetAnimations::eating, "eating"},          {PetAnimations::simple_to_sad, "simple"},
                          {PetAnimations::bad_to_happy, "to_happy"},  {PetAnimations::happy_to_bad, "happy"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.type));
        pet->PlayAnimation(c.type);
        FrameDriver::Step();
        auto entry = pet->Animator()->GetCurrent(0);
        // Stops the test here, since the checks below dereference the entry.
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->AnimationName(), c.first);
        EXPECT_LT(entry->TrackTime(), 0.1f) << "started afresh";
    }
    // Dispose must leave track 0 empty, although the last script was started just one frame
    // earlier.
    pet->Dispose();
    EXPECT_EQ(pet->Animator()->GetCurrent(0), nullptr);
}

TEST_F(PetViewTest, TheDelayedSoundPlaysOnceUnlessSomethingNewComesFirst) {
    struct Case {
        const char* what;
        bool newScript;       // a script starts 0.2 s after the sound was set
        bool secondSound;     // the sound is set again 0.2 s after
        bool stop;            // StopSound 0.2 s after
        // Doubles as the expected outcome: above 0 means the sound is still pending after the 0.2
        // s step and later plays, 0 means neither.
        double playsAt;       // seconds from the first set (0: never)
    };
    // Setting the sound again restarts the pause instead of adding a second one: 0.2 s already run
    // plus a new 0.5 s gives 0.7.
    const Case cases[] = {{"alone", false, false, false, 0.5},
                          {"a new script", true, false, false, 0},
                          {"set again", false, true, false, 0.7},
                          {"stopped", false, false, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this wait a bark from the previous row could still be playing and be counted as
        // this row's.
        FrameDriver::RunFor(2.0);  // whatever played before has ended
        ASSERT_EQ(Barking(), 0);
        pet->PlaySoundForAnimation(0.5f, Clip::WinScreenHappyBark);
        EXPECT_TRUE(pet->IsSoundPending());
        FrameDriver::RunFor(0.2);
        if (c.newScript) pet->PlayAnimation(PetAnimations::happy);
        if (c.secondSound) pet->PlaySoundForAnimation(0.5f, Clip::WinScreenHappyBark);
        if (c.stop) pet->StopSound();
        // Checked before another frame runs, so a new script or StopSound has to drop the pending
        // sound at once.
        EXPECT_EQ(pet->IsSoundPending(), c.playsAt > 0);
        int frames = 0;
        // The condition counts its own calls, which gives the time of the first bark below.
        const bool played = FrameDriver::RunUntil([&] { ++frames; return Barking() > 0; }, 90);
        EXPECT_EQ(played, c.playsAt > 0);
        if (played) {
            // The first check is taken as time 0.2, hence frames - 1. For "alone" about 0.3 s of
            // frames must follow. In "set again" a bark at the first sound's 0.5 s would miss 0.7
            // by far more than the 0.05 tolerance.
            EXPECT_NEAR(0.2 + (frames - 1) * FrameDriver::kFrame, c.playsAt, 0.05);
            // Exactly one source, even in the row where the sound was set twice.
            EXPECT_EQ(Barking(), 1);
            EXPECT_FALSE(pet->IsSoundPending());
        }
    }
}

}  // namespace
