#pragma once
// The modal fading window with a spinner, shown while a purchase runs. The
// spinner turns exactly while the window is shown; the opener may be told
// when it is fully shown. Openers close it by type when the store answers.
//
//   LoadingWindow/Loader/Spinner

#include <functional>

#include "ui/windows/BaseWindowAnimatedAlpha.h"

namespace lm {

class LoaderAnimation;

class LoadingWindow : public BaseWindowAnimatedAlpha {
public:
    static constexpr std::string_view kTypeName = "LoadingWindow";
    static void BuildTemplate(engine::Object& root);

    void Initialize(std::function<void()> onShowed);
    void OnShowed() override;
    void OnHided() override;

    LoaderAnimation* Loader() const { return _loaderAnimation; }

private:
    LoaderAnimation* _loaderAnimation = nullptr;
    std::function<void()> _onShowed;
};

}  // namespace lm
