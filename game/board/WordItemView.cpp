#include "game/board/WordItemView.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"
#include "game/TemplateValues.h"

namespace Quillon {

namespace {

using engine::detail::kTimeEpsilon;

// The found animation as one tween. Its tracks (the fill's alpha, the text's
// colour, the strike line's right anchor) are timed, started and rendered as
// a sequence of one value tween per track would do it, frame by frame: a
// track reads its start value when the timeline reaches it, eases its own
// progress (the default ease) and is skipped once its object is gone. A track
// starts only once the one before it on the same value has ended, so a long
// frame shows what stopping at every start and end on the way would show.
// It holds no record per track and no callbacks.
class FoundAnimation final : public engine::detail::TweenCore {
public:
    enum class Kind { FillAlpha, TextColor, LineX };

    // A track of the value `kind` of `object` to `to` (alpha and x in r),
    // placed after everything so far, or at the time of the last one placed.
    void Append(Kind kind, engine::Component* object, engine::Color to, float seconds) {
        Insert(_builtEnd, kind, object, to, seconds);
    }
    void Join(Kind kind, engine::Component* object, engine::Color to, float seconds) {
        Insert(_lastInsert, kind, object, to, seconds);
    }
    void AppendInterval(float seconds) {
        _lastInsert = _builtEnd;
        _builtEnd += std::max(0.0, static_cast<double>(seconds));
    }
    // The line keeps the height of its right anchor.
    void SetLineY(float y) { _lineY = y; }

    double CycleDuration() const override { return _builtEnd; }

protected:
    // Forwards only: the animation plays once, without loops or an ease of its own.
    void Render(double /*from*/, double to, bool /*fire*/) override { Step(_now, to); }

private:
    static constexpr std::size_t kMaxTracks = 5;
    static constexpr double kBefore = -1.0;

    struct Track {
        Kind kind = Kind::FillAlpha;
        bool started = false;
        std::size_t target = 0;  // index into the targets
        engine::Component* object = nullptr;
        double at = 0.0;
        double duration = 0.0;
        engine::Color start, end, change;
    };

    // Appends and joins come in the order of their times: the tracks need no sorting.
    void Insert(double at, Kind kind, engine::Component* object, engine::Color to, float seconds) {
        if (_count == kMaxTracks || !object) return;
        Track& t = _tracks[_count++];
        t.kind = kind;
        t.object = object;
        t.end = to;
        t.at = std::max(0.0, at);
        t.duration = std::max(0.0, static_cast<double>(seconds));
        t.target = TargetOf(object);
        _lastInsert = t.at;
        _builtEnd = std::max(_builtEnd, t.at + t.duration);
    }
    std::size_t TargetOf(engine::Component* object) {
        for (std::size_t i = 0; i < _targetCount; ++i)
            if (_targets[i].Key() == object) return i;
        _targets[_targetCount] = engine::TweenTarget(object);
        return _targetCount++;
    }

    void Step(double from, double to) {
        _now = to;
        for (std::size_t i = 0; i < _count; ++i) {
            Track& t = _tracks[i];
            if (t.at <= to + kTimeEpsilon && from + kTimeEpsilon < t.at + t.duration)
                Goto(t, std::clamp(to - t.at, 0.0, t.duration));
        }
    }

    void Goto(Track& t, double p) {
        if (_targets[t.target].IsSet() && !_targets[t.target].Alive()) return;
        if (p < kTimeEpsilon) p = 0.0;
        if (p > t.duration - kTimeEpsilon) p = t.duration;
        if (!t.started) {
            t.started = true;
            t.start = Read(t);
            if (t.kind == Kind::TextColor)
                t.change = engine::TweenValue<engine::Color>::Sub(t.end, t.start);
            else
                t.change.r = engine::TweenValue<float>::Sub(t.end.r, t.start.r);
        }
        const float e =
            t.duration > 0.0 ? engine::EaseValue(engine::kDefaultEase, static_cast<float>(p / t.duration)) : 1.0f;
        if (e == 1.0f) {
            Write(t, t.end);
        } else if (e == 0.0f) {
            Write(t, t.start);
        } else if (t.kind == Kind::TextColor) {
            Write(t, engine::TweenValue<engine::Color>::Add(
                         t.start, engine::TweenValue<engine::Color>::Scale(t.change, e)));
        } else {
            engine::Color v;
            v.r = engine::TweenValue<float>::Add(t.start.r, engine::TweenValue<float>::Scale(t.change.r, e));
            Write(t, v);
        }
    }

    engine::Color Read(const Track& t) const {
        engine::Color c;
        switch (t.kind) {
            case Kind::FillAlpha: c.r = static_cast<engine::CanvasGroup*>(t.object)->alpha(); break;
            case Kind::TextColor: c = static_cast<engine::Text*>(t.object)->color(); break;
            case Kind::LineX: c.r = static_cast<engine::RectTransform*>(t.object)->anchorMax().x; break;
        }
        return c;
    }
    void Write(const Track& t, const engine::Color& v) const {
        switch (t.kind) {
            case Kind::FillAlpha: static_cast<engine::CanvasGroup*>(t.object)->SetAlpha(v.r); break;
            case Kind::TextColor: static_cast<engine::Text*>(t.object)->SetColor(v); break;
            case Kind::LineX: static_cast<engine::RectTransform*>(t.object)->SetAnchorMax({v.r, _lineY}); break;
        }
    }

    std::array<Track, kMaxTracks> _tracks{};
    std::size_t _count = 0;
    std::array<engine::TweenTarget, 3> _targets{};
    std::size_t _targetCount = 0;
    double _builtEnd = 0.0;
    double _lastInsert = 0.0;
    double _now = kBefore;
    float _lineY = 0.0f;
};

}  // namespace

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
    _animation.Kill();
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
    auto core = engine::detail::CorePtr<FoundAnimation>::Make();
    using Kind = FoundAnimation::Kind;
    const auto scalar = [](float v) { return engine::Color{v, 0.0f, 0.0f, 0.0f}; };
    // Laid out as a sequence would lay out its items: the flash, a wait, then
    // the fade out joined by the text and the line.
    core->Append(Kind::FillAlpha, _containerFill, scalar(1.0f), 0.5f * k);
    core->Join(Kind::TextColor, text, _textColorFillTo, 0.5f * k);
    core->AppendInterval(0.5f);
    core->Append(Kind::FillAlpha, _containerFill, scalar(0.0f), 0.3f * k);
    core->Join(Kind::TextColor, text, _textColorComplite, 0.3f * k);
    if (_line) core->SetLineY(_line->anchorMax().y);
    core->Join(Kind::LineX, _line, scalar(_lineAnchorMaxPassed.x), 0.8f * k);
    engine::detail::RegisterTween(core);
    _animation = engine::Tween(std::move(core));
    _animation.SetTarget(this);
}

void WordItemView::Dispose() {
    _animation.Kill();
    // A killed animation takes no more calls: its memory goes with the level, not at the next find.
    _animation = {};
}

void WordItemView::OnDestroy() { _animation.Kill(); }

}  // namespace Quillon
