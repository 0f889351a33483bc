#pragma once
// The level play engine: one component on the game screen, reused by the
// tutorial screen. Given a level it builds the letter board, restores the
// saved progress of the same level, turns a drag across the board into a
// straight run of letters, checks the run against the level's words (either
// direction, any order), keeps each found word stroked in the player's brush,
// saves the in-level snapshot after every change, and raises the events the
// screens follow. It also runs the hint booster, the skip, the board turn,
// the idle hint line, the tutorial's hint line, the bone and the win.
//
// Injected (the object factory finds it under the screen's copy): AppData,
// the window manager, the wallet and the game manager. The screen's builder
// hands it its board objects with SetReferences before the first Init.
//
// A level, in order:
//   Init          board, words panel and cells; the set-up routine runs one
//                 step a frame for five frames (input blocked), then the
//                 restore, then onLoaded(restored, interShowedCount, time);
//                 then the bone, the start analytics and the level clock
//   playing       drags, HintBooster, HintSkip, RotateField, idle hints
//   won           IsWin: OnLevelCompleted(reward) 1.8 s after the last word
//   Dispose       the board is cleared; every continuation still under way
//                 (a bone flight, the pet-eating window) then does nothing
// The boosters and the turn do nothing until set-up has completed. The win's
// bookkeeping (progress dropped, reward, counters, analytics, one flush of
// the preference store) and the win routine run once per Init; a skip once
// the level is won does nothing. A word listed twice in a level is one word:
// every drawn hint or replay covers its first listing. The tutorial level
// restores nothing and saves nothing.
//
// Names for scripts: the cells are CellView::NameFor(row, column)
// ("Cell_<row>_<column>"), a found word's stroke "Stroke_<WORD>".
// Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/canvas/Geometry.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "engine/di/Injection.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Sequence.h"
#include "game/board/CellView.h"
#include "game/board/MarkerLineTemplates.h"
#include "game/level/InsertedWordParam.h"
#include "game/level/Level.h"
#include "game/level/LevelProgress.h"

namespace engine {
class GridLayoutGroup;
class RectTransform;
}  // namespace engine
namespace lm {
class IWindowsManager;
}
namespace Client {
class AppData;
class ShopContainer;
}  // namespace Client
namespace Client::Managers {
class GameManager;
}

namespace Quillon {

class BaseMarkerLine;
class HintMarkerLine;
class HintMarkerLineTutor;
class WordsView;

class Game : public engine::RoutineHost, public engine::di::IInjectable, public engine::di::IAutoInjectable {
public:
    using InsertedWordParam = lm::InsertedWordParam;
    // (restored, interShowedCount, time in seconds)
    using OnLoaded = std::function<void(bool, std::int32_t, float)>;
    // (restored, interShowedCount, time as float, bone cell, time)
    using RestoreContinuation = std::function<void(bool, std::int32_t, float, std::int32_t, std::int32_t)>;

    static constexpr float kWinDelay = 1.8f;
    static constexpr float kSkipWordDelay = 0.3f;
    static constexpr float kTurnAngle = 180.0f;
    static constexpr float kTurnTime = 0.4f;
    static constexpr float kTurnScale = 0.75f;
    static constexpr float kTurnHold = 0.4f;
    static constexpr float kTurnScaleBackTime = 0.2f;
    // The end cell joins the run once the stroke's end is this close (screen points).
    static constexpr float kEndCellReach = 10.0f;
    static constexpr float kCellScaleBase = 13.4f;
    static constexpr float kBorderCellShare = 3.5f;
    static constexpr float kLetterVolume = 1.0f;
    static constexpr float kRightWordVolume = 0.3f;
    static constexpr float kWrongWordVolume = 1.0f;
    static constexpr const char* kTutorialLevelId = "tutorial";

    // The board objects of the screen's template.
    struct References {
        // Places the new cells in rows of the level's column count.
        engine::GridLayoutGroup* gridLayoutGroup = nullptr;
        // The square board area; its width sets the cell size.
        engine::RectTransform* fieldRectTransform = nullptr;
        std::string cellPrefab = CellView::kTemplateName;
        // The words panel's container; its parent is widened to the board width.
        engine::RectTransform* questionParent = nullptr;
        // Stroke templates by brush: 0 to 7 the player's, 8 the hint booster's.
        std::vector<std::string> linePrefabs = MarkerLineTemplates::BrushTemplates();
        std::string hintLinePrefab = MarkerLineTemplates::kHintTemplate;
        std::string hintLineTutorPrefab = MarkerLineTemplates::kTutorTemplate;
        // Found strokes and hint strokes; turns with the board.
        engine::RectTransform* lineParent = nullptr;
        // The stroke being drawn.
        engine::RectTransform* drawingLineParent = nullptr;
        // The cells once the board is laid out; turns with the board.
        engine::RectTransform* cellParent = nullptr;
        // The tutorial's hand.
        engine::RectTransform* handParent = nullptr;
        WordsView* wordsView = nullptr;
    };

    // Multicast events.
    engine::Event<> OnGameStarted;
    // (found, the run as entered)
    engine::Event<bool, std::string> OnSomeWordChecked;
    // (the cell that held the bone, what to call when its animation is over)
    engine::Event<CellView*, std::function<void()>> OnAddBone;
    engine::Event<> OnClickBone;
    // (coins reward)
    engine::Event<std::int32_t> OnLevelCompleted;

    // Set-up of the current level has completed (shared by every engine).
    static inline bool IsInit = false;

    Game();
    ~Game() override;

    void Inject(const engine::di::Scope& scope) override;
    void SetReferences(References references);
    const References& GetReferences() const { return _refs; }

    // ---- a level ----
    // Starts a level (Clear the previous one first). levelNum: completed
    // levels when it started; keyLevel: the analytics level id. A level that
    // does not pass the level check is refused with a log line.
    void Init(const lm::ProgressManager::Level& level, std::int32_t levelNum, const std::string& keyLevel,
              OnLoaded onLoaded, bool isLooped, bool isTutor);
    // Writes the snapshot (nothing in the tutorial, during set-up, or once won).
    void SaveProgress();
    // The player's current brush for the next drag.
    void SelectMarker();
    void BlockInput(bool block);
    // Ends the level: idle hints off, the level clock stops, the game manager
    // lets go of this engine, then Clear.
    void Dispose();
    // Destroys the cells and strokes, empties the level's maps and the panel.
    void Clear();

    // ---- boosters (after set-up) ----
    // Draws one random unfound word in the hint-booster look and spends cost
    // coins; nothing once won, nothing (no coins) when every word is found.
    void HintBooster(std::int32_t cost);
    // Finishes the level by drawing every unfound word (the caller took the coins).
    void HintSkip(std::int32_t cost);
    // Turns the board by 180 degrees; refused while a stroke is drawn or a turn runs.
    void RotateField();
    void FastSetRotateField(std::int32_t angle);

    // ---- hint lines ----
    // Pauses or resumes the idle hint; a shown idle hint line goes.
    void SetHintsPaused(bool paused);
    void ClearHintLine();
    void DrawTutorHintNew(int lettersCount, int colorIndex, bool isLooped);
    void KillTutorHint();
    void SetCurrentTutorWord(std::string word) { _currentTutorWord = std::move(word); }

    // ---- steps of a level (called by set-up and after a find) ----
    void LoadProgress(const RestoreContinuation& onComplete);
    void AddBoneToField(std::int32_t boneKey, bool needTryAddNew);
    // (after: haveBone) runs at once without a bone on the run, after the
    // bone's flight (and the pet-eating window when the bone fed the pet) with one.
    void CheckBone(std::function<void(bool)> onComplete, bool isWinLevel);
    void OnWinLevel();
    void Win(std::int32_t coinsReward);
    void PreloadNextLevel();

    // ---- the drag (cell and stroke callbacks) ----
    void OnBeginDrag(CellView* cell, std::int32_t colorIndex);
    void OnDrag();
    void OnEndDrag(bool skipLine, bool skipPassed, std::int32_t colorIndex, std::int32_t brushIndex);
    void OnChangeLine(engine::Vec2 worldEnd, bool force);
    // Checks the current run; true when it found a word.
    bool CheckEnteredWord(bool skipPassed, std::int32_t colorIndex, bool doubleSpeed, std::int32_t brushIndex,
                          bool skipSound, bool needWinLogic);

    // ---- state ----
    bool IsWin = false;
    bool IsLevelLooped = false;
    std::int32_t InterShowedCount = 0;

    bool IsAllWordsInserted() const;
    std::string ClassName() const { return "Game"; }
    // The level carries or carried a bone (analytics).
    bool IsStartWithBone() const { return _cellIdBone != -1 || _isOpenedBoneThisLevel; }
    bool IsLoadCompleted() const { return _loadCompleted; }
    bool IsTutorial() const { return _isTutorial; }
    bool IsEndBySkip() const { return _isEndBySkip; }
    bool IsRotatingField() const { return _isRotatingField; }
    bool IsHintsBlocked() const { return _isHintsBlocked; }
    bool HintAvailable() const { return _hintAvailable; }
    float HintTimerInterval() const { return _hintTimerInterval; }
    std::int32_t HintShowedCount() const { return _hintShowedCount; }
    std::int32_t CurrentAngle() const { return _currentAngle; }
    std::int32_t CellIdBone() const { return _cellIdBone; }
    bool IsOpenedBoneThisLevel() const { return _isOpenedBoneThisLevel; }
    std::int32_t HintUsed() const { return _hintUsed; }
    std::int32_t RotateUsed() const { return _rotateUsed; }
    std::int32_t CoinsReward() const { return _coinsReward; }
    std::int32_t LevelNum() const { return _levelNum; }
    const std::string& LevelId() const { return _levelId; }
    const std::string& EnteredWord() const { return _enteredWord; }
    const std::string& CurrentHintMarkerWord() const { return _currentHintMarkerWord; }
    const engine::Rect& Borders() const { return _borders; }
    // Found words in the order found.
    const std::vector<std::pair<std::string, InsertedWordParam>>& InsertedWords() const { return _insertedWords; }
    const std::vector<std::pair<std::string, std::int32_t>>& HintOpenedFirstLetters() const {
        return _hintOpenedFirstLetters;
    }
    // (word, question) per distinct word, level order.
    const std::vector<std::pair<std::string, std::string>>& Questions() const { return _questions; }
    // Cells of each word (both listings of a word listed twice), level order.
    const std::vector<std::pair<std::string, std::vector<std::int32_t>>>& WordsIndices() const {
        return _wordsIndices;
    }
    // The cell view of a cell index, or nullptr.
    CellView* Cell(std::int32_t index) const;
    std::size_t CellCount() const { return _cells.size(); }
    const std::vector<CellView*>& SelectedCells() const { return _selectedCells; }
    BaseMarkerLine* CurrentLine() const { return _currentLine.Get(); }
    HintMarkerLine* HintLine() const;
    HintMarkerLineTutor* TutorHintLine() const;
    const std::string& LinePrefab() const { return _linePrefab; }

    void Update() override;
    void OnDestroy() override;

private:
    enum class DrawMode { Restore, HintBooster, Skip };

    // The first cell, row by row, whose rectangle on screen holds the point.
    CellView* CellAtScreenPoint(engine::Vec2 screen) const;
    void EndDrag(bool skipLine, bool skipPassed, std::int32_t colorIndex, std::int32_t brushIndex, bool doubleSpeed,
                 bool needWinLogic);
    // A word drawn like a drag from the first cell of its first listing to its last.
    void DrawWord(const std::string& word, std::int32_t colorIndex, std::int32_t brushIndex, DrawMode mode);
    // The first and last cell of the word's first listing.
    std::optional<std::pair<CellView*, CellView*>> FirstListing(const std::string& word) const;
    const std::vector<std::int32_t>* CellsOf(const std::string& word) const;
    bool IsFound(const std::string& word) const;
    std::vector<std::string> UnfoundWords() const;
    void ShowFoundWord(const std::string& word, bool skipAnimation, bool doubleSpeed, std::int32_t brushIndex,
                       bool needWinLogic);
    void OnRestored(bool restored, std::int32_t interShowedCount, float time, std::int32_t boneCell,
                    std::int32_t seconds);
    void NextHintInterval();
    void DrawHintLine();
    // A hint stroke laid from the first cell's letter to the last's.
    void AimHintStroke(BaseMarkerLine& line, CellView& first, CellView& last) const;
    void OpenPetEatingWindow(std::function<void()> onContinue);
    void ApplyBoardAngle(float angle);
    void StopTurn();
    std::string LineTemplate(std::int32_t brushIndex) const;
    // Adds the found word, or replaces its record.
    void RecordFound(InsertedWordParam param);
    // The run's cell that holds the level's bone, if any.
    CellView* BoneCellInRun() const;
    // A find's last steps once its bone (if any) is settled: the word's event and its showing.
    void OnFoundChecked(const std::string& word, const std::string& run, bool haveBone, bool skipPassed,
                        bool doubleSpeed, std::int32_t brushIndex, bool needWinLogic);
    // Wraps a continuation so that it runs once, and only while this level is on.
    std::function<void()> Guarded(std::function<void()> fn);

    // The engine when it is alive and still on the level of the token.
    static Game* Alive(const engine::Weak<Game>& self, std::uint64_t token);
    static engine::Routine SetUpRoutine(engine::Weak<Game> self, std::uint64_t token);
    static engine::Routine SkipRoutine(engine::Weak<Game> self, std::uint64_t token, std::vector<std::string> words);
    static engine::Routine WinRoutine(engine::Weak<Game> self, std::uint64_t token, std::int32_t reward);
    static engine::Routine TurnRoutine(engine::Weak<Game> self, float delay);

    // Injected.
    Client::AppData* _appData = nullptr;
    lm::IWindowsManager* _windowsManager = nullptr;
    Client::ShopContainer* _shopContainer = nullptr;
    Client::Managers::GameManager* _gameManager = nullptr;
    References _refs;

    // Level state.
    lm::ProgressManager::Level _level;
    // The cell views by cell index (row-major).
    std::vector<CellView*> _cells;
    std::vector<std::pair<std::string, std::vector<std::int32_t>>> _wordsIndices;
    std::vector<std::pair<std::string, std::string>> _questions;
    std::vector<std::pair<std::string, InsertedWordParam>> _insertedWords;
    std::vector<std::pair<std::string, std::int32_t>> _hintOpenedFirstLetters;
    std::vector<CellView*> _selectedCells;
    CellView* _startCell = nullptr;
    std::string _enteredWord;
    engine::Weak<BaseMarkerLine> _currentLine;
    std::string _linePrefab;
    engine::Rect _borders{};
    std::int32_t _levelSizeX = 0;
    std::int32_t _levelSizeY = 0;
    std::string _levelId;
    std::int32_t _levelNum = 0;
    bool _isTutorial = false;
    bool _loadCompleted = false;
    bool _winBookkept = false;
    bool _winStarted = false;
    std::int32_t _cellIdBone = -1;
    bool _isOpenedBoneThisLevel = false;
    std::int32_t _hintUsed = 0;
    std::int32_t _rotateUsed = 0;
    std::int32_t _coinsReward = 0;
    bool _isEndBySkip = false;
    std::int32_t _currentAngle = 0;
    bool _isRotatingField = false;
    std::string _currentTutorWord;
    std::int32_t _countSelectedChars = 0;
    OnLoaded _onLoaded;
    // Changes with every Init and Clear: continuations of an earlier level see it.
    std::uint64_t _levelToken = 0;

    // Idle hint and turn.
    engine::Weak<HintMarkerLine> _hintLine;
    std::string _currentHintMarkerWord;
    float _hintTimer = 0.0f;
    float _hintTimerInterval = 0.0f;
    bool _hintAvailable = false;
    std::int32_t _hintShowedCount = 0;
    bool _isHintsBlocked = false;
    bool _isNeedWorkHint = false;
    engine::Sequence _rotateSequence;
    engine::RoutineHandle _coRotate;
    engine::Weak<HintMarkerLineTutor> _tutprHintLineForward;
};

}  // namespace Quillon
