// Rich-text links, UTF-8, line breaking and the link hit test over a fake
// text measurer.
#include <gtest/gtest.h>

#include <memory>

#include "CanvasTestUtil.h"
#include "engine/canvas/Display.h"
#include "engine/canvas/graphics/RichText.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/graphics/TextLayout.h"
#include "engine/core/Utf8.h"
#include "support/TestEnv.h"

using engine::TextLink;
using Links = std::vector<TextLink>;

namespace {

struct ParseCase {
    const char* input;
    bool rich;
    std::u32string shown;
    Links links;
};

TEST(RichText, LinkTagsBecomeSpansOfTheShownText) {
    // Spans are half-open and count characters of the shown text, not bytes of the input. In the
    // bold case the kept tags, the word and the space take 3 + 4 + 4 + 1 = 12 characters, and the
    // two characters after them, five bytes long, give 12 to 14. A link left open ends at the next
    // link tag or at the end of the text; one around nothing is dropped; an incomplete tag stays
    // as text.
    const ParseCase cases[] = {
        {"plain", true, U"plain", {}},
        {"Read <link=\"terms\">Terms</link> now", true, U"Read Terms now", {{"terms", 5, 10}}},
        {"<link='a'>x</link><link=b>yz</link>", true, U"xyz", {{"a", 0, 1}, {"b", 1, 3}}},
        {"<LINK=\"up\">Up</Link>", true, U"Up", {{"up", 0, 2}}},
        {"<link>anon</link>", true, U"anon", {{"", 0, 4}}},
        {"<link=\"open\">to the end", true, U"to the end", {{"open", 0, 10}}},
        {"<link=\"a\">one<link=\"b\">two</link>", true, U"onetwo", {{"a", 0, 3}, {"b", 3, 6}}},
        {"stray</link> close", true, U"stray close", {}},
        {"<link=\"empty\"></link>rest", true, U"rest", {}},
        {"<b>bold</b> <link=\"x\">\xC3\xA9\xE6\xBC\xA2</link>", true, U"<b>bold</b> \u00E9\u6F22", {{"x", 12, 14}}},
        {"a < b <link", true, U"a < b <link", {}},
        {"<link=\"bad\"unclosed", true, U"<link=\"bad\"unclosed", {}},
        {"<link=\"x\">y</link>", false, U"<link=\"x\">y</link>", {}},
    };
    for (const auto& c : cases) {
        auto parsed = engine::ParseRichText(c.input, c.rich);
        EXPECT_EQ(parsed.text, c.shown) << c.input;
        EXPECT_EQ(parsed.links, c.links) << c.input;
    }
}

TEST(RichText, MalformedUtf8BecomesReplacementCharacters) {
    // In the malformed sequences each byte that cannot be used gives one replacement character, so
    // the three bytes of a surrogate become three, and decoding goes on with the next byte.
    const struct {
        const char* bytes;
        std::u32string expected;
    } cases[] = {
        {"A\xC3\xA9", U"A\u00E9"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xC3", U"\uFFFD"},                           // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                 // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},       // surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {"\x80z", U"\uFFFDz"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::DecodeUtf8(c.bytes), c.expected) << c.bytes;
}

TEST(TextLayout, BreaksAtSpacesThenInsideLongWordsAndAtLineFeeds) {
    canvastest::FakeMeasurer m;
    auto lines = [&](std::u32string_view text, float width) {
        std::vector<std::u32string> out;
        auto lay = engine::BreakText(text, {"f", 20, true, width}, m);
        // A line is a half-open range of the source text, so its length is end - begin.
        for (auto& l : lay.lines) out.emplace_back(text.substr(l.begin, l.end - l.begin));
        return out;
    };
    using L = std::vector<std::u32string>;
    // "aaa bbb" is 65 wide and fits in 75, the whole text would need 100. The space at the break
    // belongs to neither line.
    EXPECT_EQ(lines(U"aaa bbb ccc", 75), (L{U"aaa bbb", U"ccc"}));
    EXPECT_EQ(lines(U"aaa bbb ccc", 0), (L{U"aaa bbb ccc"})) << "no width, no wrap";
    // Three letters make 30 and a fourth ordinary one would pass 35, but "ghij" just fits thanks
    // to its 'i'.
    EXPECT_EQ(lines(U"abcdefghij", 35), (L{U"abc", U"def", U"ghij"})) << "'i' is narrow";
    // A line feed at the end opens one more, empty line, whereas empty text has no lines at all.
    EXPECT_EQ(lines(U"ab\ncd\n", 500), (L{U"ab", U"cd", U""}));
    EXPECT_EQ(lines(U"", 100), L{});

    auto lay = engine::BreakText(U"aaa bbb ccc", {"f", 20, true, 75}, m);
    EXPECT_FLOAT_EQ(lay.lines[0].width, 65);
    // The size takes the widest line, 65 against 30 for "ccc", and the sum of the line heights, 2
    // x 20.
    EXPECT_FLOAT_EQ(lay.size.x, 65);
    EXPECT_FLOAT_EQ(lay.size.y, 40);
    // Glyphs are indexed like the source characters, spaces included: "aaa bbb " takes 0 to 7, so
    // 8 is the first 'c'.
    EXPECT_FLOAT_EQ(lay.glyphs[8].x, 0) << "the second line starts at its left edge";
    EXPECT_FLOAT_EQ(lay.glyphs[8].y, -40);
}

class TextLinks : public ::testing::Test {
protected:
    void SetUp() override {
        measurer = std::make_shared<canvastest::FakeMeasurer>();
        // Set before the Text is made, so that its very first layout already uses the fake widths.
        engine::TextMeasurement::Set(measurer);
        canvas = engine::UIFactory::CreateRootCanvas("Canvas");
        // Top-left corner at the canvas centre, 120 x 100.
        rt = engine::UIFactory::CreateObject("Rules", canvas->rectTransform());
        rt->SetPivot({0, 1});
        rt->SetSizeDelta({120, 100});
        text = rt->GetObject().AddComponent<engine::Text>();
        text->SetFontSize(20);
        // Shown as four lines: "Read the" / "Terms and" / "Privacy" / "Policy."
        text->SetText("Read the <link=\"terms\">Terms</link> and <link=\"privacy\">Privacy Policy</link>.");
    }
    // Takes canvas units from the canvas centre, which is also the text's top-left corner, so x is
    // the distance into the line and y is minus the distance down. "-" stands for no link.
    std::string At(float x, float y) const { return text->FindLinkAt(canvastest::Screen(x, y)).value_or("-"); }
    std::shared_ptr<canvastest::FakeMeasurer> measurer;
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* rt = nullptr;
    engine::Text* text = nullptr;
};

TEST_F(TextLinks, TheLinkUnderAScreenPointIsFound) {
    // The points below are picked for these line breaks; with other breaks they would mean
    // nothing, hence the assert.
    ASSERT_EQ(text->Layout().lines.size(), 4u);
    EXPECT_EQ(At(25, -30), "terms");
    // "Terms" and the space take 55, so 'and' runs from 55 to 85 and holds x = 70.
    EXPECT_EQ(At(70, -30), "-") << "'and' is plain text";
    EXPECT_EQ(At(30, -10), "-") << "first line has no link";
    EXPECT_EQ(At(30, -50), "privacy");
    EXPECT_EQ(At(40, -70), "privacy") << "the link goes on on the next line";
    // "Policy" is at most 55 wide because of its narrow 'i', so x = 60 is past the link's last
    // letter.
    EXPECT_EQ(At(60, -70), "-") << "the full stop is outside the link";
    // Four lines end 80 down, while the rectangle goes on to 100: the point is inside the object
    // but under no line.
    EXPECT_EQ(At(30, -90), "-") << "below the text";
    EXPECT_EQ(At(-5, -30), "-") << "left of the text";

    // Centred lines move the links with them.
    text->SetAlignment(engine::TextAnchor::UpperCenter);
    // The second line is 85 wide, so centring it in 120 leaves 17.5 on each side: x = 10 is now
    // before the text and x = 20 is in 'Terms'.
    EXPECT_EQ(At(10, -30), "-");
    EXPECT_EQ(At(20, -30), "terms");
}

TEST_F(TextLinks, HitTestFollowsTheCanvasScaleAndTheMeasurer) {
    engine::Display::SetSize(540, 960);  // half size: 0.5 pixels per unit
    // 25 units right and 30 down from the screen centre, at half scale: (282.5, 495) in pixels,
    // where y grows downwards.
    const engine::Vec2 terms{270 + 25 * 0.5f, 480 + 30 * 0.5f};
    EXPECT_EQ(text->FindLinkAt(terms).value_or("-"), "terms");

    // Repeated queries reuse the layout.
    const int calls = measurer->calls;
    (void)text->FindLinkAt(terms);
    (void)text->FindLinkAt(terms);
    EXPECT_EQ(measurer->calls, calls);

    // Another measurer (glyphs twice as wide) lays the text out again:
    // "Read" / "the" / "Terms" / "and" / "Privac" / "y" / "Policy" / ".".
    struct Wide : canvastest::FakeMeasurer {
        void Advances(std::string_view f, float s, std::u32string_view t, std::vector<float>& out) override {
            FakeMeasurer::Advances(f, s, t, out);
            // The base class fills in the widths first; doubling all of them makes a letter 20
            // wide and a space 10.
            for (auto& a : out) a *= 2;
        }
    };
    engine::TextMeasurement::Set(std::make_shared<Wide>());
    // The point is still 30 units down, in the second line, but that line is now just "the".
    EXPECT_EQ(text->FindLinkAt(terms).value_or("-"), "-");
    EXPECT_EQ(text->Layout().lines.size(), 8u);
    EXPECT_EQ(text->FindLinkAt({270 + 50 * 0.5f, 480 + 50 * 0.5f}).value_or("-"), "terms");  // line 3
}

TEST_F(TextLinks, PreferredSizesComeFromTheMeasurement) {
    text->SetText("Hello\nworld!");
    // The widest line counts: "world!" has six letters of 10.
    EXPECT_FLOAT_EQ(text->PreferredWidth(), 60);
    EXPECT_FLOAT_EQ(text->PreferredHeight(), 40);
    rt->SetSizeDelta({35, 100});
    // At 35 wide only three letters fit on a line, so four lines of 20 are needed.
    EXPECT_FLOAT_EQ(text->PreferredHeight(), 80) << "Hel / lo / wor / ld!";
    text->SetWrapping(false);
    // Without wrapping the narrow width no longer matters and only the line feed breaks the text.
    EXPECT_FLOAT_EQ(text->PreferredHeight(), 40);
    // The new text has no tags, so the links of the text set up by the fixture must be gone.
    EXPECT_TRUE(text->Links().empty());
}

}  // namespace
