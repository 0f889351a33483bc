/*
 * Maps a single platform flag to its name; a combined mask such as Firebase | Adjust (3) matches
 * no case and gives "None".
 */
#include "services/analytics/AnalyticPlatforms.h"

namespace lm {

const char* AnalyticPlatformName(AnalyticPlatforms flag) {
    switch (flag) {
        case AnalyticPlatforms::Firebase: return "Firebase";
        case AnalyticPlatforms::Adjust: return "Adjust";
        case AnalyticPlatforms::Facebook: return "Facebook";
        case AnalyticPlatforms::Engine: return "Engine";
        case AnalyticPlatforms::Huawei: return "Huawei";
        default: return "None";
    }
}

}  // namespace lm
