// The play engine on the last shipped level (10 x 10, 10 words), headless:
//   BM_WordCheckHit / BM_WordCheckMiss: the word check of a release whose run
//     has reached a word's last cell (or is no word), with everything a find
//     or a miss does at once. (The budget: under 10 us.)
//   BM_ReleaseHit / BM_ReleaseMiss: the whole release: the forced redraw,
//     the letters back to dark, the word check.
//   For these four the "Time" column is the figure, read around the call
//   alone; their "CPU" column counts the whole iteration with its frame.
//   BM_LevelSelectionStream: a whole level played with the pointer; its
//     us_per_frame less that of BM_LevelSelectionStreamBlocked (the same
//     stream over blocked cells: the engine's own frame) is the game's share
//     of a frame. (The budget: well under 1% of a 16.7 ms frame.)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "data/DM.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/events/PointerInput.h"
#include "engine/canvas/layout/GridLayoutGroup.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/di/Scope.h"
#include "engine/io/AppFolders.h"
#include "engine/templates/TemplateRegistry.h"
#include "game/AppData.h"
#include "game/GameManager.h"
#include "game/GameTemplates.h"
#include "game/RemoteInfo.h"
#include "game/board/BaseMarkerLine.h"
#include "game/board/CellView.h"
#include "game/board/WordsView.h"
#include "game/economy/BrushesManager.h"
#include "game/economy/ShopContainer.h"
#include "game/level/LevelCheck.h"
#include "game/play/Game.h"
#include "runtime/GameLifetimeScope.h"
#include "services/analytics/AnalyticsClient.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/IAnalyticsPlatform.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "services/remoteconfig/backend/FirebaseRemoteConfigService.h"
#include "services/remoteconfig/backend/RemoteConfigServices.h"
#include "ui/UiTemplates.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The analytics service takes each event and keeps nothing: the benchmark
// measures the game and the analytics hub, not the desktop's event log file.
class DiscardingAnalytics : public lm::IAnalyticsPlatform {
public:
    bool IsInitialized() const override { return true; }
    void Initialize(InitCallback onInitCallback) override { onInitCallback(true); }
    void LogEvent(const std::string&, const lm::AnalyticsParams& parameters, TakenCallback onTaken) override {
        benchmark::DoNotOptimize(parameters.size());
        if (onTaken) onTaken();
    }
    void SendPurchaseEvent(const lm::KolbrinProduct&, const lm::AnalyticsParams*) override {}
    void SendAdRewardedImpression(const lm::IAdInfo&, const std::string&, const lm::AnalyticsParams*) override {}
    void SendAdInterstitialImpression(const lm::IAdInfo&, const std::string&, const lm::AnalyticsParams*) override {}
    void SendAdBannerImpression(const lm::IAdInfo&, const lm::AnalyticsParams*) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void SetUserId(const std::string&) override {}
    void FogetMe() override {}
};
constexpr int kLevelNumber = 59;

struct Board {
    std::unique_ptr<Client::AppData> appData;
    lm::EmbeddedPath shipped;
    std::shared_ptr<engine::di::Scope> scope;
    Quillon::Game* game = nullptr;
    lm::ProgressManager::Level level;
    bool loaded = false;

    // A fresh start of the level; frames until its set-up has completed.
    void Start() {
        if (game->CellCount() > 0) game->Dispose();
        // Every start is the same level: the counters go back, so the pet stays off and no bone waits for a flight.
        Client::AppData::SetClassicGamesEnded(0);
        loaded = false;
        game->Init(level, kLevelNumber, "59", [this](bool, std::int32_t, float) { loaded = true; }, false, false);
        while (!loaded) engine::App::RunFrame(kFrame);
    }
    Quillon::CellView* Cell(const lm::ProgressManager::Level::Cell& c) const {
        return game->Cell(c[0] * level.SizeX() + c[1]);
    }
    engine::Vec2 Screen(const lm::ProgressManager::Level::Cell& c) const {
        return Cell(c)->RectTransform()->ScreenCenter();
    }
};

Board& Setup() {
    static Board* board = nullptr;
    if (board) return *board;
    board = new Board();
    const auto data = std::filesystem::temp_directory_path() / "lettermaze-play-bench";
    std::filesystem::remove_all(data);
    engine::AppFolders::Configure(data.string(), engine::AppFolders::ProgramDir() + "/../assets");
    engine::Time::SetDriven(true);
    engine::SceneManager::Register("Main", [](engine::Scene&) {});
    engine::SceneManager::Load("Main");
    lm::RemoteConfigServices::Register(std::make_shared<lm::FirebaseRemoteConfigService>(), nullptr);
    lm::RemoteConfigManager<lm::RemoteKey>::Initialize(Client::RemoteConfig::RemoteInfo::defaults());
    for (int i = 0; i < 3; ++i) engine::App::RunFrame(kFrame);
    lm::AnalyticsManager::SetPlatformFactory(lm::AnalyticPlatforms::Engine,
                                             [] { return std::make_shared<DiscardingAnalytics>(); });
    lm::AnalyticsClient::Register();
    lm::AnalyticsManager::PreInitialize(lm::AnalyticPlatforms::Engine, lm::AnalyticPlatforms::Engine);
    lm::AnalyticsManager::Initialize();
    lm::DM::Initialize();
    lm::UiTemplates::Register();
    Client::GameTemplates::Register();
    board->shipped = *lm::EmbeddedPath::Load();
    board->appData = std::make_unique<Client::AppData>();
    board->appData->SetEmbeddedPath(&board->shipped);
    board->appData->Initialize();

    auto* root = engine::Object::Create("GameLifetimeScope")->AddComponent<lm::GameLifetimeScope>();
    engine::di::ScopeBuilder b;
    b.Instance<Client::AppData>(*board->appData);
    b.ComponentOnNewObject<Client::Managers::GameManager>(Client::Managers::GameManager::kObjectName, {});
    b.Singleton<Client::ShopContainer>();
    board->scope = root->Container()->CreateChild(std::move(b), "play");

    engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas");
    engine::RectTransform* field = engine::UIFactory::CreateObject("Board", canvas->rectTransform());
    field->SetSizeDelta({1000, 1000});
    field->SetAnchoredPosition({0, 300});
    Quillon::Game::References refs;
    refs.fieldRectTransform = field;
    refs.gridLayoutGroup = engine::UIFactory::CreateStretched("Grid", field)->GetObject().AddComponent<engine::GridLayoutGroup>();
    refs.lineParent = engine::UIFactory::CreateStretched("Lines", field);
    refs.drawingLineParent = engine::UIFactory::CreateStretched("Drawing", field);
    refs.cellParent = engine::UIFactory::CreateStretched("Cells", field);
    refs.handParent = engine::UIFactory::CreateStretched("Hand", field);
    engine::RectTransform* panel = engine::UIFactory::CreateObject("Panel", canvas->rectTransform());
    panel->SetSizeDelta({600, 300});
    panel->SetAnchoredPosition({0, -400});
    refs.questionParent = engine::UIFactory::CreateStretched("Questions", panel);
    refs.wordsView = engine::templates::TemplateRegistry::Instantiate<Quillon::WordsView>(
        Quillon::WordsView::kTemplateName, &refs.questionParent->GetObject(), false);
    board->game = engine::Object::Create("Game", &canvas->GetObject())->AddComponent<Quillon::Game>();
    board->game->SetReferences(std::move(refs));
    board->scope->InjectAndFinish(*board->game);
    std::ifstream file(engine::AppFolders::StreamingAssetsPath() + "/levels/s/l_" + std::to_string(kLevelNumber) + ".dat");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    board->level = lm::LevelCheck::FromText(text, "bench")->level;
    board->Start();
    // The scenes go before the engine's own statics do.
    std::atexit([] { engine::App::Shutdown(); });
    return *board;
}

// A drag from the first cell of a word to its last, up to the release.
void DragToLastCell(Board& board, std::size_t word) {
    const auto& cells = board.level.indices[word];
    Quillon::CellView* first = board.Cell(cells.front());
    board.game->OnBeginDrag(first, Client::BrushesManager::CurrentBrushColorIndex());
    Quillon::BaseMarkerLine* line = board.game->CurrentLine();
    line->DrawPosition(board.Screen(cells.back()));
    line->Draw(false);
}

void Release(Board& board) {
    board.game->OnEndDrag(true, false, Client::BrushesManager::CurrentBrushColorIndex(),
                          static_cast<std::int32_t>(Client::BrushesManager::CurrentBrush()));
}

bool CheckWord(Board& board) {
    return board.game->CheckEnteredWord(false, Client::BrushesManager::CurrentBrushColorIndex(), false,
                                        static_cast<std::int32_t>(Client::BrushesManager::CurrentBrush()), false,
                                        true);
}

// Times the release (or only its word check) of the drag under way, then lets
// a frame pass. The time is read around the call alone (manual time):
// pausing the benchmark's own timer reads the process CPU clock, a system
// call of about a microsecond here, inside the window it times.
template <bool WholeRelease>
void TimedRelease(benchmark::State& state, Board& board) {
    const auto t0 = std::chrono::steady_clock::now();
    if constexpr (WholeRelease) {
        Release(board);
    } else {
        benchmark::DoNotOptimize(CheckWord(board));
    }
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    engine::App::RunFrame(kFrame);
}

// Each iteration times one release (or only its word check) of a drag over
// the next word; the level starts again once every word is found.
template <bool WholeRelease>
void Hit(benchmark::State& state) {
    Board& board = Setup();
    std::size_t word = board.level.words.size();
    for (auto _ : state) {
        if (word >= board.level.words.size()) {
            board.Start();
            word = 0;
        }
        DragToLastCell(board, word++);
        TimedRelease<WholeRelease>(state, board);
    }
}

// A run from the first word's first cell to its last but one: no word.
template <bool WholeRelease>
void Miss(benchmark::State& state) {
    Board& board = Setup();
    board.Start();
    const auto& cells = board.level.indices[0];
    for (auto _ : state) {
        board.game->OnBeginDrag(board.Cell(cells.front()), 0);
        board.game->CurrentLine()->DrawPosition(board.Screen(cells[cells.size() - 2]));
        board.game->CurrentLine()->Draw(false);
        TimedRelease<WholeRelease>(state, board);
    }
}

void BM_WordCheckHit(benchmark::State& state) { Hit<false>(state); }
void BM_WordCheckMiss(benchmark::State& state) { Miss<false>(state); }
void BM_ReleaseHit(benchmark::State& state) { Hit<true>(state); }
void BM_ReleaseMiss(benchmark::State& state) { Miss<true>(state); }
BENCHMARK(BM_WordCheckHit)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WordCheckMiss)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReleaseHit)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReleaseMiss)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The level's pointer stream: a press, eight moves and a release per word,
// ten idle frames between words. With the cells blocked the same stream
// costs the engine alone; the difference is the game's share of a frame.
void Stream(benchmark::State& state, bool blocked) {
    Board& board = Setup();
    double frameSeconds = 0;
    std::int64_t frames = 0;
    const auto frame = [&] {
        const auto t0 = std::chrono::steady_clock::now();
        engine::App::RunFrame(kFrame);
        frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++frames;
    };
    for (auto _ : state) {
        state.PauseTiming();
        board.Start();
        if (blocked) board.game->BlockInput(true);
        state.ResumeTiming();
        for (std::size_t w = 0; w < board.level.words.size(); ++w) {
            const engine::Vec2 from = board.Screen(board.level.indices[w].front());
            const engine::Vec2 to = board.Screen(board.level.indices[w].back());
            engine::PointerInput::Down(from);
            frame();
            for (int i = 1; i <= 8; ++i) {
                engine::PointerInput::Move(from + (to - from) * (static_cast<float>(i) / 8.0f));
                frame();
            }
            engine::PointerInput::Up(to);
            frame();
            for (int i = 0; i < 10; ++i) frame();
        }
        if (board.game->IsWin == blocked) state.SkipWithError("the level was not played as asked");
    }
    state.counters["us_per_frame"] = frames > 0 ? frameSeconds * 1e6 / static_cast<double>(frames) : 0.0;
}

void BM_LevelSelectionStream(benchmark::State& state) { Stream(state, false); }
void BM_LevelSelectionStreamBlocked(benchmark::State& state) { Stream(state, true); }
BENCHMARK(BM_LevelSelectionStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelSelectionStreamBlocked)->Unit(benchmark::kMillisecond);

}  // namespace
