// The in-app review stand-in: each step answers on the next frame with what
// its asset (or a --config override) sets, and the calls go to its log.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/Resources.h"
#include "engine/json/Json.h"
#include "engine/sdk/InAppReview.h"
#include "engine/sdk/StandInLog.h"
#include "support/FrameDriver.h"
#include "support/TestEnv.h"

namespace {

namespace review = engine::sdk::review;
using lmtest::FrameDriver;
using review::ReviewErrorCode;
using review::ReviewInfo;
using review::ReviewManager;

// What the request step answered. The info is empty when the step failed, so a caller checks it
// before launching.
struct Requested {
    std::optional<ReviewInfo> info;
    ReviewErrorCode error = ReviewErrorCode::NoError;
};

// Steps one frame between two checks, so an answer given inside the call and one that comes later
// than the next frame both fail the test. With no answer the fallback is an error without info,
// which keeps the caller from launching.
Requested Request() {
    std::optional<Requested> got;
    ReviewManager::RequestReviewFlow([&](std::optional<ReviewInfo> info, ReviewErrorCode e) { got = {info, e}; });
    EXPECT_FALSE(got) << "never inside the call";
    FrameDriver::Step();
    EXPECT_TRUE(got) << "on the next frame";
    return got.value_or(Requested{std::nullopt, ReviewErrorCode::InvalidRequest});
}

// Waits for its answer in the same way as Request. A missing answer is reported by the expectation
// after the step, not by the returned code, which is then NoError.
ReviewErrorCode Launch(const ReviewInfo& info) {
    std::optional<ReviewErrorCode> got;
    ReviewManager::LaunchReviewFlow(info, [&](ReviewErrorCode e) { got = e; });
    EXPECT_FALSE(got) << "never inside the call";
    FrameDriver::Step();
    EXPECT_TRUE(got) << "on the next frame";
    return got.value_or(ReviewErrorCode::NoError);
}

// Gives lines such as "launch NoError". A record without one of the fields shows "?", which
// matches no expected line.
std::vector<std::string> LogLines() {
    std::vector<std::string> out;
    for (const auto& r : engine::sdk::StandInLog::Read(review::kLogFile))
        out.push_back(r.value("op", "?") + " " + r.value("error", "?"));
    return out;
}

struct Case {
    const char* name;
    engine::Json config;  // the asset's override; null: the shipped asset
    ReviewErrorCode request;
    ReviewErrorCode launch;  // NoError also when the launch is not reached
    std::vector<std::string> log;
};

TEST(InAppReview, EachStepAnswersWhatItsAssetSays) {
    const std::vector<Case> cases = {
        {"shipped asset", nullptr, ReviewErrorCode::NoError, ReviewErrorCode::NoError,
         {"request NoError", "launch NoError"}},
        {"request fails", {{"requestError", "PlayStoreNotFound"}}, ReviewErrorCode::PlayStoreNotFound,
         ReviewErrorCode::NoError, {"request PlayStoreNotFound"}},
        {"launch fails", {{"launchError", "ErrorLaunchingFlow"}}, ReviewErrorCode::NoError,
         ReviewErrorCode::ErrorLaunchingFlow, {"request NoError", "launch ErrorLaunchingFlow"}},
        {"unknown request name fails", {{"requestError", "Sometimes"}}, ReviewErrorCode::ErrorRequestingFlow,
         ReviewErrorCode::NoError, {"request ErrorRequestingFlow"}},
        {"unknown launch name fails", {{"launchError", 7}}, ReviewErrorCode::NoError,
         ReviewErrorCode::ErrorLaunchingFlow, {"request NoError", "launch ErrorLaunchingFlow"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is compared as a whole at the end of the case, so lines of the case before must
        // be gone.
        std::remove(engine::sdk::StandInLog::PathOf(review::kLogFile).c_str());
        ReviewManager::Restart();
        // A null config still sets an empty object, which replaces the override of the case before
        // and lets the shipped asset answer.
        engine::Resources::SetOverrides(c.config.is_null() ? engine::Json::object()
                                                           : engine::Json{{review::kConfigAsset, c.config}});
        const Requested r = Request();
        EXPECT_EQ(r.error, c.request);
        EXPECT_EQ(r.info.has_value(), c.request == ReviewErrorCode::NoError);
        if (r.info) {
            EXPECT_EQ(Launch(*r.info), c.launch);
        }
        EXPECT_EQ(LogLines(), c.log);
        // Two log lines mean the launch was reached. "launch fails" has two lines but a failed
        // launch, so 0; "request fails" has a NoError launch but only one line, so also 0.
        EXPECT_EQ(ReviewManager::LaunchedCount(), c.log.size() == 2 && c.launch == ReviewErrorCode::NoError ? 1 : 0);
    }
}

TEST(InAppReview, ATokenLaunchesOneFlowOnly) {
    engine::Resources::SetOverrides(engine::Json::object());
    const Requested r = Request();
    ASSERT_TRUE(r.info);
    EXPECT_EQ(Launch(*r.info), ReviewErrorCode::NoError);
    // The first launch used up the token, so the same info is refused now.
    EXPECT_EQ(Launch(*r.info), ReviewErrorCode::InvalidRequest);
    EXPECT_EQ(Launch(ReviewInfo{r.info->token + 100}), ReviewErrorCode::InvalidRequest);
    // The two refused launches do not count.
    EXPECT_EQ(ReviewManager::LaunchedCount(), 1);
    const Requested again = Request();
    ASSERT_TRUE(again.info);
    EXPECT_NE(again.info->token, r.info->token);
    EXPECT_EQ(Launch(*again.info), ReviewErrorCode::NoError);
}

}  // namespace
