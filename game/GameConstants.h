/*
 * Gives the game its compile-time names, numbers and colours, and holds no changing state. The
 * nested structs act as namespaces, so a short name such as CurrencyPrefsKey or Settings can occur
 * in several groups with its own text. Two lookups work over these values: GetCount goes from a
 * product id to coins, and GetMonthColor from a date to a season tint. Some store keys are spelled
 * out a second time in AppData::Keys, and the two spellings have to stay equal to reach the same
 * stored value.
 */
#pragma once
// The game's fixed vocabulary: store keys, product ids and their coin counts,
// ad and purchase placements, analytics words, and the colours of the quiz
// views. The level hosts' pass phrase is not here: it is a setting of the
// paths asset (ScriptablePaths).

#include <cstdint>
#include <string_view>

#include "engine/canvas/Geometry.h"
#include "runtime/DateTime.h"

namespace Client {

// A colour from its 0xRRGGBBAA form.
constexpr engine::Color Rgba(std::uint32_t v) {
    // Red is the top byte and alpha the lowest; each is masked out and scaled to 0..1. 0x2D3369FF
    // gives 45/255, 51/255, 105/255 and alpha 1. The alpha digits can't be left off: 0x2D3369
    // would be read as red 0, green 0x2D, blue 0x33, alpha 0x69.
    return {static_cast<float>((v >> 24) & 0xFF) / 255.0f, static_cast<float>((v >> 16) & 0xFF) / 255.0f,
            static_cast<float>((v >> 8) & 0xFF) / 255.0f, static_cast<float>(v & 0xFF) / 255.0f};
}

// Used as a named scope; the deleted constructor keeps anyone from making an object of it.
struct GameConstants {
    GameConstants() = delete;

    // Highlighter stroke width as a fraction of the cell width.
    static constexpr float CoefMarker = 0.7f;
    static constexpr const char* GdprAcceptValueKey = "gdpr_accept_value";
    static constexpr const char* PrivacyUrl = "https://lettermaze.example/privacy";
    static constexpr const char* TermsUrl = "https://lettermaze.example/terms";

    // These texts name values already stored on players' devices. Changing one makes the old value
    // unreachable, and the setting then reads as if it had never been saved.
    struct PlayerPrefsKeys {
        // Same text as AppData::Keys::ClassicGamesEnded, so the stored number counts completed
        // levels. AppData::PlayerLevel adds one: a stored 7 means player level 8.
        static constexpr const char* PlayerLevelKey = "cpl";
        static constexpr const char* PlayerName = "pln";
        static constexpr const char* LastUnfocus = "luf";
        static constexpr const char* RateUsSubmittedPrefsKey = "rus";
        static constexpr const char* TutorialCompletedPrefsKey = "tc";
        static constexpr const char* GDPRCompletedPrefsKey = "gdprc";
        static constexpr const char* LastGiftShowedPrefsKey = "lgs";
        // A template: {0} has to be filled in before use, which gives each category an entry of
        // its own.
        static constexpr const char* ForceCategoryShowed = "fcs_{0}";
        // The odd spelling is part of the stored key, and AppData::Keys::InstallDate repeats it
        // letter for letter.
        static constexpr const char* InstallDateKey = "innstdk";
        static constexpr const char* LevelExpected = "lexp";
        static constexpr const char* CurrentBrushKey = "cbk";
        static constexpr const char* CurrentBrushColorIndexKey = "cbcik";
        static constexpr const char* LastLevelBone = "last_level_bone";
        static constexpr const char* NextHungryTime = "next_hungry_time";
        static constexpr const char* BonesCount = "bones_count";
        static constexpr const char* PetTutorialShowed = "pet_tut_showed";
        static constexpr const char* BoostersTutorialShowed = "boost_tut_showed";
        static constexpr const char* FeaturesTutorialShowed = "boost_2_tut_showed";
        static constexpr const char* PrivacyPoliceAccepted = "ppa";
    };

    // Mirrors the members of Lives under different texts. Both sets name preferences, so a text
    // shared between them would make coins and lives overwrite each other.
    struct Coins {
        static constexpr const char* CurrencyPrefsKey = "ccc";
        // Belongs to coins despite the leading l; the lives counterpart is "llrt", one letter
        // away.
        static constexpr const char* LastRestoreTimePrefsKey = "lcrt";
        static constexpr const char* EndUnlimitedTimePrefsKey = "ceut";
        static constexpr const char* SkipInterstitialPrefsKey = "csi";
        static constexpr const char* AllCoinsRestoreTimeKey = "acrt";
        static constexpr const char* CoinRestoreTimeSaveKey = "crts";
        static constexpr const char* StartRestoreTimerKey = "csrt";
        static constexpr int RewardCount = 1;
    };

    // The lives half of the pair. A key added here usually needs a distinct counterpart in Coins
    // if both currencies are to behave alike.
    struct Lives {
        static constexpr const char* CurrencyPrefsKey = "lcc";
        static constexpr const char* LastRestoreTimePrefsKey = "llrt";
        static constexpr const char* EndUnlimitedTimePrefsKey = "leut";
        static constexpr const char* SkipInterstitialPrefsKey = "lsi";
        // The same entry that AppData::Keys::LivesEndRestore names.
        static constexpr const char* AllLivesRestoreTimeKey = "alrt";
        static constexpr const char* LifeRestoreTimeSaveKey = "lrts";
        static constexpr const char* StartRestoreTimerKey = "srt";
        static constexpr int RewardCount = 1;
    };

    // A coin pack takes three matching parts: its id, its count and a branch in GetCount. Without
    // the branch the pack is worth 0 coins.
    struct Products {
        static constexpr const char* RemoveAdsKey = "remove_ads";
        static constexpr const char* CoinsSmallPackKey = "coins_small_pack";
        static constexpr const char* CoinsMediumPackKey = "coins_medium_pack";
        static constexpr const char* CoinsBigPackKey = "coins_big_pack";
        static constexpr int CoinsSmallPackCount = 100;
        static constexpr int CoinsMediumPackCount = 350;
        static constexpr int CoinsBigPackCount = 600;
        // Coins of a coin pack; 0 for any other product.
        static int GetCount(std::string_view productId);
    };

    // Says where a purchase was started. The texts are values in their own right, so "cristals"
    // has to be kept as spelled wherever it is compared.
    struct PurchasePlacement {
        static constexpr const char* NotEnoughLivesPopup = "not_enough_lives_popup";
        static constexpr const char* NotEnoughCristalsPopup = "not_enough_cristals_popup";
        static constexpr const char* NotEnoughCoinsPopup = "not_enough_coins_popup";
        static constexpr const char* MainMenu = "main_menu";
        static constexpr const char* Settings = "settings";
        static constexpr const char* Shop = "shop";
        static constexpr const char* SpecialOffer = "special_offer";
    };

    // Several names differ from their texts: BackToMain is "main", EndLevelWindow is
    // "double_present" and EndLevelWindowInter is "win_screen". Search for the text as well as the
    // name when tracing a placement.
    struct AdsPlacement {
        static constexpr const char* LevelStart = "level_start";
        static constexpr const char* SettingsClose = "settings_close";
        static constexpr const char* BackToMain = "main";
        static constexpr const char* FreeGems = "free_gems";
        static constexpr const char* BonusGift = "bonus_gift_rewarded";
        static constexpr const char* SpecialGift = "special_gift";
        static constexpr const char* EndLevelWindow = "double_present";
        static constexpr const char* EndLevelWindowInter = "win_screen";
        static constexpr const char* NotEnoughCoinsWindow = "out_of_coins";
    };

    // "main" also occurs in AdsPlacement and "settings" in PurchasePlacement, so the text alone
    // doesn't tell which group a value came from.
    struct TutorialPlacement {
        static constexpr const char* Main = "main";
        static constexpr const char* Settings = "settings";
    };

    struct SpecialOfferPlacement {
        static constexpr const char* TutorialEnd = "end_tutor";
        static constexpr const char* LevelEnd = "end_level";
    };

    struct Analytics {
        static constexpr const char* NotificationPermissionAcceptKey = "anpa";
        // Short words for a player's choice or the thing involved. NoThanksKey is "no" while
        // NoAdsKey is "no_ads", so match the whole word, not a prefix.
        struct Params {
            static constexpr const char* BuyKey = "buy";
            static constexpr const char* AdsKey = "ads";
            static constexpr const char* CloseKey = "close";
            static constexpr const char* NoAdsKey = "no_ads";
            static constexpr const char* CoinsKey = "coins";
            static constexpr const char* UnitKey = "unit";
            static constexpr const char* GiftKey = "gift";
            static constexpr const char* GetKey = "get";
            static constexpr const char* NoThanksKey = "no";
            static constexpr const char* YesKey = "yes";
        };
    };

    struct Localization {
        // Same entry as AppData::Keys::CurrentLanguage, which holds the language as a number.
        static constexpr const char* LanguageCurrentKey = "lang";
        static constexpr const char* LanguageNameKey = "language_{0}";
    };

    struct TimerKey {
        static constexpr const char* FastAnswer = "fast_answer_time";
    };

    // The quiz, journey and daily modes that the game carries but never opens.
    static constexpr const char* LeagueNameKeyTemplate = "leaderboard_league_{0}";
    static constexpr int QuestionsInLevelCount = 5;
    static constexpr int QuestionsInJourneyLevelCount = 5;
    static constexpr int QuestionsInQuizLevelCount = 10;
    // Capital MM is the month; lowercase mm would mean minutes. With year first and zero padding,
    // as in 2024-03-09, dates sort in time order even as text.
    static constexpr const char* DailyDateTimeFormat = "yyyy-MM-dd";

    // The initialisers need Rgba at compile time, so it stands outside GameConstants: a constexpr
    // member function can't be used this way before its class is complete.
    struct GameColors {
        static constexpr engine::Color TimerRegular = Rgba(0x2D3369FF);
        static constexpr engine::Color TimerWarning = Rgba(0xEF5350FF);
        // Valid indexes are 0 to 8. The array size is written out, so a tenth colour needs the 9
        // raised too.
        static constexpr engine::Color Leagues[9] = {Rgba(0x4CAF50FF), Rgba(0x8BC34AFF), Rgba(0xC5D61FFF),
                                                     Rgba(0xFFB800FF), Rgba(0xFB5B29FF), Rgba(0xE91E63FF),
                                                     Rgba(0x9C27B0FF), Rgba(0x673AB7FF), Rgba(0x3F51B5FF)};
        // The four season tints end in E1, an alpha of 225/255 or about 0.88, so they let a little
        // of the background through; the timer and league colours are opaque.
        static constexpr engine::Color WinterColor = Rgba(0x79D6DCE1);
        static constexpr engine::Color SpringColor = Rgba(0xBDE167E1);
        static constexpr engine::Color SummerColor = Rgba(0xFFD66BE1);
        static constexpr engine::Color AutumnColor = Rgba(0xF69D6BE1);
    };

    // The season tint of the date's month: March to May spring, June to
    // August summer, September to November autumn, else winter.
    static engine::Color GetMonthColor(const lm::DateTime& date);
};

}  // namespace Client
