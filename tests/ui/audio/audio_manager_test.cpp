// The audio manager on the engine's silent device: one-shot sounds on the
// pool, the switches in the preference store, the music's play, stop, pause
// and resume, tracks, the fade-out of the pool, and the pieces that may be
// missing. Frames are driven by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/VolumeTween.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/templates/TemplateRegistry.h"
#include "runtime/prefs/PlayerPrefsExtensions.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"
#include "ui/audio/AudioKeys.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/AudioManagerHelper.h"
#include "ui/audio/AudioPlayer.h"

namespace {

using engine::audio::AudioClip;
using engine::audio::AudioSource;
using lm::AudioKeys;
using lm::AudioManagerHelper;
using lmtest::FrameDriver;
using Clip = AudioKeys::SoundClip;
using Audio = lm::AudioManager<Clip>;

// Checks the sound and music calls of Audio, which are static and work on the sources of the
// helper found through AudioManagerHelper::Instance(). A test that expects something to play
// therefore needs a helper first, built by MakeHelper or from the registered template. Time passes
// only through FrameDriver, so positions and volumes can be compared with counted frames. Results
// are read back from the AudioSource objects, the returned sequences, the captured log and the
// preference store. The fixture ends leftover tweens and shuts the app down after each test, and
// AudioStartTest reuses it for a table of start orders.
constexpr float kMusicLength = 8.0f;

// Sound n lasts 0.5 + 0.25 n seconds; the last one 1.5 s.
std::shared_ptr<lm::AudioPack> TestPack(int sounds = 8, int tracks = 2) {
    // The clip's place in the list is the number Audio::Play looks it up by. The differing lengths
    // let a test tell sounds apart by duration: sound 2 lasts 1.0 s, sound 4 lasts 1.5 s and sound
    // 6 lasts 2.0 s.
    lm::AudioPack::Clips music, other;
    for (int i = 0; i < tracks; ++i) music.push_back(AudioClip::Silent("track" + std::to_string(i), kMusicLength));
    for (int i = 0; i < sounds; ++i)
        other.push_back(AudioClip::Silent("sound" + std::to_string(i), 0.5f + 0.25f * static_cast<float>(i)));
    return std::make_shared<lm::AudioPack>(std::move(music), std::move(other));
}

// A helper like the template's: four one-shot sources and a looping music source.
AudioManagerHelper* MakeHelper(std::shared_ptr<lm::AudioPack> pack, int poolSize = 4) {
    // The sources are children of this root, so destroying the helper's object is how the tests
    // remove one helper before making the next. The pack may be null and the pool size 0; both are
    // used to test missing pieces.
    auto* root = engine::Object::Create("AudioManagerHelper");
    auto* helper = root->AddComponent<AudioManagerHelper>();
    std::vector<AudioSource*> pool;
    for (int i = 0; i < poolSize; ++i)
        pool.push_back(engine::Object::Create("OneShot_" + std::to_string(i), root)->AddComponent<AudioSource>());
    auto* music = engine::Object::Create("Music", root)->AddComponent<AudioSource>();
    music->SetLoop(true);
    helper->SetSources(pool, music);
    helper->SetAudioPack(std::move(pack));
    return helper;
}

// The pool source a play just started (position 0 with that clip), or -1.
int StartedOn(const AudioManagerHelper& helper, const std::shared_ptr<AudioClip>& clip) {
    // Position 0 holds only until the next frame, so this must be called straight after the play.
    // The time check also skips older copies of the same clip: with sound 3 on source 0 at 0.1 s
    // and on source 1 at 0, the answer is 1.
    for (std::size_t i = 0; i < helper.PoolSize(); ++i) {
        AudioSource* s = helper.PoolSource(i);
        if (s && s->Clip() == clip && s->IsPlaying() && s->Time() == 0.0f) return static_cast<int>(i);
    }
    return -1;
}

class AudioManagerTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The tweens go first, so that none is still changing a source's volume when the app shuts
        // down.
        engine::audio::VolumeTween::KillAll();
        engine::App::Shutdown();
    }
    // Instance() is dereferenced without a check, so a helper must exist before this is called.
    static AudioSource* Music() { return AudioManagerHelper::Instance()->BackgroundMusicSource(); }
    // Music on and playing at 0.3, the fade done.
    static void StartMusic() {
        // Both switches default to on here. The 0.2 s run is longer than the 0.1 s fade and leaves
        // room for the frames before it starts. A failed ASSERT leaves only this function; the
        // calling test goes on.
        Audio::Initialize([] { return true; }, [] { return true; });
        Audio::PlayMusic();
        Audio::StartPlayBackgroundMusic();
        FrameDriver::RunFor(0.2);
        ASSERT_TRUE(Music()->IsPlaying());
        ASSERT_FLOAT_EQ(Music()->Volume(), Audio::kMusicVolume);
    }
};

// One row of the table below. The lists clips and sources run in parallel, and a gap of 0 means
// that no frame at all passes between two plays.
struct PlayCase {
    const char* what;
    bool soundsOn;
    bool allowRepeating;
    float pitch;
    float gap;                 // seconds between plays
    std::vector<int> clips;    // sound numbers, in play order
    std::vector<int> sources;  // where each started (-1: nowhere)
};

// The expected sources show the rule of choice. New sounds go round the pool, taking a source even
// while it is busy: the fifth play comes at 0.2 s, when sound 0 (0.5 s) still runs on source 0. A
// restart does not move the turn on: in {0, 1, 0, 2} the third play reuses source 0 and sound 2
// still gets source 2. After 0.6 s sound 0 has ended, and its second play takes source 1 although
// source 0 is idle.
TEST_F(AudioManagerTest, PlayPicksPoolSourcesAndLastsAsLongAsTheClip) {
    const std::vector<PlayCase> cases = {
        {"eight different sounds take the sources in turn",
         true,
         false,
         1,
         0.05f,
         {0, 1, 2, 3, 4, 5, 6, 7},
         {0, 1, 2, 3, 0, 1, 2, 3}},
        {"a sound still playing restarts on its own source", true, false, 1, 0.1f, {0, 1, 0, 2}, {0, 1, 0, 2}},
        {"an ended sound takes the next source", true, false, 1, 0.6f, {0, 0}, {0, 1}},
        {"repeats allowed: within 0.05 s one source restarts", true, true, 1, 0.0f, {3, 3}, {0, 0}},
        {"repeats allowed: later ones overlap", true, true, 1, 0.1f, {3, 3, 3}, {0, 1, 2}},
        {"sounds off: nothing plays", false, false, 1, 0.1f, {0, 5}, {-1, -1}},
        {"the 1.5 s clip at pitch 2", true, false, 2, 0.0f, {4}, {0}},
    };
    // Each row gets its own helper, because the expected source numbers count from a turn that
    // begins at source 0.
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto pack = TestPack();
        AudioManagerHelper* helper = MakeHelper(pack);
        Audio::SoundsEnabled(c.soundsOn);
        ASSERT_EQ(Audio::SoundsEnabled(), c.soundsOn);
        for (std::size_t i = 0; i < c.clips.size(); ++i) {
            if (i > 0 && c.gap > 0) FrameDriver::RunFor(c.gap);
            const auto& clip = pack->OtherSounds()[static_cast<std::size_t>(c.clips[i])];
            engine::Sequence played = Audio::Play(static_cast<Clip>(c.clips[i]), 0.7f, c.pitch, c.allowRepeating);
            EXPECT_EQ(StartedOn(*helper, clip), c.sources[i]) << "play " << i;
            // The sequence lasts the clip's own length whatever the pitch: sound 4 at pitch 2
            // still gives 1.5 s. A play that started nowhere gives a sequence of length 0.
            EXPECT_FLOAT_EQ(played.Duration(), c.sources[i] < 0 ? 0.0f : clip->Length()) << "play " << i;
            if (c.sources[i] >= 0) {
                AudioSource* s = helper->PoolSource(static_cast<std::size_t>(c.sources[i]));
                EXPECT_FLOAT_EQ(s->Volume(), 0.7f);
                EXPECT_FLOAT_EQ(s->Pitch(), c.pitch);
            }
        }
        if (!c.soundsOn) {
            for (std::size_t i = 0; i < helper->PoolSize(); ++i) EXPECT_FALSE(helper->PoolSource(i)->IsPlaying());
            // A refused play still returns a usable sequence, so callers can chain on it without
            // asking whether sounds are on.
            engine::Sequence silent = Audio::Play(Clip::Tap, 1, 1, false);
            FrameDriver::Step();
            EXPECT_TRUE(silent.IsComplete()) << "an empty sequence ends on its first frame";
        }
        // The helper has to go before the next row, since a second one would not become Instance()
        // while this one exists.
        engine::Object::DestroyImmediate(&helper->GetObject());
    }
}

// The two runs close in on 1.5 s from both sides: not done at 1.45 s, done at 1.55 s. With pitch 2
// the callback still waits the full clip length.
TEST_F(AudioManagerTest, TheSequenceOfASoundEndsWithTheClip) {
    auto pack = TestPack();
    MakeHelper(pack);
    bool done = false;
    Audio::Play(Clip::SelectWordWrong, 1, 2, false).OnComplete([&] { done = true; });  // 1.5 s
    FrameDriver::RunFor(1.45);
    EXPECT_FALSE(done);
    FrameDriver::RunFor(0.1);
    EXPECT_TRUE(done);
}

TEST_F(AudioManagerTest, MissingPiecesAreLoggedNoOps) {
    lmtest::LogCapture log;
    // No helper at all.
    EXPECT_EQ(Audio::Play(Clip::Tap, 1, 1, false).Duration(), 0.0f);
    Audio::PlayMusic();
    Audio::SetSoundsEnabled(true);
    EXPECT_FALSE(Audio::SoundsEnabled());
    // Several calls have met the missing helper by now, but the message appears a single time.
    EXPECT_EQ(log.Count({"no AudioManagerHelper"}), 1) << "reported once";

    // No pack; then a pack of three sounds asked for the eighth.
    AudioManagerHelper* helper = MakeHelper(nullptr);
    EXPECT_EQ(Audio::Play(Clip::Tap, 1, 1, false).Duration(), 0.0f);
    EXPECT_EQ(log.Count({"no audio pack"}), 1);
    helper->SetAudioPack(TestPack(3, 1));
    // Sad is sound number 7, beyond a pack that holds numbers 0 to 2. The call is refused and
    // logged, and the next play, sound 2 with 0.5 + 2 * 0.25 = 1.0 s, works as usual.
    EXPECT_EQ(Audio::Play(Clip::Sad, 1, 1, false).Duration(), 0.0f);
    EXPECT_EQ(log.Count({"no sound number 7"}), 1);
    EXPECT_FLOAT_EQ(Audio::Play(Clip::SelectLetter, 1, 1, false).Duration(), 1.0f);

    // A saved track outside the music list: track 0 plays, the saved number stays.
    engine::PlayerPrefs::SetInt("track_id", 5);
    Audio::Initialize([] { return true; }, [] { return true; });
    Audio::PlayMusic();
    FrameDriver::Steps(3);
    EXPECT_EQ(helper->BackgroundMusicSource()->Clip(), helper->Pack()->Music()[0]);
    EXPECT_TRUE(helper->BackgroundMusicSource()->IsPlaying());
    EXPECT_EQ(log.Count({"saved track 5"}), 1);
    EXPECT_EQ(Audio::CurrentTrackId(), 5);
    engine::Object::DestroyImmediate(&helper->GetObject());

    // An empty pool.
    helper = MakeHelper(TestPack(), 0);
    Audio::SoundsEnabled(true);
    EXPECT_EQ(Audio::Play(Clip::Tap, 1, 1, false).Duration(), 0.0f);
    // With no source to fade, the result is still a sequence and not null. It completes on the
    // first frame instead of running for the 0.5 s asked for.
    auto fade = Audio::HideAndStopSource(0.5f);
    ASSERT_NE(fade, nullptr);
    FrameDriver::Step();
    EXPECT_TRUE(fade->IsComplete());
}

TEST_F(AudioManagerTest, SwitchesAreSavedAndFlushedAtOnce) {
    lmtest::TempDir dir;
    const std::string path = dir / "prefs.db";
    // Uses a real file so that a second store can read what was written. UseInMemory() at the end
    // moves the preferences off that file before dir goes out of scope.
    engine::PlayerPrefs::Open(path);
    MakeHelper(TestPack());
    StartMusic();
    Audio::SetMusicEnabled(false);
    Audio::SetSoundsEnabled(false);
    {
        // No frame has run since the switches changed, so the values must have reached the file
        // within the calls themselves. The default of -1 tells a missing key from a saved 0.
        engine::PrefsStore onDisk(path);
        EXPECT_EQ(onDisk.GetInt("music_enabled", -1), 0);
        EXPECT_EQ(onDisk.GetInt("sounds_enabled", -1), 0);
    }
    // Switching sounds off mutes the pool sources themselves, all four that MakeHelper creates by
    // default.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(AudioManagerHelper::Instance()->PoolSource(i)->Mute());
    Audio::SetSoundsEnabled(true);
    Audio::SetMusicEnabled(true);
    {
        engine::PrefsStore onDisk(path);
        EXPECT_EQ(onDisk.GetInt("music_enabled", -1), 1);
        EXPECT_EQ(onDisk.GetInt("sounds_enabled", -1), 1);
    }
    EXPECT_TRUE(Audio::MusicEnabledSave());
    EXPECT_TRUE(Audio::SoundsEnabledSave());

    // The property writers switch without saving.
    Audio::MusicEnabled(false);
    Audio::SoundsEnabled(false);
    EXPECT_FALSE(Audio::MusicEnabled());
    EXPECT_FALSE(Audio::SoundsEnabled());
    EXPECT_TRUE(Audio::MusicEnabledSave());
    EXPECT_TRUE(Audio::SoundsEnabledSave());
    engine::PlayerPrefs::UseInMemory();
}

TEST_F(AudioManagerTest, MusicOffStopsAtOnceAndOnResumesWhereItStopped) {
    MakeHelper(TestPack());
    StartMusic();
    FrameDriver::RunFor(1.0);
    // About 1.2 s into an 8 s track, so the loop does not wrap during this test and positions can
    // be compared directly.
    const float at = Music()->Time();
    EXPECT_GT(at, 1.0f);

    // Switching off has no fade: volume and pause are checked before another frame runs. The 2 s
    // that follow must not move the position.
    Audio::SetMusicEnabled(false);
    EXPECT_FLOAT_EQ(Music()->Volume(), 0.0f);
    EXPECT_TRUE(Music()->IsPaused());
    FrameDriver::RunFor(2.0);
    EXPECT_FLOAT_EQ(Music()->Time(), at);

    Audio::SetMusicEnabled(true);
    // Three frames move the clip by only two, because the first one goes into resuming it. A
    // restart would show a position near 0 instead of above 1 s.
    FrameDriver::Steps(3);
    EXPECT_TRUE(Music()->IsPlaying());
    EXPECT_NEAR(Music()->Time(), at + 2.0f / 60.0f, 1e-3) << "resumed, not restarted";
    FrameDriver::RunFor(0.2);
    EXPECT_FLOAT_EQ(Music()->Volume(), Audio::kMusicVolume);

    // The fade of the volume: 0.1 s up to 0.3.
    Audio::StopBackgroundMusic();
    Audio::PlayBackgroundMusic();
    FrameDriver::Steps(3);  // half way: the fade takes its first step on the next frame
    // Three frames of 1/60 s are 0.05 s, half of the 0.1 s fade, so the volume stands at 0.15.
    EXPECT_NEAR(Music()->Volume(), Audio::kMusicVolume * 0.5f, 1e-3);
}

TEST_F(AudioManagerTest, PauseStopsTheMusicAndResumeFollowsTheSwitch) {
    MakeHelper(TestPack());
    StartMusic();
    FrameDriver::Pause();
    // The pause takes effect when a frame delivers it, so the step is needed before the music is
    // checked.
    FrameDriver::Step();
    EXPECT_TRUE(Music()->IsPaused());
    EXPECT_FLOAT_EQ(Music()->Volume(), 0.0f);
    const float at = Music()->Time();

    FrameDriver::Resume();
    FrameDriver::Steps(2);  // delivered, then posted to the next frame
    FrameDriver::RunFor(0.2);
    EXPECT_TRUE(Music()->IsPlaying());
    EXPECT_FLOAT_EQ(Music()->Volume(), Audio::kMusicVolume);
    EXPECT_GT(Music()->Time(), at);
    // The two frames and the 0.2 s add up to about 0.23 s, so a position 0.3 s or more ahead would
    // mean that the track had jumped or had run on during the pause.
    EXPECT_LT(Music()->Time(), at + 0.3f);

    // Resumed with the music off: volume 0.3 and still paused.
    Audio::SetMusicEnabled(false);
    FrameDriver::Pause();
    FrameDriver::Step();
    FrameDriver::Resume();
    FrameDriver::RunFor(0.2);
    // Switching off had set the volume to 0, so 0.3 shows that the resume was handled; it is the
    // switch that keeps the source paused.
    EXPECT_FLOAT_EQ(Music()->Volume(), Audio::kMusicVolume);
    EXPECT_TRUE(Music()->IsPaused());
}

TEST_F(AudioManagerTest, TracksChangeOnlyToOtherTracksOfTheList) {
    AudioManagerHelper* helper = MakeHelper(TestPack());
    int changed = 0;
    Audio::OnChangedTrack.Add([&] { ++changed; });
    StartMusic();
    FrameDriver::RunFor(1.0);
    const float at = Music()->Time();

    // Asking for the loaded track must not restart it: the position simply moves on by the one
    // frame, and the volume does not dip for a new fade.
    Audio::PlayTrack(0);  // already loaded
    FrameDriver::Step();
    EXPECT_EQ(Music()->Clip(), helper->Pack()->Music()[0]);
    EXPECT_NEAR(Music()->Time(), at + 1.0f / 60.0f, 1e-3);
    EXPECT_FLOAT_EQ(Music()->Volume(), Audio::kMusicVolume);

    // The pack has tracks 0 and 1. Numbers on either side of that range are ignored: the track
    // number and the clip stay, and no listener is called.
    Audio::ChangeTrack(7);  // not in the list
    Audio::PlayTrack(-1);
    EXPECT_EQ(Audio::CurrentTrackId(), 0);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(Music()->Clip(), helper->Pack()->Music()[0]);

    // The number and the event change within the call, while the clip is checked two frames later.
    // The new track starts from its beginning: two frames are 0.033 s, below the limit of 0.05 s.
    Audio::ChangeTrack(1);
    EXPECT_EQ(Audio::CurrentTrackId(), 1);
    EXPECT_EQ(changed, 1);
    FrameDriver::Steps(2);
    EXPECT_EQ(Music()->Clip(), helper->Pack()->Music()[1]);
    EXPECT_TRUE(Music()->IsPlaying());
    EXPECT_LT(Music()->Time(), 0.05f);
}

TEST_F(AudioManagerTest, FadeOutOfThePoolStopsEverySourceAndTheNextSoundCancelsIt) {
    auto pack = TestPack();
    AudioManagerHelper* helper = MakeHelper(pack);
    Audio::SoundsEnabled(true);
    Audio::Play(Clip::CoinsAdd, 0.8f, 1, false);
    Audio::Play(Clip::SelectWordWrong, 0.8f, 1, false);
    auto fade = Audio::HideAndStopSource(0.5f);
    FrameDriver::RunFor(0.25);
    // Half of the 0.5 s fade takes 0.8 down to 0.4. One frame changes the volume by 0.8 / 30,
    // about 0.027, so the tolerance allows for one frame more or less. Source 3 has played nothing
    // here, yet it is expected to follow the same value.
    EXPECT_NEAR(helper->PoolSource(0)->Volume(), 0.4f, 0.03f);
    EXPECT_NEAR(helper->PoolSource(3)->Volume(), 0.4f, 0.03f);
    FrameDriver::RunFor(0.3);
    EXPECT_TRUE(fade->IsComplete());
    // The clips last 2.0 s and 1.5 s and only 0.55 s have passed, so it is the fade that stopped
    // them, not their end.
    EXPECT_FALSE(helper->PoolSource(0)->IsPlaying());
    EXPECT_FALSE(helper->PoolSource(1)->IsPlaying());

    fade = Audio::HideSoundSource();
    FrameDriver::RunFor(0.25);
    // A new sound during the fade cancels it, and a cancelled sequence never counts as complete.
    // Tap lands on source 2, next in turn after the two earlier plays, and must keep its full
    // volume.
    Audio::Play(Clip::Tap, 1, 1, false);
    FrameDriver::RunFor(1.0);
    EXPECT_FALSE(fade->IsComplete());
    EXPECT_FLOAT_EQ(helper->PoolSource(2)->Volume(), 1.0f);
}

TEST_F(AudioManagerTest, TheTemplateHoldsFourSourcesMusicAndTheShippedPack) {
    // The template has to be registered before the registry can instantiate it by name.
    AudioManagerHelper::RegisterTemplate();
    auto* helper = engine::templates::TemplateRegistry::Instantiate<AudioManagerHelper>("AudioManagerHelper");
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(AudioManagerHelper::Instance(), helper);
    EXPECT_TRUE(helper->GetObject().GetScene()->IsPersistent());
    EXPECT_EQ(helper->PoolSize(), 4u);
    ASSERT_NE(helper->BackgroundMusicSource(), nullptr);
    EXPECT_TRUE(helper->BackgroundMusicSource()->Loop());
    ASSERT_NE(helper->Pack(), nullptr);
    // These names must stand in the order of SoundClip, because a sound's number is its index in
    // the pack. Swapping two entries would make the game play the wrong sound without any error.
    const std::vector<std::string> expected = {"click",      "win",        "letter", "word_found",
                                               "word_wrong", "bark_happy", "coins",  "bark_sad"};
    ASSERT_EQ(helper->Pack()->OtherSounds().size(), engine::EnumCount<Clip>());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_NE(helper->Pack()->OtherSounds()[i], nullptr) << expected[i];
        EXPECT_EQ(helper->Pack()->OtherSounds()[i]->Name(), expected[i]);
        EXPECT_GT(helper->Pack()->OtherSounds()[i]->Length(), 0.0f);
    }
    ASSERT_EQ(helper->Pack()->Music().size(), 1u);
    EXPECT_EQ(helper->Pack()->Music()[0]->Name(), "music_loop");

    // A second helper does not take over.
    auto* second = engine::templates::TemplateRegistry::Instantiate<AudioManagerHelper>("AudioManagerHelper");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(AudioManagerHelper::Instance(), helper);
    // The second helper still exists but is not promoted: once the first is gone, Instance() is
    // null.
    engine::Object::DestroyImmediate(&helper->GetObject());
    EXPECT_EQ(AudioManagerHelper::Instance(), nullptr);
}

TEST_F(AudioManagerTest, PacksThatDoNotFitGiveNoPack) {
    lmtest::LogCapture log;
    // Four ways to get no pack at all: a root that is not an object, a list that is a plain text,
    // an entry that is not a text, and a resource that does not exist.
    EXPECT_EQ(lm::AudioPack::FromJson(engine::Json::array(), "a"), nullptr);
    EXPECT_EQ(lm::AudioPack::FromJson(*engine::ParseJson(R"({"_music": "music_loop"})"), "b"), nullptr);
    EXPECT_EQ(lm::AudioPack::FromJson(*engine::ParseJson(R"({"_otherSounds": [1]})"), "c"), nullptr);
    EXPECT_EQ(lm::AudioPack::Load("NoSuchPack"), nullptr);
    // An unknown clip name, by contrast, leaves a null entry and the pack is kept. Dropping the
    // entry would move "coins" from number 2 to 1 and shift every later sound.
    auto gap =
        lm::AudioPack::FromJson(*engine::ParseJson(R"({"_otherSounds": ["click", "no_such_clip", "coins"]})"), "d");
    ASSERT_NE(gap, nullptr);
    ASSERT_EQ(gap->OtherSounds().size(), 3u);
    EXPECT_EQ(gap->OtherSounds()[1], nullptr) << "keeps its place";
    EXPECT_EQ(gap->OtherSounds()[2]->Name(), "coins");
    EXPECT_TRUE(gap->Music().empty());
    EXPECT_EQ(log.Count({"no_such_clip"}), 2) << "the clip loader and the pack";
}

TEST_F(AudioManagerTest, AudioPlayerGivesButtonsAndTogglesTheirSound) {
    auto pack = TestPack();
    AudioManagerHelper* helper = MakeHelper(pack);
    auto* buttonObject = engine::Object::Create("Play");
    auto* button = buttonObject->AddComponent<engine::Button>();
    auto* player = buttonObject->AddComponent<lm::AudioPlayer>(Clip::Fanfare, 0.6f);
    auto* toggleObject = engine::Object::Create("Switch");
    auto* toggle = toggleObject->AddComponent<engine::Toggle>();
    toggleObject->AddComponent<lm::AudioPlayer>(Clip::CoinsAdd);
    // The players need this frame to begin listening; clicks made before it would not be heard.
    FrameDriver::Step();  // Start

    button->onClick().Invoke();
    EXPECT_EQ(StartedOn(*helper, pack->OtherSounds()[1]), 0);
    EXPECT_FLOAT_EQ(helper->PoolSource(0)->Volume(), 0.6f);
    toggle->SetIsOn(!toggle->isOn());
    EXPECT_EQ(StartedOn(*helper, pack->OtherSounds()[6]), 1);
    toggle->SetIsOn(!toggle->isOn());
    EXPECT_EQ(StartedOn(*helper, pack->OtherSounds()[6]), 1) << "either way, on its own source again";

    engine::Object::Destroy(player);
    // Six frames, 0.1 s, move the earlier fanfare off position 0, so StartedOn would find it again
    // only if the click had restarted it.
    FrameDriver::Steps(6);
    button->onClick().Invoke();
    EXPECT_EQ(StartedOn(*helper, pack->OtherSounds()[1]), -1) << "a destroyed player no longer listens";
    EXPECT_EQ(button->onClick().Count(), 0u);
}

// Initialize and the first fetch, in both orders, with and without saved switches.
struct StartCase {
    const char* name;
    bool savedFirst;      // the player switched music on and sounds off before
    bool fetchFirst;      // the fetch arrives before Initialize
    bool musicAfterInit;  // the switches right after Initialize
    bool soundsAfterInit;
    bool music;  // and at the end
    bool sounds;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StartCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class AudioStartTest : public AudioManagerTest, public ::testing::WithParamInterface<StartCase> {};

// Saved values beat fetched ones, and fetched ones beat local defaults. The local and fetched
// defaults are opposites, so each expected switch shows which source won.
TEST_P(AudioStartTest, SavedValuesWinOverRemoteDefaults) {
    const StartCase& c = GetParam();
    MakeHelper(TestPack());
    if (c.savedFirst) {
        lm::PlayerPrefsExtensions::SetBool("music_enabled", true);
        lm::PlayerPrefsExtensions::SetBool("sounds_enabled", false);
    }
    // Local defaults: music on, sounds off; fetched: music off, sounds on.
    auto localMusic = [] { return true; };
    auto localSounds = [] { return false; };
    auto fetchedMusic = [] { return false; };
    auto fetchedSounds = [] { return true; };
    if (c.fetchFirst) Audio::OnFetchComplete(fetchedMusic, fetchedSounds);
    Audio::Initialize(localMusic, localSounds);
    EXPECT_TRUE(Audio::IsInitialized());
    EXPECT_EQ(Audio::MusicEnabled(), c.musicAfterInit);
    EXPECT_EQ(Audio::SoundsEnabled(), c.soundsAfterInit);
    // Only with nothing saved and nothing fetched can the store show what Initialize does by
    // itself.
    if (!c.savedFirst && !c.fetchFirst) {
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("music_enabled")) << "Initialize saves nothing";
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("sounds_enabled"));
    }
    Audio::PlayMusic();
    FrameDriver::RunFor(0.2);
    const bool playing = Music()->IsPlaying();
    EXPECT_EQ(playing, c.musicAfterInit);

    Audio::OnFetchComplete(fetchedMusic, fetchedSounds);
    Audio::Initialize(fetchedMusic, fetchedSounds);  // once only
    FrameDriver::RunFor(0.2);
    EXPECT_EQ(Audio::MusicEnabled(), c.music);
    EXPECT_EQ(Audio::SoundsEnabled(), c.sounds);
    // The default passed is the opposite of the expected value, so a key that was never saved
    // fails the check.
    EXPECT_EQ(lm::PlayerPrefsExtensions::GetBool("music_enabled", !c.music), c.music);
    EXPECT_EQ(lm::PlayerPrefsExtensions::GetBool("sounds_enabled", !c.sounds), c.sounds);
    // With nothing saved and Initialize first, the fetch turns the switch off while the music that
    // already started plays on.
    EXPECT_EQ(Music()->IsPlaying(), playing) << "the fetch neither starts nor stops the music";
}

// In the first row the switches begin as the local on/off and end as the fetched off/on; in the
// second the fetch has already won before Initialize. Both saved rows stay at on/off throughout.
// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Orders, AudioStartTest,
                         ::testing::Values(StartCase{"NothingSavedInitializeFirst", false, false, true, false, false,
                                                     true},
                                           StartCase{"NothingSavedFetchFirst", false, true, false, true, false, true},
                                           StartCase{"SavedInitializeFirst", true, false, true, false, true, false},
                                           StartCase{"SavedFetchFirst", true, true, true, false, true, false}),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

}  // namespace
