#pragma once
// Desktop stand-in for the store's in-app review service: two steps, each
// answered on the next frame (NextFrame), never inside the call. Request a
// review flow (a review-information token, or an error), then launch the
// flow with that token (done, or an error). The desktop shows nothing; the
// calls and their answers are written to logs/review.jsonl ("op": "request"
// or "launch"). Main thread only.
//
// The answers come from the configuration asset "InAppReview" (read at each
// call, so --config applies):
//   {"requestError": "NoError", "launchError": "NoError"}
// Each member names a ReviewErrorCode; NoError (or no asset) lets that step
// succeed. A name that is not an error code fails the step with
// ErrorRequestingFlow or ErrorLaunchingFlow (and a log line), so a broken
// asset never reads as success.
//
// A launch answers InvalidRequest for a token this run's service did not
// hand out, or one that was launched already (a token is good for one flow).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/NamedEnum.h"

namespace engine::sdk::review {

inline constexpr std::string_view kLogFile = "review.jsonl";
inline const std::string kConfigAsset = "InAppReview";

enum class ReviewErrorCode {
    NoError = 0,
    PlayStoreNotFound = 1,
    ErrorRequestingFlow = 2,
    ErrorLaunchingFlow = 3,
    InvalidRequest = 4,
};

// What a successful request hands to the launch.
struct ReviewInfo {
    std::uint64_t token = 0;
};

class ReviewManager {
public:
    using RequestCompletion = std::function<void(std::optional<ReviewInfo>, ReviewErrorCode)>;
    using LaunchCompletion = std::function<void(ReviewErrorCode)>;

    // The review information, or nullopt with the error.
    static void RequestReviewFlow(RequestCompletion onCompleted);
    static void LaunchReviewFlow(const ReviewInfo& info, LaunchCompletion onCompleted);

    // Flows launched without error in this run.
    static int LaunchedCount();
    // Forgets the tokens and the count, as a new process would start.
    static void Restart();
};

}  // namespace engine::sdk::review

LM_ENUM_NAMES(engine::sdk::review::ReviewErrorCode, NoError, PlayStoreNotFound, ErrorRequestingFlow,
              ErrorLaunchingFlow, InvalidRequest)
