#pragma once
// The words panel under the board: one entry per distinct word of the
// level, in level order, each marked when it is found; and a progress strip
// behind the entries that slides with the share of words found.
//
// The play engine asks it which unfound word a run of letters matches
// (forwards, else read backwards; exact and case-sensitive), which word is
// the first or last still to be found (for hints), and whether every word is
// found. The questions travel with the words but are not shown.
//
// The strip sits at x = 0 with no word found, at -2571 with all found, and
// at -(2571 / count - 1) x found in between; it moves with every word marked,
// animated or not. Entries come from a WordViewPool (30 kept idle, 10 made
// up front) created on the first Init.
//
// The template "Board/WordsView" (BuildTemplate, values in "Board/WordsView").

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/canvas/Geometry.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "game/board/WordViewPool.h"

namespace engine {
class RectTransform;
}

namespace Quillon {

class WordsView : public engine::Component {
public:
    static constexpr const char* kTemplateName = "Board/WordsView";
    static constexpr int StartXPosProgress = 0;
    static constexpr int EndXPosProgress = -2571;
    static constexpr int kPoolMaxSize = 30;
    static constexpr int kPoolDefaultSize = 10;

    // (word, question) in level order.
    using QuestionMap = std::vector<std::pair<std::string, std::string>>;

    static void BuildTemplate(engine::Object& root);

    // The panel for these words, width wide; a word listed twice gets one
    // entry. color has no effect.
    void Init(const QuestionMap& words, float width, engine::Color color = engine::Color::White());
    // The first (or, with reverse, the last) unfound entry's word; "" when all are found.
    std::string CurrentQuestionAnswer(bool reverse) const;
    // The first unfound entry equal to word, else to word read backwards; "" when none.
    std::string CurrentQuestionAnswer(const std::string& word) const;
    // Marks the first unfound entry of the word, animated unless skipped.
    void ShowAnswer(const std::string& word, bool isSkipAnimPassedWord, bool isDoubleAnimSpeed, bool isInitLevel);
    void UpdateWordProgressBg();
    bool IsCompleted() const;
    bool IsLastWordNeedFound() const;
    // The first entry of the word, found or not, shows the unfound look (it stays found).
    void ClearCurrentWord(const std::string& word);
    void ClearAllRightWords();
    // A world position beside letter letterIndex of the word's entry (20 units to its right).
    engine::Vec2 GetAnswerLetterPosX(const std::string& word, int letterIndex) const;
    static void KillTween(engine::Sequence& tween);
    // Every entry back to the pool; the panel is empty.
    void Dispose();

    const QuestionMap& Words() const { return _words; }
    const std::vector<std::pair<std::string, WordItemView*>>& WordItemViews() const { return _wordItems; }
    WordItemView* EntryFor(const std::string& word) const;
    int CountRightWords() const { return _countRightWords; }
    int CountWords() const { return _countWords; }
    engine::RectTransform* WordProgressRect() const { return _wordProgressRectTransform; }
    WordViewPool* Pool() const { return _wordViewPool.get(); }

    void OnDestroy() override;

private:
    // The first entry of the word that is not found (or any, when found is allowed).
    WordItemView* Find(const std::string& word, bool includeFound) const;

    std::string _wordItemView = "Board/WordItemView";
    engine::RectTransform* _wordsParent = nullptr;
    std::unique_ptr<WordViewPool> _wordViewPool;
    engine::Sequence _showSequence;
    engine::Sequence _alphaPanel;
    engine::Sequence _hideWrongSequence;
    QuestionMap _words;
    std::vector<std::pair<std::string, WordItemView*>> _wordItems;
    engine::RectTransform* _wordProgressRectTransform = nullptr;
    int _countRightWords = 0;
    int _countWords = 0;
};

}  // namespace Quillon
