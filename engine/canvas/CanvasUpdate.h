#pragma once
// The change signal of the canvas model. Every change to a drawn value marks
// the root canvas above the changed object: "changed since last draw" for the
// renderer and, for changes that can move or resize something, "layout needed"
// for the end-of-frame layout pass.

namespace engine {

class Object;

enum class CanvasChange {
    Draw,    // colours, sprites, positions, rotation, scale: redraw only
    Layout,  // sizes, anchors, texts, activation, layout settings: layout and redraw
};

namespace detail {
// Marks the topmost canvas above obj (obj included); nothing when none.
void MarkCanvasChanged(const Object* obj, CanvasChange kind);
// Installs the canvas system's frame hooks once per process.
void EnsureCanvasSystem();
}  // namespace detail

}  // namespace engine
