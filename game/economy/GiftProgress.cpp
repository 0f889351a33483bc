/*
 * Places a level count between two gift steps, using the table up to its last entry and plain
 * arithmetic beyond it. ReturnLastAndCurrentInfo finds the next step first, because past the table
 * the start is derived from it.
 */
#include "game/economy/GiftProgress.h"

#include <algorithm>
#include <limits>

namespace Client::Scripts {

const std::vector<int>& GiftProgress::giftLevelSteps() {
    static const std::vector<int> steps = {3,  5,  10, 15,  21,  27,  33,  39,  45,  52,  59, 69,
                                           79, 89, 100, 110, 120, 135, 150, 165, 180, 195, 215};
    return steps;
}

int GiftProgress::GetNextGiftStep(int n) {
    const auto& steps = giftLevelSteps();
    const int last = steps.back();
    if (n >= last) {
        // The smallest last + 20k above n, computed rather than counted up to
        // and held inside the integer range for absurd counts.
        const std::int64_t k = (std::int64_t{n} - last) / OutOfArrayStepRate + 1;
        // For n = 240, k is 25 / 20 + 1 = 2, giving 255.
        const std::int64_t s = last + k * OutOfArrayStepRate;
        return static_cast<int>(std::min<std::int64_t>(s, std::numeric_limits<int>::max()));
    }
    // Strictly above n, so 5 gives 10. The branch above guarantees that a match exists.
    return *std::upper_bound(steps.begin(), steps.end(), n);
}

// next must be GetNextGiftStep(n); it is used only from the last table step on.
int GiftProgress::GetStartGiftStep(int n, int next) {
    const auto& steps = giftLevelSteps();
    if (n < steps.front()) return 0;
    if (n >= steps.back()) return next - OutOfArrayStepRate;
    return *(std::upper_bound(steps.begin(), steps.end(), n) - 1);
}

// 12 levels lie between 10 and 15, giving (2, 5).
std::pair<int, int> GiftProgress::ReturnLastAndCurrentInfo(int n) {
    const int next = GetNextGiftStep(n);
    const int start = GetStartGiftStep(n, next);
    return {static_cast<int>(std::int64_t{n} - start), static_cast<int>(std::int64_t{next} - start)};
}

}  // namespace Client::Scripts
