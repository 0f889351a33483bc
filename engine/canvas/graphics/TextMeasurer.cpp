/*
 * Holds the one shared text measurer and the fixed-advance fallback. The state is built on first
 * use and starts with the fallback, so Get has a measurer to return before any Set.
 */
#include "engine/canvas/graphics/TextMeasurer.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasSystem.h"

namespace engine {

FontMetrics FixedAdvanceTextMeasurer::Metrics(std::string_view, float size) { return {size * 1.2f, size * 0.95f}; }

void FixedAdvanceTextMeasurer::Advances(std::string_view, float size, std::u32string_view text,
                                        std::vector<float>& out) {
    out.clear();
    out.reserve(text.size());
    // With an advance of 0.5 and a size of 36, a letter takes 18 units and a space 9.
    for (char32_t c : text) out.push_back(c == U'\n' ? 0.0f : (c == U' ' ? 0.5f : 1.0f) * _advance * size);
}

namespace {
struct MeasureState {
    std::shared_ptr<ITextMeasurer> current = std::make_shared<FixedAdvanceTextMeasurer>();
    std::uint64_t generation = 1;
};
MeasureState& M() {
    static MeasureState s;
    return s;
}
}  // namespace

ITextMeasurer& TextMeasurement::Get() { return *M().current; }

void TextMeasurement::Set(std::shared_ptr<ITextMeasurer> measurer) {
    // The old measurer may be destroyed here, so a reference from Get must not be kept across a
    // Set.
    M().current = measurer ? std::move(measurer) : std::make_shared<FixedAdvanceTextMeasurer>();
    ++M().generation;
    for (Canvas* c : CanvasSystem::RootCanvases()) detail::MarkCanvasChanged(c->object(), CanvasChange::Layout);
}

std::uint64_t TextMeasurement::Generation() { return M().generation; }

}  // namespace engine
