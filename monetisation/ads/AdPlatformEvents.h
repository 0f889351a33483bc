/*
 * Supplies the event half of an ad platform, so that a concrete platform has just its SDK work
 * left to write. Listeners connect through the accessors, which return references to events stored
 * in this object. The platform then calls the matching raiser when its SDK reports something, and
 * the record passes straight through to the listeners. Nothing is queued or remembered here, so a
 * listener that connects after a raise has missed it.
 */
#pragma once
// The sixteen events of an ad platform with the accessors of its contract,
// and a raiser for each that raises the event at once on the calling thread.
// Interface is IAdsPlatform or a contract that extends it.

#include <memory>
#include <utility>

#include "engine/core/Event.h"
#include "monetisation/ads/IAdsPlatform.h"

namespace lm {

// The base class depends on the template parameter, so its nested names aren't found by plain
// lookup; AdEvent is therefore named again through IAdsPlatform. Methods of the contract that
// aren't events, such as ShowInterstitial, are not implemented here and remain for the derived
// platform.
template <typename Interface = IAdsPlatform>
class AdPlatformEvents : public Interface {
public:
    using AdEvent = IAdsPlatform::AdEvent;
    using AdRecord = std::shared_ptr<AdInfo>;

    // The returned references point into this object, so connections must be handled with the
    // platform's lifetime in mind.
    engine::Event<>& OnInited() override { return _onInited; }
    AdEvent& OnBannerImpressionTracked() override { return _onBannerImpressionTracked; }
    AdEvent& OnInterstitialImpressionTracked() override { return _onInterstitialImpressionTracked; }
    AdEvent& OnRewardedImpressionTracked() override { return _onRewardedImpressionTracked; }
    AdEvent& OnBannerLoaded() override { return _onBannerLoaded; }
    AdEvent& OnInterstitialLoaded() override { return _onInterstitialLoaded; }
    AdEvent& OnRewardedLoaded() override { return _onRewardedLoaded; }
    AdEvent& OnBannerShown() override { return _onBannerShown; }
    AdEvent& OnInterstitialShown() override { return _onInterstitialShown; }
    AdEvent& OnRewardedShown() override { return _onRewardedShown; }
    AdEvent& OnInterstitialExpired() override { return _onInterstitialExpired; }
    AdEvent& OnRewardedExpired() override { return _onRewardedExpired; }
    AdEvent& OnInterstitialClosed() override { return _onInterstitialClosed; }
    AdEvent& OnRewardedClosed() override { return _onRewardedClosed; }
    // Load failures carry no record, because no ad was obtained that could be described.
    engine::Event<>& OnInterstitialLoadFailed() override { return _onInterstitialLoadFailed; }
    engine::Event<>& OnRewardedLoadFailed() override { return _onRewardedLoadFailed; }

    void InvokeOnInited() { _onInited(); }
    // The record is taken by value and moved on, so the raiser keeps no share of it after the
    // event has run. An absent record is passed on unchanged.
    void InvokeOnBannerImpressionTracked(AdRecord r) { _onBannerImpressionTracked(std::move(r)); }
    void InvokeOnInterstitialImpressionTracked(AdRecord r) { _onInterstitialImpressionTracked(std::move(r)); }
    void InvokeOnRewardedImpressionTracked(AdRecord r) { _onRewardedImpressionTracked(std::move(r)); }
    void InvokeOnBannerLoaded(AdRecord r) { _onBannerLoaded(std::move(r)); }
    void InvokeOnInterstitialLoaded(AdRecord r) { _onInterstitialLoaded(std::move(r)); }
    void InvokeOnRewardedLoaded(AdRecord r) { _onRewardedLoaded(std::move(r)); }
    void InvokeOnBannerShown(AdRecord r) { _onBannerShown(std::move(r)); }
    void InvokeOnInterstitialShown(AdRecord r) { _onInterstitialShown(std::move(r)); }
    void InvokeOnRewardedShown(AdRecord r) { _onRewardedShown(std::move(r)); }
    void InvokeOnInterstitialExpired(AdRecord r) { _onInterstitialExpired(std::move(r)); }
    void InvokeOnRewardedExpired(AdRecord r) { _onRewardedExpired(std::move(r)); }
    void InvokeOnInterstitialClosed(AdRecord r) { _onInterstitialClosed(std::move(r)); }
    void InvokeOnRewardedClosed(AdRecord r) { _onRewardedClosed(std::move(r)); }
    void InvokeOnInterstitialLoadFailed() { _onInterstitialLoadFailed(); }
    void InvokeOnRewardedLoadFailed() { _onRewardedLoadFailed(); }

protected:
    // Protected, so a derived platform can raise or connect to its own events directly as well as
    // through the raisers.
    engine::Event<> _onInited;
    AdEvent _onBannerImpressionTracked, _onInterstitialImpressionTracked, _onRewardedImpressionTracked;
    AdEvent _onBannerLoaded, _onInterstitialLoaded, _onRewardedLoaded;
    AdEvent _onBannerShown, _onInterstitialShown, _onRewardedShown;
    AdEvent _onInterstitialExpired, _onRewardedExpired;
    AdEvent _onInterstitialClosed, _onRewardedClosed;
    engine::Event<> _onInterstitialLoadFailed, _onRewardedLoadFailed;
};

}  // namespace lm
