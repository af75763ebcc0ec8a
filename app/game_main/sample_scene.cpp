/*
 * Assembles the loading scene and the playable scene from code and registers their builders along
 * with the manager templates. RegisterGameContent has to run before a scene loads, because
 * BuildSampleScene looks up the managers, the UI root, the customer director and the content room
 * by template name. That builder then creates the camera rig, the player controller and the
 * restaurant, and links them by plain pointers, so the player and the restaurant share one camera
 * controller. The cooking screen is completed separately, through an extender given to the UI
 * templates.
 */
#include "app/game_main/sample_scene.h"

#include "app/content/delivery_templates.h"
#include "app/game_main/level_food_spawner.h"
#include "app/game_main/shop_game_link.h"
#include "app/game_main/stage_panels.h"
#include "game/application_manager.h"
#include "game/camera_controller.h"
#include "game/customer_controller.h"
#include "game/customer_director.h"
#include "game/game_manager.h"
#include "game/joystick.h"
#include "game/loading_screen.h"
#include "game/novari_load_progress.h"
#include "game/player_controller.h"
#include "game/restaurant.h"
#include "game/statistics_manager.h"
#include "platform/log/log.h"
#include "platform/math/quaternion.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/template_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "shop/ui/shop_ui_templates.h"
#include "ui/game_screen.h"
#include "ui/gui_manager.h"
#include "ui/screen_manager.h"
#include "ui/ui_templates.h"

namespace game_main {

namespace {

using platform::GameObject;
using platform::Quaternion;
using platform::Transform;
using platform::Vector3;

// Where the restaurant stands: the customer a little behind the kitchen row, seen from the
// counter.
const Vector3 CUSTOMER_PLACE{0.0f, 0.0f, 14.0f};
// The three places line up along z: the view at 10.5, the dish at 12.5 and the customer at 14, so
// the dish stands 2 units in front of the camera and 1.5 before the customer. Moving one changes
// what the others show.
const Vector3 CUSTOMER_VIEW{0.0f, 1.7f, 10.5f};
const Vector3 DISH_PLACE{0.0f, 1.0f, 12.5f};
const Vector3 RESULT_VIEW{0.0f, 3.0f, 10.0f};

Transform* Place(const std::string& name, Transform* parent, const Vector3& position,
                 const Quaternion& rotation = Quaternion::Identity) {
  GameObject* o = GameObject::Create(name, parent);
  o->GetTransform().SetPosition(position);
  o->GetTransform().SetRotation(rotation);
  return &o->GetTransform();
}

// The cooking screen's touch area becomes the joystick the kitchen listens to.
void ExtendGameScreen(GameScreen& screen) {
  // The area is found by its name in the cooking screen's tree. If it is missing, the screen gets
  // neither the joystick nor the stage panels, since both are added after this check.
  Transform* area = screen.GetGameObject().GetTransform().Find("Joystick");
  if (!area) {
    platform::LogError("SampleScene: the cooking screen has no \"Joystick\" area");
    return;
  }
  GameObject& areaObject = area->GetGameObject();
  auto* joystick = areaObject.AddComponent<FixedJoystick>();
  // The touch area serves as its own background, so the joystick's base has exactly the area's
  // rectangle.
  joystick->background = areaObject.GetComponent<platform::RectTransform>();
  GameObject* knob = GameObject::Create("Handle", area);
  auto* knobRect = knob->AddComponent<platform::RectTransform>();
  // Both anchors sit on the centre of the area, so the knob rests in the middle and keeps its 120
  // by 120 size whatever the size of the area.
  knobRect->SetAnchorMin({0.5f, 0.5f});
  knobRect->SetAnchorMax({0.5f, 0.5f});
  knobRect->SetSizeDelta({120.0f, 120.0f});
  // The knob is drawn over the area; as a raycast target it would catch touches that belong to the
  // joystick underneath.
  knob->AddComponent<platform::Image>()->SetRaycastTarget(false);
  joystick->handle = knobRect;
  screen.joystick = joystick;
  AddStagePanels(screen);
}

std::unique_ptr<GameObject> BuildGameManagerTemplate() {
  auto templ = GameObject::CreateTemplate(GAME_MANAGER_TEMPLATE);
  templ->AddComponent<GameManager>();
  return templ;
}

std::unique_ptr<GameObject> BuildStatisticsManagerTemplate() {
  auto templ = GameObject::CreateTemplate(STATISTICS_MANAGER_TEMPLATE);
  templ->AddComponent<StatisticsManager>();
  return templ;
}

// Nests three objects, rig, root and camera. The controller sits on the outermost one and holds
// pointers to the root's transform and to the camera, so both must be set before the rig is handed
// out.
CameraController* BuildCameraRig() {
  GameObject* rig = GameObject::Create("CameraRig");
  auto* controller = rig->AddComponent<CameraController>();
  GameObject* root = GameObject::Create("CameraRoot", &rig->GetTransform());
  controller->rootCameraTransform = &root->GetTransform();
  GameObject* cameraObject = GameObject::Create("Main Camera", &root->GetTransform());
  auto* camera = cameraObject->AddComponent<platform::Camera>();
  camera->SetIsMain(true);
  controller->currentCamera = camera;
  return controller;
}

CustomerController* BuildCustomerRig(Transform& parent) {
  GameObject* o = GameObject::Create("CustomerController", &parent);
  auto* customers = o->AddComponent<CustomerController>();
  // No rotation means looking along positive z, from the view at 10.5 towards the customer at 14.
  // The customer is turned by 180 degrees about y for the same reason, to look back at the camera.
  const Quaternion facingCustomer = Quaternion::Identity;
  customers->defaultCameraTransform =
      Place("CustomerCamera", &o->GetTransform(), CUSTOMER_VIEW, facingCustomer);
  customers->defaultCameraTranslateSettings.velocity = 12.0f;
  customers->defaultCameraTranslateSettings.angularVelocity = 180.0f;
  customers->resultCameraTransform =
      Place("ResultCamera", &o->GetTransform(), RESULT_VIEW, Quaternion::Euler(20, 0, 0));
  customers->resultCameraTranslateSettings.velocity = 12.0f;
  customers->resultCameraTranslateSettings.angularVelocity = 180.0f;
  customers->customerTransform =
      Place("CustomerPlace", &o->GetTransform(), CUSTOMER_PLACE, Quaternion::Euler(0, 180, 0));
  // The customers' part builders are content; without them the restaurant serves nobody in
  // particular (logged by the controller).
  if (GameObject* director = platform::TemplateRegistry::Find("CustomerDirector")) {
    // The registered template stays untouched; a live copy goes under the controller's object, and
    // it is the copy's director that the controller uses.
    GameObject* live = platform::Instantiate(*director, &o->GetTransform());
    customers->customerDirector = live->GetComponent<CustomerDirector>();
  } else {
    // A bare director stands in when no template is registered, so the controller still has one to
    // point to.
    customers->customerDirector = GameObject::Create("CustomerDirector", &o->GetTransform())
                                      ->AddComponent<CustomerDirector>();
  }
  return customers;
}

}  // namespace

void BuildLoadingScene() {
  GameObject* o = GameObject::Create("LoadingScreen");
  o->AddComponent<LoadingScreen>();
  GameObject* canvas = GameObject::Create("LoadingCanvas");
  canvas->AddComponent<platform::RectTransform>();
  canvas->AddComponent<platform::Canvas>();
  GameObject* bar = GameObject::Create("LoadingBar", &canvas->GetTransform());
  auto* barRect = bar->AddComponent<platform::RectTransform>();
  barRect->SetAnchorMin({0.5f, 0.2f});
  barRect->SetAnchorMax({0.5f, 0.2f});
  barRect->SetSizeDelta({600.0f, 40.0f});
  auto* progress = bar->AddComponent<NovariLoadProgress>();
  GameObject* mask = GameObject::Create("Mask", &bar->GetTransform());
  auto* maskRect = mask->AddComponent<platform::RectTransform>();
  // The mask starts with no width and the bar's full height of 40, so the bar begins empty.
  maskRect->SetSizeDelta({0.0f, 40.0f});
  progress->maskTransform = maskRect;
  progress->penTransform = &GameObject::Create("Pen", &bar->GetTransform())->GetTransform();
  // The same 600 as the bar's width above; a change to one has to be made to the other.
  progress->initialWidthBlablabla = 600.0f;
}

void BuildSampleScene() {
  // Managers first: their creation steps run in this order, so every later object finds them.
  GameObject* appObject = GameObject::Create("ApplicationManager");
  auto* app = appObject->AddComponent<ApplicationManager>();
  // The list order is the game manager, then the statistics manager. A name with no registered
  // template is left out without a log line, so a missing manager shows up here as a shorter list.
  for (const char* name : {GAME_MANAGER_TEMPLATE, STATISTICS_MANAGER_TEMPLATE}) {
    if (GameObject* templ = platform::TemplateRegistry::Find(name))
      app->managers.emplace_back(templ);
  }

  // A missing UI root is logged and the rest of the scene is still built, without any interface.
  if (GameObject* uiTemplate = platform::TemplateRegistry::Find(UiTemplates::UI_ROOT)) {
    GameObject* ui = platform::Instantiate(*uiTemplate);
    // Gives the live root the plain template name, whatever name instantiating left on it, so it
    // can be found under that name.
    ui->SetName(UiTemplates::UI_ROOT);
  } else {
    platform::LogError("SampleScene: no UI root template; call UiTemplates::RegisterAll first");
  }

  // Built ahead of the player and the restaurant because both receive this same controller.
  CameraController* camera = BuildCameraRig();
  GameObject* playerObject = GameObject::Create("PlayerController");
  auto* player = playerObject->AddComponent<PlayerController>();
  player->cameraController = camera;

  GameObject* restaurantObject = GameObject::Create("Restaurant");
  // The restaurant's object must exist first, as the customer rig hangs under its transform; the
  // component is added afterwards and then given the finished rig.
  CustomerController* customers = BuildCustomerRig(restaurantObject->GetTransform());
  auto* restaurant = restaurantObject->AddComponent<Restaurant>();
  restaurant->customerController = customers;
  restaurant->cameraController = camera;
  restaurant->playerController = player;
  restaurant->resultTablewareContainerTransform =
      Place("DishPlace", &restaurantObject->GetTransform(), DISH_PLACE);
  restaurant->resultTranslateSettings.duration = 0.6f;
  // The spawner lives on the restaurant's own object and points back to it, so the two share a
  // lifetime.
  restaurantObject->AddComponent<LevelFoodSpawner>()->restaurant = restaurant;
  restaurant->contentRoomTransform =
      Place("ContentRoomPlace", &restaurantObject->GetTransform(), {6.0f, 0.0f, 14.0f});
  // Keeps the template itself, not an instance; no room is created while the scene is being built.
  restaurant->contentRoomTemplate =
      platform::TemplateRegistry::Find(content::CONTENT_ROOM_TEMPLATE);
}

void RegisterGameContent() {
  // Set before RegisterAll so that the extender is already in place when the UI templates are
  // registered.
  UiTemplates::SetGameScreenExtender(ExtendGameScreen);
  UiTemplates::RegisterAll();
  // The shop: its popup in the UI root, its button on the customer screen, the game behind it.
  ShopUiTemplates::RegisterAll();
  ShopUiTemplates::Install();
  ShopGameLink::Install();
  // Registered under the same constants that BuildSampleScene looks up, so both sides change
  // together.
  platform::TemplateRegistry::Register(GAME_MANAGER_TEMPLATE, BuildGameManagerTemplate);
  platform::TemplateRegistry::Register(STATISTICS_MANAGER_TEMPLATE, BuildStatisticsManagerTemplate);
  // The scene argument goes unused, because the builders create their root objects through
  // GameObject::Create.
  platform::SceneManager::Register(LOADING_SCENE, [](platform::Scene&) { BuildLoadingScene(); });
  platform::SceneManager::Register(GAME_SCENE, [](platform::Scene&) { BuildSampleScene(); });
}

}  // namespace game_main
