#pragma once
// The screen as the UI lays itself out against it, in pixels: the size of
// the display's resolution and the unsafe strips at the top (a status bar or
// a notch) and at the bottom (a gesture strip). The values are captured once,
// when one is first needed, and not refreshed afterwards; the density is read
// on first use and cached. The root scope registers the class; its values are
// static.
//
// Capture: the status-bar bridge is started; the top strip is the status
// bar's height, or, when that is 0, the screen height minus the top of the
// safe area; the bottom strip is the safe area's bottom edge.

namespace lm {

class Screen {
public:
    static float ScreenWidth();
    static float ScreenHeight();
    static float TopOffset();
    static float BottomOffset();
    static void SetScreenWidth(float value);
    static void SetScreenHeight(float value);
    static void SetTopOffset(float value);
    static void SetBottomOffset(float value);

    // The display's density factor.
    static float Density();
    // Asked of the device at each call.
    static bool IsTablet();

    // Reads the display's values now (done by itself before the first read).
    static void Capture();
};

}  // namespace lm
