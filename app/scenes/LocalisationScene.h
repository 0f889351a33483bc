#pragma once
// The localisation scene (--scene Localisation): the tables and fonts start
// as at boot, with the language of the environment's locale, and show
// texts built by rules, a per-language image, the four faces, a Chinese
// line, language buttons and the current state.
//
//   Canvas/Title                      the game's name ("Letter_Maze"), Heavy face
//   Canvas/Rules/Plain                "main_menu_new_game_btn"
//   Canvas/Rules/Formatted            "wnd_free_gems_text_2" filled with 50
//   Canvas/Rules/Upcase               "settings_wnd_title" upper-cased
//   Canvas/Rules/Affixed              "menu_tab_home" between "[" and "]"
//   Canvas/Rules/Missing              a key no table has: the key itself
//   Canvas/Rules/Untranslated         the same key, empty when untranslated
//   Canvas/Flag                       a LocalizationImage (English, Chinese, Russian sprites)
//   Canvas/Faces/<Heavy|Medium|Regular|Multi>   "Letter_Maze" in each face
//   Canvas/Chinese                    a Chinese sample line in the Regular face
//   Canvas/Languages/<English|Chinese|Russian>  switch the language (shown once loaded)
//   Canvas/Status                     "<CurrentLanguage> loaded" or "<CurrentLanguage> loading"

namespace app {

class LocalisationScene {
public:
    static constexpr const char* kName = "Localisation";
    // A key that no table holds.
    static constexpr const char* kMissingKey = "scene_no_such_key";
    // Registers the scene builder with the SceneManager.
    static void Register();
};

}  // namespace app
