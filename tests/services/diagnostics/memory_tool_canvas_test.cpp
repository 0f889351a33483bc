// The diagnostics overlay template: its start-up, the memory button and the
// tab's buttons over a fake process memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/Scene.h"
#include "engine/native/fake/FakeProcessMemory.h"
#include "engine/templates/TemplateRegistry.h"
#include "services/diagnostics/DebugMemoryTab.h"
#include "services/diagnostics/FPS.h"
#include "services/diagnostics/MemoryToolCanvas.h"
#include "services/diagnostics/MemoryUsage.h"
#include "support/FrameDriver.h"

namespace {

using lmtest::FrameDriver;

// Drives the overlay as a player would: each test builds it from its template, presses buttons
// found by their scene path, and reads back active flags, label texts and the calls recorded by
// the fake. The fake must be installed before a button is pressed, since the buttons' work is
// judged by its call list. The window starts closed, so tests of its contents first press the
// memory button. Frames pass only when FrameDriver is told to run them.
class MemoryToolCanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::native::SetProcessMemory(fake);
        lm::MemoryToolCanvas::RegisterTemplate();
    }
    // Takes the fake out again, so that it does not stay installed for tests that run later in the
    // same process.
    void TearDown() override { engine::native::SetProcessMemory(nullptr); }

    static engine::Object* Find(const std::string& path) { return engine::SceneManager::FindObject(path); }
    // The ASSERT lines leave only this helper, not the test that called it: a missing object or
    // button is reported with its path and the test goes on to its next line.
    static void Press(const std::string& path) {
        engine::Object* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_NE(o->GetComponent<engine::Button>(), nullptr) << path;
        o->GetComponent<engine::Button>()->Press();
    }
    // Returns a readable message instead of asserting, because ASSERT macros need a void function.
    // The comparison in the test then fails and shows the path.
    static std::string TextOf(const std::string& path) {
        engine::Object* o = Find(path);
        auto* t = o ? o->GetComponentInChildren<engine::Text>(true) : nullptr;
        return t ? t->text() : "(no text at " + path + ")";
    }

    // GoogleTest builds a new fixture for each test, so each starts with a fake of its own.
    std::shared_ptr<engine::native::FakeProcessMemory> fake = std::make_shared<engine::native::FakeProcessMemory>();
};

TEST_F(MemoryToolCanvasTest, StartUpHidesTheWindowAndThenItself) {
    engine::SceneManager::Register("Level", [](engine::Scene&) {});
    engine::SceneManager::Load("Level");
    engine::Object* root = engine::templates::TemplateRegistry::Instantiate(lm::MemoryToolCanvas::kTemplateName);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "MemoryToolCanvas");
    EXPECT_FALSE(root->ActiveSelf());
    // Asks for the window's own flag: with the root switched off, ActiveInHierarchy would be false
    // even if the window had been left open.
    EXPECT_FALSE(root->Find("DebugWindow")->ActiveSelf());
    EXPECT_TRUE(root->GetScene()->IsPersistent()) << "it survives scene changes";
    // Paths are relative to the root here, while Find and Press take them from the root's name on.
    for (const char* part : {"FPS", "MemoryButton", "DebugWindow/MemoryInfo", "DebugWindow/AutoSnapshotText",
                             "DebugWindow/GcUnload", "DebugWindow/Gc", "DebugWindow/Unload", "DebugWindow/Snapshot",
                             "DebugWindow/AllocateHeap", "DebugWindow/AllocateTexture", "DebugWindow/AutoSnapshot"})
        EXPECT_NE(root->Find(part), nullptr) << part;
    EXPECT_NE(root->Find("FPS")->GetComponent<lm::FPS>(), nullptr);
    EXPECT_NE(root->Find("MemoryButton")->GetComponent<lm::MemoryUsage>(), nullptr);
    EXPECT_NE(root->Find("DebugWindow")->GetComponent<lm::DebugMemoryTab>(), nullptr);
}

TEST_F(MemoryToolCanvasTest, ShownOverAnySceneWithTheWindowClosed) {
    engine::SceneManager::Register("Level", [](engine::Scene&) {});
    engine::SceneManager::Load("Level");
    lm::MemoryToolCanvas* tool = lm::MemoryToolCanvas::ShowOverlay();
    ASSERT_NE(tool, nullptr);
    FrameDriver::Step();
    EXPECT_TRUE(Find("MemoryToolCanvas")->ActiveInHierarchy());
    EXPECT_TRUE(Find("MemoryToolCanvas/FPS")->ActiveInHierarchy());
    EXPECT_TRUE(Find("MemoryToolCanvas/MemoryButton")->ActiveInHierarchy());
    EXPECT_FALSE(Find("MemoryToolCanvas/DebugWindow")->ActiveSelf());
    auto* canvas = tool->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->isRootCanvas());
    EXPECT_EQ(canvas->sortingOrder(), lm::MemoryToolCanvas::kSortingOrder);

    // Loading the same scene name again is enough: the overlay has to come through the load still
    // active and under the same path.
    engine::SceneManager::Load("Level");  // a scene change
    FrameDriver::Step();
    EXPECT_TRUE(Find("MemoryToolCanvas/MemoryButton")->ActiveInHierarchy());

    FrameDriver::RunFor(1.1);
    EXPECT_EQ(TextOf("MemoryToolCanvas/FPS"), "FPS: 60.0");
}

TEST_F(MemoryToolCanvasTest, TheMemoryButtonOpensAndClosesTheWindow) {
    ASSERT_NE(lm::MemoryToolCanvas::ShowOverlay(), nullptr);
    FrameDriver::Step();
    Press("MemoryToolCanvas/MemoryButton");
    EXPECT_TRUE(Find("MemoryToolCanvas/DebugWindow")->ActiveInHierarchy());
    Press("MemoryToolCanvas/MemoryButton");
    EXPECT_FALSE(Find("MemoryToolCanvas/DebugWindow")->ActiveSelf());
    // The third press shows that closing the window leaves it able to open again.
    Press("MemoryToolCanvas/MemoryButton");
    EXPECT_TRUE(Find("MemoryToolCanvas/DebugWindow")->ActiveInHierarchy());
}

TEST_F(MemoryToolCanvasTest, TheTabsButtonsWorkTheProcessMemory) {
    ASSERT_NE(lm::MemoryToolCanvas::ShowOverlay(), nullptr);
    FrameDriver::Step();
    Press("MemoryToolCanvas/MemoryButton");
    struct Case {
        const char* button;
        std::vector<std::string> calls;
    };
    // GcUnload has to collect before it unloads, as the lists are compared in order. The heap
    // block is 30 * 1024 * 1024 = 31457280 bytes. Snapshot is expected to leave the process memory
    // alone.
    const Case cases[] = {
        {"GcUnload", {"collect", "unload"}},
        {"Gc", {"collect"}},
        {"Unload", {"unload"}},
        {"AllocateTexture", {"texture 4096x4096"}},
        {"AllocateHeap", {"heap 31457280"}},
        {"Snapshot", {}},
    };
    for (const Case& c : cases) {
        // Emptied before each press, so a case is compared with its own calls and not those of the
        // buttons before it.
        fake->calls.clear();
        Press(std::string("MemoryToolCanvas/DebugWindow/") + c.button);
        EXPECT_EQ(fake->calls, c.calls) << c.button;
    }
    // An empty string also proves that the text component exists, since TextOf answers with a
    // message when it finds none.
    EXPECT_EQ(TextOf("MemoryToolCanvas/DebugWindow/MemoryInfo"), "") << "no sample is shown";
}

TEST_F(MemoryToolCanvasTest, AutoSnapshotTurnsOverAndSaysSo) {
    ASSERT_NE(lm::MemoryToolCanvas::ShowOverlay(), nullptr);
    FrameDriver::Step();
    Press("MemoryToolCanvas/MemoryButton");
    auto* tab = Find("MemoryToolCanvas/DebugWindow")->GetComponent<lm::DebugMemoryTab>();
    const std::string text = "MemoryToolCanvas/DebugWindow/AutoSnapshotText";
    EXPECT_EQ(TextOf(text), "Auto Snapshot OFF");
    EXPECT_FALSE(tab->AutoSnapshot());
    Press("MemoryToolCanvas/DebugWindow/AutoSnapshot");
    EXPECT_EQ(TextOf(text), "Auto Snapshot ON");
    EXPECT_TRUE(tab->AutoSnapshot());
    Press("MemoryToolCanvas/DebugWindow/AutoSnapshot");
    EXPECT_EQ(TextOf(text), "Auto Snapshot OFF");
    EXPECT_FALSE(tab->AutoSnapshot());
    // Covers the whole test: opening the window and both turns of the switch reach the process
    // memory with no call.
    EXPECT_TRUE(fake->calls.empty());
}

}  // namespace
