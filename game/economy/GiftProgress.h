#pragma once
// The level-gift schedule: a gift of coins is due on these completed-level
// counts, then every 20 levels after the last one (235, 255, ...).

#include <cstdint>
#include <utility>
#include <vector>

namespace Client::Scripts {

class GiftProgress {
public:
    GiftProgress() = delete;

    static constexpr int OutOfArrayStepRate = 20;
    // 3, 5, 10, ... 215, ascending.
    static const std::vector<int>& giftLevelSteps();

    // The first gift step above n.
    static int GetNextGiftStep(int n);
    // The gift step at which the stretch holding n began (0 before the first step).
    static int GetStartGiftStep(int n, int next);
    // (done, length): levels done in the current stretch and its length. A
    // gift is due when done is 0.
    static std::pair<int, int> ReturnLastAndCurrentInfo(int n);
};

}  // namespace Client::Scripts
