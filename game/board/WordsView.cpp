/*
 * Builds the words panel and keeps a list of (word, pooled entry) pairs in level order that the
 * lookups walk from the front, or from the back for the last word. Init fills the list from the
 * pool, ShowAnswer marks an entry and moves the strip, and Dispose hands the entries back. Whether
 * a word is found is read from its entry, while the strip works from two counters that Init sets
 * and ShowAnswer raises. Init appends to the list without emptying it, so Dispose has to come
 * before another Init.
 */
#include "game/board/WordsView.h"

#include <algorithm>

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/GradientEffect.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/RectMask2D.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/layout/GridLayoutGroup.h"
#include "engine/core/Utf8.h"
#include "game/TemplateValues.h"

namespace Quillon {
namespace {

// The word's code points in reverse order.
std::string Reversed(const std::string& word) {
    // Reversing code points and not bytes keeps a letter of several UTF-8 bytes whole.
    std::u32string points = engine::DecodeUtf8(word);
    std::reverse(points.begin(), points.end());
    return engine::EncodeUtf8(points);
}

}  // namespace

void WordsView::BuildTemplate(engine::Object& root) {
    const Client::TemplateValues values(kTemplateName);
    auto* rect = root.GetOrAddComponent<engine::RectTransform>();
    rect->SetSizeDelta(values.GetVec2("size", {1000, 300}));
    auto* panel = root.AddComponent<engine::Image>();
    panel->SetSprite(values.GetString("sprite", "Board/WordsPanel"));
    panel->SetColor(values.GetColor("color", engine::Color::White()));
    panel->SetRaycastTarget(false);
    root.AddComponent<engine::RectMask2D>();
    auto* view = root.AddComponent<WordsView>();

    // With stretched anchors the size is added to the panel's width, so the strip is 2571 wider
    // than the panel. In a panel 1000 wide it is 3571 wide: at x = 0 its left edge meets the
    // panel's, at -2571 its right edge does, and the mask cuts off the rest.
    const Client::TemplateValues strip = values.Child("progress");
    engine::RectTransform* progress = engine::UIFactory::CreateObject("Progress", rect);
    progress->SetAnchors({0, 0}, {1, 1});
    progress->SetPivot({0, 0.5f});
    progress->SetSizeDelta({static_cast<float>(-EndXPosProgress), 0});
    progress->SetAnchoredPosition({StartXPosProgress, 0});
    auto* stripImage = progress->GetObject().AddComponent<engine::Image>();
    stripImage->SetSprite(strip.GetString("sprite", "Shapes/Rect"));
    stripImage->SetRaycastTarget(false);
    auto* gradient = progress->GetObject().AddComponent<engine::GradientEffect>();
    gradient->SetDirection(engine::GradientDirection::Horizontal);
    gradient->SetColors(strip.GetColor("from", engine::Color::White()), strip.GetColor("to", engine::Color::White()));
    view->_wordProgressRectTransform = progress;

    // Created after the strip, so the entries draw over it.
    const Client::TemplateValues grid = values.Child("grid");
    engine::RectTransform* words = engine::UIFactory::CreateObject("Words", rect);
    const float pad = grid.GetFloat("padding", 16);
    words->SetStretch(pad, pad, pad, pad);
    auto* layout = words->GetObject().AddComponent<engine::GridLayoutGroup>();
    layout->SetCellSize(grid.GetVec2("cellSize", {300, 80}));
    layout->SetSpacing(grid.GetVec2("spacing", {8, 8}));
    layout->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    view->_wordsParent = words;
    view->_wordItemView = values.GetString("itemTemplate", WordItemView::kTemplateName);
}

void WordsView::Init(const QuestionMap& words, float width, engine::Color /*color*/) {
    // The pool waits for the first Init because it needs the template name and the holder; later
    // calls reuse it.
    if (!_wordViewPool) {
        _wordViewPool = std::make_unique<WordViewPool>(kPoolMaxSize, kPoolDefaultSize, _wordItemView,
                                                       _wordsParent ? &_wordsParent->GetObject() : nullptr);
        _wordViewPool->Initialize();
    }
    if (auto* rect = GetComponent<engine::RectTransform>())
        rect->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, width);
    // The first listing of a word wins, with its question: cat, dog, cat leaves cat and dog, and a
    // count of 2.
    _words.clear();
    for (const auto& entry : words)
        if (std::none_of(_words.begin(), _words.end(), [&](const auto& w) { return w.first == entry.first; }))
            _words.push_back(entry);
    _countRightWords = 0;
    _countWords = static_cast<int>(_words.size());
    for (const auto& [word, question] : _words) {
        WordItemView* item = _wordViewPool->Spawn();
        // Only non-null entries get into the list, which is why the other methods use them without
        // a check.
        if (!item) continue;
        // Moving each entry to the end as it comes keeps the children in level order, whatever
        // order the pool hands them out in.
        item->GetObject().SetAsLastSibling();
        item->Init(word);
        _wordItems.emplace_back(word, item);
    }
    UpdateWordProgressBg();
}

WordItemView* WordsView::Find(const std::string& word, bool includeFound) const {
    for (const auto& [w, item] : _wordItems)
        if (w == word && (includeFound || !item->GetIsPassed())) return item;
    return nullptr;
}

WordItemView* WordsView::EntryFor(const std::string& word) const { return Find(word, true); }

std::string WordsView::CurrentQuestionAnswer(bool reverse) const {
    // With cat found and dog and owl still open, the forward search gives dog and the reverse one
    // owl.
    auto unfound = [](const auto& entry) { return !entry.second->GetIsPassed(); };
    if (reverse) {
        auto it = std::find_if(_wordItems.rbegin(), _wordItems.rend(), unfound);
        return it == _wordItems.rend() ? std::string() : it->first;
    }
    auto it = std::find_if(_wordItems.begin(), _wordItems.end(), unfound);
    return it == _wordItems.end() ? std::string() : it->first;
}

// The run as read is tried first. If a level has both "war" and "raw", the run "war" gives "war"
// until that is found, and "raw" after that. Pass a std::string here: a bare literal converts to
// bool and picks the other overload.
std::string WordsView::CurrentQuestionAnswer(const std::string& word) const {
    if (Find(word, false)) return word;
    const std::string backwards = Reversed(word);
    if (Find(backwards, false)) return backwards;
    return {};
}

void WordsView::ShowAnswer(const std::string& word, bool isSkipAnimPassedWord, bool isDoubleAnimSpeed,
                           bool /*isInitLevel*/) {
    // A word that is unknown or already found ends here, so the counter rises once per entry at
    // most.
    WordItemView* item = Find(word, false);
    if (!item) return;
    ++_countRightWords;
    item->SetPassed(true, isSkipAnimPassedWord, isDoubleAnimSpeed);
    KillTween(_alphaPanel);
    KillTween(_hideWrongSequence);
    UpdateWordProgressBg();
}

void WordsView::UpdateWordProgressBg() {
    if (!_wordProgressRectTransform) return;
    float x = static_cast<float>(StartXPosProgress);
    if (_countWords > 0 && _countRightWords >= _countWords) {
        x = static_cast<float>(EndXPosProgress);
    } else if (_countRightWords > 0 && _countWords > 0) {
        // With 10 words and 3 found, x = -(257.1 - 1) * 3 = -768.3. At 10 found this would give
        // only -2561, so the branch above sets the end position exactly.
        x = -(static_cast<float>(-EndXPosProgress) / static_cast<float>(_countWords) - 1.0f) *
            static_cast<float>(_countRightWords);
    }
    _wordProgressRectTransform->SetAnchoredPosition({x, 0});
}

bool WordsView::IsCompleted() const {
    // True for an empty list too, so before Init and after Dispose.
    return std::all_of(_wordItems.begin(), _wordItems.end(), [](const auto& e) { return e.second->GetIsPassed(); });
}

bool WordsView::IsLastWordNeedFound() const {
    return std::count_if(_wordItems.begin(), _wordItems.end(),
                         [](const auto& e) { return !e.second->GetIsPassed(); }) == 1;
}

void WordsView::ClearCurrentWord(const std::string& word) {
    // The search includes found entries, and _countRightWords is left alone, so the strip does not
    // move.
    if (WordItemView* item = Find(word, true)) item->SetNotPassed();
}

void WordsView::ClearAllRightWords() {
    for (const auto& entry : _wordItems) entry.second->SetNotPassed();
}

engine::Vec2 WordsView::GetAnswerLetterPosX(const std::string& word, int letterIndex) const {
    WordItemView* item = Find(word, true);
    if (!item || !item->GetTextView()) return {};
    engine::Text* text = item->GetTextView();
    const auto& glyphs = text->Layout().glyphs;
    float x = 0;
    // An index outside the laid-out glyphs leaves x at 0, which gives a point 20 units from the
    // text's own origin. The 20 is added in local units, before the transform, so it scales with
    // the text.
    if (letterIndex >= 0 && static_cast<std::size_t>(letterIndex) < glyphs.size())
        x = glyphs[static_cast<std::size_t>(letterIndex)].x;
    return text->rectTransform()->TransformPoint({x + 20.0f, 0.0f});
}

void WordsView::KillTween(engine::Sequence& tween) {
    if (tween.IsActive()) tween.Kill();
}

void WordsView::Dispose() {
    // The list is emptied before the entries go back, so a lookup made meanwhile finds none of
    // them, and a second Dispose does nothing. _words and the counters keep their values until the
    // next Init.
    const auto items = std::move(_wordItems);
    _wordItems.clear();
    if (_wordViewPool)
        for (const auto& entry : items) _wordViewPool->Despawn(entry.second, false);
}

void WordsView::OnDestroy() {
    KillTween(_showSequence);
    KillTween(_alphaPanel);
    KillTween(_hideWrongSequence);
}

}  // namespace Quillon
