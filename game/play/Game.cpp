/*
 * Runs one word-search level: lays out the cells, turns drags into letter runs, checks them
 * against the answers, keeps the snapshot and ends in the win. Init builds the cells and starts
 * SetUpRoutine, which some frames later restores the progress and opens the input through
 * OnRestored. Finger, boosters and restore share one path: OnBeginDrag, OnChangeLine, EndDrag,
 * CheckEnteredWord, ShowFoundWord. Set-up, win and skip routines carry _levelToken and stop once
 * Init or Clear has raised it. Clear belongs between two levels, because Init does not empty the
 * found words.
 */
#include "game/play/Game.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/Display.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/events/PointerInput.h"
#include "engine/canvas/layout/GridLayoutGroup.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Utf8.h"
#include "engine/di/Scope.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/templates/TemplateRegistry.h"
#include "engine/tween/CanvasShortcuts.h"
#include "engine/tween/Tweens.h"
#include "game/AppData.h"
#include "game/GameConstants.h"
#include "game/GameManager.h"
#include "game/RemoteKey.h"
#include "game/board/BaseMarkerLine.h"
#include "game/board/EnumFunctions.h"
#include "game/board/HintMarkerLine.h"
#include "game/board/HintMarkerLineTutor.h"
#include "game/board/WordsView.h"
#include "game/economy/BonesManager.h"
#include "game/economy/BrushesManager.h"
#include "game/economy/CurrencyType.h"
#include "game/economy/ShopContainer.h"
#include "game/level/LevelCheck.h"
#include "game/level/LevelLetters.h"
#include "game/level/SnapshotCheck.h"
#include "game/play/IdleHintSchedule.h"
#include "game/play/TimerForGameAnalytics.h"
#include "monetisation/store/BuyProductSink.h"
#include "monetisation/store/BuyProductSource.h"
#include "runtime/VibrationManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "ui/audio/AudioKeys.h"
#include "ui/audio/AudioManager.h"
#include "ui/windows/IWindowsManager.h"
#include "ui/windows/PetEatingWindow.h"

namespace Quillon {
namespace {

using Client::AppData;
using Client::BonesManager;
using Client::BrushesManager;
using Client::TimerForGameAnalytics;
using lm::AnalyticsManager;
using lm::ProgressManager::Level;
using lm::ProgressManager::LevelProgress;
using Audio = lm::AudioManager<lm::AudioKeys::SoundClip>;
using Remote = lm::RemoteConfigManager<lm::RemoteKey>;
using Params = Client::GameConstants::Analytics::Params;

constexpr const char* kHintLampSink = "hint_lamp";
constexpr const char* kHintSkipSink = "hint_skip";
constexpr const char* kLevelCompletedSource = "level_completed";

// Plain ASCII is reversed byte by byte. Other words are reversed by code point, because turning
// the bytes of a multi-byte UTF-8 letter around would give invalid text.
std::string Reversed(const std::string& word) {
    if (std::all_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(word.rbegin(), word.rend());
    std::u32string points = engine::DecodeUtf8(word);
    std::reverse(points.begin(), points.end());
    return engine::EncodeUtf8(points);
}

std::string UpperLetter(char32_t letter) { return lm::LevelLetters::Encode(lm::LevelLetters::Upper(letter)); }

float Distance(engine::Vec2 a, engine::Vec2 b) { return (a - b).Length(); }

// The z angle in [0, 360).
float Normalized(float degrees) {
    // fmod keeps the sign of its input: -90 stays -90 and becomes 270 below. A tiny negative angle
    // plus 360 can round to exactly 360 in a float, which the last line turns into 0.
    float z = std::fmod(degrees, 360.0f);
    if (z < 0.0f) z += 360.0f;
    return z >= 360.0f ? 0.0f : z;
}

lm::BuyProductSink CoinSink(const char* productId, std::int32_t cost) {
    lm::BuyProductSink sink(Params::CoinsKey, productId);
    sink.Currency = Params::UnitKey;
    sink.Amount = cost;
    return sink;
}

void PlaySound(lm::AudioKeys::SoundClip clip, float volume) { Audio::Play(clip, volume, 1.0f, false); }

// The object is made inactive first, so it no longer shows or takes part even if the destruction
// itself comes later.
void DestroyNow(engine::Object& object) {
    object.SetActive(false);
    engine::Object::Destroy(&object);
}

}  // namespace

Game::Game() = default;
Game::~Game() = default;

// The pointers are borrowed from the scope, not owned. The methods below test each one before use,
// so a game without a given service skips that step.
void Game::Inject(const engine::di::Scope& scope) {
    _appData = &scope.Resolve<AppData>();
    _windowsManager = &scope.Resolve<lm::IWindowsManager>();
    _shopContainer = &scope.Resolve<Client::ShopContainer>();
    _gameManager = &scope.Resolve<Client::Managers::GameManager>();
}

void Game::SetReferences(References references) { _refs = std::move(references); }

// ---- a level ----

void Game::Init(const Level& level, std::int32_t levelNum, const std::string& keyLevel, OnLoaded onLoaded,
                bool isLooped, bool isTutor) {
    // Both refusals come before anything is changed, so a refused level leaves the state and the
    // token as they were.
    if (auto check = lm::LevelCheck::Check(level); !check) {
        engine::Log::Error("[Game] level {} refused: {}", keyLevel, check.reason);
        return;
    }
    if (!_refs.gridLayoutGroup || !_refs.fieldRectTransform || !_refs.cellParent || !_refs.lineParent ||
        !_refs.drawingLineParent || !_refs.wordsView) {
        engine::Log::Error("[Game] level {} refused: the board's objects are not set", keyLevel);
        return;
    }
    // From here on the routines and callbacks of the level before fail the test in Alive.
    ++_levelToken;

    // 1. Reset.
    _isOpenedBoneThisLevel = false;
    // -1 stands for "no bone on the board", here as well as in the snapshot and in AddBoneToField.
    _cellIdBone = -1;
    _hintUsed = 0;
    _rotateUsed = 0;
    InterShowedCount = 0;
    // A turn still running would go on writing angles and scales over the reset values, so it is
    // stopped before they are set.
    StopTurn();
    _currentAngle = 0;
    for (engine::RectTransform* holder : {_refs.cellParent, _refs.lineParent}) {
        holder->SetRotationZ(0.0f);
        holder->SetLocalScale({1.0f, 1.0f});
    }
    if (_gameManager) _gameManager->SetGame(this);
    IsLevelLooped = isLooped;
    _levelId = keyLevel;
    _levelNum = levelNum;
    _isTutorial = isTutor;
    _isEndBySkip = false;
    _loadCompleted = false;
    _coinsReward = 0;
    IsWin = false;
    _winBookkept = false;
    _winStarted = false;
    _hintTimer = 0.0f;
    _hintAvailable = false;
    _onLoaded = std::move(onLoaded);
    _level = level;

    // 2. Sizes.
    _levelSizeX = level.SizeX();
    // The longer side decides the cell size, so the cells stay square and the board fits the
    // field's width. A level of 5 columns and 7 rows in a field 700 wide gets cells of 700 / 7 =
    // 100 and a grid of 5 columns.
    _levelSizeY = level.SizeY();
    const int n = std::max(_levelSizeX, _levelSizeY);
    const float width = _refs.fieldRectTransform->rect().width;
    const float side = width / static_cast<float>(n);
    _refs.gridLayoutGroup->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    _refs.gridLayoutGroup->SetConstraintCount(_levelSizeX);
    _refs.gridLayoutGroup->SetCellSize({side, side});

    // 3. One question per distinct word, the first listing's.
    _questions.clear();
    // Questions and words are matched by position, and the loop ends with the shorter list. The
    // order of the first listings is kept, which a map would not do.
    for (std::size_t i = 0; i < level.questions.size() && i < level.words.size(); ++i) {
        const std::string& word = level.words[i];
        if (std::none_of(_questions.begin(), _questions.end(), [&](const auto& q) { return q.first == word; }))
            _questions.emplace_back(word, level.questions[i]);
    }

    // 4. Cells of each word; a word listed twice holds both listings, the first first.
    _wordsIndices.clear();
    for (std::size_t i = 0; i < level.words.size(); ++i) {
        auto it = std::find_if(_wordsIndices.begin(), _wordsIndices.end(),
                               [&](const auto& w) { return w.first == level.words[i]; });
        if (it == _wordsIndices.end()) {
            _wordsIndices.emplace_back(level.words[i], std::vector<std::int32_t>{});
            it = std::prev(_wordsIndices.end());
        }
        // A listed cell is {row, column}, and the flat index runs row by row. Row 2, column 3 on a
        // board 5 wide gives 3 + 2 * 5 = 13, the same formula as for the cells in step 5.
        for (const auto& cell : level.indices[i]) it->second.push_back(cell[1] + cell[0] * _levelSizeX);
    }

    // 5. Cells, row by row from the top.
    _cells.assign(static_cast<std::size_t>(_levelSizeX * _levelSizeY), nullptr);
    const float scale = kCellScaleBase / static_cast<float>(n);
    const engine::Weak<Game> self(this);
    for (int row = 0; row < _levelSizeY; ++row) {
        for (int column = 0; column < _levelSizeX; ++column) {
            const std::int32_t index = column + row * _levelSizeX;
            if (_cells[static_cast<std::size_t>(index)]) continue;
            auto* cell = engine::templates::TemplateRegistry::Instantiate<CellView>(
                _refs.cellPrefab, &_refs.gridLayoutGroup->GetObject(), false);
            // The slot stays null when the template is missing, which is why the loops over _cells
            // test each pointer.
            if (!cell) {
                engine::Log::Error("[Game] no cell template \"{}\"", _refs.cellPrefab);
                continue;
            }
            cell->GetObject().SetName(CellView::NameFor(row, column));
            const auto letters = lm::LevelLetters::CodePoints(level.matrix[static_cast<std::size_t>(row)]
                                                                          [static_cast<std::size_t>(column)]);
            const char32_t letter = letters && !letters->empty() ? letters->front() : U'?';
            // The callbacks hold the game weakly, so a cell that outlives it does nothing. They
            // read the brush and its colour when the drag happens, not now, so a brush changed
            // during the level takes effect without rebuilding the cells.
            cell->Init(
                index, letter, scale, false,
                [self](CellView* c) {
                    if (Game* g = self.Get()) g->OnBeginDrag(c, BrushesManager::CurrentBrushColorIndex());
                },
                [self] {
                    if (Game* g = self.Get()) g->OnDrag();
                },
                [self](bool skipLine, bool skipPassed) {
                    if (Game* g = self.Get())
                        g->OnEndDrag(skipLine, skipPassed, BrushesManager::CurrentBrushColorIndex(),
                                     static_cast<std::int32_t>(BrushesManager::CurrentBrush()));
                },
                [self] {
                    if (Game* g = self.Get()) g->OnClickBone();
                });
            _cells[static_cast<std::size_t>(index)] = cell;
        }
    }

    // 6.
    StartRoutine(SetUpRoutine(self, _levelToken), "SetUp");
    _enteredWord.clear();
    OnGameStarted();
    PreloadNextLevel();
    _isNeedWorkHint = true;
}

// After each wait the game is looked up again through Alive, because the level may have been
// cleared or the game destroyed meanwhile; a pointer kept across co_await could dangle. Input
// stays blocked until OnRestored opens it.
engine::Routine Game::SetUpRoutine(engine::Weak<Game> self, std::uint64_t token) {
    Game* g = self.Get();
    if (!g) co_return;
    // 1-2. The layout places the cells.
    g->BlockInput(true);
    engine::NextFrame first;
    co_await first;
    engine::NextFrame second;
    co_await second;

    // 3. The area a stroke's end may reach: an edge cell's centre plus a seventh of a cell.
    if (!(g = Alive(self, token))) co_return;
    CellView* cell0 = g->Cell(0);
    if (!cell0) co_return;
    {
        // f and b are the distances between the centres of the outer cells, and m is a margin
        // split between the two sides. With a holder 700 wide, cells of 100 and an m of 20, f is
        // 600, so the area starts at -310 and is 620 wide: 10 beyond the outer centres at -300 and
        // 300.
        const engine::Rect p = g->_refs.cellParent->rect();
        const engine::Rect c = cell0->RectTransform()->rect();
        const float f = p.width - c.width, b = p.height - c.height, m = c.width / kBorderCellShare;
        g->_borders = {-(f + m) / 2, -(b + m) / 2, f + m, b + m};
    }
    engine::NextFrame third;
    co_await third;

    // 4. The cells leave the layout for the holder that turns with the board; the panel.
    if (!(g = Alive(self, token))) co_return;
    // CellAtScreenPoint takes its short way just for cells whose parent is this holder, and
    // ApplyBoardAngle turns this holder, so the move has to come before the restore.
    for (CellView* cell : g->_cells)
        if (cell) cell->RectTransform()->SetParent(g->_refs.cellParent, true);
    const float width = g->_refs.fieldRectTransform->rect().width;
    if (g->_refs.questionParent)
        if (engine::RectTransform* panelParent = g->_refs.questionParent->ParentRect())
            panelParent->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, width);
    g->_refs.wordsView->Init(g->_questions, width);
    g->BlockInput(true);
    engine::NextFrame fourth;
    co_await fourth;

    // 5. The restore, then the first idle-hint interval.
    if (!(g = Alive(self, token))) co_return;
    cell0 = g->Cell(0);
    if (!cell0) co_return;
    const float cellWidth = cell0->RectTransform()->rect().width;
    for (CellView* cell : g->_cells)
        if (cell) cell->SetHintSize(cellWidth);
    // LoadProgress calls back before it returns, so OnRestored has finished when the next
    // statement runs.
    g->LoadProgress([self, token](bool restored, std::int32_t interShowedCount, float time, std::int32_t boneCell,
                                  std::int32_t seconds) {
        if (Game* game = Alive(self, token))
            game->OnRestored(restored, interShowedCount, time, boneCell, seconds);
    });
    // The onLoaded callback inside OnRestored may have cleared this level or started another; the
    // hint interval is set just for the level this routine belongs to.
    if ((g = Alive(self, token))) g->NextHintInterval();
}

void Game::OnRestored(bool restored, std::int32_t interShowedCount, float time, std::int32_t boneCell,
                      std::int32_t seconds) {
    // The token is kept because onLoaded is foreign code that may replace the level.
    // _loadCompleted is raised before the bone is placed, since SaveProgress refuses to work until
    // then and the new bone would not be stored.
    const std::uint64_t token = _levelToken;
    // 1.
    _loadCompleted = true;
    if (_onLoaded) {
        // A copy is called, because the callback may run Init, which assigns _onLoaded while the
        // old function is still executing.
        const OnLoaded onLoaded = _onLoaded;
        onLoaded(restored, interShowedCount, time);
        if (token != _levelToken) return;
    }
    // 2.
    BlockInput(false);
    IsInit = true;
    // 3.
    if (!_isTutorial) {
        // A restored level gets its stored bone back or none. A new bone is drawn just for a level
        // that starts fresh.
        AddBoneToField(boneCell, !restored);
        std::vector<std::string> words;
        for (const auto& [word, question] : _questions) words.push_back(word);
        if (restored)
            AnalyticsManager::GameContinue(_levelId, BonesManager::BonesCount(), words, _hintUsed, _rotateUsed,
                                           IsStartWithBone());
        else
            AnalyticsManager::GameStart(_levelId, words, BonesManager::BonesCount(), IsStartWithBone());
    }
    // 4.
    SelectMarker();
    // A continued level counts on from its stored seconds, so the time reported at the win covers
    // all its sessions.
    TimerForGameAnalytics::InitializeTimer(restored ? seconds : 0);
    TimerForGameAnalytics::StartTimer();
    // A snapshot that holds every word (the last find was saved before its
    // bone flight ended): the level is won now.
    if (restored && !_isTutorial && _refs.wordsView->IsCompleted()) {
        // OnWinLevel comes first, because it sets the _coinsReward that is handed to Win.
        OnWinLevel();
        Win(_coinsReward);
    }
}

// Writes the whole state as one snapshot, to the store and to the manager. Before the load is
// complete it would overwrite the stored progress with a half-restored board. After the win is
// booked it would bring back the snapshot that OnWinLevel has removed.
void Game::SaveProgress() {
    if (_isTutorial || !_loadCompleted || _winBookkept || IsWin) return;
    LevelProgress progress;
    progress.Number = _levelNum;
    progress.SizeX = _levelSizeX;
    progress.SizeY = _levelSizeY;
    progress.Time = TimerForGameAnalytics::Seconds();
    progress.InterShowedCount = InterShowedCount;
    progress.InsertedWords.reserve(_insertedWords.size());
    for (const auto& [word, param] : _insertedWords) progress.InsertedWords.push_back(param);
    progress.HintOpenedFirstLetters.reserve(_hintOpenedFirstLetters.size());
    for (const auto& [word, cell] : _hintOpenedFirstLetters) progress.HintOpenedFirstLetters.push_back(word);
    progress.CurrentAngle = _currentAngle;
    progress.BoneKey = _cellIdBone;
    progress.BoneOpened = _isOpenedBoneThisLevel;
    progress.HintUsed = _hintUsed;
    progress.RotatedUsed = _rotateUsed;
    // The store gets the snapshot first, because the next line moves it away into the manager.
    if (_appData) _appData->SaveCurrentProgress(progress);
    if (_gameManager) _gameManager->SetCurrentProgress(std::move(progress));
}

// The restore and the lamp hint set _linePrefab to the look of their own strokes, so this runs
// after them to give the player's next stroke the current brush.
void Game::SelectMarker() { _linePrefab = LineTemplate(static_cast<std::int32_t>(BrushesManager::CurrentBrush())); }

std::string Game::LineTemplate(std::int32_t brushIndex) const {
    // With no templates the name is empty and the division into a list of size 0 never comes up;
    // OnBeginDrag then reports the missing template.
    if (_refs.linePrefabs.empty()) return {};
    return _refs.linePrefabs[BaseMarkerLine::PickIndex(brushIndex, _refs.linePrefabs.size())];
}

void Game::BlockInput(bool block) {
    for (CellView* cell : _cells)
        if (cell) cell->BlockInput(block);
}

// The manager lets go of the game just when it still holds this one, because another game may have
// registered itself in the meantime.
void Game::Dispose() {
    _isNeedWorkHint = false;
    TimerForGameAnalytics::StopTimer();
    if (_gameManager) {
        _gameManager->Dispose();
        if (_gameManager->Game() == this) _gameManager->DisposeGame();
    }
    Clear();
}

// The token goes up before anything is destroyed, so callbacks fired by the teardown are already
// refused. Cells and strokes are destroyed before the lists that refer to them are emptied.
void Game::Clear() {
    ++_levelToken;
    StopAllRoutines();
    StopTurn();
    ClearHintLine();
    KillTutorHint();
    if (BaseMarkerLine* line = _currentLine.Get()) DestroyNow(line->GetObject());
    _currentLine.Reset();
    for (CellView* cell : _cells)
        if (cell) DestroyNow(cell->GetObject());
    // Strokes of found words were moved to this parent by CheckEnteredWord and no member points to
    // them any more, so they are recognised by their component. Other children of the parent stay.
    if (_refs.lineParent)
        for (engine::Object* child : _refs.lineParent->GetObject().Children())
            if (child->GetComponent<BaseMarkerLine>()) DestroyNow(*child);
    _cells.clear();
    _questions.clear();
    _wordsIndices.clear();
    _insertedWords.clear();
    _hintOpenedFirstLetters.clear();
    _selectedCells.clear();
    _startCell = nullptr;
    _enteredWord.clear();
    if (_refs.wordsView) _refs.wordsView->Dispose();
    IsInit = false;
    _loadCompleted = false;
}

// Comparing the counts is enough, because both lists hold a word once: RecordFound replaces an
// entry, and Init merges repeated listings.
bool Game::IsAllWordsInserted() const { return _insertedWords.size() == _wordsIndices.size(); }

// Null means outside the board or a cell without a template. The walk in OnChangeLine relies on
// this to stop.
CellView* Game::Cell(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _cells.size()) return nullptr;
    return _cells[static_cast<std::size_t>(index)];
}

HintMarkerLine* Game::HintLine() const { return _hintLine.Get(); }
HintMarkerLineTutor* Game::TutorHintLine() const { return _tutprHintLineForward.Get(); }

// The pointer leads into _wordsIndices and is valid until Init or Clear changes that list.
const std::vector<std::int32_t>* Game::CellsOf(const std::string& word) const {
    for (const auto& [w, cells] : _wordsIndices)
        if (w == word) return &cells;
    return nullptr;
}

bool Game::IsFound(const std::string& word) const {
    return std::any_of(_insertedWords.begin(), _insertedWords.end(), [&](const auto& e) { return e.first == word; });
}

// The words are copied out in level order, so SkipRoutine can keep its list across frames while
// words are being found.
std::vector<std::string> Game::UnfoundWords() const {
    std::vector<std::string> out;
    for (const auto& [word, cells] : _wordsIndices)
        if (!IsFound(word)) out.push_back(word);
    return out;
}

void Game::RecordFound(InsertedWordParam param) {
    for (auto& [word, found] : _insertedWords)
        if (word == param.Word) {
            found = std::move(param);
            return;
        }
    // The key is copied before param is moved from. A word that is already recorded keeps its
    // place in the list and just gets the new look.
    std::string word = param.Word;
    _insertedWords.emplace_back(std::move(word), std::move(param));
}

std::optional<std::pair<CellView*, CellView*>> Game::FirstListing(const std::string& word) const {
    const auto* cells = CellsOf(word);
    if (!cells || cells->empty()) return std::nullopt;
    const auto letters = lm::LevelLetters::CodePoints(word);
    // Caps the run at one listing. A three-letter word listed twice has six cells, so length is 3
    // and the last cell is the one at position 2, not the end of the second listing. A word that
    // cannot be decoded counts as one cell.
    const std::size_t length = letters && !letters->empty() ? std::min(letters->size(), cells->size()) : 1;
    CellView* first = Cell(cells->front());
    CellView* last = Cell((*cells)[length - 1]);
    if (!first || !last) return std::nullopt;
    return std::make_pair(first, last);
}

// ---- the drag ----

void Game::OnBeginDrag(CellView* cell, std::int32_t colorIndex) {
    if (!cell) return;
    // A stroke that is still current never became a found word, so it is erased. The cells of its
    // run return to their resting look before the new run begins.
    if (BaseMarkerLine* old = _currentLine.Get()) old->Erase();
    _currentLine.Reset();
    for (CellView* c : _selectedCells) {
        c->Deselect();
        c->SetBlack();
    }
    _selectedCells = {cell};
    _startCell = cell;
    cell->Select();
    auto* line = engine::templates::TemplateRegistry::Instantiate<BaseMarkerLine>(
        _linePrefab, &_refs.drawingLineParent->GetObject(), false);
    if (!line) {
        engine::Log::Error("[Game] no stroke template \"{}\"", _linePrefab);
        return;
    }
    // The stroke becomes current before Init and BeginDraw, because its callback is ignored unless
    // it comes from the current stroke.
    _currentLine = line;
    const engine::Weak<Game> self(this);
    line->Init(
        _borders, cell->RectTransform()->rect().width * Client::GameConstants::CoefMarker,
        [self, line](engine::Vec2 end, bool force) {
            // The raw pointer is just compared, never followed. A stroke that stays on the board
            // for a found word can therefore still report a change without altering the player's
            // next run.
            if (Game* g = self.Get(); g && g->_currentLine.Get() == line) g->OnChangeLine(end, force);
        },
        colorIndex);
    line->BeginDraw(cell->RectTransform());
}

void Game::OnDrag() {
    if (BaseMarkerLine* line = _currentLine.Get()) line->Draw(false);
}

CellView* Game::CellAtScreenPoint(engine::Vec2 screen) const {
    // The cells lie under the cell holder once the board is laid out: the
    // point is brought into the holder's space once and tested against each
    // cell's own rectangle there, which is what the screen test of each cell
    // would find, without walking the hierarchy per cell.
    engine::RectTransform* holder = _refs.cellParent;
    const std::optional<engine::Vec2> local = holder ? holder->ScreenToLocalPoint(screen) : std::nullopt;
    const engine::Rect holderRect = holder ? holder->rect() : engine::Rect{};
    for (CellView* cell : _cells) {
        if (!cell) continue;
        engine::RectTransform* rect = cell->RectTransform();
        // A cell still under the layout, or a point that cannot be brought into the holder's
        // space, gets the full screen test instead.
        if (!local || cell->GetObject().Parent() != &holder->GetObject()) {
            if (rect->ContainsScreenPoint(screen)) return cell;
            continue;
        }
        // The cells are turned against the holder to keep their letters upright, so the point has
        // to go through each cell's own inverse. A cell without an inverse, such as one at scale
        // 0, is passed over.
        const auto inverse = rect->LocalToParentFor(holderRect).Inverse();
        if (inverse && rect->RectFor(holderRect.size()).Contains(inverse->Apply(*local))) return cell;
    }
    return nullptr;
}

void Game::OnChangeLine(engine::Vec2 worldEnd, bool force) {
    if (!_startCell) return;
    // 1. The first cell, row by row, under the stroke's end.
    const engine::Vec2 end = engine::Display::WorldToScreen(worldEnd);
    // Null when the stroke's end is outside every cell; the run then shrinks to the start cell
    // alone.
    CellView* endCell = CellAtScreenPoint(end);
    // 2-3. The run from the start cell towards the end cell, one cell at a time.
    std::vector<CellView*> run{_startCell};
    std::string word = UpperLetter(_startCell->Letter);
    if (endCell && endCell != _startCell) {
        // Undoes the flat index: 13 on a board 5 wide is column 13 % 5 = 3, row 13 / 5 = 2.
        const auto pos = [this](const CellView* c) {
            return Vector2Int{c->LetterIndex % _levelSizeX, c->LetterIndex / _levelSizeX};
        };
        const Direction direction = EnumFunctions::CalcDirection(pos(_startCell), pos(endCell));
        std::int32_t index = _startCell->LetterIndex;
        // The walk ends at the end cell or at the first index without a cell. The word grows with
        // the run, so both have the same number of letters.
        for (;;) {
            index = EnumFunctions::GetNextIndexInThisDirection(index, direction, _levelSizeX, _levelSizeY, 1);
            CellView* cell = Cell(index);
            if (!cell) break;
            if (cell == endCell) {
                // The end cell joins once the stroke's end has come far enough from the cell
                // before it. With centres 100 apart and a reach of 30, it joins beyond 70; short
                // of that the run ends one cell earlier. With force it joins at any distance.
                const engine::Vec2 last = run.back()->RectTransform()->ScreenCenter();
                const float a = Distance(last, end);
                const float b = Distance(last, endCell->RectTransform()->ScreenCenter()) - kEndCellReach;
                if (a > b || force) {
                    run.push_back(endCell);
                    word += UpperLetter(endCell->Letter);
                }
                break;
            }
            run.push_back(cell);
            word += UpperLetter(cell->Letter);
        }
    }
    // The old run's cells go dark and small, the new run's show light; the last is enlarged.
    for (CellView* cell : _selectedCells) {
        cell->Deselect();
        if (std::find(run.begin(), run.end(), cell) == run.end()) cell->SetBlack();
    }
    // Cells shared by both runs were not darkened above, so they stay light while the stroke
    // grows.
    _selectedCells = std::move(run);
    for (CellView* cell : _selectedCells) {
        cell->SetWhite();
        cell->Deselect();
    }
    // The run starts with the start cell, so it has a last element even when nothing else was
    // reached.
    _selectedCells.back()->Select();
    // 5-6.
    _enteredWord = std::move(word);
    const auto length = static_cast<std::int32_t>(_selectedCells.size());
    // The stroke reports many changes within one cell, so the sound waits for a new run length. It
    // plays when the run gets shorter too, and stays silent while stored words are redrawn.
    if (_loadCompleted && length != _countSelectedChars) {
        PlaySound(lm::AudioKeys::SoundClip::SelectLetter, kLetterVolume);
        _countSelectedChars = length;
    }
}

void Game::OnEndDrag(bool skipLine, bool skipPassed, std::int32_t colorIndex, std::int32_t brushIndex) {
    EndDrag(skipLine, skipPassed, colorIndex, brushIndex, false, true);
}

void Game::EndDrag(bool skipLine, bool skipPassed, std::int32_t colorIndex, std::int32_t brushIndex,
                   bool doubleSpeed, bool needWinLogic) {
    BaseMarkerLine* line = _currentLine.Get();
    // With no stroke or no start cell there is nothing to check; just a leftover word is dropped.
    if (!line || !_startCell) {
        _enteredWord.clear();
        return;
    }
    // 1.
    if (_loadCompleted && !skipLine)
        line->DrawEmulatedFinger(doubleSpeed, static_cast<int>(_selectedCells.size()));
    else
        line->Draw(true);
    // 2.
    for (CellView* cell : _selectedCells) {
        cell->Deselect();
        cell->SetBlack();
    }
    // 3-4.
    const bool skip = !_loadCompleted || skipPassed;
    // The check can lead to a win or a callback that replaces the level. The members cleared in
    // step 5 would then belong to the new level, so the method leaves at once.
    const std::uint64_t token = _levelToken;
    CheckEnteredWord(skip, colorIndex, doubleSpeed, brushIndex, skip, needWinLogic);
    if (token != _levelToken) return;
    // 5.
    _enteredWord.clear();
    _currentLine.Reset();
    _selectedCells.clear();
    _startCell = nullptr;
}

bool Game::CheckEnteredWord(bool skipPassed, std::int32_t colorIndex, bool doubleSpeed, std::int32_t brushIndex,
                            bool skipSound, bool needWinLogic) {
    // The run is copied, because EndDrag clears _enteredWord while a bone may still be flying, and
    // the callback below needs the word after that.
    const std::string run = _enteredWord;
    // A word may be drawn from either end: a run of "TAC" finds the answer "CAT".
    const std::string backwards = Reversed(run);
    // 1-2.
    const std::string answer = _refs.wordsView ? _refs.wordsView->CurrentQuestionAnswer(run) : std::string();
    bool found = false;
    if (!_isTutorial) {
        // Reading an answer again over its stroke does not count as a second find.
        found = !answer.empty() && (answer == run || answer == backwards) && !IsFound(answer);
    } else {
        // The tutorial accepts just the word it is asking for, in either direction, and does not
        // look at earlier finds.
        found = !_currentTutorWord.empty() && (run == _currentTutorWord || backwards == _currentTutorWord);
    }
    // When the panel gives no answer, the tutorial's own word is the one recorded and shown.
    const std::string word = lm::LevelLetters::Upper(_isTutorial && answer.empty() ? _currentTutorWord : answer);

    BaseMarkerLine* line = _currentLine.Get();
    const std::uint64_t token = _levelToken;
    if (found) {
        // 3.1 The stroke stays on the word.
        if (line) {
            // Under this parent the stroke turns with the board, and Clear finds it there. Its end
            // is then set to the last cell's centre, wherever the finger was lifted.
            line->RectTransform()->SetParent(_refs.lineParent, true);
            if (!_selectedCells.empty()) line->SetEndPoint(_selectedCells.back()->RectTransform()->position());
            line->SetWordName(word);
        }
        // The stroke is let go so that the next drag does not erase it and RotateField no longer
        // sees a stroke in progress.
        _currentLine.Reset();
        // 3.2
        RecordFound({word, brushIndex, colorIndex});
        // Saved before any bone flight, so leaving during the flight does not lose the word.
        // During the restore _loadCompleted is false and nothing is written.
        if (_loadCompleted && !IsWin) SaveProgress();
        // 3.3-3.4 Without a bone on the run the find goes on at once.
        if (BoneCellInRun()) {
            const engine::Weak<Game> self(this);
            // The answer is shown when the bone's animation is over, and Alive drops it if the
            // level has gone by then. A call without win logic comes from the skip, whose win is
            // already booked, so it is passed on as a won level.
            CheckBone(
                [self, token, word, run, skipPassed, doubleSpeed, brushIndex, needWinLogic](bool haveBone) {
                    if (Game* g = Alive(self, token))
                        g->OnFoundChecked(word, run, haveBone, skipPassed, doubleSpeed, brushIndex, needWinLogic);
                },
                !needWinLogic);
        } else {
            OnFoundChecked(word, run, false, skipPassed, doubleSpeed, brushIndex, needWinLogic);
        }
    } else if (line) {
        // 4.
        line->Erase();
        _currentLine.Reset();
    }
    // What follows belongs to the level the word was found in.
    if (token != _levelToken) return found;
    // 5.
    OnSomeWordChecked(found, run);
    // 6.
    if (!skipSound) {
        // The sound is skipped for restored words, which pass the same value for skipPassed and
        // skipSound.
        if (found) {
            PlaySound(lm::AudioKeys::SoundClip::SelectWordRight, kRightWordVolume);
        } else {
            PlaySound(lm::AudioKeys::SoundClip::SelectWordWrong, kWrongWordVolume);
            lm::VibrationManager::VibrateIfSupportAndEnabled(lm::VibrationType::LIGHT_IMPACT);
        }
    }
    return found;
}

void Game::OnFoundChecked(const std::string& word, const std::string& run, bool haveBone, bool skipPassed,
                          bool doubleSpeed, std::int32_t brushIndex, bool needWinLogic) {
    // Restored words were reported when they were first found, so they are left out here.
    if (!_isTutorial && !skipPassed)
        AnalyticsManager::GameWordEnd(_levelId, BonesManager::BonesCountForAnalytics(), run, haveBone,
                                      static_cast<std::int32_t>(BrushesManager::CurrentBrush()), IsStartWithBone());
    ShowFoundWord(word, skipPassed, doubleSpeed, brushIndex, needWinLogic);
}

void Game::ShowFoundWord(const std::string& word, bool skipAnimation, bool doubleSpeed, std::int32_t brushIndex,
                         bool needWinLogic) {
    // 1.
    _refs.wordsView->ShowAnswer(word, skipAnimation, doubleSpeed, IsInit);
    // 2.
    if (brushIndex != BrushesManager::HintBoosterBrushIndex) BrushesManager::IncreaseBrushColorIndex();
    // 3.
    if (word == _currentHintMarkerWord) ClearHintLine();
    // 4.
    if (_loadCompleted && _refs.wordsView->IsCompleted()) {
        // The order matters: OnWinLevel sets _coinsReward, which Win takes as its argument. A
        // skipped level has booked its win beforehand and goes straight to Win. While words are
        // being restored _loadCompleted is false, and OnRestored deals with a full board instead.
        if (needWinLogic) OnWinLevel();
        Win(_coinsReward);
    }
}

// ---- restore, bone, win ----

void Game::LoadProgress(const RestoreContinuation& onComplete) {
    // The continuation runs on every path, also when there is nothing to restore; otherwise the
    // level would stay blocked. The -1 says that there is no stored bone.
    const auto none = [&] {
        if (onComplete) onComplete(false, 0, 0.0f, -1, 0);
    };
    // The tutorial's number is the count of completed levels: a real level's snapshot may match it.
    if (_isTutorial || !_gameManager) return none();
    // Number and both sizes have to match, or the stored cells would refer to another board.
    const auto& current = _gameManager->CurrentProgress();
    if (!current || current->Number != _levelNum || current->SizeX != _levelSizeX || current->SizeY != _levelSizeY)
        return none();
    const auto accepted = lm::SnapshotCheck::Accept(*current, _level, "progress of level " + _levelId);
    if (!accepted) return none();
    const LevelProgress& progress = *accepted;
    // 2. Each found word again, silently, with its stored look.
    for (const InsertedWordParam& found : progress.InsertedWords) {
        // The word is redrawn through the normal drag path with its stored template. _cellIdBone
        // is still -1 at this time, so a redrawn run cannot collect the bone.
        _linePrefab = LineTemplate(found.BrushIndex);
        DrawWord(found.Word, found.ColorIndex, found.BrushIndex, DrawMode::Restore);
        // RecordFound replaces an entry, so a word already recorded by the redraw is not counted
        // twice, and a word whose stroke could not be drawn still counts as found.
        RecordFound(found);
    }
    // 3.
    for (const std::string& word : progress.HintOpenedFirstLetters) {
        const auto* cells = CellsOf(word);
        // A word that has been found needs no opened first letter, and the test below keeps a
        // repeated word from being entered twice.
        if (!cells || cells->empty() || IsFound(word)) continue;
        if (std::none_of(_hintOpenedFirstLetters.begin(), _hintOpenedFirstLetters.end(),
                         [&](const auto& e) { return e.first == word; }))
            _hintOpenedFirstLetters.emplace_back(word, cells->front());
    }
    // 4.
    FastSetRotateField(progress.CurrentAngle);
    // The counters are set after the strokes are redrawn and before the continuation, which
    // reports them in the analytics.
    _isOpenedBoneThisLevel = progress.BoneOpened;
    _hintUsed = progress.HintUsed;
    _rotateUsed = progress.RotatedUsed;
    // 5.
    if (onComplete)
        onComplete(true, progress.InterShowedCount, static_cast<float>(progress.Time), progress.BoneKey,
                   progress.Time);
}

// Puts the stored bone back on its cell, or draws a place for a new one when the level is fresh
// and BonesManager asks for it. A level whose bone was already collected gets no second one.
void Game::AddBoneToField(std::int32_t boneKey, bool needTryAddNew) {
    if (_isTutorial) return;
    if (boneKey != -1) {
        _cellIdBone = boneKey;
        if (CellView* cell = Cell(boneKey)) cell->SetBone(true);
        return;
    }
    if (!needTryAddNew || !BonesManager::NeedAddBoneToLevel() || _isOpenedBoneThisLevel || _wordsIndices.empty())
        return;
    // First a word is drawn, then one of its cells, so the bone lies under an answer and can be
    // collected. Each word has the same chance whatever its length, and a cell shared by two words
    // can come up through either.
    const auto& cells = _wordsIndices[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(_wordsIndices.size())))].second;
    if (cells.empty()) return;
    const std::int32_t index = cells[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(cells.size())))];
    CellView* cell = Cell(index);
    if (!cell) return;
    _cellIdBone = index;
    cell->SetBone(true);
    BonesManager::IncreaseNextLevelBoneAdded();
    // Stored at once, so a continued level shows the bone in the same cell.
    SaveProgress();
}

CellView* Game::BoneCellInRun() const {
    if (_cellIdBone != -1)
        for (CellView* cell : _selectedCells)
            if (cell->LetterIndex == _cellIdBone) return cell;
    return nullptr;
}

// Books the bone before its flight and calls onComplete after it. The count and the snapshot are
// therefore right even if the player leaves during the animation. Without a bone on the run,
// onComplete(false) is called at once.
void Game::CheckBone(std::function<void(bool)> onComplete, bool isWinLevel) {
    CellView* boneCell = BoneCellInRun();
    if (!boneCell) {
        if (onComplete) onComplete(false);
        return;
    }
    // 1.
    BonesManager::AddBone();
    boneCell->HideBoneIcon();
    // With the index back at -1 a later run over the same cell finds no bone.
    _cellIdBone = -1;
    _isOpenedBoneThisLevel = true;
    // A won level has no snapshot any more, so there is nothing to save.
    if (!isWinLevel) SaveProgress();
    // 2. After the bone's flight.
    const engine::Weak<Game> self(this);
    // The flight's end is wrapped by Guarded, so it continues the find once at most and not after
    // the level has changed.
    auto after = Guarded([self, isWinLevel, onComplete = std::move(onComplete)] {
        Game* g = self.Get();
        if (!g) return;
        const auto done = [onComplete] {
            if (onComplete) onComplete(true);
        };
        // A count back at 0 right after a bone was added means that this bone fed the pet. In a
        // running level the eating window opens and the find waits for it; in a won level just the
        // prompt flag is raised and the find goes on.
        if (BonesManager::BonesCount() != 0) return done();
        if (isWinLevel) {
            AppData::IsNeedShowPetPrompt = true;
            return done();
        }
        g->OpenPetEatingWindow(g->Guarded(done));
    });
    OnAddBone(boneCell, std::move(after));
}

void Game::OpenPetEatingWindow(std::function<void()> onContinue) {
    // The level goes on once the window has hidden; without a window to show it goes on at once.
    lm::PetEatingWindow* window = _windowsManager ? _windowsManager->OpenWindow<lm::PetEatingWindow>() : nullptr;
    if (window)
        window->Initialize(std::move(onContinue));
    else
        onContinue();
}

// Checks two things: the game still exists, and it still shows the same level. A callback made
// with token 4 gets null once Clear has raised the token to 5, although the game object is the
// same.
Game* Game::Alive(const engine::Weak<Game>& self, std::uint64_t token) {
    Game* game = self.Get();
    return game && game->_levelToken == token ? game : nullptr;
}

std::function<void()> Game::Guarded(std::function<void()> fn) {
    // The flag is shared, because copies of a std::function would otherwise each have their own
    // and could each run fn. It is set before fn is called, so a nested call is refused too.
    auto done = std::make_shared<bool>(false);
    return [self = engine::Weak<Game>(this), token = _levelToken, done, fn = std::move(fn)] {
        if (*done || !Alive(self, token)) return;
        *done = true;
        fn();
    };
}

// Books the win once: snapshot, reward, analytics and counters, without showing anything. Win does
// the visible part. The two are separate so that a skip can book the win before its words are
// drawn.
void Game::OnWinLevel() {
    if (_isTutorial || _winBookkept) return;
    _winBookkept = true;
    // 1.
    if (_gameManager) _gameManager->SetCurrentProgress(std::nullopt);
    if (_appData) _appData->RemoveCurrentProgress();
    // 2-3.
    const std::int32_t reward = AppData::GetRewardForLevel(AppData::ClassicGamesEnded() + 1);
    // The reward belongs to the level just being ended: with 9 games ended it is asked for number
    // 10. The counter goes up in step 5, so the reward has to be worked out before that.
    _coinsReward = reward;
    if (reward > 0) {
        if (_shopContainer) _shopContainer->AddCurrencyCount(Client::CurrencyType::Coin, reward, false);
        AnalyticsManager::SsValueGet(lm::BuyProductSink(),
                                     lm::BuyProductSource(Params::CoinsKey, kLevelCompletedSource, Params::UnitKey,
                                                          reward));
    }
    // 4.
    AnalyticsManager::GameWin(_levelId, BonesManager::BonesCountForAnalytics(), TimerForGameAnalytics::Seconds(),
                              _hintUsed, _isEndBySkip, _rotateUsed, reward > 0, IsStartWithBone());
    // 5. The counters, flushed once.
    AppData::SetClassicGamesEnded(AppData::ClassicGamesEnded() + 1);
    // A repeated level counts as a game ended but does not move the player on to the next expected
    // level.
    if (!IsLevelLooped) AppData::SetLevelExpected(AppData::LevelExpected() + 1);
    engine::PlayerPrefs::Save();
    // 6.
    TimerForGameAnalytics::StopTimer();
}

// The flag lets the delay run once, although the last word of a skip and SkipRoutine both call
// this. IsWin stops saving, idle hints and the boosters while the delay runs.
void Game::Win(std::int32_t coinsReward) {
    if (_winStarted) return;
    _winStarted = true;
    IsWin = true;
    StartRoutine(WinRoutine(engine::Weak<Game>(this), _levelToken, _isTutorial ? 0 : coinsReward), "Win");
}

// If the level is cleared during the delay, OnLevelCompleted is not called.
engine::Routine Game::WinRoutine(engine::Weak<Game> self, std::uint64_t token, std::int32_t reward) {
    engine::WaitForSeconds wait{kWinDelay};
    co_await wait;
    if (Game* g = Alive(self, token)) g->OnLevelCompleted(reward);
}

void Game::PreloadNextLevel() {
    if (!_appData) return;
    const Client::LevelRequest next = AppData::NextLevelRequest(IsLevelLooped);
    _appData->PreloadLevel(next.number, next.expected, nullptr, nullptr);
}

// ---- boosters ----

void Game::DrawWord(const std::string& word, std::int32_t colorIndex, std::int32_t brushIndex, DrawMode mode) {
    // Draws a word as if a finger had done it, so boosters and the restore use the same checks,
    // bone handling and win test as the player. A word without cells draws nothing.
    const auto listing = FirstListing(word);
    if (!listing) return;
    const auto [first, last] = *listing;
    OnBeginDrag(first, colorIndex);
    BaseMarkerLine* line = _currentLine.Get();
    if (!line) return;
    // The stroke's end is put on the last cell's centre, and Draw then reports it to OnChangeLine,
    // which builds the run and the word that EndDrag checks.
    line->DrawPosition(last->RectTransform()->ScreenCenter());
    line->Draw(false);
    if (mode == DrawMode::Skip) line->PrepareAnimation();
    const bool restore = mode == DrawMode::Restore;
    // Restore skips the animation, the sound and the reports. Skip draws at double speed without
    // win logic, as its win is already booked. HintBooster ends like a normal drag.
    EndDrag(restore, restore, colorIndex, brushIndex, mode == DrawMode::Skip, mode != DrawMode::Skip);
}

void Game::HintBooster(std::int32_t cost) {
    if (!_loadCompleted || IsWin) return;
    ++_hintUsed;
    const std::vector<std::string> unfound = UnfoundWords();
    if (unfound.empty()) return;
    if (_shopContainer) _shopContainer->UseCurrencyCount(Client::CurrencyType::Coin, cost);
    // The lamp has its own stroke look, and ShowFoundWord sees its brush index and leaves the
    // player's brush colour where it is.
    _linePrefab = LineTemplate(BrushesManager::HintBoosterBrushIndex);
    const std::string word = unfound[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(unfound.size())))];
    const std::int32_t bones = BonesManager::BonesCountForAnalytics();
    AnalyticsManager::SsValueSpend(_levelId, bones, IsStartWithBone(), CoinSink(kHintLampSink, cost),
                                   lm::BuyProductSource());
    AnalyticsManager::HintSpend(_levelId, bones, kHintLampSink, word, IsStartWithBone());
    const std::uint64_t token = _levelToken;
    DrawWord(word, BrushesManager::CurrentBrushColorIndex(), BrushesManager::HintBoosterBrushIndex,
             DrawMode::HintBooster);
    // Gives the player's brush back, unless the drawn word has led to another level, whose own
    // set-up picks the brush.
    if (token == _levelToken) SelectMarker();
}

void Game::HintSkip(std::int32_t cost) {
    if (!_loadCompleted || IsWin || _isEndBySkip) return;
    std::vector<std::string> words = UnfoundWords();
    const std::int32_t bones = BonesManager::BonesCountForAnalytics();
    AnalyticsManager::SsValueSpend(_levelId, bones, IsStartWithBone(), CoinSink(kHintSkipSink, cost),
                                   lm::BuyProductSource());
    AnalyticsManager::HintSpend(_levelId, bones, kHintSkipSink, "", IsStartWithBone());
    // Set before the routine starts, because OnWinLevel reports it and a second skip is refused by
    // it.
    _isEndBySkip = true;
    StartRoutine(SkipRoutine(engine::Weak<Game>(this), _levelToken, std::move(words)), "Skip");
}

// The win is booked before the first word is drawn, so leaving during the drawing does not lose
// it. The words then appear one by one, kSkipWordDelay apart.
engine::Routine Game::SkipRoutine(engine::Weak<Game> self, std::uint64_t token, std::vector<std::string> words) {
    Game* g = Alive(self, token);
    if (!g) co_return;
    g->OnWinLevel();
    for (const std::string& word : words) {
        if (!(g = Alive(self, token))) co_return;
        g->DrawWord(word, BrushesManager::CurrentBrushColorIndex(),
                    static_cast<std::int32_t>(BrushesManager::CurrentBrush()), DrawMode::Skip);
        engine::WaitForSeconds wait{kSkipWordDelay};
        co_await wait;
    }
    // Usually the last word has already called Win and this does nothing. It ends the level when
    // some word could not be drawn.
    if ((g = Alive(self, token))) g->Win(g->_coinsReward);
}

// Turns the board by half a turn. A tap during a stroke or another turn is refused, since the run
// is built from cell positions on the screen and the angle may change just once per turn.
void Game::RotateField() {
    if (!_loadCompleted || _currentLine || _isRotatingField) return;
    // 2.
    _isRotatingField = true;
    ++_rotateUsed;
    _rotateSequence.Kill();
    if (_coRotate) StopRoutine(_coRotate);
    // 3.
    _currentAngle -= static_cast<std::int32_t>(kTurnAngle);
    // The final angle is saved before the animation, so leaving midway continues with the turn
    // finished.
    SaveProgress();
    // 4. Shrink, turn, grow back.
    engine::RectTransform* cells = _refs.cellParent;
    engine::RectTransform* lines = _refs.lineParent;
    // s is the way left to shrink and also the shrink's time in seconds. From scale 1 to a turn
    // scale of 0.8 it is 0.2. At or below the turn scale the shrink is left out.
    const float s = cells->localScale().x - kTurnScale;
    const engine::Weak<Game> self(this);
    _rotateSequence = engine::Tweens::NewSequence();
    _rotateSequence.SetTarget(this);
    if (s > 0.0f) {
        _rotateSequence.Append(engine::tween::DOScale(cells, kTurnScale, s).SetEase(engine::Ease::InOutQuad));
        _rotateSequence.Join(engine::tween::DOScale(lines, kTurnScale, s).SetEase(engine::Ease::InOutQuad));
    }
    // The turn starts 0.05 s before the shrink ends: with s at 0.2 it waits 0.15 s. A delay of 0
    // or less starts it at once.
    _coRotate = StartRoutine(TurnRoutine(self, s - 0.05f), "Turn");
    _rotateSequence.AppendInterval(kTurnHold);
    _rotateSequence.Append(engine::tween::DOScale(cells, 1.0f, kTurnScaleBackTime).SetEase(engine::Ease::InOutQuad));
    _rotateSequence.Join(engine::tween::DOScale(lines, 1.0f, kTurnScaleBackTime).SetEase(engine::Ease::InOutQuad));
    _rotateSequence.AppendCallback([self] {
        if (Game* g = self.Get()) {
            g->_isRotatingField = false;
            g->_rotateSequence = engine::Sequence();
        }
    });
}

// Carries no token, because StopTurn, which Init and Clear call, ends it. The game is still looked
// up anew after each frame.
engine::Routine Game::TurnRoutine(engine::Weak<Game> self, float delay) {
    if (delay > 0.0f) {
        engine::WaitForSeconds wait{delay};
        co_await wait;
    }
    Game* g = self.Get();
    if (!g) co_return;
    // Every turn runs exactly 180 degrees, ending on the current angle.
    const float target = static_cast<float>(g->_currentAngle);
    // The stored angle keeps falling while the engine's angle wraps, so whole turns are added
    // back. Going from -180 to -360, the board reads 180, and -360 / 360 * 360 adds -360: start is
    // -180, target -360. On the first turn start is 0 and target -180.
    const float start = Normalized(g->_refs.cellParent->localEulerAngles().z) +
                        static_cast<float>(g->_currentAngle / 360 * 360);
    // Held weakly, because the hint stroke can be destroyed while the board turns. It is paused
    // meanwhile, and its hand is turned against the board to stay upright.
    const engine::Weak<HintMarkerLine> hint = g->_hintLine;
    if (HintMarkerLine* h = hint.Get()) h->SetPause(true);
    float t = 0.0f;
    for (;;) {
        if (!(g = self.Get())) co_return;
        t += engine::Time::deltaTime();
        const float k = std::min(t / kTurnTime, 1.0f);
        const float angle = start + k * (target - start);
        g->ApplyBoardAngle(angle);
        if (HintMarkerLine* h = hint.Get()) h->SetHandAngle(-angle);
        // Taken before the wait, so the final angle is shown for a frame before the hint goes on.
        const bool done = k >= 1.0f;
        engine::NextFrame frame;
        co_await frame;
        if (done) break;
    }
    if (HintMarkerLine* h = hint.Get()) h->SetPause(false);
}

// Each cell turns against its holder, so at -180 for the board a cell gets 180 and its letter
// stays upright. Cells and strokes must have the same angle, or the strokes would leave their
// words.
void Game::ApplyBoardAngle(float angle) {
    _refs.cellParent->SetRotationZ(angle);
    _refs.lineParent->SetRotationZ(angle);
    for (CellView* cell : _cells)
        if (cell) cell->RectTransform()->SetRotationZ(-angle);
}

// Sets the angle without animation, for the restore. Strokes redrawn before it turn along with
// their parent.
void Game::FastSetRotateField(std::int32_t angle) {
    _currentAngle = angle;
    ApplyBoardAngle(static_cast<float>(angle));
}

// The flag is cleared here too, because the sequence's last callback, which normally does it,
// cannot be counted on after Kill. Left set, it would block later turns.
void Game::StopTurn() {
    _rotateSequence.Kill();
    _rotateSequence = engine::Sequence();
    if (_coRotate) StopRoutine(_coRotate);
    _coRotate = {};
    _isRotatingField = false;
}

// ---- hint lines ----

void Game::Update() {
    // The idle hint runs just in a normal level that is loaded and not yet won.
    if (_isTutorial || IsWin || !_isNeedWorkHint || !_loadCompleted) return;
    if (_isHintsBlocked || !_hintAvailable) return;
    _hintTimer += engine::Time::deltaTime();
    // The timer measures time without touches. With an interval of 20 s, a tap at 19 s starts the
    // count again from 0, and a held finger keeps it there. A stroke begun while the hint shows
    // moves on to the next interval.
    if (engine::PointerInput::WentDownThisFrame()) {
        if (_hintLine && _currentLine) NextHintInterval();
        _hintTimer = 0.0f;
    }
    if (engine::PointerInput::IsHeld()) _hintTimer = 0.0f;
    // One hint at a time, and none during a turn, when its end points would be taken from a moving
    // board.
    if (!_hintLine && _hintTimer > _hintTimerInterval && !_isRotatingField) {
        DrawHintLine();
        _hintTimer = 0.0f;
    }
}

void Game::NextHintInterval() {
    // Cleared first, so both early returns leave the idle hints off.
    _hintAvailable = false;
    ++_hintShowedCount;
    // The limit itself is excluded: with 10, level 9 still gets hints and level 10 does not.
    if (_levelNum >= Remote::GetInt(lm::RemoteKey::show_answer_hint_level)) return;
    const auto seconds =
        IdleHintSchedule::SecondsFor(Remote::GetString(lm::RemoteKey::show_answer_hint_time_new), _hintShowedCount);
    if (!seconds) return;
    _hintTimerInterval = static_cast<float>(*seconds);
    _hintAvailable = true;
}

void Game::DrawHintLine() {
    const std::string word = _refs.wordsView->CurrentQuestionAnswer(false);
    if (word.empty()) return;
    const auto listing = FirstListing(word);
    if (!listing) return;
    const auto [first, last] = *listing;
    auto* hint = engine::templates::TemplateRegistry::Instantiate<HintMarkerLine>(
        _refs.hintLinePrefab, &_refs.lineParent->GetObject(), false);
    if (!hint) {
        engine::Log::Error("[Game] no hint stroke template \"{}\"", _refs.hintLinePrefab);
        return;
    }
    // ShowFoundWord compares with this word to remove the hint when its answer is found.
    _currentHintMarkerWord = word;
    AimHintStroke(*hint, *first, *last);
    hint->ShowLine(last->RectTransform(), _refs.cellParent);
    _hintLine = hint;
    AnalyticsManager::HintShow(_levelId, word);
}

// The stroke gets no change callback, so it does not touch the player's run, and _currentLine
// stays as it is. Cells and end point are read at the board's present angle.
void Game::AimHintStroke(BaseMarkerLine& line, CellView& first, CellView& last) const {
    line.Init(_borders, first.RectTransform()->rect().width * Client::GameConstants::CoefMarker, nullptr, 0);
    line.DrawPosition(last.RectTransform()->ScreenCenter());
    line.BeginDraw(first.RectTransform());
    line.SetEndPoint(last.RectTransform()->position());
}

void Game::ClearHintLine() {
    if (HintMarkerLine* hint = _hintLine.Get()) DestroyNow(hint->GetObject());
    _hintLine.Reset();
}

// Called with either value, it removes the hint on show. While blocked, Update returns before
// counting, so the waiting time stands still.
void Game::SetHintsPaused(bool paused) {
    _isHintsBlocked = paused;
    ClearHintLine();
}

void Game::DrawTutorHintNew(int lettersCount, int colorIndex, bool isLooped) {
    // The earlier tutorial stroke goes first, even when no new one can be drawn because the panel
    // has no answer left.
    KillTutorHint();
    if (!_refs.wordsView) return;
    const std::string word = _refs.wordsView->CurrentQuestionAnswer(false);
    if (word.empty()) return;
    const auto listing = FirstListing(word);
    if (!listing) return;
    const auto [first, last] = *listing;
    auto* tutor = engine::templates::TemplateRegistry::Instantiate<HintMarkerLineTutor>(
        _refs.hintLineTutorPrefab, &_refs.lineParent->GetObject(), false);
    if (!tutor) {
        engine::Log::Error("[Game] no tutorial stroke template \"{}\"", _refs.hintLineTutorPrefab);
        return;
    }
    _currentHintMarkerWord = word;
    AimHintStroke(*tutor, *first, *last);
    tutor->ShowLine(last->RectTransform(), _refs.handParent, lettersCount, colorIndex, isLooped);
    _tutprHintLineForward = tutor;
}

void Game::KillTutorHint() {
    if (HintMarkerLineTutor* tutor = _tutprHintLineForward.Get()) DestroyNow(tutor->GetObject());
    _tutprHintLineForward.Reset();
}

// Does not go through Clear; it just unregisters from the manager, if that still holds this game,
// and ends the turn before the base class does its part.
void Game::OnDestroy() {
    if (_gameManager && _gameManager->Game() == this) _gameManager->DisposeGame();
    _rotateSequence.Kill();
    RoutineHost::OnDestroy();
}

}  // namespace Quillon
