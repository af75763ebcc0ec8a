// ShopScreenPage: one page of a group's items (at most maxCellsCount cells) and its roulette.
//
// The roulette spends a price on a random closed item of the page: with one closed cell it buys
// it at once; with more, a run of highlights that slows down from delays.x to delays.y (blended
// by selectedCurve over the run) ends on the cell it buys. No cell follows itself in a run and
// every closed cell is drawn once before any is drawn again. onRouletteFinish runs exactly once
// on every path: after the purchase whatever its result, with no closed cell at once, and when
// the page is destroyed while the run plays.
#pragma once

#include <functional>
#include <vector>

#include "platform/math/animation_curve.h"
#include "platform/math/vector2.h"
#include "platform/scene/component.h"
#include "shop/ui/shop_screen_cell.h"

class CostValue;
class ShopItemBase;

class ShopScreenPage : public platform::Component {
  PLATFORM_COMPONENT(ShopScreenPage)

 public:
  struct RouletteDesc {
    int selectedCount = 10;
    int twoObjectsSelectedCount = 3;
    // x: the delay at the start of a run, y: at its end (seconds).
    platform::Vector2 delays{0.05f, 0.3f};
    platform::AnimationCurve selectedCurve = platform::AnimationCurve::DefaultEaseInOut();
  };

  // Design data.
  platform::Handle<ShopScreenCell> cellTemplate;
  platform::Handle<platform::Transform> cellParent;  // the page itself when absent
  int maxCellsCount = 9;
  RouletteDesc rouletteDesc;
  // Cells sit in rows of this many, cellSpacing apart (a cell without a rectangle stays put).
  int cellsPerRow = 3;
  platform::Vector2 cellSpacing{220.0f, 220.0f};

  ShopScreenPage() = default;
  // Design data only.
  ShopScreenPage(const ShopScreenPage& other);

  // At least 1: a page always takes an item.
  int MaxCellsCount() const;
  const std::vector<platform::Handle<ShopScreenCell>>& Cells() const { return _cells; }
  bool ContainsClosedItems() const;
  bool IsRouletteRunning() const { return static_cast<bool>(_onRouletteFinish); }
  void IsInteractable(bool interactable);

  // Destroys the cells, then makes one cell per item, in order.
  void Initialize(const std::vector<ShopItemBase*>& shopItems);
  void PlayRouletteAnimation(CostValue* costValue, std::function<void()> onRouletteFinish);
  // `count` draws from the closed cells (a count below 1 draws once).
  std::vector<ShopScreenCell*> CreateRouletteSelectionList(
      const std::vector<ShopScreenCell*>& closedCells, int count) const;

  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  std::vector<ShopScreenCell*> LiveCells() const;
  void BuyAndOpen(ShopScreenCell* cell, CostValue* costValue);
  void FinishRoulette();
  platform::Routine RouletteRoutine(std::vector<platform::Handle<ShopScreenCell>> run,
                                    CostValue* costValue);

  std::vector<platform::Handle<ShopScreenCell>> _cells;
  std::function<void()> _onRouletteFinish;
  platform::RoutineHandle _roulette;
};
