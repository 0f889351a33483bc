/*
 * Plays child tweens, waits and callbacks on one timeline, and is itself a tween, so it can sit
 * inside another sequence. While it is built, inserts and intervals move builtEnd and lastInsert;
 * Lock() then sorts the items and fixes the length before the first advance. From there Render()
 * splits the play position into a loop and a time inside it, Pass() cuts the way at item
 * boundaries, and Step() moves the children and runs the callbacks. _cycle and _now carry the
 * place reached from one render to the next.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace detail {

SequenceCore::~SequenceCore() {
    // Handles may outlive the sequence: its tweens become stopped ones of their own.
    for (auto& it : _items) {
        if (!it.tween) continue;
        // IsComplete() reads atEnd while a parent is set and completed once it is gone, so this
        // copy keeps its answer the same.
        it.tween->completed = it.tween->atEnd;
        it.tween->finished = true;
        it.tween->parent = nullptr;
    }
}

double SequenceCore::CycleDuration() const { return _locked ? _length : Length(); }

// Starts from builtEnd so that a trailing interval, which has no item, still counts. Children are
// measured again because their loops can change after they were inserted.
double SequenceCore::Length() const {
    double end = builtEnd;
    for (const auto& it : _items)
        if (it.tween) end = std::max(end, it.at + it.tween->FullDuration());
    return end;
}

bool SequenceCore::CanChange(const char* op) const {
    if (_locked || played || finished) {
        Log::Error("[Tweens] {}: the sequence has already started or ended", op);
        return false;
    }
    return true;
}

bool SequenceCore::Insert(double at, const CorePtr<TweenCore>& child, const char* op) {
    if (!child || !CanChange(op)) return false;
    if (child.get() == this || child->parent || child->finished || child->played) {
        Log::Error("[Tweens] {}: the tween is already playing, ended or in a sequence", op);
        return false;
    }
    // Climbs to the outermost sequence; holding one of its own ancestors would make a ring that
    // Root() could never leave.
    for (TweenCore* p = this; p; p = p->parent) {
        if (p == child.get()) {
            Log::Error("[Tweens] {}: a sequence cannot hold itself", op);
            return false;
        }
    }
    if (child->loops < 0) {
        Log::Warning("[Tweens] {}: an endless tween inside a sequence plays once", op);
        child->loops = 1;
    }
    // A child is not ticked, so its delay moves into its start time. With builtEnd at 2, appending
    // a 1 s tween with a 0.5 s delay gives a start of 2.5 and a new builtEnd of 3.5.
    at = std::max(0.0, at) + child->delay;
    child->delay = 0.0;
    child->elapsedDelay = 0.0;
    child->parent = this;
    // Most sequences hold a handful of items: one allocation for them.
    if (_items.empty()) _items.reserve(kFirstItems);
    _items.push_back({at, child, {}});
    lastInsert = at;
    builtEnd = std::max(builtEnd, at + child->FullDuration());
    RequestSweep();
    return true;
}

bool SequenceCore::InsertCallback(double at, std::function<void()> fn, const char* op) {
    if (!CanChange(op)) return false;
    at = std::max(0.0, at);
    if (_items.empty()) _items.reserve(kFirstItems);
    _items.push_back({at, nullptr, std::move(fn)});
    lastInsert = at;
    builtEnd = std::max(builtEnd, at);
    return true;
}

// Stores no item, just moves the end. From a builtEnd of 2, a wait of 0.5 leaves lastInsert at 2
// and builtEnd at 2.5, so a following Join lands at the start of the wait.
bool SequenceCore::AppendInterval(double seconds) {
    if (!CanChange("AppendInterval")) return false;
    lastInsert = builtEnd;
    builtEnd += std::max(0.0, seconds);
    return true;
}

void SequenceCore::Lock() {
    if (_locked) return;
    for (auto& it : _items) {
        if (!it.tween) continue;
        // SetLoops() still works on a child after its insertion, so an endless count is cut again
        // here; it would make the length infinite.
        if (it.tween->loops < 0) it.tween->loops = 1;
        it.tween->Lock();
    }
    _length = Length();
    _locked = true;
    // Step() walks the items by index, so they must be in time order; a stable sort keeps items of
    // equal time in the order they were added.
    std::stable_sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) { return a.at < b.at; });
}

// Mirrors before easing, so a backward loop retraces the forward one. With a 4 s linear yoyo, loop
// 1 at local 1 gives timeline time 3.
double SequenceCore::Timeline(std::int64_t cycle, double local) const {
    const double d = CycleDuration();
    if (loopType == LoopType::Yoyo && (cycle % 2) == 1) local = d - local;
    if (ease == Ease::Linear || d <= 0.0) return local;
    return d * static_cast<double>(EaseValue(ease, static_cast<float>(local / d)));
}

void SequenceCore::Render(double /*from*/, double to, bool fire) {
    const double d = CycleDuration();
    if (d <= 0.0) {
        // Nothing takes time: everything runs once, on the first frame.
        if (_zeroDone) return;
        // This pass starts from kBefore each time, so without the flag the callbacks would run
        // again on every render. Rewind() clears it.
        _zeroDone = true;
        Pass(kBefore, 0.0, fire);
        return;
    }
    auto [cycle, local] = Split(to);
    if (cycle < _cycle) {
        // Back over loop ends: replay from the start without callbacks.
        RewindChildren();
        _cycle = 0;
        _now = kBefore;
        fire = false;
    }
    if (!fire && cycle - _cycle > 1) {
        // Nothing to report on the way: go straight to the last loop's start.
        if (loopType == LoopType::Yoyo) {
            Pass(_now, Timeline(cycle, 0.0), false);
            _cycle = cycle;
        } else {
            // Leaves a single loop for the code below to play out and rewind: going from loop 0 to
            // loop 5 takes one turn instead of five.
            _cycle = cycle - 1;
        }
    }
    while (_cycle < cycle) {
        Pass(_now, Timeline(_cycle, d), fire);
        if (RootFinished()) return;
        ++_cycle;
        if (loopType == LoopType::Yoyo) {
            // A yoyo turns where it stands, at the end or at 0, so a callback exactly at the turn
            // does not run twice.
            _now = Timeline(_cycle, 0.0);
        } else {
            RewindChildren();
            // Puts items at time 0 ahead of the play position again; starting from 0 would miss
            // callbacks there.
            _now = kBefore;
        }
    }
    Pass(_now, Timeline(cycle, local), fire);
}

void SequenceCore::Pass(double from, double to, bool fire) {
    if (fire) {
        // Stop at every start and end of an item on the way, so that over a
        // long frame things still happen in the order of the timeline.
        std::vector<double> stops;
        // The margins leave out both ends: the start was dealt with by the step before, and the
        // final Step() below covers the target.
        const double lo = std::min(from, to) + kTimeEpsilon;
        const double hi = std::max(from, to) - kTimeEpsilon;
        for (const auto& it : _items) {
            if (it.at > lo && it.at < hi) stops.push_back(it.at);
            if (it.tween) {
                const double end = it.at + it.tween->FullDuration();
                if (end > lo && end < hi) stops.push_back(end);
            }
        }
        if (!stops.empty()) {
            std::sort(stops.begin(), stops.end());
            if (to < from) std::reverse(stops.begin(), stops.end());
            for (double stop : stops) {
                // Drops duplicates. From 0.5 to 2.5 over tweens at 0 to 1 and 1 to 2, the stops
                // are 1, 1 and 2, and the second 1 is skipped.
                if (stop == from) continue;
                Step(from, stop, true);
                if (RootFinished()) return;
                from = stop;
            }
        }
    }
    Step(from, to, fire);
}

void SequenceCore::Step(double from, double to, bool fire) {
    _now = to;
    if (to >= from) {
        for (std::size_t i = 0; i < _items.size(); ++i) {
            Item& it = _items[i];
            if (it.tween) {
                const double full = it.tween->FullDuration();
                // Picks children that the stretch reaches and that were not over at its start. A 2
                // s child at 1, stepped from 0.5 to 2, goes to its own position 1.
                if (it.at <= to + kTimeEpsilon && from + kTimeEpsilon < it.at + full)
                    it.tween->GotoPosition(std::clamp(to - it.at, 0.0, full), fire);
            } else if (fire && from + kTimeEpsilon < it.at && it.at <= to + kTimeEpsilon) {
                InvokeCallback(it.callback);
            }
            if (RootFinished()) return;
        }
    } else {
        // Going back, items are undone last first, so of several tweens on one value the earliest
        // has the final word.
        for (std::size_t i = _items.size(); i-- > 0;) {
            Item& it = _items[i];
            if (it.tween) {
                const double full = it.tween->FullDuration();
                if (it.at < from - kTimeEpsilon && to - kTimeEpsilon <= it.at + full)
                    it.tween->GotoPosition(std::clamp(to - it.at, 0.0, full), fire);
            } else if (fire && to - kTimeEpsilon <= it.at && it.at < from - kTimeEpsilon) {
                InvokeCallback(it.callback);
            }
            if (RootFinished()) return;
        }
    }
}

// Runs backwards so that, where children share a value, the start value of the earliest is written
// last and stands.
void SequenceCore::RewindChildren() {
    for (std::size_t i = _items.size(); i-- > 0;) {
        auto& t = _items[i].tween;
        if (t) t->Rewind();
    }
}

// Leaves started set, so a new loop keeps the start values already read and does not run OnStart
// again.
void SequenceCore::Rewind() {
    RewindChildren();
    _cycle = 0;
    _now = kBefore;
    _zeroDone = false;
    position = 0.0;
    atEnd = false;
}

void SequenceCore::Release() {
    TweenCore::Release();
    // The length stays as it was; what the sequence held goes now, not with
    // its last handle. Tweens that still have handles become stopped ones of
    // their own, as when the sequence itself goes.
    _length = CycleDuration();
    // Must follow the line above: once locked, CycleDuration() returns _length, which is still 0
    // if Lock() never ran.
    _locked = true;
    for (auto& it : _items) {
        if (!it.tween) continue;
        it.tween->Release();
        it.tween->completed = it.tween->atEnd;
        it.tween->finished = true;
        it.tween->parent = nullptr;
    }
    // Swapping frees the storage and the callbacks at once, and leaves the destructor no items to
    // visit.
    std::vector<Item>().swap(_items);
}

}  // namespace detail

// ---- Sequence handle ----

Sequence::Sequence(detail::CorePtr<detail::SequenceCore> core) : TweenBuilder<Sequence>(std::move(core)) {}

// The cast holds because the constructor accepts nothing but a SequenceCore; an empty handle gives
// null, which the builders test for.
detail::SequenceCore* Sequence::Seq() const { return static_cast<detail::SequenceCore*>(_core.get()); }

Sequence& Sequence::Append(const Tween& tween) {
    if (auto* s = Seq()) s->Insert(s->builtEnd, tween.Core(), "Append");
    return *this;
}

// Lines up with the last item's start after its delay, not with where that delay began.
Sequence& Sequence::Join(const Tween& tween) {
    if (auto* s = Seq()) s->Insert(s->lastInsert, tween.Core(), "Join");
    return *this;
}

Sequence& Sequence::Insert(float at, const Tween& tween) {
    if (auto* s = Seq()) s->Insert(at, tween.Core(), "Insert");
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = Seq()) s->AppendInterval(seconds);
    return *this;
}

// Takes no time itself, so the next Append starts at the same moment and runs after it.
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (auto* s = Seq()) s->InsertCallback(s->builtEnd, std::move(fn), "AppendCallback");
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    if (auto* s = Seq()) s->InsertCallback(at, std::move(fn), "InsertCallback");
    return *this;
}

}  // namespace engine
