// A booster button's teaching look: the icon and title take the colour of
// the state; a value that is no state changes nothing.
#include <gtest/gtest.h>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/core/App.h"
#include "game/tutorial/TutorialBoosterView.h"
#include "support/TestEnv.h"

namespace {

using Client::Scripts::Tutorial::BoosterState;
using Client::Scripts::Tutorial::TutorialBoosterView;

// Builds a fresh button with an icon and a title for each case, paints both in a start colour,
// attaches the view and sets one state. Both colours are then compared with the one expected. The
// app is shut down at the end of each case, so the next one builds its own canvas.
constexpr engine::Color kActive{0.2f, 0.8f, 0.3f, 1.0f};
constexpr engine::Color kInactive{0.5f, 0.5f, 0.5f, 0.6f};
// Differs from both state colours, so a part left unpainted shows up.
constexpr engine::Color kStart{1.0f, 0.0f, 0.0f, 1.0f};

TEST(TutorialBoosterView, TheStateColoursTheIconAndTheTitle) {
    struct Case {
        const char* name;
        BoosterState state;
        engine::Color expected;
    };
    // The cast makes a value outside the named states; the start colour must survive it.
    const Case cases[] = {{"active", BoosterState::Active, kActive},
                          {"inactive", BoosterState::Inactive, kInactive},
                          {"no state", static_cast<BoosterState>(7), kStart}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas");
        engine::RectTransform* button = engine::UIFactory::CreateObject("Hint", canvas->rectTransform());
        auto* icon = engine::UIFactory::CreateObject("Icon", button)->GetObject().AddComponent<engine::Image>();
        auto* title = engine::UIFactory::CreateObject("Title", button)->GetObject().AddComponent<engine::Text>();
        icon->SetColor(kStart);
        title->SetColor(kStart);
        auto* view = button->GetObject().AddComponent<TutorialBoosterView>();
        // The first part is null here; only the icon and title are checked.
        view->SetParts(nullptr, icon, title, kActive, kInactive);
        view->SetState(c.state);
        EXPECT_TRUE(icon->color() == c.expected);
        EXPECT_TRUE(title->color() == c.expected);
        engine::App::Shutdown();
    }
}

}  // namespace
