// Measurement of texts with the real fonts: wrapped lines fit their width,
// break at spaces, and are as wide and as far apart as SDL_ttf draws them.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/core/Utf8.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/FontMeasurer.h"
#include "engine/text/SystemFonts.h"
#include "support/TestEnv.h"

namespace {

// Every test gets a fresh 40-point label under its own root canvas, with the real font measurer
// installed. A test sets the label's size and then reads its layout, so one sentence can be
// measured at several widths without rebuilding anything.
class TextMeasure : public ::testing::Test {
protected:
    void SetUp() override {
        engine::text::FontMeasurer::Install();
        canvas = engine::UIFactory::CreateRootCanvas("Canvas");
        rt = engine::UIFactory::CreateObject("Label", canvas->rectTransform());
        text = rt->GetObject().AddComponent<engine::Text>();
        text->SetFont("Regular SDF");
        text->SetFontSize(40);
        text->SetText(kSentence);
    }
    void TearDown() override {
        // The measurer is taken out before the font library shuts down, so that no measurement can
        // go through it to closed fonts.
        engine::TextMeasurement::Set(nullptr);
        engine::text::FontLibrary::Shutdown();
    }
    // The width SDL_ttf draws a string with at a size.
    static int DrawnWidth(const std::string& utf8, int size) {
        auto path = engine::text::SystemFonts::FindFile("NotoSans-Regular.ttf");
        TTF_Font* f = path ? TTF_OpenFont(path->c_str(), size) : nullptr;
        // -1 stands for a font that was not found or did not open. It fails the caller's check for
        // a width above zero instead of passing as a measurement.
        if (!f) return -1;
        int w = 0, h = 0;
        TTF_SizeUTF8(f, utf8.c_str(), &w, &h);
        TTF_CloseFont(f);
        return w;
    }
    static constexpr const char* kSentence = "Swipe across the letters of a word in any of the eight directions";
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* rt = nullptr;
    engine::Text* text = nullptr;
};

TEST_F(TextMeasure, WrappedLinesFitTheWidthAndBreakAtSpaces) {
    // The begin and end of each line are indices into this string.
    const std::u32string shown = text->DisplayText();
    auto linesAt = [&](float width) {
        rt->SetSizeDelta({width, 400});
        const engine::TextLayout& lay = text->Layout();
        for (const auto& line : lay.lines) {
            EXPECT_LE(line.width, width + 0.01f);
            // The end is one past the line's last character, so it is also the index of the space
            // at the break. The last line ends at the string's size, where there is no character
            // to look at.
            if (line.end < shown.size()) {
                EXPECT_EQ(shown[line.end], U' ') << "breaks fall on spaces";
            }
            EXPECT_NE(shown[line.begin], U' ');
        }
        EXPECT_FLOAT_EQ(text->PreferredHeight(), static_cast<float>(lay.lines.size()) * lay.lineHeight);
        return lay.lines.size();
    };
    // The three calls run from left to right, so the label is still 250 wide when the preferred
    // width is read below. A result above 900 therefore shows that wrapping does not limit it.
    const std::size_t wide = linesAt(900), narrow = linesAt(400), tight = linesAt(250);
    EXPECT_GE(wide, 2u);
    EXPECT_GT(narrow, wide);
    EXPECT_GT(tight, narrow);
    EXPECT_GT(text->PreferredWidth(), 900.0f) << "one line unwrapped";
}

TEST_F(TextMeasure, LineWidthsAndSpacingAreWhatTheFontDraws) {
    rt->SetSizeDelta({500, 400});
    const engine::TextLayout& lay = text->Layout();
    ASSERT_GE(lay.lines.size(), 2u);
    const std::u32string& shown = text->DisplayText();
    for (const auto& line : lay.lines) {
        std::u32string s = shown.substr(line.begin, line.end - line.begin);
        while (!s.empty() && s.back() == U' ') s.pop_back();
        const int drawn = DrawnWidth(engine::EncodeUtf8(s), 40);
        ASSERT_GT(drawn, 0);
        // The tolerance is 2 percent plus one pixel: a line drawn 400 pixels wide may be measured
        // up to 9 pixels off.
        EXPECT_NEAR(line.width, drawn, drawn * 0.02f + 1.0f) << engine::EncodeUtf8(s);
    }
    auto path = engine::text::SystemFonts::FindFile("NotoSans-Regular.ttf");
    TTF_Font* f = TTF_OpenFont(path->c_str(), 40);
    ASSERT_NE(f, nullptr);
    EXPECT_NEAR(lay.lineHeight, TTF_FontLineSkip(f), 1.0f);
    EXPECT_NEAR(lay.ascent, TTF_FontAscent(f), 1.0f);
    TTF_CloseFont(f);
}

}  // namespace
