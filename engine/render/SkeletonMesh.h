#pragma once
// The triangles of a shape skeleton's pose, in the local space of the graphic
// that shows it: each drawn shape (rectangle, circle or ellipse) placed by its
// centre, size and rotation, lengths multiplied by `scale`, filled with its own
// colour times `tint`. Shapes without area are left out.

#include <vector>

#include "engine/media/ShapeSkeleton.h"
#include "engine/render/ShapeMesh.h"

namespace engine::render {

// ppu: screen pixels per local unit (for the antialiasing fringe and the
// smoothness of curves); 0 draws hard edges.
Mesh PoseMesh(const std::vector<media::DrawnShape>& pose, float scale, const ColorFn& tint, float ppu);

}  // namespace engine::render
