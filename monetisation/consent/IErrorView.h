#pragma once
// The error view of the blocking consent flow: shows the error and calls
// onCloseView when the player closes it.

#include <functional>

#include "monetisation/consent/GdprError.h"

namespace lm {

class IErrorView {
public:
    virtual ~IErrorView() = default;
    virtual void Show(GdprError error, std::function<void()> onCloseView) = 0;
};

}  // namespace lm
