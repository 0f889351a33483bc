#pragma once
// A sequence: tweens, intervals and callbacks on one timeline.
//
// A sequence is built at once, in the frame it is made, and plays from the
// next frame; after that it can no longer be changed. A tween added to it
// must not have played yet; it then belongs to the sequence. Items at the
// same time run in the order they were added. Callbacks run when the
// timeline passes their time, in either direction (yoyo loops). A sequence
// with nothing in it completes on its first frame, with its callbacks.
// Endless loops are not allowed inside a sequence: such a tween plays once.
// Incremental loops of a sequence restart it like Restart loops.

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

namespace detail {

class SequenceCore final : public TweenCore {
public:
    SequenceCore() { ease = Ease::Linear; }
    ~SequenceCore() override;

    double CycleDuration() const override;
    void Rewind() override;
    void Release() override;

    bool Insert(double at, const CorePtr<TweenCore>& child, const char* op);
    bool InsertCallback(double at, std::function<void()> fn, const char* op);
    bool AppendInterval(double seconds);

    double builtEnd = 0.0;     // where Append places the next item
    double lastInsert = 0.0;   // where Join places the next item

protected:
    void Lock() override;
    void Render(double from, double to, bool fire) override;

private:
    struct Item {
        double at = 0.0;
        CorePtr<TweenCore> tween;
        std::function<void()> callback;
    };
    bool CanChange(const char* op) const;
    double Length() const;
    // Timeline time inside loop `cycle` at loop position `local`.
    double Timeline(std::int64_t cycle, double local) const;
    // Plays the timeline from `from` to `to` inside one loop.
    void Pass(double from, double to, bool fire);
    // One stretch of a pass: each item is brought to `to`.
    void Step(double from, double to, bool fire);
    void RewindChildren();

    std::vector<Item> _items;
    bool _locked = false;
    double _length = 0.0;
    // Play state of the current loop.
    std::int64_t _cycle = 0;
    double _now = kBefore;
    bool _zeroDone = false;

    static constexpr double kBefore = -1.0;  // timeline time before anything
    static constexpr std::size_t kFirstItems = 8;
};

}  // namespace detail

class Sequence : public TweenBuilder<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(detail::CorePtr<detail::SequenceCore> core);

    // After everything added so far.
    Sequence& Append(const Tween& tween);
    // At the time of the item added last.
    Sequence& Join(const Tween& tween);
    // At a time of the timeline, in seconds.
    Sequence& Insert(float at, const Tween& tween);
    // A wait after everything added so far.
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);

private:
    detail::SequenceCore* Seq() const;
};

}  // namespace engine
