#pragma once
// A UI element that makes room for the ad banner at the bottom of the screen.
// An application hands the kind the banner's height in canvas units
// (ApplyBannerArea(BannerHeight())): the ads facade's height for the
// reference rectangle's height, 0 while the banner is off or ads are not set
// up. It applies when it starts and again on every banner on/off change of
// the ads facade (the change's flag is not used). Nothing is applied while
// the reference rectangle is missing or its height or the screen height is 0
// or less.

#include "engine/core/Event.h"
#include "ui/screen/AScreenAdapter.h"

namespace lm {

class ABannerArea : public AScreenAdapter {
public:
    void UpdateBannerArea();
    void AdsManagerOnBannerEnableChange(bool banner);

    virtual float BannerHeight();
    virtual void ApplyBannerArea(float bottom) = 0;

    void Start() override;
    void OnDestroy() override;

private:
    engine::Connection _bannerChange;
};

}  // namespace lm
