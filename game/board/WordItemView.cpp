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
    struct Track {
        enum class Kind { FillAlpha, TextColor, LineX };
        Kind kind = Kind::FillAlpha;
        engine::Component* object = nullptr;
        std::size_t target = 0;  // index into the animation's targets
        double at = 0.0;
        double duration = 0.0;
        bool started = false;
        float lineY = 0.0f;
        // Start, end and change: alpha and x in r.
        engine::Color start, end, change;

        static Track FillAlpha(engine::CanvasGroup* fill, float to) {
            Track t;
            t.kind = Kind::FillAlpha;
            t.object = fill;
            t.end.r = to;
            return t;
        }
        static Track TextColor(engine::Text* text, engine::Color to) {
            Track t;
            t.kind = Kind::TextColor;
            t.object = text;
            t.end = to;
            return t;
        }
        static Track LineX(engine::RectTransform* line, float to) {
            Track t;
            t.kind = Kind::LineX;
            t.object = line;
            t.end.r = to;
            t.lineY = line->anchorMax().y;
            return t;
        }
    };

    void Append(Track track, float seconds) { Insert(_builtEnd, std::move(track), seconds); }
    void Join(Track track, float seconds) { Insert(_lastInsert, std::move(track), seconds); }
    void AppendInterval(float seconds) {
        _lastInsert = _builtEnd;
        _builtEnd += std::max(0.0, static_cast<double>(seconds));
    }
    // Puts the tracks in the order of their times (stable, as added).
    void Build() {
        std::stable_sort(_tracks.begin(), _tracks.begin() + static_cast<std::ptrdiff_t>(_count),
                         [](const Track& a, const Track& b) { return a.at < b.at; });
        _length = _builtEnd;
    }

    double CycleDuration() const override { return _length; }

protected:
    // Forwards only: the animation plays once, without loops or an ease of its own.
    void Render(double /*from*/, double to, bool /*fire*/) override { Step(_now, to); }

private:
    static constexpr std::size_t kMaxTracks = 5;
    static constexpr double kBefore = -1.0;

    void Insert(double at, Track track, float seconds) {
        if (_count == kMaxTracks) return;
        track.at = std::max(0.0, at);
        track.duration = std::max(0.0, static_cast<double>(seconds));
        track.target = TargetOf(track.object);
        _lastInsert = track.at;
        _builtEnd = std::max(_builtEnd, track.at + track.duration);
        _tracks[_count++] = std::move(track);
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
            if (t.kind == Track::Kind::TextColor)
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
        } else if (t.kind == Track::Kind::TextColor) {
            Write(t, engine::TweenValue<engine::Color>::Add(
                         t.start, engine::TweenValue<engine::Color>::Scale(t.change, e)));
        } else {
            engine::Color v;
            v.r = engine::TweenValue<float>::Add(t.start.r, engine::TweenValue<float>::Scale(t.change.r, e));
            Write(t, v);
        }
    }

    static engine::Color Read(const Track& t) {
        engine::Color c;
        switch (t.kind) {
            case Track::Kind::FillAlpha: c.r = static_cast<engine::CanvasGroup*>(t.object)->alpha(); break;
            case Track::Kind::TextColor: c = static_cast<engine::Text*>(t.object)->color(); break;
            case Track::Kind::LineX: c.r = static_cast<engine::RectTransform*>(t.object)->anchorMax().x; break;
        }
        return c;
    }
    static void Write(const Track& t, const engine::Color& v) {
        switch (t.kind) {
            case Track::Kind::FillAlpha: static_cast<engine::CanvasGroup*>(t.object)->SetAlpha(v.r); break;
            case Track::Kind::TextColor: static_cast<engine::Text*>(t.object)->SetColor(v); break;
            case Track::Kind::LineX: static_cast<engine::RectTransform*>(t.object)->SetAnchorMax({v.r, t.lineY}); break;
        }
    }

    std::array<Track, kMaxTracks> _tracks{};
    std::size_t _count = 0;
    std::array<engine::TweenTarget, 3> _targets{};
    std::size_t _targetCount = 0;
    double _builtEnd = 0.0;
    double _lastInsert = 0.0;
    double _length = 0.0;
    double _now = kBefore;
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
    // Laid out as a sequence would lay out its items: the flash, a wait, then
    // the fade out joined by the text and the line.
    if (_containerFill) core->Append(FoundAnimation::Track::FillAlpha(_containerFill, 1.0f), 0.5f * k);
    if (text) core->Join(FoundAnimation::Track::TextColor(text, _textColorFillTo), 0.5f * k);
    core->AppendInterval(0.5f);
    if (_containerFill) core->Append(FoundAnimation::Track::FillAlpha(_containerFill, 0.0f), 0.3f * k);
    if (text) core->Join(FoundAnimation::Track::TextColor(text, _textColorComplite), 0.3f * k);
    if (_line) core->Join(FoundAnimation::Track::LineX(_line, _lineAnchorMaxPassed.x), 0.8f * k);
    core->Build();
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
