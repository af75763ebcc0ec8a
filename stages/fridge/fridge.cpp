/*
 * Builds the container grid from the recipe's data and runs the open and close timelines.
 * Initialize sends each container through CreateContainer, which clones a template, places it and
 * adds a handle to _allContainers; the lookups read that list. Initialize does not clear the list,
 * so call it once per fridge. Open and Close switch the grid's root around their timelines and
 * report through a callback.
 */
#include "stages/fridge/fridge.h"

#include <algorithm>
#include <utility>

#include "platform/log/log.h"
#include "platform/scene/game_object.h"

namespace {

struct Cell {
  int x;
  int z;
  // std::remove in Initialize relies on this to find the cells a container covers.
  bool operator==(const Cell&) const = default;
};

}  // namespace

Fridge::Fridge(const Fridge& other)
    : platform::Component(other),
      containersRoot(other.containersRoot),
      containerTemplates(other.containerTemplates),
      fillContainerType(other.fillContainerType),
      containersAreaSizeByX(other.containersAreaSizeByX),
      containersAreaSizeByZ(other.containersAreaSizeByZ),
      cellsCountByX(other.cellsCountByX),
      cellsCountByZ(other.cellsCountByZ),
      openAnimation(other.openAnimation),
      closeAnimation(other.closeAnimation) {}

// After a copy the handles still name the source's objects; this points them at the clone's.
// _allContainers needs no remapping because a copy starts with it empty.
void Fridge::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(containersRoot);
  map.RemapInPlace(containerTemplates);
  map.RemapInPlace(openAnimation);
  map.RemapInPlace(closeAnimation);
}

void Fridge::OnFirstFrame() {
  // The open timeline is reset last, so its begin state wins where both timelines drive the same
  // values.
  if (MTweens::MTweenAnimation* close = closeAnimation.Get()) close->SetBeginState();
  if (MTweens::MTweenAnimation* open = openAnimation.Get()) open->SetBeginState();
}

std::vector<FridgeContainer*> Fridge::AllContainers() const {
  std::vector<FridgeContainer*> out;
  out.reserve(_allContainers.size());
  for (const platform::Handle<FridgeContainer>& h : _allContainers) {
    // Handles of destroyed containers are skipped, so the result can be shorter than the stored
    // list.
    if (FridgeContainer* c = h.Get()) out.push_back(c);
  }
  return out;
}

void Fridge::Initialize(const std::vector<FridgeRecipeStage::FridgeContainerData>& containerDatas) {
  // With no cells the loops below leave freeCells empty, so no fillers appear; recipe containers
  // are still created, all at the local origin.
  if (cellsCountByX < 1 || cellsCountByZ < 1) {
    platform::LogError(GetGameObject().Name(), ": fridge grid of ", cellsCountByX, " x ",
                       cellsCountByZ, " cells; no fillers placed");
  }
  std::vector<Cell> freeCells;
  for (int x = 0; x < cellsCountByX; ++x) {
    for (int z = 0; z < cellsCountByZ; ++z) freeCells.push_back({x, z});
  }
  for (const FridgeRecipeStage::FridgeContainerData& data : containerDatas) {
    FridgeContainer* container = CreateContainer(data.type, data.cellIndexByX, data.cellIndexByZ);
    // A skipped entry claims no cells, so fillers cover its place.
    if (!container) continue;
    // Frees the whole footprint, not just the first cell. In a 3 x 2 grid, a 2 x 1 container at
    // (1, 0) takes (1, 0) and (2, 0), leaving four cells for fillers. Footprint cells beyond the
    // grid match nothing and are ignored.
    for (int x = data.cellIndexByX; x < data.cellIndexByX + container->SizeByX(); ++x) {
      for (int z = data.cellIndexByZ; z < data.cellIndexByZ + container->SizeByZ(); ++z) {
        freeCells.erase(std::remove(freeCells.begin(), freeCells.end(), Cell{x, z}),
                        freeCells.end());
      }
    }
  }
  for (const Cell& cell : freeCells) CreateContainer(fillContainerType, cell.x, cell.z);
}

// Uses the first live template of the type, so the order of containerTemplates decides between
// duplicates. Returns null, with nothing recorded, when there is no template or cloning fails.
FridgeContainer* Fridge::CreateContainer(FridgeContainerType containerType, int x, int z) {
  const FridgeContainer* templ = nullptr;
  for (const platform::Handle<FridgeContainer>& h : containerTemplates) {
    const FridgeContainer* candidate = h.Get();
    if (candidate && candidate->type == containerType) {
      templ = candidate;
      break;
    }
  }
  if (!templ) return nullptr;
  platform::Transform* root = containersRoot.Get();
  if (!root) root = &GetTransform();
  FridgeContainer* container = platform::Instantiate(*templ, root, false);
  if (!container) return nullptr;
  container->GetTransform().SetLocalPosition(GetContainerLocalPosition(x, z));
  _allContainers.emplace_back(container);
  return container;
}

// Gives the centre of one cell, relative to an area centred on the root. For a 4 x 2 area of 4 x 2
// cells, each cell is 1 x 1; cell (0, 0) has corner (0, 0, 1), less (2, 0, 1) is (-2, 0, 0), plus
// half a cell is (-1.5, 0, 0.5). A larger container is also placed by its first cell alone.
platform::Vector3 Fridge::GetContainerLocalPosition(int cellIndexByX, int cellIndexByZ) const {
  if (cellsCountByX < 1 || cellsCountByZ < 1) return platform::Vector3::Zero;
  const platform::Vector3 cell(containersAreaSizeByX / static_cast<float>(cellsCountByX), 0.0f,
                               containersAreaSizeByZ / static_cast<float>(cellsCountByZ));
  const platform::Vector3 corner(static_cast<float>(cellIndexByX) * cell.x, 0.0f,
                                 static_cast<float>(cellsCountByZ - 1 - cellIndexByZ) * cell.z);
  return corner -
         platform::Vector3(containersAreaSizeByX / 2.0f, 0.0f, containersAreaSizeByZ / 2.0f) +
         cell * 0.5f;
}

FridgeContainer* Fridge::FindIngredientContainer(const Cuttable* ingredient) const {
  for (FridgeContainer* container : AllContainers()) {
    // The records outlast a departure, so an ingredient that has left still finds its home
    // container. A null ingredient matches none.
    if (container->IsParentFor(ingredient)) return container;
  }
  return nullptr;
}

void Fridge::SetRootActive(bool active) {
  // Unlike CreateContainer, this does not fall back to the fridge's own transform: without
  // containersRoot nothing is switched, and the fridge itself stays active.
  if (platform::Transform* root = containersRoot.Get()) root->GetGameObject().SetActive(active);
}

void Fridge::Open(Callback callback) {
  MTweens::MTweenAnimation* open = openAnimation.Get();
  // The root goes on before the timeline starts, so the containers are visible while it plays.
  SetRootActive(true);
  if (!open) {
    if (callback) callback();
    return;
  }
  platform::Handle<MTweens::MTweenAnimation> handle(open);
  open->OnSetEndState().Add(*this, [handle, callback = std::move(callback)] {
    // Clearing the event makes the callback one-shot; otherwise the next Open would run this one
    // again. It clears every listener on that event, not just this one.
    if (MTweens::MTweenAnimation* live = handle.Get()) live->OnSetEndState().RemoveAll();
    if (callback) callback();
  });
  open->PlayForwardFromStart();
}

void Fridge::Close(Callback callback) {
  MTweens::MTweenAnimation* close = closeAnimation.Get();
  if (!close) {
    SetRootActive(false);
    if (callback) callback();
    return;
  }
  platform::Handle<MTweens::MTweenAnimation> handle(close);
  platform::Handle<Fridge> self(this);
  close->OnSetEndState().Add(*this, [handle, self, callback = std::move(callback)] {
    if (MTweens::MTweenAnimation* live = handle.Get()) live->OnSetEndState().RemoveAll();
    // The root stays on until the timeline has ended, and goes off before the callback, which can
    // thus rely on the grid being hidden.
    if (Fridge* fridge = self.Get()) fridge->SetRootActive(false);
    if (callback) callback();
  });
  close->PlayForwardFromStart();
}
