/*
 * Builds a fixed game-like screen out of canvas objects, so that runs draw the same content.
 * Register hands Build to the scene manager, and Build creates the root canvas and hangs the
 * background, top bar, board and words panel under it. Place makes a positioned rectangle, and
 * AddImage and AddText put the visible component on it. Creation order matters, because later
 * siblings are drawn over earlier ones. Sizes and letters are constants, so changing one changes
 * what the benchmarks measure.
 */
#include "BoardBenchScene.h"

#include <string>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/layout/GridLayoutGroup.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteLibrary.h"

namespace bench {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vec2;

// Text that does not parse as a colour becomes white instead of failing, so a typing error here
// shows only in the picture.
Color Hex(const char* text) { return engine::render::ParseColor(text).value_or(Color::White()); }

RectTransform* Place(const std::string& name, RectTransform* parent, Vec2 pos, Vec2 size) {
    RectTransform* rt = engine::UIFactory::CreateObject(name, parent);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

engine::Image* AddImage(RectTransform* rt, const char* sprite, Color color) {
    auto* img = rt->GetObject().AddComponent<engine::Image>();
    img->SetSprite(sprite);
    img->SetColor(color);
    return img;
}

// Text is taken out of raycasts, so a pointer over a letter or a title reaches the image behind
// it.
engine::Text* AddText(RectTransform* rt, const std::string& text, const char* font, float size, Color color) {
    auto* t = rt->GetObject().AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFont(font);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(engine::TextAnchor::MiddleCenter);
    t->SetRaycastTarget(false);
    return t;
}

// The letters row by row; the first row holds "LETTERMAZE".
constexpr const char* kLetters =
    "LETTERMAZE"
    "QWORDSPUZK"
    "FINDTHEMXA"
    "SWIPEACROS"
    "GRIDLINESB"
    "HIDDENVOWY"
    "PLAYCOINSJ"
    "DAILYSTARU"
    "HINTNOTESF"
    "BONUSLEVEL";

// Build reads this by index up to kWords, so it needs at least that many entries; a shorter list
// would be read past its end.
constexpr const char* kWordList[] = {"LETTER", "MAZE",  "WORDS", "PUZZLE", "FIND",  "SWIPE",
                                     "GRID",   "HIDDEN", "COINS", "DAILY",  "HINT",  "BONUS"};

void Build(engine::Scene&) {
    engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas");
    RectTransform* root = canvas->rectTransform();
    const Color ink = Hex("#3A2E4D");

    AddImage(engine::UIFactory::CreateStretched("Background", root), "", Hex("#F6EFE3"));

    RectTransform* bar = Place("TopBar", root, {0, 860}, {1080, 200});
    AddImage(bar, "Shapes/Rect", Hex("#8E7CC3"));
    RectTransform* back = Place("Back", bar, {-440, 0}, {130, 130});
    AddImage(back, "Buttons/Round", Color::White());
    AddImage(Place("Icon", back, {0, 0}, {84, 84}), "Icons/Back", ink)->SetRaycastTarget(false);
    AddText(Place("Title", bar, {0, 0}, {560, 140}), "Level 12", "Heavy SDF", 80, Color::White());
    RectTransform* coins = Place("Coins", bar, {370, 0}, {300, 110});
    AddImage(coins, "Panels/Dark", Color::White());
    AddImage(Place("Icon", coins, {-100, 0}, {84, 84}), "Icons/CoinGold", Color::White())->SetRaycastTarget(false);
    AddText(Place("Amount", coins, {40, 0}, {200, 100}), "1250", "Medium SDF", 60, Color::White());

    RectTransform* board = Place("Board", root, {0, 140}, {1040, 1040});
    AddImage(board, "Panels/Card", Color::White());
    constexpr float kCell = 96, kStep = 100;
    for (int r = 0; r < BoardBenchScene::kRows; ++r) {
        for (int c = 0; c < BoardBenchScene::kColumns; ++c) {
            // The 4.5 centres ten steps on the board: column 0 lies at -450 and column 9 at 450.
            // Rows are flipped so that row 0 is at the top, y = 450. Cells of 96 on a step of 100
            // leave gaps of 4.
            const Vec2 pos{(static_cast<float>(c) - 4.5f) * kStep, (4.5f - static_cast<float>(r)) * kStep};
            RectTransform* cell =
                Place("Cell_" + std::to_string(r) + "_" + std::to_string(c), board, pos, {kCell, kCell});
            AddImage(cell, "Shapes/RoundedRect", (r + c) % 2 ? Hex("#EFE6F7") : Hex("#E4F0FA"));
            // The row-major index picks the letter: row 1, column 2 gives index 12, an "O". The
            // added zero ends the one-letter string.
            const char letter[2] = {kLetters[r * BoardBenchScene::kColumns + c], 0};
            AddText(Place("Letter", cell, {0, 2}, {kCell, kCell}), letter, "Heavy SDF", 60, ink);
        }
    }
    // Over "LETTER" in the first row, under nothing: drawn after the cells.
    AddImage(Place("Highlighter", board, {-200, 450}, {590, 84}), "Shapes/Stroke", Hex("#F7D54A99"))
        ->SetRaycastTarget(false);

    RectTransform* words = Place("Words", root, {0, -680}, {1000, 380});
    AddImage(words, "Panels/Card", Color::White());
    // The grid places the words, so they get no position of their own. Three columns take 3 * 320
    // + 2 * 10 = 980 of the panel's 1000, and twelve words make four rows, 4 * 80 + 3 * 12 = 356
    // of its 380.
    auto* grid = words->GetObject().AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize({320, 80});
    grid->SetSpacing({10, 12});
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    grid->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    for (int i = 0; i < BoardBenchScene::kWords; ++i) {
        RectTransform* w = engine::UIFactory::CreateObject("Word_" + std::to_string(i), words);
        AddText(w, kWordList[i], "Medium SDF", 52, i < 3 ? Hex("#8A8096") : ink);
    }
}

}  // namespace

void BoardBenchScene::Register() { engine::SceneManager::Register(kName, Build); }

}  // namespace bench
