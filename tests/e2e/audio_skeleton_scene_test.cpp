// The audio and puppy scene driven by a script: sounds on the pool, the music
// and sound switches, the app paused and resumed, the puppy's scripts with a
// start offset cut short, read from Canvas/Status; screenshots of the puppy.
#include <gtest/gtest.h>

#include <string>

#include "support/ProgramRun.h"
#include "support/TestEnv.h"

namespace {

// Scripts tap the scene's buttons, and two kinds of evidence are checked. The first test reads the
// status texts from within the script, so the test itself sees only the exit code and the error
// output. The second takes two screenshots and samples single pixels, telling fur, ink, the blue
// bowl and the green stage apart by colour ranges.
TEST(AudioSkeletonScene, SwitchesPauseAndScriptsShowInTheStatus) {
    lmtest::TempDir dir;
    // Expectations right after a tap check an immediate effect; those after "seconds" allow for a
    // delay, such as the music's return to 0.30. Script_11 is replaced after 0.5 s, and 2 s later,
    // past its 1.5 s hold, the time scale is still 1, so the old hold left nothing behind. Run in
    // full, it is still 0 after 1 s and 1 after 1.6 s. The fanfare tapped with sounds off takes no
    // place in the pool, so the next one gets the third.
    const std::string script = R"(# music from the start, the puppy asleep
expect-text Canvas/Status/Switches Music: on, sounds: on
seconds 0.3
expect-text Canvas/Status/Music Music: playing, volume 0.30
expect-text Canvas/Status/Track Track: 0 music_loop
expect-text Canvas/Status/Pool Pool: -, -, -, -
expect-text Canvas/Status/Puppy Puppy: 0 sleep
expect-text Canvas/Status/TimeScale Time scale: 1

# sounds take the pool in turn
tap Canvas/Sounds/WinScreenHappyBark
expect-text Canvas/Status/Pool Pool: bark_happy, -, -, -
tap Canvas/Sounds/SelectLetter
expect-text Canvas/Status/Pool Pool: bark_happy, letter, -, -

# music off stops it at once; on plays it again
tap Canvas/Controls/MusicToggle
expect-text Canvas/Status/Switches Music: off, sounds: on
expect-text Canvas/Status/Music Music: paused, volume 0.00
tap Canvas/Controls/MusicToggle
seconds 0.3
expect-text Canvas/Status/Music Music: playing, volume 0.30

# sounds off: a tapped sound plays nowhere
tap Canvas/Controls/SoundsToggle
expect-text Canvas/Status/Switches Music: on, sounds: off
tap Canvas/Sounds/Fanfare
expect-text Canvas/Status/Pool Pool: bark_happy, letter, -, -
tap Canvas/Controls/SoundsToggle
tap Canvas/Sounds/Fanfare
expect-text Canvas/Status/Pool Pool: bark_happy, letter, win, -

# the app paused and resumed
tap Canvas/Controls/Pause
expect-text Canvas/Status/App App: paused
expect-text Canvas/Status/Music Music: paused, volume 0.00
tap Canvas/Controls/Resume
seconds 0.3
expect-text Canvas/Status/App App: running
expect-text Canvas/Status/Music Music: playing, volume 0.30

# a script that holds still for 1.5 s, replaced within its offset
tap Canvas/Scripts/Script_11
expect-text Canvas/Status/Puppy Puppy: 0 happy
expect-text Canvas/Status/TimeScale Time scale: 0
seconds 0.5
tap Canvas/Scripts/Script_5
expect-text Canvas/Status/Puppy Puppy: 0 sad
expect-text Canvas/Status/TimeScale Time scale: 1
seconds 2
expect-text Canvas/Status/TimeScale Time scale: 1

# and left to run out: it moves after its offset
tap Canvas/Scripts/Script_11
seconds 1
expect-text Canvas/Status/TimeScale Time scale: 0
seconds 0.6
expect-text Canvas/Status/TimeScale Time scale: 1

# a script's chain, stop and reset
tap Canvas/Scripts/Script_0
expect-text Canvas/Status/Puppy Puppy: 0 unsleep
seconds 1.3
expect-text Canvas/Status/Puppy Puppy: 0 happy
tap Canvas/Scripts/Stop
expect-text Canvas/Status/Puppy Puppy: none
tap Canvas/Scripts/Script_9
tap Canvas/Scripts/Reset
expect-text Canvas/Status/Puppy Puppy: none
quit
)";
    const lmtest::ScriptResult r = lmtest::RunHeadlessScript(dir, script, "--scene AudioSkeleton --seed 5");
    EXPECT_EQ(r.code, 0) << r.err;
}

// Shades that tell the puppy's parts apart in a 540 x 960 screenshot.
bool Fur(const std::array<int, 3>& p) { return p[0] > 190 && p[1] > 135 && p[1] < 185 && p[2] > 75 && p[2] < 130; }
// A picture that cannot be read gives -1 in each channel, which passes here but fails Fur, so the
// eye check counts only together with the fur check on the same picture.
bool Ink(const std::array<int, 3>& p) { return p[0] < 70 && p[1] < 60 && p[2] < 50; }
// Cannot overlap with Fur, which needs red above 190 and blue below 130.
bool Blue(const std::array<int, 3>& p) { return p[2] > p[0] + 80 && p[2] > 150; }
// Only asks that green is the strongest channel, whatever the brightness. Fur never passes, as its
// red is above 190 and its green below 185.
bool Greenish(const std::array<int, 3>& p) { return p[1] > p[0] && p[1] > p[2]; }

TEST(AudioSkeletonScene, ThePuppyIsDrawn) {
    lmtest::TempDir dir;
    const std::string happy = dir / "happy.png", eating = dir / "eating.png";
    // Each picture is taken 0.1 s into its script, early enough to catch the pose it starts with.
    const std::string script = "tap Canvas/Scripts/Script_2\nseconds 0.1\nscreenshot " + happy +
                               "\ntap Canvas/Scripts/Script_6\nseconds 0.1\nscreenshot " + eating + "\nquit\n";
    const lmtest::ScriptResult r = lmtest::RunHeadlessScript(dir, script, "--scene AudioSkeleton");
    ASSERT_EQ(r.code, 0) << r.err;
    // The puppy stands at canvas (0, 153), drawn at 0.9: its head's centre
    // 297 canvas units higher, half a pixel a unit.
    const int x0 = 270, headY = 480 - (153 + 297) / 2;
    // headY is 480 - 450 / 2 = 255, so this samples pixel (304, 255).
    EXPECT_TRUE(Fur(lmtest::PngPixel(happy, x0 + 34, headY))) << "the head beside the right eye";
    // Rows grow downwards, so minus 8 is a little above the head's centre: pixel (248, 247).
    EXPECT_TRUE(Ink(lmtest::PngPixel(happy, x0 - 22, headY - 8))) << "the left eye";
    EXPECT_TRUE(Greenish(lmtest::PngPixel(happy, x0, 150))) << "the stage above the puppy";
    // Pixel (362, 386): 153 + 36 = 189 canvas units up, halved to 94 by the integer division.
    EXPECT_FALSE(Blue(lmtest::PngPixel(happy, x0 + 92, 480 - (153 + 36) / 2))) << "no bowl while happy";
    // The same pixel as in the happy picture, so the blue comes from the bowl and not from the
    // background.
    EXPECT_TRUE(Blue(lmtest::PngPixel(eating, x0 + 92, 480 - (153 + 36) / 2))) << "the bowl";
    // This spot was fur in the happy picture; that it no longer is shows the pose has changed.
    EXPECT_FALSE(Fur(lmtest::PngPixel(eating, x0 + 34, headY))) << "the head is down at the bowl";
}

}  // namespace
