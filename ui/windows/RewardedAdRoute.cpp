/*
 * Turns one ad result into one follow-up: a direct callback, or the oops window, which takes over
 * the retry and close callbacks.
 */
#include "ui/windows/RewardedAdRoute.h"

#include "ui/popups/OopsWindow.h"
#include "ui/windows/IWindowsManager.h"

namespace lm {

void RewardedAdRoute::Route(IWindowsManager* windows, RewardResult result, Actions actions) {
    switch (result) {
        case RewardResult::Finished:
            if (actions.granted) actions.granted();
            return;
        case RewardResult::Canceled:
            if (actions.canceled) actions.canceled();
            return;
        default:
            break;
    }
    // Without a manager the oops window can't open, so the player gets the window back at once and
    // isn't left waiting.
    if (!windows) {
        if (actions.oopsClosed) actions.oopsClosed();
        return;
    }
    windows->OpenWindow<OopsWindow>(
        [&](OopsWindow* oops) { oops->Initialize(std::move(actions.retry), std::move(actions.oopsClosed)); });
}

}  // namespace lm
