#pragma once
// A tap anywhere on the screen, for the teaching widgets: while listening,
// the white overlay's screen-click detection is on and each tap runs the
// action. Stopping (or the listener going) turns both off. Main thread only.

#include <functional>
#include <utility>

#include "engine/core/Event.h"
#include "ui/tools/WhiteScreen.h"

namespace Client {

class ScreenClickListener {
public:
    void Listen(std::function<void()> onClick) {
        SetDetection(true);
        _click = lm::WhiteScreen::OnScreenClick.Connect(std::move(onClick));
    }
    void Stop() {
        SetDetection(false);
        _click.Disconnect();
    }
    // Only lets go of the subscription (the overlay's detection stays as it is).
    void Drop() { _click.Disconnect(); }

private:
    static void SetDetection(bool on) {
        if (auto* white = lm::WhiteScreen::Instance()) white->SetStateClickDetected(on);
    }

    engine::Connection _click;
};

}  // namespace Client
