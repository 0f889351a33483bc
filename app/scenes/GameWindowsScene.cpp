/*
 * Shows a panel of buttons that open the level's small windows over the real game services, with a
 * sample cell for collecting bones. Build lays out the canvas and fills the state component's
 * fields; Start wires the buttons and runs GameDevStartup; OnReady stores the window manager, adds
 * the coin panel and the first cell, and reveals the buttons. Window callbacks write their result
 * into _event, and Update copies that text and the current brush to the two labels.
 */
#include "app/scenes/GameWindowsScene.h"

#include <fmt/format.h>

#include <functional>
#include <string>

#include "app/scenes/GameDevStartup.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/NamedEnum.h"
#include "engine/core/Scene.h"
#include "engine/core/Weak.h"
#include "engine/templates/TemplateRegistry.h"
#include "game/board/CellView.h"
#include "game/economy/BonesManager.h"
#include "game/economy/BrushesManager.h"
#include "game/economy/CoinsPanel.h"
#include "game/economy/PetManager.h"
#include "game/pet/CounterBonesView.h"
#include "game/pet/PetView.h"
#include "game/windows/ChangeBrushesWindow.h"
#include "game/windows/ConfirmSkipLevelWindow.h"
#include "game/windows/EndLevelWindowTutor.h"
#include "game/AppData.h"
#include "game/GameManager.h"
#include "runtime/InstantiateManager.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/templates/UiTemplate.h"
#include "ui/windows/FreeGemsWindow.h"
#include "ui/windows/NoRewardsTodayWindow.h"
#include "ui/windows/NotEnoughCoinsWindow.h"
#include "ui/windows/PetEatingWindow.h"
#include "ui/windows/PetTutorialWindow.h"
#include "ui/windows/SpecialGiftWindow.h"
#include "ui/windows/WindowsManager.h"

namespace app {
namespace {

// Passed to the skip window as its price; nothing is charged in this scene's code.
constexpr int kSkipCost = 70;
constexpr engine::Vec2 kCellAt{-300, -560};

// Build sets the public fields after adding the component, so Start and Update may run only once
// Build has filled them. The private fields stay null until OnReady.
class GameWindowsSceneState : public engine::Component {
public:
    engine::Object* buttons = nullptr;
    engine::RectTransform* canvas = nullptr;
    engine::Text* brush = nullptr;
    engine::Text* event = nullptr;
    Client::CounterBonesView* counter = nullptr;
    Client::PetView* pet = nullptr;

    // The handlers use _windows without a check. That holds because their buttons stay hidden
    // until OnReady has set it.
    void Start() override {
        OnClick("OpenSkip", [this] {
            _windows->OpenWindow<Client::ConfirmSkipLevelWindow>()->Initialize(kSkipCost,
                                                                              Report("Skip: confirmed"));
        });
        OnClick("OpenBrushes",
                [this] { _windows->OpenWindow<Client::ChangeBrushesWindow>()->Initialize(Report("Brushes: changed")); });
        // No Report is passed here, so the Event label keeps its last text; the special gift and
        // tutorial end buttons do the same.
        OnClick("OpenNotEnoughCoins", [this] { _windows->OpenWindow<lm::NotEnoughCoinsWindow>()->Initialize(); });
        OnClick("OpenPetTutorial", [this] {
            _windows->OpenWindow<lm::PetTutorialWindow>()->Initialize(Report("Pet tutorial: closed"));
        });
        OnClick("FeedPet", [this] {
            // The feeding is recorded before the window opens, so it counts even if the window is
            // never continued.
            Client::PetManager::UpdateNextHungryTime();
            _windows->OpenWindow<lm::PetEatingWindow>()->Initialize(Report("Pet eating: continued"));
        });
        OnClick("OpenNoRewards", [this] {
            _windows->OpenWindow<lm::NoRewardsTodayWindow>()->Initialize(Report("No rewards: closed"));
        });
        OnClick("CollectBone", [this] { CollectBone(); });
        OnClick("OpenSettings", [this] {
            _windows->OpenWindow<lm::SettingsWindow>()->Initialize(Report("Settings: closed"), false);
        });
        OnClick("OpenFreeCoins", [this] { OpenFreeCoins(); });
        OnClick("OpenSpecialGift", [this] { _windows->OpenWindow<lm::SpecialGiftWindow>()->Initialize(); });
        // The daily choice with both pop-ups on: the one not shown last.
        OnClick("OpenDailyPopUp", [this] {
            using Client::Managers::GameManager;
            using Client::Managers::GiftPopUp;
            // The last pop-up shown comes from AppData, so the choice can differ from one click to
            // the next.
            const GiftPopUp popUp = GameManager::ChooseGiftPopUp(false, true, true, true, Client::AppData::LastGiftPopUp());
            if (popUp == GiftPopUp::SpecialGift) _windows->OpenWindow<lm::SpecialGiftWindow>()->Initialize();
            else OpenFreeCoins();
        });
        OnClick("OpenTutorEnd", [this] { _windows->OpenWindow<Client::EndLevelWindowTutor>()->Initialize(false); });
        // The start-up spans many frames and may outlast the scene, so its callback holds the
        // component weakly. The button handlers capture this directly, as they belong to buttons
        // of the same canvas.
        engine::Weak<GameWindowsSceneState> self(this);
        GameDevStartup::Run(GetObject(), [self](lm::WindowsManager& windows) {
            if (auto* s = self.Get()) s->OnReady(windows);
        });
    }

    void Update() override {
        const std::string text = fmt::format("Brush: {}, colour {}", engine::EnumNameString(Client::BrushesManager::CurrentBrush()),
                                             Client::BrushesManager::CurrentBrushColorIndex());
        // Update runs every frame, so the text is compared first and the label is set only when it
        // has changed.
        if (brush->text() != text) brush->SetText(text);
        if (event->text() != _event) event->SetText(_event);
    }

private:
    void OnReady(lm::WindowsManager& windows) {
        _windows = &windows;
        // The panel is made here and not in Build because it is injected, and the root scope
        // exists only now. If it cannot be created, the scene goes on without it.
        if (auto* coins = lm::InstantiateManager::InstantiateAndInject<UI::CoinsPanel>(UI::CoinsPanel::kTemplateName,
                                                                                     &canvas->GetObject())) {
            coins->GetComponent<engine::RectTransform>()->SetAnchoredPosition({300, 860});
            coins->OnActivate();
        }
        counter->Initialize();
        NewCell();
        // Comes last, so no click can arrive before the window manager, the counter and the first
        // cell are set up.
        buttons->SetActive(true);
    }

    // The cell the next bone comes from.
    void NewCell() {
        _cell = engine::templates::TemplateRegistry::Instantiate<Quillon::CellView>(Quillon::CellView::kTemplateName,
                                                                                   &canvas->GetObject());
        // Without a cell _cell is null, and CollectBone then does nothing.
        if (!_cell) return;
        // The name gives the current cell the path Canvas/Cell; CollectBone renames the old one
        // before calling here, so the path stays unique.
        _cell->GetObject().SetName("Cell");
        _cell->RectTransform()->SetAnchoredPosition(kCellAt);
        _cell->Init(0, U'B', 1.0f, true, {}, {}, {}, {});
    }

    void OpenFreeCoins() { _windows->OpenWindow<lm::FreeGemsWindow>()->Initialize(Report("Free coins: closed")); }

    // Moves the sample cell through its stages: _cell is the one on show, _spent the one whose
    // bone is flying. On the first click cell A becomes _spent and B is created; on the second, A
    // is destroyed, B becomes _spent and C is created. At most two cells exist at once.
    void CollectBone() {
        if (!_cell) return;
        Client::BonesManager::AddBone();
        engine::Weak<GameWindowsSceneState> self(this);
        // A flight still running is completed first, so the cell before is done with.
        counter->PlayCounterAnim(_cell, [self] {
            if (auto* s = self.Get()) s->_event = "Bone: landed";
        });
        // Must follow PlayCounterAnim: until that call has completed the earlier flight, the
        // counter may still be using this cell.
        if (_spent) engine::Object::Destroy(&_spent->GetObject());
        // Kept alive instead of destroyed, because the flight that has just begun starts from this
        // cell.
        _spent = _cell;
        _spent->GetObject().SetName("SpentCell");
        _cell = nullptr;
        NewCell();
    }

    // Makes a window callback that stores text for the Event label. Update shows it on its next
    // run, so a callback never touches the label itself. The callback owns its text and holds the
    // component weakly, so it may be called after the scene has gone.
    std::function<void()> Report(std::string text) {
        engine::Weak<GameWindowsSceneState> self(this);
        return [self, text = std::move(text)] {
            if (auto* s = self.Get()) s->_event = text;
        };
    }
    // Looks the button up by the name used in Build. An unknown name is skipped without a message,
    // so a button renamed in one place only would stop responding.
    void OnClick(const std::string& name, std::function<void()> action) {
        if (engine::Object* o = buttons->Find(name))
            if (auto* b = o->GetComponent<engine::Button>()) b->onClick().Add(std::move(action));
    }

    lm::WindowsManager* _windows = nullptr;
    Quillon::CellView* _cell = nullptr;
    Quillon::CellView* _spent = nullptr;
    std::string _event = "Event: none";
};

// Builds the static part of the scene, which needs no game services; whatever depends on the root
// scope is left to OnReady.
void Build(engine::Scene&) {
    engine::Canvas* root = engine::UIFactory::CreateRootCanvas("Canvas", 0);
    engine::Object& below = root->GetObject();
    lm::UiTemplate t(below, "Scenes/GameWindowsScene");
    t.Image("Background", "Backdrop")
        .Label("Title", "Title", "")
        .Group("Buttons").Hidden()
            .Button("OpenSkip", "SmallButton", "Skip level")
            .Button("OpenBrushes", "SmallButton", "Brushes")
            .Button("OpenNotEnoughCoins", "SmallButton", "Out of coins")
            .Button("OpenPetTutorial", "SmallButton", "Pet tutorial")
            .Button("FeedPet", "SmallButton", "Feed the pet")
            .Button("OpenNoRewards", "SmallButton", "No rewards")
            .Button("CollectBone", "SmallButton", "Collect bone")
            .Button("OpenSettings", "SmallButton", "Settings")
            .Button("OpenFreeCoins", "SmallButton", "Free coins")
            .Button("OpenSpecialGift", "SmallButton", "Special gift")
            .Button("OpenDailyPopUp", "SmallButton", "Daily pop-up")
            .Button("OpenTutorEnd", "SmallButton", "Tutorial end")
        .End()
        .Group("Pet").End()
        .Label("Brush", "Caption", "")
        .Label("Event", "Caption", "");
    // The lookups below use the names given in the template above, so they can come only after it.
    auto* state = below.AddComponent<GameWindowsSceneState>();
    state->canvas = root->rectTransform();
    state->buttons = below.Find("Buttons");
    state->brush = below.Find("Brush")->GetComponent<engine::Text>();
    state->event = below.Find("Event")->GetComponent<engine::Text>();
    state->pet = Client::PetView::Build(*below.Find("Pet"));
    state->counter = engine::templates::TemplateRegistry::Instantiate<Client::CounterBonesView>(
        Client::CounterBonesView::kTemplateName, &below);
    if (state->counter) state->counter->GetComponent<engine::RectTransform>()->SetAnchoredPosition({-300, 860});
    below.Find("Title")->GetComponent<engine::Text>()->SetText("Game windows");
}

}  // namespace

void GameWindowsScene::Register() {
    // The start-up's templates are registered along with the scene, so they are in place before
    // Build or Start can run.
    GameDevStartup::RegisterTemplates();
    engine::SceneManager::Register(kName, Build);
}

}  // namespace app
