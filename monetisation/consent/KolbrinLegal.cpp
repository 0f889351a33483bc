/*
 * Drives start-up consent as one chain of calls over a single shared State. The Initialize
 * overloads store their arguments and pass on to the shortest one, which asks the GDPR platform;
 * its answer, or the later accept of the window, leads to EndGdprStep and from there to
 * PrepareConsent. With NoGdprPlatform the answer comes inside the request, so the chain can run
 * before Initialize returns, and whatever a later step reads has to be stored before the request.
 */
#include "monetisation/consent/KolbrinLegal.h"

#include "engine/core/Object.h"
#include "engine/core/Weak.h"
#include "engine/prefs/PlayerPrefs.h"
#include "monetisation/consent/GoogleConsentPlatform.h"
#include "monetisation/consent/IdfaHelper.h"
#include "monetisation/consent/NoGdprPlatform.h"

namespace lm {
namespace {

struct State {
    std::shared_ptr<IErrorView> errorWindow;
    bool isConsentBlockFlow = false;
    std::function<int()> cmpDays;
    std::function<void()> gdprShouldShow;
    std::function<void(bool)> gdprSuccessAccepted;
    std::string overrideGdprKey;
    engine::Connection gdprWindowAccept;
    std::shared_ptr<AGdprPlatform> gdprPlatform;
    std::unique_ptr<AConsentPlatform> consentPlatform;
    engine::Weak<lm::IdfaHelper> idfaHelper;
};

State& S() {
    static State s;
    return s;
}

template <typename... A>
std::function<void(A...)> Snapshot(const engine::Event<A...>& event) {
    // The handlers are copied into the closure, so one that connects or leaves afterwards changes
    // nothing here until PrepareConsent takes a new snapshot.
    return [handlers = event.Handlers()](A... args) {
        for (const auto& h : handlers) h(args...);
    };
}

}  // namespace

void KolbrinLegal::Initialize(IGdprPlatformView* gdprWindow, std::shared_ptr<IErrorView> errorWindow,
                              bool isConsentBlockFlow, std::function<int()> cmpDays, std::string overrideGdprKey,
                              std::function<void()> onGdprShouldShow, std::function<void(bool)> onGdprSuccessAccepted) {
    // These three go in before the call below, which may get as far as ConsentPlatform and its
    // constructor call.
    S().errorWindow = std::move(errorWindow);
    S().cmpDays = std::move(cmpDays);
    S().isConsentBlockFlow = isConsentBlockFlow;
    Initialize(gdprWindow, std::move(overrideGdprKey), std::move(onGdprShouldShow), std::move(onGdprSuccessAccepted));
}

void KolbrinLegal::Initialize(IGdprPlatformView* gdprWindow, std::string overrideGdprKey,
                              std::function<void()> onGdprShouldShow, std::function<void(bool)> onGdprSuccessAccepted) {
    // Connected before the request, because a platform may answer at once and have the window
    // shown.
    if (gdprWindow) S().gdprWindowAccept = gdprWindow->OnGdprWindowAccept().Connect(&KolbrinLegal::OnAcceptGdpr);
    Initialize(std::move(overrideGdprKey), std::move(onGdprShouldShow), std::move(onGdprSuccessAccepted));
}

void KolbrinLegal::Initialize(std::string overrideGdprKey, std::function<void()> onGdprShouldShow,
                              std::function<void(bool)> onGdprSuccessAccepted) {
    S().gdprShouldShow = std::move(onGdprShouldShow);
    S().gdprSuccessAccepted = std::move(onGdprSuccessAccepted);
    S().overrideGdprKey = std::move(overrideGdprKey);
    GdprPlatform().RequestToCheckShouldShowGDPR(&KolbrinLegal::OnGdprAnswer);
}

AGdprPlatform& KolbrinLegal::GdprPlatform() {
    if (!S().gdprPlatform) S().gdprPlatform = std::make_shared<NoGdprPlatform>(S().overrideGdprKey);
    return *S().gdprPlatform;
}

// To decide the start-up question, a platform has to be set before Initialize asks; after a null,
// the next GdprPlatform call builds the default again.
void KolbrinLegal::SetGdprPlatform(std::shared_ptr<AGdprPlatform> platform) { S().gdprPlatform = std::move(platform); }

AConsentPlatform& KolbrinLegal::ConsentPlatform() {
    // The stored values are passed on at this moment, so a later Initialize does not rebuild a
    // platform that already exists.
    if (!S().consentPlatform)
        S().consentPlatform =
            std::make_unique<GoogleConsentPlatform>(S().errorWindow, S().isConsentBlockFlow, S().cmpDays);
    return *S().consentPlatform;
}

void KolbrinLegal::OnGdprAnswer(bool shouldShow) {
    if (!shouldShow) {
        EndGdprStep();
        return;
    }
    // Moved out and cleared before the call, so a second answer, even one raised from inside show,
    // finds nothing to run.
    if (auto show = std::move(S().gdprShouldShow)) {
        S().gdprShouldShow = nullptr;
        show();
    }
}

void KolbrinLegal::OnAcceptGdpr() {
    GdprPlatform().OnGdprClickedAccept();
    // Disconnected so that a second accept cannot end the step again.
    S().gdprWindowAccept.Disconnect();
    EndGdprStep();
}

void KolbrinLegal::EndGdprStep() {
    if (auto accepted = std::move(S().gdprSuccessAccepted)) {
        S().gdprSuccessAccepted = nullptr;
        // A key never written reads 0, so the boot then gets false; the call itself is what lets
        // it go on.
        accepted(engine::PlayerPrefs::GetInt(S().overrideGdprKey, 0) == 1);
    }
    // Runs after the callback, so handlers the callback connects to the facade's events are still
    // in the snapshot.
    PrepareConsent();
}

void KolbrinLegal::PrepareConsent() {
    AConsentPlatform& platform = ConsentPlatform();
    // The events are assigned before the platform starts, so those it raises while starting
    // already reach the subscribers.
    platform.OnConsentRegionChanged = Snapshot(OnConsentRegionChanged);
    platform.OnConsentFormLoaded = Snapshot(OnConsentFormLoaded);
    platform.OnConsentFormShown = Snapshot(OnConsentFormShown);
    platform.OnConsentFormClosed = Snapshot(OnConsentFormClosed);
    platform.PrepareConsent();
}

bool KolbrinLegal::HasConsentPlatform() { return S().consentPlatform != nullptr; }

bool KolbrinLegal::IsAdsConsentGranted() {
    if (!HasConsentPlatform()) return false;
    return !IsConsentRegion() || GoogleConsentPlatform::AllAdsPermissionAccepted();
}

bool KolbrinLegal::IsConsentNeed() { return ConsentPlatform().IsConsentNeed(); }
bool KolbrinLegal::IsConsentRegion() { return ConsentPlatform().IsConsentRegion(); }

void KolbrinLegal::ShowConsent(std::function<void(bool)> onSuccess) { ConsentPlatform().ShowConsent(std::move(onSuccess)); }

void KolbrinLegal::ShowConsentFromSettings(std::function<void(bool)> onSuccess) {
    ConsentPlatform().ShowConsentFromSettings(std::move(onSuccess));
}

lm::IdfaHelper* KolbrinLegal::IdfaHelper() {
    // The weak reference reads null once the component is destroyed, and a new object is then
    // made.
    if (auto* h = S().idfaHelper.Get()) return h;
    engine::Object* o = engine::Object::Create(lm::IdfaHelper::kObjectName);
    o->DontDestroyOnLoad();
    auto* helper = o->AddComponent<lm::IdfaHelper>();
    S().idfaHelper = helper;
    return helper;
}

bool KolbrinLegal::IsIdfaNeed() { return false; }

engine::Connection KolbrinLegal::OnIdfaRequested(std::function<void()> handler) {
    IdfaHelper();
    return lm::IdfaHelper::OnIdfaRequested.Connect(std::move(handler));
}

}  // namespace lm
