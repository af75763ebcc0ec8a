// Building blocks of the code-built stage templates: named children, layers, box models, solid
// slabs with a kinematic body, trigger boxes and camera poses.
#pragma once

#include "game/camera_translate_settings.h"
#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

class LevelStage;
struct RestrictiveArea;
class TriggerHandler;
namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace content {

// The width every kitchen stage takes along the counter.
inline constexpr float STAGE_WIDTH = 8.0f;
// The slab of the boards a knife works on: the cutting board and the counter's clean board.
inline constexpr platform::Vector3 BOARD_SIZE{4.0f, 0.2f, 3.0f};

platform::GameObject* Child(platform::GameObject& parent, const char* name,
                            const platform::Vector3& at,
                            const platform::Quaternion& rotation = platform::Quaternion::Identity);
// By layer name; an unknown name leaves the layer as it is.
void PutOnLayer(platform::GameObject& object, const char* layerName);
// A box mesh of `size` with its own coloured material.
void AddModel(platform::GameObject& object, const platform::Vector3& size,
              const platform::Color& color, const char* name);
// A solid slab whose top face is at the object's origin: a kinematic body, so the utensil can
// move with its food.
void AddSlab(platform::GameObject& object, const platform::Vector3& size,
             const platform::Color& color, const char* name, const char* layer);
TriggerHandler* AddTrigger(platform::GameObject& parent, const char* name,
                           const platform::Vector3& at, const platform::Vector3& size, bool active);
// A knife's reach over a board of BOARD_SIZE around the area's anchor: all of it but a quarter
// unit along each edge.
void SetBoardReach(::RestrictiveArea& area);
// The camera pose of a stage: above and in front of the utensil, looking down at it.
platform::Transform* CameraPose(platform::GameObject& stage, const char* name, float height);
void SetCameraSpeeds(::CameraTranslateSettings& settings);
// A stage's width, its default and loading camera poses (at those heights) and camera speeds.
void SetUpStageView(::LevelStage& stage, platform::GameObject& root, float width,
                    float defaultHeight, float loadingHeight);

}  // namespace content
