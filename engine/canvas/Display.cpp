/*
 * Keeps the one process-wide surface size, announces changes to it, and converts between y-down
 * screen and y-up world coordinates.
 */
#include "engine/canvas/Display.h"

#include <algorithm>

namespace engine {
namespace {
struct DisplayState {
    int width = 1080;
    int height = 1920;
    Event<> resized;
};
DisplayState& D() {
    static DisplayState s;
    return s;
}
}  // namespace

int Display::Width() { return D().width; }
int Display::Height() { return D().height; }
Vec2 Display::Size() { return {static_cast<float>(D().width), static_cast<float>(D().height)}; }

void Display::SetSize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == D().width && height == D().height) return;
    // Both sizes are stored before the event is raised, so handlers already read the new values.
    D().width = width;
    D().height = height;
    D().resized.Invoke();
}

// With height 1920, y 100 becomes 1820; the same flip converts back.
Vec2 Display::ScreenToWorld(Vec2 screen) { return {screen.x, static_cast<float>(D().height) - screen.y}; }
Vec2 Display::WorldToScreen(Vec2 world) { return {world.x, static_cast<float>(D().height) - world.y}; }

Event<>& Display::OnResized() { return D().resized; }

}  // namespace engine
