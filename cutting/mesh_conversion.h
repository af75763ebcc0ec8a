// Conversion between the engine mesh and the slicer's plain mesh record.
//
// Only the first texture channel and the 32-bit colours travel; every sub-mesh's triangles are
// joined into one list (the slicer works on one). A made mesh has its bounds computed.
#pragma once

#include <memory>
#include <string>

#include "cutting/slicing/mesh_data.h"
#include "platform/render/mesh.h"

namespace mesh_conversion {

Kerfwright::MeshData ToMeshData(const platform::Mesh& mesh);
// A new engine mesh; triangles with an index outside the vertices leave it without triangles
// (the engine refuses them with an error).
std::shared_ptr<platform::Mesh> ToMesh(const Kerfwright::MeshData& data, std::string name = {});

}  // namespace mesh_conversion
