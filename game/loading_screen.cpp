#include "game/loading_screen.h"

#include <nlohmann/json.hpp>

#include "foundation/debug/custom_gui.h"
#include "platform/device/device.h"
#include "platform/events/test_reset.h"
#include "platform/log/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/time/time.h"
#include "publisher_kit/json_fields.h"
#include "publisher_kit/novari.h"
#include "shop/shop_infos_serializable.h"
#include "shop/shop_manager.h"

namespace {

bool HasText(const std::optional<std::string>& text) { return text && !text->empty(); }

void ApplyDebugOverlay(bool forced) { (void)forced; }

void ApplyRateUsLevel(int level) { (void)level; }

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

std::vector<RecipeManagerSerializable::RecipeDaySetSerializeData> ReadDays(
    const nlohmann::json& root, const char* key) {
  std::vector<RecipeManagerSerializable::RecipeDaySetSerializeData> days;
  const nlohmann::json* list = novari_json::Array(root, key);
  if (list == nullptr) return days;
  for (const nlohmann::json& entry : *list) {
    RecipeManagerSerializable::RecipeDaySetSerializeData day;
    if (const nlohmann::json* keys = novari_json::Array(entry, "recipeKeys")) {
      for (const nlohmann::json& k : *keys)
        if (k.is_string()) day.recipeKeys.push_back(k.get<std::string>());
    }
    days.push_back(std::move(day));
  }
  return days;
}

}  // namespace

std::optional<RecipeManagerSerializable> RecipeManagerSerializable::Parse(const std::string& text) {
  std::optional<nlohmann::json> root = novari_json::ParseObject(text);
  if (!root) return std::nullopt;
  RecipeManagerSerializable record;
  record.recipeDaysSets = ReadDays(*root, "recipeDaysSets");
  record.cycleRecipeDaysSets = ReadDays(*root, "cycleRecipeDaysSets");
  return record;
}

void LoadingScreen::OnFirstFrame() {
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
    if (platform::Time::UnscaledTimeSinceStart() >= deadline) {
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
  while (!load->IsDone()) {
    _loadProgress = load->Progress();
    co_await platform::WaitForNextFrame();
  }
  _loadProgress = load->Progress();
}

void LoadingScreen::ApplyRemote() { ApplyRemote(Novari::gameConfig()); }

void LoadingScreen::ApplyRemote(const NovariGameConfig& c) {
  ApplyDebugOverlay(c.needShowDebugGUI == 1);
  ApplyRateUsLevel(c.rateUsPopupLevel - 1);
  if (c.useShadows != 1) TurnShadowsOff();

  if (HasText(c.shopInfoSerializedString) && !ApplyShopInfo(*c.shopInfoSerializedString))
    platform::LogError(
        "LoadingScreen: remote shopInfoSerializedString is not valid JSON; the "
        "designed shop layout stays");
  if (HasText(c.costValuesSerializedString) && !ApplyCosts(*c.costValuesSerializedString))
    platform::LogError(
        "LoadingScreen: remote costValuesSerializedString is not valid JSON; the "
        "designed prices stay");
  _remoteRecipeDays.reset();
  if (HasText(c.recipesSetsSerializedString)) {
    _remoteRecipeDays = RecipeManagerSerializable::Parse(*c.recipesSetsSerializedString);
    if (!_remoteRecipeDays)
      platform::LogError(
          "LoadingScreen: remote recipesSetsSerializedString is not valid JSON; "
          "the designed recipe days stay");
  }
}
