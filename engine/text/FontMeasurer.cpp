/*
 * Measures canvas texts with the fonts that draw them. Each call picks an asset by name or falls
 * back to the default, reads values at the font's reference size and scales them to the size asked
 * for. Advances works line by line and run by run, since different fonts may cover parts of one
 * line. One shared measurer is installed into TextMeasurement, and setting it there again is how a
 * font change is announced.
 */
#include "engine/text/FontMeasurer.h"

#include "engine/text/FontAsset.h"
#include "engine/text/FontFace.h"
#include "engine/text/FontLibrary.h"

namespace engine::text {
namespace {
std::shared_ptr<FontMeasurer>& Shared() {
    static std::shared_ptr<FontMeasurer> m;
    return m;
}
bool& Notifying() {
    static bool n = false;
    return n;
}
}  // namespace

FontAsset* FontMeasurer::AssetFor(std::string_view font) {
    if (FontAsset* a = FontLibrary::Get(font)) return a;
    return FontLibrary::Default();
}

FontMetrics FontMeasurer::Metrics(std::string_view font, float size) {
    FontAsset* a = AssetFor(font);
    if (!a || !a->face()) return _fixed.Metrics(font, size);
    // Fonts are measured at kReferenceSize only, so a text of twice that size gets k = 2.
    const float k = size / static_cast<float>(FontFace::kReferenceSize);
    return {a->face()->LineSkip() * k, a->face()->Ascent() * k};
}

void FontMeasurer::Advances(std::string_view font, float size, std::u32string_view text, std::vector<float>& out) {
    FontAsset* a = AssetFor(font);
    if (!a || !a->face()) {
        _fixed.Advances(font, size, text, out);
        return;
    }
    const float k = size / static_cast<float>(FontFace::kReferenceSize);
    out.assign(text.size(), 0.0f);
    std::size_t para = 0;
    // The <= lets an empty last line pass through. For "ab\ncd" the lines start at 0 and 3, and
    // para = 6 ends the loop.
    while (para <= text.size()) {
        std::size_t end = text.find(U'\n', para);
        if (end == std::u32string_view::npos) end = text.size();
        const std::u32string_view line = text.substr(para, end - para);
        for (const TextRun& run : a->SplitRuns(line)) {
            // Code points that no font covers keep the 0 from assign.
            if (!run.face) continue;
            float sum = 0;
            for (std::size_t i = run.begin; i < run.end; ++i) {
                out[para + i] = run.face->Advance(line[i]);
                sum += out[para + i];
            }
            const float shaped = run.face->RunWidth(line.substr(run.begin, run.end - run.begin));
            const std::size_t n = run.end - run.begin;
            for (std::size_t i = run.begin; i < run.end; ++i) {
                float& adv = out[para + i];
                // Scales the single advances so they add up to the shaped width: advances 10 and
                // 10 with a shaped width of 18 become 9 and 9. If they add up to 0, the width is
                // split evenly, which also avoids a division by zero.
                adv = sum > 0 ? adv * shaped / sum : shaped / static_cast<float>(n);
                adv *= k;
            }
        }
        para = end + 1;  // the line feed keeps 0
    }
}

void FontMeasurer::Install() {
    if (!Shared()) Shared() = std::make_shared<FontMeasurer>();
    TextMeasurement::Set(Shared());
}

// False once some other measurer has been set, and then FontsChanged leaves that one alone.
bool FontMeasurer::Installed() { return Shared() && &TextMeasurement::Get() == Shared().get(); }

void FontMeasurer::FontsChanged() {
    // Set may make texts lay out and load fonts, which could lead back here; the flag stops that
    // from recursing.
    if (Notifying() || !Installed()) return;
    Notifying() = true;
    TextMeasurement::Set(Shared());
    Notifying() = false;
}

}  // namespace engine::text
