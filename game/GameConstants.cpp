/*
 * Maps a product id to its coin count and a date's month to a season colour, both from the
 * header's constants and both with a default when nothing matches.
 */
#include "game/GameConstants.h"

namespace Client {

int GameConstants::Products::GetCount(std::string_view productId) {
    // Compares the text, not the pointer, and case matters.
    if (productId == CoinsSmallPackKey) return CoinsSmallPackCount;
    if (productId == CoinsMediumPackKey) return CoinsMediumPackCount;
    if (productId == CoinsBigPackKey) return CoinsBigPackCount;
    return 0;
}

engine::Color GameConstants::GetMonthColor(const lm::DateTime& date) {
    const int month = date.Month();
    if (month >= 3 && month <= 5) return GameColors::SpringColor;
    if (month >= 6 && month <= 8) return GameColors::SummerColor;
    if (month >= 9 && month <= 11) return GameColors::AutumnColor;
    // Months 12, 1 and 2 end up here.
    return GameColors::WinterColor;
}

}  // namespace Client
