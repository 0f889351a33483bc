// The program run headless by scripts over the tutorial scene on a fresh data
// folder: a first run taught word by word up to the end window, the consent
// form there and level 0 after it; a run stopped halfway and the next start;
// the skip on a first run.

#include <gtest/gtest.h>

#include <string>

#include "support/GameRun.h"

namespace {

// Options for the scene; outside the consent region when asked.
std::string Options(const lmtest::TempDir& dir, bool consentRegion) {
    // The seed is the same in each run of these tests. The consent region is the one option a test
    // chooses.
    return "--scene Tutorial " + lmtest::ConfigOptions(dir, {.consentRegion = consentRegion, .seed = 3});
}

// The screen up and its board taking drags.
const std::string kOpen =
    "wait-until //UITutorialScreen/Board/Cells/Cell_5_5 active 300\n"
    "wait-until //UITutorialScreen/Board/Lines/HintMarkerLineTutor active 60\n"
    "wait-until //UITutorialScreen/Board/Cells/Cell_0_0 clickable 120\n";

// Cells are named by row, then column, both from 0, with row 0 at the top. HAVE lies in row 0 over
// columns 0 to 3, NICE runs down column 5 over rows 0 to 3, DAY goes diagonally from row 2, column
// 3 to row 4, column 1, and FRIEND fills row 5. Only the word of the current task is accepted, so
// each drag out of turn must leave no stroke.
TEST(TutorialScene, AFirstRunTeachesTheFourWordsThenTheEndWindowWithTheConsentFormLeadsToLevelZero) {
    lmtest::TempDir dir;
    // The waits bracket the screen's timers. A found word blocks the board for about a second,
    // hence the pauses of 1 or 1.1 s before the next title is read. For the last word the hint
    // marker comes late: still hidden 4.5 s after the title check, shown 0.6 s later, so between
    // 4.5 and 5.1 s. The end window must not be there 1.8 s after FRIEND, and the consent form
    // only follows that window.
    const std::string script = kOpen +
        "expect-text //UITutorialScreen/Message/Title Task 1/4\n"
        "expect-text //UITutorialScreen/Message/Text Swipe across the letters to find HAVE.\n"
        "expect-active //UITutorialScreen/Pagination/Dot_0/On\n"
        "expect-inactive //UITutorialScreen/Pagination/Dot_1/On\n"
        "drag //Cells/Cell_0_5 //Cells/Cell_3_5\n"          // NICE first: nothing
        "expect-inactive //Lines/Stroke_NICE\n"
        "drag //Cells/Cell_0_0 //Cells/Cell_0_3\n"          // HAVE
        "expect-active //Lines/Stroke_HAVE\n"
        "expect-text //UITutorialScreen/Message/Text Well done! You found HAVE.\n"
        "expect-inactive //UITutorialScreen/Board/Lines/HintMarkerLineTutor\n"
        "drag //Cells/Cell_0_5 //Cells/Cell_3_5\n"          // during the locked second
        "expect-inactive //Lines/Stroke_NICE\n"
        "seconds 1\n"
        "expect-text //UITutorialScreen/Message/Title Task 2/4\n"
        "expect-active //UITutorialScreen/Pagination/Dot_1/On\n"
        "expect-active //UITutorialScreen/Board/Lines/HintMarkerLineTutor\n"
        "drag //Cells/Cell_3_5 //Cells/Cell_0_5\n"          // NICE, upwards
        "expect-active //Lines/Stroke_NICE\n"
        "seconds 1.1\n"
        "expect-text //UITutorialScreen/Message/Title Task 3/4\n"
        "drag //Cells/Cell_2_3 //Cells/Cell_4_1\n"          // DAY
        "expect-active //Lines/Stroke_DAY\n"
        "seconds 1.1\n"
        "expect-text //UITutorialScreen/Message/Title Task 4/4\n"
        "expect-active //UITutorialScreen/Pagination/Dot_3/On\n"
        "expect-inactive //UITutorialScreen/Board/Lines/HintMarkerLineTutor\n"
        "seconds 4.5\n"
        "expect-inactive //UITutorialScreen/Board/Lines/HintMarkerLineTutor\n"
        "seconds 0.6\n"
        "expect-active //UITutorialScreen/Board/Lines/HintMarkerLineTutor\n"
        "expect-inactive ConsentForm\n"
        "drag //Cells/Cell_5_5 //Cells/Cell_5_0\n"          // FRIEND, right to left
        "expect-active //Lines/Stroke_FRIEND\n"
        "expect-text //UITutorialScreen/Message/Text Perfect! You found FRIEND.\n"
        "seconds 1.8\n"
        "expect-inactive //EndLevelWindowTutor\n"
        "expect-inactive ConsentForm\n"
        "wait-until //EndLevelWindowTutor active 30\n"
        "wait-until ConsentForm active 60\n"
        "tap ConsentForm/Panel/AcceptAll\n"
        "wait-until ConsentForm inactive 60\n"
        "wait-until //EndLevelWindowTutor/ContinueGroup/Continue clickable 300\n"
        "tap //EndLevelWindowTutor/ContinueGroup/Continue\n"
        "wait-until //UIGameScreen/Board/Cells/Cell_5_5 active 600\n"
        "expect-text //UIGameScreen/Board/Cells/Cell_5_5/Letter P\n";
    // Inside the consent region, as the script waits for the form and would time out without it.
    auto r = lmtest::RunHeadlessScript(dir, script, Options(dir, true));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("UITutorialScreen : OnLevelCompleted : tutorial finish"), std::string::npos) << r.err;
    // Counts of exactly one show that the two refused drags of NICE neither restarted the tutorial
    // nor ended a step twice.
    EXPECT_EQ(lmtest::CountEvents(dir, "onboarding_tutorial_start"), 1);
    EXPECT_EQ(lmtest::CountEvents(dir, "onboarding_tutorial_step4_end"), 1);
    EXPECT_EQ(lmtest::CountEvents(dir, "onboarding_tutorial_end"), 1);
}

// Both runs share one data folder, which is how the second start knows of the first. Two of the
// four words are found before the script ends, so the tutorial is left at task 3.
TEST(TutorialScene, ARunStoppedHalfwayCountsAsCompletedAndTheNextStartOpensTheMenu) {
    lmtest::TempDir dir;
    const std::string halfway = kOpen +
        "drag //Cells/Cell_0_0 //Cells/Cell_0_3\n"
        "seconds 1.1\n"
        "drag //Cells/Cell_0_5 //Cells/Cell_3_5\n"
        "seconds 1.1\n"
        "expect-text //UITutorialScreen/Message/Title Task 3/4\n";
    auto r = lmtest::RunHeadlessScript(dir, halfway, Options(dir, false));
    ASSERT_EQ(r.code, 0) << r.err;

    // The 120 frames give a tutorial that opens by mistake the time to appear; checked at once,
    // its absence would prove nothing.
    const std::string next =
        "frames 120\n"
        "expect-inactive //UITutorialScreen\n"
        "wait-until //MainMenuWindow active 120\n"
        "expect-active //MainMenuWindow\n";
    r = lmtest::RunHeadlessScript(dir, next, Options(dir, false));
    ASSERT_EQ(r.code, 0) << r.err;
    // The log grows over both runs, so the one start is that of the first run and the second added
    // none.
    EXPECT_EQ(lmtest::CountEvents(dir, "onboarding_tutorial_start"), 1);
}

// The skip is tapped before a word is found. It still goes through the end window, and its
// continue button opens the level as after a full tutorial.
TEST(TutorialScene, TheSkipOnAFirstRunOpensTheEndWindowWhoseContinueOpensLevelZero) {
    lmtest::TempDir dir;
    const std::string script = kOpen +
        "tap //UITutorialScreen/Skip\n"
        "wait-until //UITutorialScreen inactive 180\n"
        "wait-until //EndLevelWindowTutor/ContinueGroup/Continue clickable 300\n"
        "tap //EndLevelWindowTutor/ContinueGroup/Continue\n"
        "wait-until //UIGameScreen/Board/Cells/Cell_5_5 active 600\n";
    auto r = lmtest::RunHeadlessScript(dir, script, Options(dir, false));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(lmtest::CountEvents(dir, "onboarding_tutorial_skip"), 1);
    // Skipping is logged as its own event and must not pass for a finished first step.
    EXPECT_EQ(lmtest::CountEvents(dir, "onboarding_tutorial_step1_end"), 0);
}

}  // namespace
