/*
 * Answers the two review steps from the configuration asset, with no service behind them. A
 * request issues a numbered token and remembers it; a launch uses that token up and counts a flow
 * that succeeds. Each step settles its outcome and logs it within the call, and leaves just the
 * callback to NextFrame.
 */
#include "engine/sdk/InAppReview.h"

#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/json/Json.h"
#include "engine/sdk/NextFrame.h"
#include "engine/sdk/StandInLog.h"

namespace engine::sdk::review {
namespace {

struct State {
    std::uint64_t lastToken = 0;
    std::set<std::uint64_t> handedOut;
    int launched = 0;
};
State& S() {
    static State s;
    return s;
}

// The configured answer of one step; an unknown name fails the step.
ReviewErrorCode Configured(const char* member, ReviewErrorCode onUnknown) {
    Json j = Json::object();
    if (Resources::Exists(kConfigAsset) || Resources::Overrides().contains(kConfigAsset))
        if (auto loaded = Resources::LoadJson(kConfigAsset); loaded && loaded->is_object()) j = std::move(*loaded);
    auto it = j.find(member);
    // An absent member means success, while one of another type or with an unknown name, such as
    // the number 2, falls through to the warning and onUnknown.
    if (it == j.end()) return ReviewErrorCode::NoError;
    if (it->is_string())
        if (auto code = EnumParse<ReviewErrorCode>(it->get<std::string>())) return *code;
    Log::Warning("[InAppReview] '{}' of '{}' is no error code: the step fails", member, kConfigAsset);
    return onUnknown;
}

OrderedJson Record(const char* op, ReviewErrorCode error) {
    return {{"op", op}, {"error", EnumNameString(error)}};
}

}  // namespace

void ReviewManager::RequestReviewFlow(RequestCompletion onCompleted) {
    const ReviewErrorCode error = Configured("requestError", ReviewErrorCode::ErrorRequestingFlow);
    std::optional<ReviewInfo> info;
    OrderedJson record = Record("request", error);
    if (error == ReviewErrorCode::NoError) {
        // The increment comes first, so tokens start at 1 and a default ReviewInfo with token 0
        // matches none.
        info = ReviewInfo{++S().lastToken};
        S().handedOut.insert(info->token);
        record["token"] = info->token;
    }
    StandInLog::Append(kLogFile, record);
    NextFrame::Run([done = std::move(onCompleted), info, error] {
        if (done) done(info, error);
    });
}

void ReviewManager::LaunchReviewFlow(const ReviewInfo& info, LaunchCompletion onCompleted) {
    ReviewErrorCode error = ReviewErrorCode::InvalidRequest;
    // erase both tests the token and uses it up, before the configured answer is read, so a launch
    // that fails by configuration spends its token too.
    if (S().handedOut.erase(info.token) > 0) error = Configured("launchError", ReviewErrorCode::ErrorLaunchingFlow);
    if (error == ReviewErrorCode::NoError) ++S().launched;
    OrderedJson record = Record("launch", error);
    record["token"] = info.token;
    StandInLog::Append(kLogFile, record);
    NextFrame::Run([done = std::move(onCompleted), error] {
        if (done) done(error);
    });
}

int ReviewManager::LaunchedCount() { return S().launched; }

void ReviewManager::Restart() { S() = State{}; }

}  // namespace engine::sdk::review
