#include "cutting/polygon_collider_generator.h"

#include "platform/render/mesh_filter.h"
#include "platform/scene/game_object.h"

// There is no 2D physics: only the mesh is looked up, and nothing follows.
void PolygonColliderGenerator::Generate() {
  (void)GetGameObject().GetComponent<platform::MeshFilter>();
}
