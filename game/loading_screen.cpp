/*
 * Takes the game from the loading scene to the game scene in one routine, which polls the kit once
 * a frame, applies the remote settings and only then begins the scene load, so the game scene
 * starts with them in force. The JSON helpers parse before they touch a manager, so a false result
 * means nothing was handed over. Progress and recipe days are static and outlive the component,
 * which goes away with its scene.
 */
#include "game/loading_screen.h"

#include "foundation/debug/custom_gui.h"
#include "game/game_settings.h"
#include "game/recipe_manager.h"
#include "game/recipe_manager_serializable.h"
#include "platform/device/device.h"
#include "platform/events/test_reset.h"
#include "platform/log/log.h"
#include "platform/math/saturating.h"
#include "platform/scene/scene_manager.h"
#include "platform/time/time.h"
#include "publisher_kit/novari.h"
#include "shop/shop_infos_serializable.h"
#include "shop/shop_manager.h"

namespace {

// A missing text and an empty one both count as nothing sent, so neither is reported as bad JSON.
bool HasText(const std::optional<std::string>& text) { return text && !text->empty(); }

void ApplyDebugOverlay(bool forced) { CustomGUI::needShowDebugForced = forced; }

void ApplyRateUsLevel(int level) { GameSettings::Instance()->rateUsPopupLevel = level; }

void TurnShadowsOff() { platform::Device::Get().SetShadows(platform::ShadowQuality::Disable); }

bool ApplyShopInfo(const std::string& text) {
  std::optional<ShopInfosSerializable> layout = ShopInfosSerializable::FromJson(text);
  if (!layout) return false;
  ShopManager::Instance()->ApplyRemotes(&*layout);
  return true;
}

bool ApplyCosts(const std::string& text) {
  std::optional<CostsInfosSerializable> costs = CostsInfosSerializable::FromJson(text);
  if (!costs) return false;
  ShopManager::Instance()->ApplyRemotes(&*costs);
  return true;
}

bool ApplyRecipeDays(const std::string& text, std::optional<RecipeManagerSerializable>& kept) {
  std::optional<RecipeManagerSerializable> days = RecipeManagerSerializable::Parse(text);
  if (!days) return false;
  // Kept only after the hand-over, so a manager created by Instance() does not apply it twice.
  RecipeManager::Instance()->ApplyRemotes(&*days);
  kept = std::move(days);
  return true;
}

}  // namespace

void LoadingScreen::OnFirstFrame() {
  // Registered once however many loading screens are created; the statics would otherwise carry
  // over between tests.
  static const bool resetRegistered = (platform::RegisterTestReset([] {
                                         _loadProgress = 0.0f;
                                         _remoteRecipeDays.reset();
                                       }),
                                       true);
  (void)resetRegistered;
  _loadProgress = 0.0f;
  StartRoutine(WaitAndLoad());
}

platform::Routine LoadingScreen::WaitAndLoad() {
  const double deadline = platform::Time::UnscaledTimeSinceStart() + KIT_TIMEOUT_SECONDS;
  while (!Novari::isInitialized()) {
    // Checked every frame, so a kit still in RemoteConfig at the deadline holds the loop only
    // until it leaves that state or is initialized. Started at 2 s, the deadline is 12 s.
    if (platform::Time::UnscaledTimeSinceStart() >= deadline &&
        Novari::initState() != Novari::InitState::RemoteConfig) {
      platform::LogWarning("LoadingScreen: the publisher kit did not start within ",
                           KIT_TIMEOUT_SECONDS, " s; loading the game with the settings in force");
      break;
    }
    co_await platform::WaitForNextFrame();
  }
  Novari::showBanner();
  ApplyRemote();
  std::shared_ptr<platform::SceneLoadOperation> load =
      platform::SceneManager::LoadSceneAsync(GAME_SCENE);
  load->SetAllowActivation(true);
  // A single-mode load removes this component, so the routine may end inside this loop. The static
  // then keeps the last progress read.
  while (!load->IsDone()) {
    _loadProgress = load->Progress();
    co_await platform::WaitForNextFrame();
  }
  _loadProgress = load->Progress();
}

void LoadingScreen::ApplyRemote() { ApplyRemote(Novari::gameConfig()); }

void LoadingScreen::ApplyRemote(const NovariGameConfig& c) {
  // Only 1 turns the overlay on; any other value turns it off, even if it was on before.
  ApplyDebugOverlay(c.needShowDebugGUI == 1);
  // The stored level is one below the remote one: 8 becomes 7.
  ApplyRateUsLevel(platform::SaturatingSub(c.rateUsPopupLevel, 1));  // a remote INT_MIN too
  // This can only turn shadows off. A value of 1 leaves the current quality as it is and does not
  // restore it.
  if (c.useShadows != 1) TurnShadowsOff();

  if (HasText(c.shopInfoSerializedString) && !ApplyShopInfo(*c.shopInfoSerializedString))
    platform::LogError(
        "LoadingScreen: remote shopInfoSerializedString is not valid JSON; the "
        "designed shop layout stays");
  if (HasText(c.costValuesSerializedString) && !ApplyCosts(*c.costValuesSerializedString))
    platform::LogError(
        "LoadingScreen: remote costValuesSerializedString is not valid JSON; the "
        "designed prices stay");
  // Cleared before parsing, so after a missing or bad text no remote days are reported here, while
  // RecipeManager keeps those it was given earlier.
  _remoteRecipeDays.reset();
  if (HasText(c.recipesSetsSerializedString) &&
      !ApplyRecipeDays(*c.recipesSetsSerializedString, _remoteRecipeDays))
    platform::LogError(
        "LoadingScreen: remote recipesSetsSerializedString is not valid JSON; the "
        "designed recipe days stay");
}
