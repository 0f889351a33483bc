#pragma once
// The fading cover shown while a level is fetched from the level hosts; it
// tells its opener when it is fully shown, so the download starts behind it.
//
//   LevelLoaderWindow/Cover, LevelLoaderWindow/Cover/Description

#include <functional>

#include "ui/windows/BaseWindowAnimatedAlpha.h"

namespace lm {

class LevelLoaderWindow : public BaseWindowAnimatedAlpha {
public:
    static constexpr std::string_view kTypeName = "LevelLoaderWindow";
    static void BuildTemplate(engine::Object& root);

    void Initialize(std::function<void()> onShowedAction);
    void OnShowed() override;

private:
    std::function<void()> _onShowedAction;
};

}  // namespace lm
