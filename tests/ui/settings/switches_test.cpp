// The settings' small building blocks: each switch look shows both states
// (and Switch inverts, SetState stores), colours come from 0xRRGGBBAA bytes,
// the sprite switch takes the sprite's size only when asked, a settings row
// takes each state's background and runs its listener, and the animated
// toggle moves its knob on a change and shows its value again at once when
// re-enabled.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/SpriteCatalog.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "support/FrameDriver.h"
#include "ui/settings/ActiveSwitcher.h"
#include "ui/settings/ColorSwitcher.h"
#include "ui/settings/ColorSwitcherMulti.h"
#include "ui/settings/SettingsButton.h"
#include "ui/settings/SpriteSwitcher.h"
#include "ui/settings/SwitchAnimator.h"
#include "ui/settings/SwitchToggle.h"

namespace {

using engine::Color;
using engine::Vec2;

// Knows the size of two sprites and gives nullopt for any other name. The two sizes differ from
// each other and from the 100x100 that NewImage gives by default, so an image's size tells which
// sprite, if any, set it.
class Sizes : public engine::ISpriteCatalog {
public:
    std::optional<Vec2> SpriteSize(std::string_view name) override {
        if (name == "On") return Vec2{40, 20};
        if (name == "Off") return Vec2{30, 30};
        return std::nullopt;
    }
};

// Each test gets its own "Main" scene and the Sizes catalog, which the sprite switch test needs
// for its size checks.
class Switches : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneManager::Register("Main", [](engine::Scene&) {});
        engine::SceneManager::Load("Main");
        engine::SpriteCatalog::Set(std::make_shared<Sizes>());
    }
    void TearDown() override {
        // The catalog is installed through a static call and is not held by the fixture, so it is
        // taken out by hand, before the engine shuts down.
        engine::SpriteCatalog::Set(nullptr);
        engine::App::Shutdown();
    }
    // The Image is added to the same object as the sized RectTransform, so tests can read the size
    // back through the image's rectTransform().
    static engine::Image* NewImage(const char* name, Vec2 size = {100, 100}) {
        engine::RectTransform* rect = engine::UIFactory::CreateObject(name);
        rect->SetSizeDelta(size);
        return rect->GetObject().AddComponent<engine::Image>();
    }
};

bool Near(const Color& a, const Color& b) {
    // One byte step in a colour is 1/255, about 0.0039, so a tolerance of 1e-6 takes up float
    // rounding and still tells neighbouring byte values apart.
    auto n = [](float x, float y) { return std::abs(x - y) < 1e-6f; };
    return n(a.r, b.r) && n(a.g, b.g) && n(a.b, b.b) && n(a.a, b.a);
}

TEST_F(Switches, ColoursAreTheBytesOfRgbaEachOver255) {
    struct Case {
        std::uint32_t rgba;
        Color color;
    };
    // The highest byte is red and the lowest alpha: 0xFF000080 splits into FF, 00, 00, 80 and
    // gives red 1, green 0, blue 0 and alpha 128/255, about 0.5. The last case has four different
    // bytes, so two swapped channels cannot go unnoticed.
    const Case cases[] = {
        {0xFF000080u, {1, 0, 0, 128 / 255.0f}},
        {0x00FF00FFu, {0, 1, 0, 1}},
        {0x0000FF00u, {0, 0, 1, 0}},
        {0x11223344u, {0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 0x44 / 255.0f}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(lm::ColorSwitcher::FromRgba32(c.rgba), c.color)) << std::hex << c.rgba;
}

TEST_F(Switches, EachLookShowsTheStateSetAndSwitchInvertsIt) {
    // The looks share these images: the single and the multi colour switch both paint a, and the
    // multi and the sprite switch both use b. That works because each case sets its own state
    // before it looks at the result.
    engine::Image* a = NewImage("A");
    engine::Image* b = NewImage("B");
    engine::Object* shown = engine::Object::Create("Shown");
    engine::Object* also = engine::Object::Create("Also");

    auto* active = engine::Object::Create("Active")->AddComponent<lm::ActiveSwitcher>();
    active->_gameObjects = {shown, also};
    auto* color = engine::Object::Create("Color")->AddComponent<lm::ColorSwitcher>();
    color->_graphic = a;
    color->_activatedState = 0x00FF00FFu;
    color->_deactivatedState = 0xFF000080u;
    auto* multi = engine::Object::Create("Multi")->AddComponent<lm::ColorSwitcherMulti>();
    multi->_graphics = {a, b};
    multi->_activatedState = 0x0000FFFFu;
    multi->_deactivatedState = 0x00000000u;
    auto* sprite = engine::Object::Create("Sprite")->AddComponent<lm::SpriteSwitcher>();
    sprite->_image = b;
    sprite->_activatedSprite = "On";
    sprite->_deactivatedSprite = "Off";

    // The checks read the targets, not the switcher. With two targets, showsOff is more than the
    // opposite of showsOn: a pair of which only one has changed fails both.
    struct Case {
        lm::ASwitcher* switcher;
        std::function<bool()> showsOn;
        std::function<bool()> showsOff;
    };
    const Case cases[] = {
        {active, [&] { return shown->ActiveSelf() && also->ActiveSelf(); },
         [&] { return !shown->ActiveSelf() && !also->ActiveSelf(); }},
        {color, [&] { return Near(a->color(), {0, 1, 0, 1}); }, [&] { return Near(a->color(), {1, 0, 0, 128 / 255.0f}); }},
        {multi, [&] { return Near(a->color(), {0, 0, 1, 1}) && Near(b->color(), {0, 0, 1, 1}); },
         [&] { return Near(a->color(), {0, 0, 0, 0}) && Near(b->color(), {0, 0, 0, 0}); }},
        {sprite, [&] { return b->sprite() == "On"; }, [&] { return b->sprite() == "Off"; }},
    };
    // The steps go on, off, on, off: SetState(true), Switch, Switch, SetState(false). So Switch is
    // tried in both directions and SetState with both values, and each step has to change what is
    // shown.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        c.switcher->SetState(true);
        EXPECT_TRUE(c.switcher->IsActive());
        EXPECT_TRUE(c.showsOn());
        c.switcher->Switch();
        EXPECT_FALSE(c.switcher->IsActive());
        EXPECT_TRUE(c.showsOff());
        c.switcher->Switch();
        EXPECT_TRUE(c.showsOn());
        c.switcher->SetState(false);
        EXPECT_TRUE(c.showsOff());
    }
}

TEST_F(Switches, TheSpriteSwitchTakesTheSpritesSizeOnlyWhenAsked) {
    engine::Image* image = NewImage("Image", {100, 100});
    auto* sprite = engine::Object::Create("Sprite")->AddComponent<lm::SpriteSwitcher>();
    sprite->_image = image;
    sprite->_activatedSprite = "On";
    sprite->_deactivatedSprite = "Off";
    // Taking the sprite's size is the default; a user of the switcher has to turn it off to keep
    // the image's own size.
    EXPECT_TRUE(sprite->_isNeedNativeSize);
    sprite->SetState(true);
    EXPECT_EQ(image->rectTransform()->sizeDelta(), (Vec2{40, 20}));
    sprite->SetState(false);
    EXPECT_EQ(image->rectTransform()->sizeDelta(), (Vec2{30, 30}));
    sprite->_isNeedNativeSize = false;
    // The last state left the image at 30x30, so it is put back to 100x100. The "On" sprite must
    // then appear without its 40x20 being applied.
    image->rectTransform()->SetSizeDelta({100, 100});
    sprite->SetState(true);
    EXPECT_EQ(image->sprite(), "On");
    EXPECT_EQ(image->rectTransform()->sizeDelta(), (Vec2{100, 100}));
}

TEST_F(Switches, ASwitchWhoseTargetsAreGoneShowsNothingAndDoesNotFail) {
    engine::Object* gone = engine::Object::Create("Gone");
    engine::Image* image = NewImage("Image");
    auto* active = engine::Object::Create("Active")->AddComponent<lm::ActiveSwitcher>();
    active->_gameObjects = {gone};
    auto* sprite = engine::Object::Create("Sprite")->AddComponent<lm::SpriteSwitcher>();
    sprite->_image = image;
    // The targets are destroyed only after the switchers were given them, so the switchers have
    // something assigned that no longer exists. Destroying them first would test a different case.
    engine::Object::DestroyImmediate(gone);
    engine::Object::DestroyImmediate(&image->GetObject());
    active->Switch();
    sprite->Switch();
    // The stored state still flips when there is nothing to show it on. Both switchers were never
    // set before, so this also fixes that they start inactive and that one Switch makes them
    // active.
    EXPECT_TRUE(active->IsActive());
    EXPECT_TRUE(sprite->IsActive());
}

TEST_F(Switches, ASettingsRowTakesEachStatesBackgroundAndRunsItsListener) {
    engine::Image* bg = NewImage("Row");
    auto* row = bg->GetObject().AddComponent<lm::SettingsButton>();
    row->_bg = bg;
    row->_btn = bg->GetObject().AddComponent<engine::Button>();
    row->_topSprite = "Top";
    row->_middleSprite = "Middle";
    row->_bottomSprite = "Bottom";
    struct Case {
        lm::SettingsButtonState state;
        const char* sprite;
    };
    // The first three states each expect another sprite than the one before, so a SetState that
    // did nothing would fail. The value 7 is no named state and must come out as the middle
    // background.
    const Case cases[] = {{lm::SettingsButtonState::bottom, "Bottom"},
                          {lm::SettingsButtonState::top, "Top"},
                          {lm::SettingsButtonState::middle, "Middle"},
                          {static_cast<lm::SettingsButtonState>(7), "Middle"}};
    for (const Case& c : cases) {
        row->SetState(c.state);
        EXPECT_EQ(bg->sprite(), c.sprite) << static_cast<int>(c.state);
    }
    int clicks = 0;
    // An empty listener goes in first. The press below must get past it and still run the second
    // listener exactly once.
    row->AddListener({});
    row->AddListener([&] { ++clicks; });
    EXPECT_EQ(row->Button(), row->_btn);
    row->Button()->Press();
    EXPECT_EQ(clicks, 1);
}

// A toggle with its knob and animator, as a template would make it.
struct ToggleParts {
    // The toggle, its SwitchToggle and the animator sit on one object, and the knob is a child of
    // it. Hiding the toggle's object therefore hides all four together.
    engine::Toggle* toggle;
    lm::SwitchToggle* switchToggle;
    lm::SwitchAnimator* animator;
    engine::RectTransform* knob;
};

ToggleParts MakeToggle() {
    engine::RectTransform* rect = engine::UIFactory::CreateObject("Switch");
    engine::RectTransform* knob = engine::UIFactory::CreateObject("Knob", rect);
    auto* animator = rect->GetObject().AddComponent<lm::SwitchAnimator>();
    animator->_knob = knob;
    // The state names are also the animator's parameter names: a change to off sets "switch-off"
    // to true, and the knob goes to that state's position, x = -30.
    animator->_states = {{"switch-on", {30, 0}}, {"switch-off", {-30, 0}}};
    auto* toggle = rect->GetObject().AddComponent<engine::Toggle>();
    auto* sw = rect->GetObject().AddComponent<lm::SwitchToggle>();
    sw->switchAnimator = animator;
    return {toggle, sw, animator, knob};
}

TEST_F(Switches, AToggleChangeSetsItsParameterAndMovesTheKnobByAShortTween) {
    ToggleParts p = MakeToggle();
    // The flag stays false until the first change of the toggle. The re-enable test below depends
    // on this difference between a fresh toggle and a changed one.
    EXPECT_FALSE(p.switchToggle->initialized);
    // Setting the toggle to off must reach the switch as a real change, because that is what turns
    // initialized to true.
    p.toggle->SetIsOn(false);
    EXPECT_FALSE(p.switchToggle->active);
    EXPECT_TRUE(p.switchToggle->initialized);
    EXPECT_TRUE(p.animator->GetBool("switch-off"));
    // After 0.05 s the knob must be strictly between 0 and -30, which rules out both a jump and a
    // knob that has not started. After 0.3 s more it must rest exactly on -30, so a longer tween
    // would fail here.
    lmtest::FrameDriver::RunFor(0.05);
    const float midway = p.knob->anchoredPosition().x;
    EXPECT_LT(midway, 0.0f);
    EXPECT_GT(midway, -30.0f);
    lmtest::FrameDriver::RunFor(0.3);
    EXPECT_EQ(p.knob->anchoredPosition(), (Vec2{-30, 0}));
    EXPECT_EQ(p.animator->CurrentState(), "switch-off");

    p.toggle->SetIsOn(true);
    EXPECT_TRUE(p.switchToggle->active);
    EXPECT_TRUE(p.animator->GetBool("switch-on"));
    // Only one parameter may be true at a time: setting the new one has to clear the old one.
    EXPECT_FALSE(p.animator->GetBool("switch-off"));
    lmtest::FrameDriver::RunFor(0.3);
    EXPECT_EQ(p.knob->anchoredPosition(), (Vec2{30, 0}));
}

TEST_F(Switches, ReEnabledTheToggleShowsItsValueAtOnceOnlyAfterAChange) {
    ToggleParts fresh = MakeToggle();
    // The x of 5 belongs to neither state, so any move to 30 or -30 on enabling would show.
    fresh.knob->SetAnchoredPosition({5, 0});
    fresh.toggle->GetObject().SetActive(false);
    fresh.toggle->GetObject().SetActive(true);
    EXPECT_EQ(fresh.knob->anchoredPosition(), (Vec2{5, 0}));  // never changed: left as it is

    ToggleParts p = MakeToggle();
    p.toggle->SetIsOn(false);
    // No frame has run since the change, so the tween cannot have brought the knob to -30 yet.
    // Finding it there right after enabling, again without a frame, proves that it was placed
    // directly.
    p.toggle->GetObject().SetActive(false);  // hidden mid-move
    p.toggle->GetObject().SetActive(true);
    EXPECT_EQ(p.knob->anchoredPosition(), (Vec2{-30, 0}));
    // More time passes to check that no leftover of the interrupted tween pulls the knob away
    // again.
    lmtest::FrameDriver::RunFor(0.3);
    EXPECT_EQ(p.knob->anchoredPosition(), (Vec2{-30, 0}));
}

}  // namespace
