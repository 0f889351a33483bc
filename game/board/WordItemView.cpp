#include "game/board/WordItemView.h"

#include <algorithm>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/tween/CanvasShortcuts.h"
#include "engine/tween/Tweens.h"
#include "game/TemplateValues.h"

namespace Quillon {

void WordItemView::BuildTemplate(engine::Object& root) {
    const Client::TemplateValues values = Client::TemplateValues("Board/WordsView").Child("item");
    auto* rect = root.GetOrAddComponent<engine::RectTransform>();
    rect->SetSizeDelta(values.GetVec2("size", {300, 80}));
    auto* item = root.AddComponent<WordItemView>();

    engine::RectTransform* fill = engine::UIFactory::CreateObject("Fill", rect);
    fill->SetStretch(4, 4, 4, 4);
    auto* fillImage = fill->GetObject().AddComponent<engine::Image>();
    fillImage->SetSprite(values.GetString("fillSprite", "Board/WordFill"));
    fillImage->SetColor(values.GetColor("fillColor", engine::Color::White()));
    fillImage->SetRaycastTarget(false);
    item->_containerFill = fill->GetObject().AddComponent<engine::CanvasGroup>();
    item->_containerFill->SetAlpha(0.0f);

    engine::RectTransform* label = engine::UIFactory::CreateStretched("Text", rect);
    item->text = label->GetObject().AddComponent<engine::Text>();
    item->text->SetFont(values.GetString("font", "Heavy SDF"));
    item->text->SetFontSize(values.GetFloat("fontSize", 44));
    item->text->SetAlignment(engine::TextAnchor::MiddleCenter);
    item->text->SetWrapping(false);
    item->text->SetRaycastTarget(false);
    item->_textColorStart = values.GetColor("textColorStart", engine::Color::Black());
    item->_textColorFillTo = values.GetColor("textColorFillTo", engine::Color::White());
    item->_textColorComplite = values.GetColor("textColorComplite", engine::Color::Black());
    item->text->SetColor(item->_textColorStart);

    engine::RectTransform* container = engine::UIFactory::CreateObject("LineContainer", rect);
    container->SetSizeDelta({values.GetFloat("lineWidth", 200), 0});
    item->_containerLine = container;
    engine::RectTransform* line = engine::UIFactory::CreateObject("Line", container);
    line->SetPivot({0.0f, 0.5f});
    line->SetAnchors(item->_lineAnchorMaxNotPassed, item->_lineAnchorMaxNotPassed);
    line->SetSizeDelta({0, values.GetFloat("lineThickness", 8)});
    auto* lineImage = line->GetObject().AddComponent<engine::Image>();
    lineImage->SetSprite(values.GetString("lineSprite", "Board/StrikeLine"));
    lineImage->SetColor(values.GetColor("lineColor", engine::Color::Black()));
    lineImage->SetRaycastTarget(false);
    item->_line = line;
}

void WordItemView::Init(const std::string& word) {
    _textColorFrom = _textColorStart;
    ViewReset();
    _word = word;
    if (text) text->SetText(word);
    // The strike line covers the word itself.
    if (text && _containerLine) {
        const float width = std::min(text->PreferredWidth(), text->rectTransform()->rect().width);
        if (width > 0) _containerLine->SetSizeDelta({width, _containerLine->sizeDelta().y});
    }
    _isPassed = false;
}

void WordItemView::SetTextColor(engine::Color color) {
    if (text) text->SetColor(color);
}

void WordItemView::SetLineAnchorMax(engine::Vec2 anchorMax) {
    if (_line) _line->SetAnchorMax(anchorMax);
}

void WordItemView::ViewReset() {
    if (_containerFill) _containerFill->SetAlpha(0.0f);
    SetTextColor(_textColorFrom.WithAlpha(1.0f));
    SetLineAnchorMax(_lineAnchorMaxNotPassed);
}

void WordItemView::SetPassed(bool isPassed, bool skipAnimation, bool isDoubleAnimSpeed) {
    _isPassed = true;
    _sequence.Kill();
    if (!isPassed) {
        ViewReset();
        return;
    }
    if (skipAnimation) {
        if (_containerFill) _containerFill->SetAlpha(0.0f);
        SetTextColor(_textColorComplite);
        SetLineAnchorMax(_lineAnchorMaxPassed);
        return;
    }
    AnimationWord(isDoubleAnimSpeed);
}

void WordItemView::SetNotPassed() { ViewReset(); }

void WordItemView::AnimationWord(bool isDoubleAnimSpeed) {
    ViewReset();
    const float k = isDoubleAnimSpeed ? 0.5f : 1.0f;
    _sequence = engine::Tweens::NewSequence();
    _sequence.SetTarget(this);
    if (_containerFill) _sequence.Append(engine::tween::DOFade(_containerFill, 1.0f, 0.5f * k));
    if (text) _sequence.Join(engine::tween::DOColor(text, _textColorFillTo, 0.5f * k));
    _sequence.AppendInterval(0.5f);
    if (_containerFill) _sequence.Append(engine::tween::DOFade(_containerFill, 0.0f, 0.3f * k));
    if (text) _sequence.Join(engine::tween::DOColor(text, _textColorComplite, 0.3f * k));
    if (engine::RectTransform* line = _line) {
        const float y = line->anchorMax().y;
        _sequence.Join(engine::Tweens::To<float>([line] { return line->anchorMax().x; },
                                                 [line, y](float x) { line->SetAnchorMax({x, y}); },
                                                 _lineAnchorMaxPassed.x, 0.8f * k)
                           .SetTarget(line));
    }
}

void WordItemView::Dispose() {
    _sequence.Kill();
    // A killed sequence takes no more calls: its memory goes with the level, not at the next find.
    _sequence = {};
}

void WordItemView::OnDestroy() { _sequence.Kill(); }

}  // namespace Quillon
