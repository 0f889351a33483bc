#pragma once
// The play engine on a headless canvas for its tests: the game's scope as the
// screen sees it (remote configuration, the data layer over the process's
// data folder, AppData, the game manager, the wallet, a window manager that
// records what it is asked to open, or the game's own window manager), the board's objects laid out as the game
// screen holds them, recording analytics, silent sounds and a recording
// vibrator. Levels are started with Start and played with real pointer
// events on the cells' screen positions.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../../services/analytics/AnalyticsTestSupport.h"
#include "../GameTestSupport.h"
#include "../economy/EconomyTestSupport.h"
#include "data/DM.h"
#include "data/order/OrderTask.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/events/PointerInput.h"
#include "engine/canvas/layout/GridLayoutGroup.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/di/Scope.h"
#include "engine/native/Vibrator.h"
#include "engine/native/fake/FakeVibrator.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/templates/TemplateRegistry.h"
#include "game/AppData.h"
#include "game/GameManager.h"
#include "game/GameTemplates.h"
#include "game/board/CellView.h"
#include "game/board/WordsView.h"
#include "game/economy/ShopContainer.h"
#include "game/level/EmbeddedPath.h"
#include "game/level/LevelCheck.h"
#include "game/level/LevelLetters.h"
#include "game/level/TutorialLevel.h"
#include "game/play/Game.h"
#include "monetisation/ads/AdsManager.h"
#include "runtime/GameLifetimeScope.h"
#include "runtime/VibrationManager.h"
#include "services/analytics/AnalyticsClient.h"
#include "services/analytics/AnalyticsManager.h"
#include "support/FakeAdsController.h"
#include "support/FrameDriver.h"
#include "support/LoopbackHttp.h"
#include "support/TestEnv.h"
#include "ui/UiTemplates.h"
#include "ui/audio/AudioKeys.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/AudioManagerHelper.h"
#include "ui/audio/AudioPack.h"
#include "ui/windows/WindowsManager.h"

namespace lm {
inline void PrintTo(const InsertedWordParam& w, std::ostream* os) {
    *os << "{" << w.Word << ", brush " << w.BrushIndex << ", colour " << w.ColorIndex << "}";
}
}  // namespace lm
namespace lm::ProgressManager {
inline void PrintTo(const LevelProgress& p, std::ostream* os) {
    *os << "{number " << p.Number << ", " << p.SizeX << " x " << p.SizeY << ", time " << p.Time << ", inter "
        << p.InterShowedCount << ", words [";
    for (const auto& w : p.InsertedWords) {
        lm::PrintTo(w, os);
        *os << " ";
    }
    *os << "], hints " << p.HintOpenedFirstLetters.size() << ", angle " << p.CurrentAngle << ", bone " << p.BoneKey
        << (p.BoneOpened ? " opened" : "") << ", hint used " << p.HintUsed << ", turns " << p.RotatedUsed << "}";
}
}  // namespace lm::ProgressManager

namespace lmtest {

// Records the windows asked for by type name; opens none.
class RecordingWindowsManager : public NullWindowsManager {
public:
    std::vector<std::string> asked;
    lm::BaseWindow* GetWindow(const lm::WindowType& type) override {
        asked.emplace_back(type.key);
        return nullptr;
    }
};

// What onLoaded reported.
struct Loaded {
    bool restored = false;
    std::int32_t interShowedCount = 0;
    float time = 0.0f;
};

class TestPlay {
public:
    static constexpr float kBoardSize = 1000.0f;
    static constexpr float kSoundLength = 30.0f;

    enum class Windows { Recording, Real };

    explicit TestPlay(FakeRemoteConfigService::Values remote = {}, Windows kind = Windows::Recording) {
        engine::SceneManager::Register("Main", [](engine::Scene&) {});
        engine::SceneManager::Load("Main");
        lm::IWindowsManager* windowsManager = &windows;
        if (kind == Windows::Real) {
            lm::UiTemplates::Register();
            lm::AdsManager::SetController(ads);
            auto* root = engine::Object::Create("GameLifetimeScope")->AddComponent<lm::GameLifetimeScope>();
            realWindows = dynamic_cast<lm::WindowsManager*>(&root->Container()->Resolve<lm::IWindowsManager>());
            windowsManager = realWindows;
        }
        service = StartGameRemote(std::move(remote));
        lm::DM::Initialize();
        shipped = *lm::EmbeddedPath::Load();
        appData = std::make_unique<Client::AppData>();
        appData->SetEmbeddedPath(&shipped);
        appData->Initialize();
        StartAnalytics();
        StartSounds();
        vibrator = std::make_shared<engine::native::FakeVibrator>();
        engine::native::SetVibrator(vibrator);
        lm::VibrationManager::Initialise();
        lm::VibrationManager::SetEnabledSettings(true);
        Client::GameTemplates::Register();

        gameManager = engine::Object::Create(Client::Managers::GameManager::kObjectName)
                          ->AddComponent<Client::Managers::GameManager>();
        engine::di::ScopeBuilder b;
        b.Instance<Client::AppData>(*appData);
        b.Instance<lm::IWindowsManager>(*windowsManager);
        b.Instance<Client::Managers::GameManager>(*gameManager);
        b.Singleton<Client::ShopContainer>();
        scope = engine::di::Scope::Build(std::move(b), nullptr, "play");
        wallet = &scope->Resolve<Client::ShopContainer>();
        BuildBoard();
    }
    ~TestPlay() {
        engine::PointerInput::Reset();
        // Let the progress file's writes end before the folders go.
        PumpFrames([] { return lm::DM::OrderTask()->TasksLeft(lm::OrderTaskProvider::Files) ==
                               lm::OrderTask::SlotCount(lm::OrderTaskProvider::Files); },
                   2000, 0.001f);
        scope.reset();
        engine::native::SetVibrator(nullptr);
        engine::App::Shutdown();
        engine::templates::TemplateRegistry::Clear();
    }
    TestPlay(const TestPlay&) = delete;
    TestPlay& operator=(const TestPlay&) = delete;

    // ---- levels ----
    static lm::ProgressManager::Level Tutorial() { return lm::TutorialLevel::Model().level; }
    static lm::ProgressManager::Level Shipped(int n) {
        auto model = lm::LevelCheck::FromText(
            ReadFile(SourceDir() + "/assets/StreamingAssets/levels/s/l_" + std::to_string(n) + ".dat"), "shipped");
        EXPECT_TRUE(model.has_value()) << "shipped level " << n;
        return model ? model->level : lm::ProgressManager::Level{};
    }

    // Init, then frames until set-up has completed (false when it never does).
    bool Start(const lm::ProgressManager::Level& level, std::int32_t levelNum = 0, const std::string& id = "12",
               bool looped = false, bool tutor = false) {
        Begin(level, levelNum, id, looped, tutor);
        return FrameDriver::RunUntil([this] { return loaded.has_value(); }, 20);
    }
    // Init only: set-up runs with the next frames.
    void Begin(const lm::ProgressManager::Level& level, std::int32_t levelNum = 0, const std::string& id = "12",
               bool looped = false, bool tutor = false) {
        loaded.reset();
        level_ = level;
        game->Init(
            level, levelNum, id,
            [this](bool restored, std::int32_t inter, float time) { loaded = Loaded{restored, inter, time}; }, looped,
            tutor);
    }

    // ---- the board ----
    Quillon::CellView* Cell(int row, int column) const {
        return game->Cell(row * level_.SizeX() + column);
    }
    engine::Vec2 CellScreen(int row, int column) const { return Cell(row, column)->RectTransform()->ScreenCenter(); }
    // The first listing of the word: its first and last cell [row, column].
    std::pair<lm::ProgressManager::Level::Cell, lm::ProgressManager::Level::Cell> Listing(const std::string& word) const {
        for (std::size_t i = 0; i < level_.words.size(); ++i)
            if (level_.words[i] == word) return {level_.indices[i].front(), level_.indices[i].back()};
        ADD_FAILURE() << word << " is not a word of the level";
        return {};
    }

    // A finger drag: press on the first point, `moves` steps to the last, release there; a frame after each.
    static void Drag(engine::Vec2 from, engine::Vec2 to, int moves = 8) {
        engine::PointerInput::Down(from);
        FrameDriver::Step();
        for (int i = 1; i <= moves; ++i) {
            engine::PointerInput::Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
            FrameDriver::Step();
        }
        engine::PointerInput::Up(to);
        FrameDriver::Step();
    }
    void DragCells(int r0, int c0, int r1, int c1, int moves = 8) { Drag(CellScreen(r0, c0), CellScreen(r1, c1), moves); }
    // From the word's first cell to its last (reversed: the other way).
    void DragWord(const std::string& word, bool reversed = false) {
        auto [first, last] = Listing(word);
        if (reversed) std::swap(first, last);
        DragCells(first[0], first[1], last[0], last[1]);
    }

    // ---- what happened ----
    std::vector<std::string> EventNames() const { return journal->EventNames("Firebase"); }
    // The last event of that name.
    std::optional<Recorded> LastEvent(const std::string& name) const {
        const auto events = journal->Events("Firebase");
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->name == name) return *it;
        return std::nullopt;
    }
    // A parameter of a recorded event as text, "<missing>" when it has none.
    static std::string Param(const Recorded& event, const std::string& name) {
        const lm::AnalyticsValue* value = event.params.Find(name);
        return value ? lm::ToText(*value) : std::string("<missing>");
    }
    std::size_t Count(const std::string& name) const {
        const auto names = EventNames();
        return static_cast<std::size_t>(std::count(names.begin(), names.end(), name));
    }
    // The sounds started since the last call, with their volumes, in pool order.
    std::vector<std::pair<std::string, float>> TakeSounds() {
        std::vector<std::pair<std::string, float>> out;
        lm::AudioManagerHelper* helper = lm::AudioManagerHelper::Instance();
        for (std::size_t i = 0; helper && i < helper->PoolSize(); ++i) {
            engine::audio::AudioSource* source = helper->PoolSource(i);
            if (source && source->IsPlaying() && source->Clip()) {
                out.emplace_back(source->Clip()->Name(), source->Volume());
                source->Stop();
            }
        }
        return out;
    }
    std::size_t LightImpacts() const {
        return static_cast<std::size_t>(std::count_if(vibrator->calls.begin(), vibrator->calls.end(), [](const auto& c) {
            return c.kind == engine::native::VibrationCall::Kind::OneShot && c.milliseconds == 40 && c.amplitude == 35;
        }));
    }
    // The progress file as the game manager would read it at the next start.
    std::optional<lm::ProgressManager::LevelProgress> ProgressFile() const {
        std::optional<std::string> bytes;
        std::error_code ec;
        if (std::filesystem::is_regular_file(appData->ProgressSaveFilePath(), ec))
            bytes = ReadFile(appData->ProgressSaveFilePath());
        return Client::AppData::ReadProgress(bytes);
    }
    // Frames until the progress file's writes have ended.
    static void SettleFiles() {
        PumpFrames([] { return lm::DM::OrderTask()->TasksLeft(lm::OrderTaskProvider::Files) ==
                               lm::OrderTask::SlotCount(lm::OrderTaskProvider::Files); },
                   4000, 0.0005f);
        FrameDriver::Step(0.0005f);
    }
    std::vector<std::string> StrokeNames() const {
        std::vector<std::string> out;
        for (engine::Object* child : lines->GetObject().Children())
            if (child->ActiveSelf() && !child->IsDestroyed()) out.push_back(child->Name());
        return out;
    }

    std::shared_ptr<FakeRemoteConfigService> service;
    lm::EmbeddedPath shipped;
    std::unique_ptr<Client::AppData> appData;
    std::shared_ptr<Journal> journal;
    std::shared_ptr<engine::native::FakeVibrator> vibrator;
    RecordingWindowsManager windows;
    // The game's window manager when the test asked for it, else none.
    lm::WindowsManager* realWindows = nullptr;
    std::shared_ptr<FakeAdsController> ads = std::make_shared<FakeAdsController>();
    Client::Managers::GameManager* gameManager = nullptr;
    std::shared_ptr<engine::di::Scope> scope;
    Client::ShopContainer* wallet = nullptr;

    engine::Canvas* canvas = nullptr;
    engine::RectTransform* board = nullptr;
    engine::RectTransform* lines = nullptr;
    engine::RectTransform* drawing = nullptr;
    engine::RectTransform* cells = nullptr;
    engine::RectTransform* hand = nullptr;
    engine::RectTransform* panelParent = nullptr;
    engine::RectTransform* questions = nullptr;
    engine::GridLayoutGroup* grid = nullptr;
    Quillon::WordsView* panel = nullptr;
    Quillon::Game* game = nullptr;
    std::optional<Loaded> loaded;
    // Bone flights: the cells they started from, and the ones held back.
    bool holdBoneFlights = false;
    std::vector<std::int32_t> boneCells;
    std::vector<std::function<void()>> heldBoneFlights;
    engine::Connection boneConnection;

private:
    void StartAnalytics() {
        journal = InstallRecorders({lm::AnalyticPlatforms::Firebase});
        lm::AnalyticsClient::Register();
        lm::AnalyticsManager::PreInitialize(lm::AnalyticPlatforms::Firebase, lm::AnalyticPlatforms::Firebase);
        lm::AnalyticsManager::Initialize();
    }
    // Every clip silent and long, so a started sound is still playing when looked at.
    static void StartSounds() {
        lm::AudioPack::Clips music, other;
        music.push_back(engine::audio::AudioClip::Silent("music", kSoundLength));
        for (const char* name : {"Tap", "Fanfare", "SelectLetter", "SelectWordRight", "SelectWordWrong",
                                 "WinScreenHappyBark", "CoinsAdd", "Sad"})
            other.push_back(engine::audio::AudioClip::Silent(name, kSoundLength));
        auto* root = engine::Object::Create("AudioManagerHelper");
        auto* helper = root->AddComponent<lm::AudioManagerHelper>();
        std::vector<engine::audio::AudioSource*> pool;
        for (int i = 0; i < lm::AudioManagerHelper::kPoolSize; ++i)
            pool.push_back(engine::Object::Create("OneShot_" + std::to_string(i), root)
                               ->AddComponent<engine::audio::AudioSource>());
        helper->SetSources(pool, engine::Object::Create("Music", root)->AddComponent<engine::audio::AudioSource>());
        helper->SetAudioPack(std::make_shared<lm::AudioPack>(std::move(music), std::move(other)));
    }
    // The board as the game screen holds it: a square field with the grid
    // that first places the cells, the stroke holders and the cell holder
    // over it, and the words panel below.
    void BuildBoard() {
        canvas = engine::UIFactory::CreateRootCanvas("Canvas");
        board = engine::UIFactory::CreateObject("Board", canvas->rectTransform());
        board->SetSizeDelta({kBoardSize, kBoardSize});
        board->SetAnchoredPosition({0, 300});
        engine::RectTransform* gridRect = engine::UIFactory::CreateStretched("Grid", board);
        grid = gridRect->GetObject().AddComponent<engine::GridLayoutGroup>();
        grid->SetChildAlignment(engine::TextAnchor::MiddleCenter);
        lines = engine::UIFactory::CreateStretched("Lines", board);
        drawing = engine::UIFactory::CreateStretched("Drawing", board);
        cells = engine::UIFactory::CreateStretched("Cells", board);
        hand = engine::UIFactory::CreateStretched("Hand", board);
        panelParent = engine::UIFactory::CreateObject("Panel", canvas->rectTransform());
        panelParent->SetSizeDelta({600, 300});
        panelParent->SetAnchoredPosition({0, -400});
        questions = engine::UIFactory::CreateStretched("Questions", panelParent);
        panel = engine::templates::TemplateRegistry::Instantiate<Quillon::WordsView>(
            Quillon::WordsView::kTemplateName, &questions->GetObject(), false);
        auto* holder = engine::Object::Create("Game", &canvas->GetObject());
        game = holder->AddComponent<Quillon::Game>();
        Quillon::Game::References refs;
        refs.gridLayoutGroup = grid;
        refs.fieldRectTransform = board;
        refs.questionParent = questions;
        refs.lineParent = lines;
        refs.drawingLineParent = drawing;
        refs.cellParent = cells;
        refs.handParent = hand;
        refs.wordsView = panel;
        game->SetReferences(std::move(refs));
        scope->InjectAndFinish(*game);
        // The screen's bones counter: the flight ends at once unless the test holds it.
        boneConnection = game->OnAddBone.Connect([this](Quillon::CellView* cell, std::function<void()> after) {
            boneCells.push_back(cell->LetterIndex);
            if (holdBoneFlights)
                heldBoneFlights.push_back(std::move(after));
            else
                after();
        });
        engine::Canvas::ForceUpdateCanvases();
    }

    lm::ProgressManager::Level level_;
};

}  // namespace lmtest
