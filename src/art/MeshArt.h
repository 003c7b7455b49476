#pragma once

#include "art/Box.h"
#include "engine/Render.h"

namespace kd::art {

// A unit cube centred on the origin, each face with the whole texture (u right, v down as the face is
// seen from outside). For boards, bars and other blocky props the engine has no shape for.
MeshPtr makeBoxMesh();

// A 1 × 1 quad in the x–y plane facing the camera, as Mesh::quad, cut into columns × rows cells with the
// texture spread over the whole. Large textured surfaces (the pitch, backdrops) go to the rasteriser in
// small triangles: the software rasteriser loses precision on triangles that cover much of the screen
// with a large texture, and its texel lookups then stray off the picture.
// `hole` (in the quad's −0.5 … 0.5 units) leaves out the cells that lie
// wholly inside it: a frame round something drawn on top, without paying to draw what it hides.
MeshPtr makeGridMesh(int columns, int rows, Box hole = {});

} // namespace kd::art
