// The localisation scene run headless in two locales: its texts from the
// English table with their fallbacks, and the Chinese line drawn with the
// system font's glyphs only where the locale asks for Chinese.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <SDL_image.h>

#include <cstdlib>
#include <string>

#include "support/TestEnv.h"

namespace {

const char* kScript =
    "wait-until Canvas/Languages active 20000\n"
    "frames 1\n"
    "expect-text Canvas/Status {STATUS}\n"
    "expect-text Canvas/Title Letter Maze\n"
    "expect-text Canvas/Rules/Plain New game\n"
    "expect-text Canvas/Rules/Formatted Watch a short video and get 50 coins\n"
    "expect-text Canvas/Rules/Upcase SETTINGS\n"
    "expect-text Canvas/Rules/Affixed [Home]\n"
    "expect-text Canvas/Rules/Missing scene_no_such_key\n"
    "expect-text Canvas/Rules/Untranslated\n"
    "expect-text Canvas/Faces/Heavy Letter Maze\n"
    "expect-text Canvas/Faces/Multi Letter Maze\n"
    "expect-text Canvas/Languages/English English\n"
    "expect-text Canvas/Languages/Chinese Chinese\n"
    "screenshot {SHOT}\n"
    "tap Canvas/Languages/English\n"
    "expect-text Canvas/Status en loaded\n"
    "quit\n";

std::string Replace(std::string s, const std::string& what, const std::string& with) {
    s.replace(s.find(what), what.size(), with);
    return s;
}

// Runs the scene under a locale; the exit code and what it printed to stderr.
std::pair<int, std::string> RunInLocale(const lmtest::TempDir& dir, const std::string& locale,
                                        const std::string& status, const std::string& shot) {
    lmtest::WriteFile(dir / "script.txt", Replace(Replace(kScript, "{STATUS}", status), "{SHOT}", shot));
    const std::string cmd = "env -u LANGUAGE -u LC_MESSAGES LANG=C LC_ALL=" + locale + " " +
                            std::string(LM_BINARY_DIR) + "/lettermaze --headless --scene Localisation --data-dir " +
                            (dir / "data") + " --script " + (dir / "script.txt") + " >/dev/null 2>" +
                            (dir / "stderr.txt");
    const int status_ = std::system(cmd.c_str());
    return {WIFEXITED(status_) ? WEXITSTATUS(status_) : -1, lmtest::ReadFile(dir / "stderr.txt")};
}

// The Chinese line's band of the 540 x 960 screenshot, as ARGB pixels.
std::vector<Uint32> ChineseBand(const std::string& png) {
    std::vector<Uint32> band;
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return band;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    for (int y = 655; y < 705; ++y)
        for (int x = 20; x < 520; ++x) band.push_back(static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x]);
    SDL_FreeSurface(s);
    return band;
}

int Channel(Uint32 p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

TEST(LocalisationScene, EnglishTextsInBothLocalesAndChineseGlyphsOnlyInAChineseOne) {
    lmtest::TempDir dir;
    const std::string plain = dir / "c.png", chinese = dir / "zh.png";
    auto [cCode, cErr] = RunInLocale(dir, "C", "en loaded", plain);
    ASSERT_EQ(cCode, 0) << cErr;
    auto [zhCode, zhErr] = RunInLocale(dir, "zh_CN.UTF-8", "zh loaded", chinese);
    ASSERT_EQ(zhCode, 0) << zhErr;
    EXPECT_NE(zhErr.find("danvik_zh"), std::string::npos) << "no Chinese table ships: " << zhErr;

    const auto boxes = ChineseBand(plain), glyphs = ChineseBand(chinese);
    ASSERT_EQ(boxes.size(), 500u * 50u);
    ASSERT_EQ(glyphs.size(), boxes.size());
    int differ = 0, glyphInk = 0, boxInk = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        bool changed = false;
        for (int shift : {0, 8, 16})
            changed = changed || std::abs(Channel(glyphs[i], shift) - Channel(boxes[i], shift)) > 60;
        differ += changed ? 1 : 0;
        glyphInk += Channel(glyphs[i], 16) < 128 ? 1 : 0;
        boxInk += Channel(boxes[i], 16) < 128 ? 1 : 0;
    }
    // Thin missing-glyph boxes in the C locale, the Droid font's strokes in the Chinese one.
    EXPECT_GT(boxInk, 100) << "the line is drawn in both";
    EXPECT_GT(glyphInk, 2 * boxInk);
    EXPECT_GT(differ, 800);
}

}  // namespace
