// The sprite data file: the shipped sprites and their icons, entries that
// cannot be used, colours and icon codepoints.
#include <gtest/gtest.h>

#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/io/Resources.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/text/FontAsset.h"
#include "engine/text/FontFace.h"
#include "engine/text/FontLibrary.h"
#include "support/TestEnv.h"

using engine::Json;
using engine::render::ShapeKind;
using engine::render::SpriteLibrary;

namespace {

// The sprites and the fonts are kept in static state that outlives a test. Dropping both after
// each test keeps one test's entries and loaded fonts from deciding the result of the next.
class Sprites : public ::testing::Test {
protected:
    void TearDown() override {
        SpriteLibrary::Reset();
        engine::text::FontLibrary::Shutdown();
    }
};

TEST_F(Sprites, TheShippedSpritesLoadAndTheirIconsAreInTheIconFont) {
    auto data = engine::Resources::LoadJson(SpriteLibrary::kResource);
    ASSERT_TRUE(data);
    // Load returns one message per entry it could not use. Comparing with an empty list, rather
    // than asking whether it is empty, prints the messages when the test fails.
    EXPECT_EQ(SpriteLibrary::Load(*data), std::vector<std::string>{});
    int icons = 0;
    for (const auto& name : SpriteLibrary::Names()) {
        const auto* d = SpriteLibrary::Find(name);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->size) << name << " has a native size";
        // A sprite without an icon is a plain shape and needs no font.
        if (!d->icon) continue;
        ++icons;
        engine::text::FontAsset* font = engine::text::FontLibrary::Get(d->iconFont);
        ASSERT_NE(font, nullptr) << d->iconFont;
        // A codepoint can be well formed and still have no glyph in the chosen font, which Load
        // does not report. The face itself is asked, for the font that this sprite names.
        EXPECT_TRUE(font->face()->Provides(*d->icon)) << name;
    }
    // If no sprite had an icon, the checks in the loop would be skipped and prove nothing.
    EXPECT_GE(icons, 10);
    for (const char* needed : {"Icons/Home", "Icons/Settings", "Icons/Hint", "Icons/Skip", "Icons/Turn", "Icons/Brush",
                               "Icons/Gift", "Icons/Coin", "Icons/Close"})
        EXPECT_NE(SpriteLibrary::Find(needed), nullptr) << needed;
    EXPECT_EQ(SpriteLibrary::Find("Icons/Home")->icon, U'\ue88a');

    // Images learn their native size from the sprites.
    engine::SpriteCatalog::Set(SpriteLibrary::Catalog());
    auto* img = engine::UIFactory::CreateObject("Img")->GetObject().AddComponent<engine::Image>();
    img->SetSprite("Buttons/Green");
    ASSERT_TRUE(img->SetNativeSize());
    EXPECT_EQ(img->rectTransform()->sizeDelta(), (engine::Vec2{400, 140}));
    // TearDown resets the sprite library but not this catalogue, which is static as well, so the
    // test takes back what it set.
    engine::SpriteCatalog::Set(nullptr);
}

TEST_F(Sprites, EntriesThatCannotBeUsedAreSkippedWithTheirReason) {
    const Json data = Json::parse(R"({
        "iconCodepoints": "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss",
        "sprites": {
          "Good":        {"shape": "ring", "thickness": 4, "fill": "#11223344", "size": [10, 20]},
          "GoodIcon":    {"icon": "home", "iconColor": "#FFFFFF", "iconScale": 0.5},
          "ByCode":      {"codepoint": "e5cd"},
          "NoShape":     {"fill": "#FFFFFF"},
          "BadShape":    {"shape": "hexagon"},
          "BadColour":   {"shape": "rect", "fill": "red"},
          "BadSize":     {"shape": "rect", "size": [0, 10]},
          "Ringless":    {"shape": "ring"},
          "NoGradient":  {"shape": "gradient"},
          "BadGradient": {"shape": "rect", "gradient": {"from": "#000000", "to": "#FFFFFF", "direction": "diagonal"}},
          "BadOutline":  {"shape": "rect", "outline": {"width": -1}},
          "NoSuchIcon":  {"icon": "no_such_icon_name"},
          "BadCode":     {"codepoint": "xyz"},
          "NotObject":   42,
          "HugeSize":    {"shape": "rect", "size": [4e303, 140]},
          "HugeRadius":  {"shape": "roundedRect", "radius": 1e39, "size": [10, 10]}
        }})");
    const auto errors = SpriteLibrary::Load(data);
    // Of the sixteen entries four are usable: Good, GoodIcon, ByCode and HugeRadius. The other
    // twelve give one message each, and a bad entry does not stop those after it from loading.
    EXPECT_EQ(errors.size(), 12u);
    for (const char* bad : {"NoShape", "BadShape", "BadColour", "BadSize", "Ringless", "NoGradient", "BadGradient",
                            "BadOutline", "NoSuchIcon", "BadCode", "NotObject", "HugeSize"}) {
        EXPECT_EQ(SpriteLibrary::Find(bad), nullptr) << bad;
        // The name is looked for with its quotes, so that a longer word in a message which happens
        // to contain it does not count.
        const bool named = std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.find(std::string("'") + bad + "'") != std::string::npos;
        });
        EXPECT_TRUE(named) << bad;
    }
    const auto* good = SpriteLibrary::Find("Good");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->shape, ShapeKind::Ring);
    EXPECT_EQ(good->thickness, 4);
    // The last two of eight digits are the alpha: 0x44 is 68, and 68 / 255 is about 0.267.
    EXPECT_NEAR(good->fill.a, 0x44 / 255.0f, 1e-6f);
    EXPECT_EQ(good->size, (engine::Vec2{10, 20}));
    ASSERT_NE(SpriteLibrary::Find("GoodIcon"), nullptr);
    EXPECT_EQ(SpriteLibrary::Find("GoodIcon")->iconScale, 0.5f);
    EXPECT_EQ(SpriteLibrary::Find("ByCode")->icon, U'\ue5cd');
    // A radius beyond a float's range is no radius: the default stays.
    ASSERT_NE(SpriteLibrary::Find("HugeRadius"), nullptr);
    // 1e39 fits a double but exceeds the largest float, about 3.4e38. For a radius this just
    // leaves the default, whereas the size 4e303 of HugeSize rejects its whole entry.
    EXPECT_EQ(SpriteLibrary::Find("HugeRadius")->radius, 0.0f);

    // Data that is not an object gives a single message. The sprites loaded before are gone too,
    // so a failed load does not leave the old set in place.
    EXPECT_EQ(SpriteLibrary::Load(Json::array()).size(), 1u);
    EXPECT_TRUE(SpriteLibrary::Names().empty());
}

TEST(SpriteText, ColoursAndIconCodepoints) {
    using engine::render::ParseColor;
    // With six digits the alpha is 1, and with eight it comes last. 0x80 is 128, so the channel is
    // 128 / 255 and not exactly a half.
    EXPECT_EQ(ParseColor("#FF8000"), (engine::Color{1, 128 / 255.0f, 0, 1}));
    EXPECT_EQ(ParseColor("#00000080"), (engine::Color{0, 0, 0, 128 / 255.0f}));
    // The wrong forms are a missing #, five or nine digits, and letters outside hexadecimal.
    // "#-12345" has the right length, and a number parser that accepts signs would let it through.
    for (const char* bad : {"", "FF8000", "#FF800", "#GG0000", "#FF8000000", "#-12345"})
        EXPECT_FALSE(ParseColor(bad)) << bad;

    const auto scss = engine::render::ReadIconCodepoints(
        "$material-icons-codepoints: map-merge((\n\t\"10k\": e951,\n\t\"home\": e88a,\n\t\"bad\": zz,\n), ());\n");
    // The names are quoted and the codes bare in this form. "10k" shows that a name may start with
    // a digit, and "zz" is no hexadecimal number, so its entry is dropped and two remain.
    EXPECT_EQ(scss.size(), 2u);
    EXPECT_EQ(scss.at("home"), U'\ue88a');
    const auto plain = engine::render::ReadIconCodepoints("home e88a\nclose e5cd\n\nbroken\n");
    // The other form has a name and a code on each line. The blank line and the one without a code
    // are skipped without spoiling their neighbours.
    EXPECT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain.at("close"), U'\ue5cd');
}

}  // namespace
