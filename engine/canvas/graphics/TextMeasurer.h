#pragma once
// Text measurement. Text components lay out their glyphs through this
// interface: the drawing side installs a measurer over the real fonts, tests
// install a fake. Until one is installed, FixedAdvanceTextMeasurer serves.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

struct FontMetrics {
    float lineHeight = 0;  // distance between baselines
    float ascent = 0;      // baseline below the line's top
};

class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    virtual FontMetrics Metrics(std::string_view font, float size) = 0;
    // The advance of each code point of text set on one line, in canvas
    // units at the given size; out gets exactly text.size() entries. A line
    // feed gets 0.
    virtual void Advances(std::string_view font, float size, std::u32string_view text, std::vector<float>& out) = 0;
};

// Every code point advances by `advance` x size (a space by half that);
// lines are 1.2 x size apart. Used headless before a font measurer exists.
class FixedAdvanceTextMeasurer : public ITextMeasurer {
public:
    explicit FixedAdvanceTextMeasurer(float advance = 0.5f) : _advance(advance) {}
    FontMetrics Metrics(std::string_view font, float size) override;
    void Advances(std::string_view font, float size, std::u32string_view text, std::vector<float>& out) override;

private:
    float _advance;
};

class TextMeasurement {
public:
    static ITextMeasurer& Get();
    // Replaces the measurer (nullptr restores the fixed one); every text lays out again.
    static void Set(std::shared_ptr<ITextMeasurer> measurer);
    // Grows with each Set, so texts know when their cached layout is stale.
    static std::uint64_t Generation();
};

}  // namespace engine
