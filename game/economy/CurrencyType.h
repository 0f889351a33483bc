#pragma once
// The currencies and rewards shared by the wallet, the store and analytics;
// the numbers are stored and sent as they are. The wallet keeps only Coin
// and Life; Star belongs to the dormant daily mode, the last three name
// boosters of the dormant quiz mode.

#include "engine/core/NamedEnum.h"

namespace Client {

enum class CurrencyType { Life = 0, Star = 1, Coin = 3, HalfAnswers = 20, PeopleVoice = 21, Hint = 22 };

}  // namespace Client

LM_ENUM_NAMES(Client::CurrencyType, Life, Star, Coin, HalfAnswers, PeopleVoice, Hint)
