// MeshData: the triangle mesh a hull is made from and gives back.
//
// One list per channel, in the engine mesh's layout: positions, one triangle list (three
// indices per triangle), and optional per-vertex normals, 32-bit colours, tangents and first
// texture coordinates. An empty channel list means the mesh has no such channel.
#pragma once

#include <vector>

#include "cutting/slicing/slice_math.h"

namespace Kerfwright {

struct MeshData {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  std::vector<Vector3> normals;
  std::vector<Color32> colors;
  std::vector<Vector4> tangents;
  std::vector<Vector2> uv;
};

}  // namespace Kerfwright
