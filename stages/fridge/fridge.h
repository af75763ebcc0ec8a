// The fridge: a grid of containers built from the recipe step, opened and closed by timelines.
//
// Initialize places the recipe's containers at their first cells (a type without a template is
// skipped) and fills every cell they leave free with one container of fillContainerType. Cell
// x = 0 lies at the area's -X edge, cell z = 0 at its +Z edge. containersRoot is active only
// while the fridge is open.
#pragma once

#include <functional>
#include <vector>

#include "foundation/tween/mtween_animation.h"
#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "stages/fridge/fridge_container.h"
#include "stages/fridge/fridge_recipe_stage.h"

class Fridge : public platform::Component {
  PLATFORM_COMPONENT(Fridge)

 public:
  using Callback = std::function<void()>;

  Fridge() = default;
  // Design data only; the built grid never copies.
  Fridge(const Fridge& other);

  // Design data, in declaration order.
  platform::Handle<platform::Transform> containersRoot;
  // Container templates (template roots carrying a FridgeContainer).
  std::vector<platform::Handle<FridgeContainer>> containerTemplates;
  FridgeContainerType fillContainerType = FridgeContainerType::Empty_1x1;
  float containersAreaSizeByX = 1.0f;
  float containersAreaSizeByZ = 1.0f;
  int cellsCountByX = 1;
  int cellsCountByZ = 1;
  platform::Handle<MTweens::MTweenAnimation> openAnimation;
  platform::Handle<MTweens::MTweenAnimation> closeAnimation;

  // The live containers in creation order: recipe containers in data order, then fillers.
  std::vector<FridgeContainer*> AllContainers() const;

  void Initialize(const std::vector<FridgeRecipeStage::FridgeContainerData>& containerDatas);
  platform::Vector3 GetContainerLocalPosition(int cellIndexByX, int cellIndexByZ) const;
  FridgeContainer* FindIngredientContainer(const Cuttable* ingredient) const;
  // Each plays its timeline from the start and calls back once it reaches its end state; Close
  // switches containersRoot off first. Without a timeline the callback comes at once.
  void Open(Callback callback);
  void Close(Callback callback);

  void OnFirstFrame() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  FridgeContainer* CreateContainer(FridgeContainerType containerType, int x, int z);
  void SetRootActive(bool active);

  std::vector<platform::Handle<FridgeContainer>> _allContainers;
};
