// The consent platforms this build does not create: over the AppLovin MAX
// SDK's consent service, and the mock-up.

#include <gtest/gtest.h>

#include "ConsentTestSupport.h"
#include "engine/sdk/AppLovinMax.h"
#include "monetisation/consent/ApplovinConsentPlatform.h"
#include "monetisation/consent/MockupConsentPlatform.h"

namespace {

namespace al = engine::sdk::applovin;
namespace ump = engine::sdk::ump;
using lmtest::FrameDriver;

// Adds nothing to the shared fixture but a suite name of its own.
class OtherConsentPlatforms : public lmtest::ConsentTest {};

TEST_F(OtherConsentPlatforms, TheAppLovinPlatformsRegionIsTheSdksGeographyAndItsFormNeverAnswers) {
    for (bool inRegion : {true, false}) {
        SCOPED_TRACE(inRegion);
        // Both SDKs keep their state between passes, so each is restarted before the region is
        // set; otherwise the second pass would start with the first one's geography and form.
        al::MaxSdk::Restart();
        ump::ConsentSdk::Restart();
        InRegion(inRegion);
        lm::ApplovinConsentPlatform p;
        EXPECT_FALSE(p.IsConsentRegion()) << "unknown before the SDK has started";
        al::MaxSdk::InitializeSdk("key");
        ump::ConsentInformation::Update({}, nullptr);
        FrameDriver::Steps(2);
        EXPECT_EQ(p.IsConsentRegion(), inRegion);
        EXPECT_FALSE(p.IsConsentNeed());
        int answers = 0;
        // One counter serves both ways of showing the form, so a single answer from either would
        // be seen.
        auto answer = [&answers](bool) { ++answers; };
        p.PrepareConsent();
        p.ShowConsent(answer);
        p.ShowConsentFromSettings(answer);
        EXPECT_EQ(ump::ConsentSdk::IsFormShown(), inRegion) << "the SDK's consent flow for an existing user";
        // Accepting closes the form, the moment at which an answer would be due; outside the
        // region there is no form to accept.
        if (inRegion) ump::ConsentSdk::AcceptAll();
        FrameDriver::Steps(2);
        EXPECT_EQ(answers, 0);
    }
}

TEST_F(OtherConsentPlatforms, TheMockupNeedsNothingAndNeverAnswers) {
    lm::MockupConsentPlatform p;
    EXPECT_FALSE(p.IsConsentRegion());
    EXPECT_FALSE(p.IsConsentNeed());
    int answers = 0;
    p.PrepareConsent();
    p.ShowConsent([&answers](bool) { ++answers; });
    p.ShowConsentFromSettings([&answers](bool) { ++answers; });
    FrameDriver::Steps(3);
    EXPECT_EQ(answers, 0);
    EXPECT_FALSE(ump::ConsentSdk::IsFormShown());
    // The mock-up must not even reach the consent SDK: none of the calls above may leave an
    // operation in its record.
    EXPECT_TRUE(SdkOps().empty());
}

}  // namespace
