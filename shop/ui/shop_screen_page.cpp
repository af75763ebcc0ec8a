/*
 * Lays out a page's cells in a centred grid and runs the roulette that buys one of its closed
 * items. A run locks and unselects the cells, draws a sequence of closed ones, highlights them in
 * turn with changing delays and buys the last. FinishRoulette then unlocks the cells and calls the
 * caller's callback, and OnRemove calls it if the page goes first. Cells are held by handle, since
 * they can be destroyed while a run waits.
 */
#include "shop/ui/shop_screen_page.h"

#include <algorithm>

#include "foundation/util/array_extention.h"
#include "platform/log/log.h"
#include "platform/math/mathf.h"
#include "platform/ui/rect_transform.h"
#include "shop/shop_item_base.h"
#include "shop/shop_manager.h"

ShopScreenPage::ShopScreenPage(const ShopScreenPage& other)
    : platform::Component(other),
      cellTemplate(other.cellTemplate),
      cellParent(other.cellParent),
      maxCellsCount(other.maxCellsCount),
      rouletteDesc(other.rouletteDesc),
      cellsPerRow(other.cellsPerRow),
      cellSpacing(other.cellSpacing) {}

void ShopScreenPage::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(cellTemplate);
  map.RemapInPlace(cellParent);
}

// The lower limit keeps the group's paging loop moving; with 0 it would add empty pages forever.
int ShopScreenPage::MaxCellsCount() const { return std::max(1, maxCellsCount); }

std::vector<ShopScreenCell*> ShopScreenPage::LiveCells() const {
  std::vector<ShopScreenCell*> cells;
  for (const auto& cell : _cells) {
    if (cell) cells.push_back(cell.Get());
  }
  return cells;
}

// Counts closed consumables too, which the roulette leaves out, so true does not mean that a run
// has something to draw.
bool ShopScreenPage::ContainsClosedItems() const {
  for (ShopScreenCell* cell : LiveCells()) {
    if (cell->ShopItem() && !cell->ItemIsOpen()) return true;
  }
  return false;
}

void ShopScreenPage::IsInteractable(bool interactable) {
  for (ShopScreenCell* cell : LiveCells()) cell->IsInteractable(interactable);
}

void ShopScreenPage::Initialize(const std::vector<ShopItemBase*>& shopItems) {
  for (ShopScreenCell* cell : LiveCells()) platform::Destroy(&cell->GetGameObject());
  _cells.clear();
  ShopScreenCell* templ = cellTemplate.Get();
  if (!templ) {
    if (!shopItems.empty()) platform::LogError("ShopScreenPage: no cell template");
    return;
  }
  platform::Transform* parent = cellParent ? cellParent.Get() : &GetTransform();
  const int columns = std::max(1, cellsPerRow);
  // Rounds up: 7 items in 3 columns give (7 + 2) / 3 = 3 rows.
  const int rows = (static_cast<int>(shopItems.size()) + columns - 1) / columns;
  for (std::size_t i = 0; i < shopItems.size(); ++i) {
    ShopScreenCell* cell = platform::Instantiate(*templ, parent);
    // The position comes from i, so a failed clone leaves a gap and the other cells keep their
    // places.
    if (!cell) continue;
    if (auto* rect = cell->GetComponent<platform::RectTransform>()) {
      const int column = static_cast<int>(i) % columns;
      const int row = static_cast<int>(i) / columns;
      // Centres the grid on the parent. Three columns give x factors -1, 0 and 1; three rows give
      // y factors 1, 0 and -1, so the first row is on top. A short last row still fills from the
      // left.
      const float x =
          (static_cast<float>(column) - 0.5f * static_cast<float>(columns - 1)) * cellSpacing.x;
      const float y =
          (0.5f * static_cast<float>(rows - 1) - static_cast<float>(row)) * cellSpacing.y;
      rect->SetAnchoredPosition({x, y});
    }
    cell->Initialize(shopItems[i]);
    _cells.emplace_back(cell);
  }
}

// Draws as from a bag: every closed cell comes up once before any returns, and the bag is refilled
// when empty. With A, B, C and a count of 5, the run could be B, A, C, A, B. A count below 1 is
// taken as 1, so a non-empty list always gives a winner.
std::vector<ShopScreenCell*> ShopScreenPage::CreateRouletteSelectionList(
    const std::vector<ShopScreenCell*>& closedCells, int count) const {
  std::vector<ShopScreenCell*> run;
  if (closedCells.empty()) return run;
  count = std::max(1, count);
  run.reserve(static_cast<std::size_t>(count));
  std::vector<ShopScreenCell*> pool = closedCells;
  ShopScreenCell* last = nullptr;
  for (int i = 0; i < count; ++i) {
    if (pool.empty()) pool = closedCells;
    std::vector<ShopScreenCell*> candidates;
    for (ShopScreenCell* cell : pool) {
      // Matters right after a refill, when the cell drawn last is back in the pool and could
      // otherwise follow itself.
      if (cell != last) candidates.push_back(cell);
    }
    // Only the last drawn cell is left after a refill of one: it may follow itself then.
    if (candidates.empty()) candidates = pool;
    ShopScreenCell* next = ArrayExtention::RandomObject(candidates);
    pool.erase(std::find(pool.begin(), pool.end(), next));
    run.push_back(next);
    last = next;
  }
  return run;
}

// The cell must not be null. The callback holds a handle because the result may arrive after the
// cell is gone. A result other than OK leaves the cell as it is.
void ShopScreenPage::BuyAndOpen(ShopScreenCell* cell, CostValue* costValue) {
  ShopManager* shop = ShopManager::Instance();
  platform::Handle<ShopScreenCell> handle(cell);
  auto opened = [handle](const PurchaseResult& result) {
    ShopScreenCell* c = handle.Get();
    if (!c || result.purchaseResultState != PurchaseResult::PurchaseResultState::OK) return;
    c->UnselectRoulette();
    // Clears the flag first, because Select does nothing on a selected cell and its event, which
    // equips the item, would not be raised.
    c->Unselect(true);
    c->PlaySkinOpen();
    c->IsOpened(true);
    c->Select(true);
  };
  if (!shop) {
    platform::LogError("ShopScreenPage: no shop manager for the roulette's purchase");
    return;
  }
  shop->Buy(cell->ShopItem(), costValue, opened);
}

// The cost pointer is kept until the purchase at the end of the run, so it must stay valid that
// long.
void ShopScreenPage::PlayRouletteAnimation(CostValue* costValue,
                                           std::function<void()> onRouletteFinish) {
  if (IsRouletteRunning()) {
    // One run at a time; the new caller still gets its finish.
    platform::LogWarning("ShopScreenPage: a roulette is already running");
    if (onRouletteFinish) onRouletteFinish();
    return;
  }
  _onRouletteFinish = onRouletteFinish ? std::move(onRouletteFinish) : [] {};
  std::vector<ShopScreenCell*> closed;
  for (ShopScreenCell* cell : LiveCells()) {
    cell->IsInteractable(false);
    cell->Unselect(true);
    if (cell->ShopItem() && !cell->ItemIsOpen() && !cell->ShopItem()->IsConsumable())
      closed.push_back(cell);
  }
  // Nothing to choose between: a single closed item is bought without a spin, and with none the
  // run just finishes.
  if (closed.size() <= 1) {
    if (closed.size() == 1) BuyAndOpen(closed.front(), costValue);
    FinishRoulette();
    return;
  }
  const int count =
      closed.size() == 2 ? rouletteDesc.twoObjectsSelectedCount : rouletteDesc.selectedCount;
  std::vector<platform::Handle<ShopScreenCell>> run;
  for (ShopScreenCell* cell : CreateRouletteSelectionList(closed, count)) run.emplace_back(cell);
  _roulette = StartRoutine(RouletteRoutine(std::move(run), costValue));
}

// The sequence is taken by value so that it lives in the routine's own frame across the waits.
platform::Routine ShopScreenPage::RouletteRoutine(std::vector<platform::Handle<ShopScreenCell>> run,
                                                  CostValue* costValue) {
  const std::size_t n = run.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (const auto& other : run) {
      // Compares cells and not positions, because a cell can appear several times in the run.
      if (other && other != run[i]) other->UnselectRoulette();
    }
    if (ShopScreenCell* cell = run[i].Get()) cell->SelectRoulette();
    // There is no wait after the last cell, and n - 1 is at least 1 here. A run of 5 waits four
    // times, at fractions 0, 0.25, 0.5 and 0.75.
    if (i + 1 < n) {
      const float fraction = static_cast<float>(i) / static_cast<float>(n - 1);
      const float blend = rouletteDesc.selectedCurve.Evaluate(fraction);
      co_await platform::WaitForSeconds(
          platform::Mathf::Lerp(rouletteDesc.delays.x, rouletteDesc.delays.y, blend));
    }
  }
  if (ShopScreenCell* bought = run.empty() ? nullptr : run.back().Get()) {
    BuyAndOpen(bought, costValue);
  }
  // Follows the purchase request directly and does not wait for its result.
  FinishRoulette();
}

void ShopScreenPage::FinishRoulette() {
  for (ShopScreenCell* cell : LiveCells()) cell->IsInteractable(true);
  // Moved out and cleared before the call, so the callback runs once even if it leads back into
  // this page.
  std::function<void()> finish = std::move(_onRouletteFinish);
  _onRouletteFinish = nullptr;
  if (finish) finish();
}

void ShopScreenPage::OnRemove() {
  // A run cut short by the page's end still hands the input lock back.
  _roulette.Stop();
  std::function<void()> finish = std::move(_onRouletteFinish);
  _onRouletteFinish = nullptr;
  if (finish) finish();
}
