/*
 * Builds the shop's object trees in code and hands one builder per name to the template registry.
 * The trees nest by reference: the page finds the cell template, the group the page, the tab the
 * group, and the popup the tab and the knife preview scene, so each inner name has to be
 * registered before an outer one is built. Small helpers make the shared parts, such as pictures,
 * captions, scale and fade timelines and buttons. Install then changes two templates of other
 * screens, so it has to run before those are cloned for the new parts to appear in the clones.
 */
#include "shop/ui/shop_ui_templates.h"

#include <memory>
#include <string>

#include "foundation/tween/mtween_animation.h"
#include "foundation/tween/mtween_color.h"
#include "foundation/tween/mtween_transform.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/horizontal_scroll_snap.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "shop/coins_shop_item.h"
#include "shop/rewarded_video_cost_value.h"
#include "shop/shop_manager.h"
#include "shop/ui/shop_button_panel.h"
#include "shop/ui/shop_item_button.h"
#include "shop/ui/shop_popup.h"
#include "shop/ui/shop_screen_cell.h"
#include "shop/ui/shop_screen_group.h"
#include "shop/ui/shop_screen_page.h"
#include "shop/ui/shop_screen_scene.h"
#include "shop/ui/shop_screen_tab.h"
#include "shop/ui/ui_shop_preview.h"
#include "ui/customer_screen.h"
#include "ui/popup_manager.h"
#include "ui/ui_animated_button_wrapper.h"
#include "ui/ui_rects.h"
#include "ui/ui_templates.h"

namespace {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

constexpr float POP = 0.25f;
constexpr Vector2 CENTRE{0.5f, 0.5f};
// The width is also the scroller's page step in BuildTab, so pages and snapping stay aligned when
// it changes.
constexpr Vector2 PAGE_SIZE{900.0f, 360.0f};
constexpr Vector2 CELL_SIZE{200.0f, 110.0f};
// Positions are offsets from the parent's centre on the 1080 x 1920 portrait screen.

using UiRects::AddRect;
using UiRects::Box;
using UiRects::Stretch;

// Touches are off by default, so a decorative picture does not take a press meant for the button
// beneath it; a surface to be pressed or dragged passes true.
platform::Image* Picture(GameObject& o, bool raycast = false) {
  auto* image = o.AddComponent<platform::Image>();
  image->SetRaycastTarget(raycast);
  return image;
}

platform::Text* Label(const std::string& name, GameObject& parent, const std::string& text,
                      int fontSize, Vector2 position, Vector2 size) {
  GameObject* o = Box(name, parent, CENTRE, position, size);
  auto* t = o->AddComponent<platform::Text>();
  t->SetText(text);
  t->SetFontSize(fontSize);
  t->SetRaycastTarget(false);
  return t;
}

// The tween and its timeline sit on a child of their own while the target is the object itself, so
// one object can carry several timelines, as the button panel does with Show and Hide. The whole
// subtree scales with the target.
MTweens::MTweenAnimation* ScaleTimeline(GameObject& o, const std::string& name, float from,
                                        float to, float seconds) {
  GameObject* holder = GameObject::Create(name, &o.GetTransform());
  auto* tween = holder->AddComponent<MTweens::MTweenUIScale>();
  auto* rect = o.GetComponent<platform::RectTransform>();
  tween->target = rect ? rect : o.AddComponent<platform::RectTransform>();
  tween->startScale = Vector3(from, from, from);
  tween->endScale = Vector3(to, to, to);
  tween->duration = seconds;
  tween->easingMethod = MTweens::EasingMethod::EaseOut;
  tween->easingType = MTweens::EasingType::Cubic;
  auto* timeline = holder->AddComponent<MTweens::MTweenAnimation>();
  timeline->AddTween(tween, 0.0f);
  return timeline;
}

// The fade goes through a canvas group, which multiplies the alpha of everything below the object.
// An existing group is reused, so several fades on one object drive the same alpha.
MTweens::MTweenAnimation* FadeTimeline(GameObject& o, const std::string& name, float from, float to,
                                       float seconds) {
  auto* group = o.GetComponent<platform::CanvasGroup>();
  if (!group) group = o.AddComponent<platform::CanvasGroup>();
  GameObject* holder = GameObject::Create(name, &o.GetTransform());
  auto* tween = holder->AddComponent<MTweens::MTweenCanvasGroup>();
  tween->target = group;
  tween->startAlpha = from;
  tween->endAlpha = to;
  tween->duration = seconds;
  auto* timeline = holder->AddComponent<MTweens::MTweenAnimation>();
  timeline->AddTween(tween, 0.0f);
  return timeline;
}

// W must offer the wrapper's button, label and showTween; ShopItemButton is built this way too.
// The show timeline starts at scale 0, so a button that nothing shows or hides gets its showTween
// cleared by the caller.
template <class W = UIAnimatedButtonWrapper>
W* AnimatedButton(const std::string& name, GameObject& parent, const std::string& text,
                  Vector2 anchor, Vector2 position, Vector2 size = {360.0f, 120.0f}) {
  GameObject* o = Box(name, parent, anchor, position, size);
  Picture(*o, true);
  auto* wrapper = o->AddComponent<W>();
  wrapper->button = o->AddComponent<platform::Button>();
  wrapper->label = Label("Label", *o, text, 44, {0.0f, 0.0f}, size);
  wrapper->showTween = ScaleTimeline(*o, "ShowTween", 0.0f, 1.0f, POP);
  return wrapper;
}

std::unique_ptr<GameObject> BuildCell() {
  auto templ = GameObject::CreateTemplate(ShopUiTemplates::SHOP_SCREEN_CELL);
  AddRect(*templ, CENTRE, CENTRE, {0.0f, 0.0f}, CELL_SIZE);
  // The cell's root takes the touch for selectButton; the pictures of the frame, icon, cover and
  // highlight let it through.
  Picture(*templ, true);
  auto* cell = templ->AddComponent<ShopScreenCell>();
  cell->selectButton = templ->AddComponent<platform::Button>();
  GameObject* frame = Stretch("SelectionFrame", *templ);
  Picture(*frame);
  cell->showAnimation = FadeTimeline(*frame, "Show", 0.0f, 1.0f, 0.15f);
  GameObject* open = Stretch("Open", *templ);
  GameObject* icon = Stretch("Icon", *open);
  cell->openIconImage = Picture(*icon);
  cell->iconImageEnable = open;
  GameObject* closed = Stretch("Closed", *templ);
  Picture(*closed);
  Label("Lock", *closed, "?", 60, {0.0f, 0.0f}, CELL_SIZE);
  cell->iconImageDisable = closed;
  // Only the open icon's subtree is scaled, from 1.3 down to 1, so the frame and the roulette
  // highlight keep their size.
  cell->skinOpenAnimation = ScaleTimeline(*open, "SkinOpen", 1.3f, 1.0f, 0.3f);
  GameObject* highlight = Stretch("RouletteHighlight", *templ);
  Picture(*highlight);
  // At 0.05 seconds the fade is shorter than both roulette delays of BuildPage, 0.06 and 0.35.
  cell->rouletteSelectAnimation = FadeTimeline(*highlight, "Roulette", 0.0f, 1.0f, 0.05f);
  return templ;
}

std::unique_ptr<GameObject> BuildPage() {
  auto templ = GameObject::CreateTemplate(ShopUiTemplates::SHOP_SCREEN_PAGE);
  AddRect(*templ, CENTRE, CENTRE, {0.0f, 0.0f}, PAGE_SIZE);
  auto* page = templ->AddComponent<ShopScreenPage>();
  page->cellTemplate = platform::TemplateRegistry::Find(ShopUiTemplates::SHOP_SCREEN_CELL)
                           ->GetComponent<ShopScreenCell>();
  // Six cells at three per row fill two rows; changing one count without the other changes the
  // number of rows the 360-unit page has to hold.
  page->maxCellsCount = 6;
  page->cellsPerRow = 3;
  page->cellSpacing = {260.0f, 140.0f};
  page->rouletteDesc.selectedCount = 10;
  page->rouletteDesc.twoObjectsSelectedCount = 3;
  page->rouletteDesc.delays = {0.06f, 0.35f};
  return templ;
}

std::unique_ptr<GameObject> BuildGroup() {
  auto templ = GameObject::CreateTemplate(ShopUiTemplates::SHOP_SCREEN_GROUP);
  auto* group = templ->AddComponent<ShopScreenGroup>();
  group->pageTemplate = platform::TemplateRegistry::Find(ShopUiTemplates::SHOP_SCREEN_PAGE)
                            ->GetComponent<ShopScreenPage>();
  return templ;
}

// The coin pack and its rewarded-advert price from the design layout: the first group that
// holds a coin pack and has a rewarded price.
void FindCoinsForAdvert(ShopItemBase*& item, CostValue*& cost) {
  // Both outputs are cleared first and later set together, so the caller gets either a matching
  // pair or two nulls.
  item = nullptr;
  cost = nullptr;
  ShopManager* shop = ShopManager::Instance();
  if (!shop) return;
  for (const auto& tab : shop->ShopInfo().data) {
    for (const auto& group : tab.costsGroups) {
      ShopItemBase* pack = nullptr;
      for (ShopItemBase* candidate : group.shopItems) {
        if (dynamic_cast<CoinsShopItem*>(candidate)) {
          pack = candidate;
          break;
        }
      }
      // Pack and price have to come from one group: a group with a rewarded price but no pack is
      // passed over, and so is a pack whose group has no rewarded price.
      if (!pack) continue;
      for (CostValue* price : group.costsValues) {
        if (dynamic_cast<RewardedVideoCostValue*>(price)) {
          item = pack;
          cost = price;
          return;
        }
      }
    }
  }
}

ShopItemButton* CoinsForAdvertButton(GameObject& parent) {
  auto* button = AnimatedButton<ShopItemButton>(ShopUiTemplates::COINS_FOR_ADVERT_BUTTON, parent,
                                                "+0", CENTRE, {-240.0f, -230.0f});
  button->showTween = {};  // always on show: nothing shows or hides it
  FindCoinsForAdvert(button->coinsShopItem, button->costValue);
  // The cast of a null item gives null, so without a matching pair the button keeps its default
  // reward.
  if (const auto* pack = dynamic_cast<const CoinsShopItem*>(button->coinsShopItem)) {
    button->coinsReward = pack->CoinsCount();
  }
  GameObject& root = button->GetGameObject();
  GameObject* open = Stretch("Open", root);
  Label("Advert", *open, "AD", 30, {130.0f, 0.0f}, {80.0f, 60.0f});
  GameObject* closed = Stretch("Close", root);
  Picture(*closed)->SetColor(platform::Color(0.3f, 0.3f, 0.3f, 0.5f));
  button->buttonStates = {{ShopItemButton::ButtonState::Open, open},
                          {ShopItemButton::ButtonState::Close, closed}};
  return button;
}

std::unique_ptr<GameObject> BuildTab() {
  auto templ = GameObject::CreateTemplate(ShopUiTemplates::SHOP_SCREEN_TAB);
  AddRect(*templ, CENTRE, CENTRE, {0.0f, 140.0f}, {1000.0f, 600.0f});
  auto* tab = templ->AddComponent<ShopScreenTab>();
  tab->groupTemplate = platform::TemplateRegistry::Find(ShopUiTemplates::SHOP_SCREEN_GROUP)
                           ->GetComponent<ShopScreenGroup>();
  tab->groupNameLabel = Label("GroupName", *templ, "", 48, {0.0f, 260.0f}, {700.0f, 70.0f});

  GameObject* pages = Box("Pages", *templ, CENTRE, {0.0f, 40.0f}, PAGE_SIZE);
  // The picture is invisible but takes touches, so a drag that starts in the gap between cells
  // still lands on the scroller's object.
  Picture(*pages, true)->SetColor(platform::Color::Clear);
  auto* scroller = pages->AddComponent<platform::HorizontalScrollSnap>();
  GameObject* content = Box("Content", *pages, CENTRE, {0.0f, 0.0f}, PAGE_SIZE);
  scroller->SetContent(content->GetComponent<platform::RectTransform>());
  scroller->SetPageWidth(PAGE_SIZE.x);
  tab->horizontalScrollSnap = scroller;
  tab->groupParent = &content->GetTransform();
  tab->previousPageButton =
      AnimatedButton("PreviousPage", *templ, "<", CENTRE, {-470.0f, 40.0f}, {80.0f, 160.0f});
  tab->nextPageButton =
      AnimatedButton("NextPage", *templ, ">", CENTRE, {470.0f, 40.0f}, {80.0f, 160.0f});
  // The scroller gets the plain buttons for paging, while the tab keeps the wrappers, whose show
  // timelines it needs to show and hide them.
  scroller->SetButtons(tab->previousPageButton->button.Get(), tab->nextPageButton->button.Get());

  // The coins root stays empty because the roulette buttons hang on the tab itself and are used
  // with either group; the second root adds the advert button.
  GameObject* coins = Stretch("CoinsButtons", *templ);
  GameObject* coinsAndAds = Stretch("CoinsAndAdsButtons", *templ);
  CoinsForAdvertButton(*coinsAndAds);
  tab->buttonGroupInfos = {{ButtonsGroupType::Coins, coins},
                           {ButtonsGroupType::CoinsAndCoinsForAds, coinsAndAds}};

  tab->activeRouletteButton = AnimatedButton(ShopUiTemplates::ACTIVE_ROULETTE_BUTTON, *templ,
                                             "RANDOM", CENTRE, {240.0f, -230.0f});
  // Both roulette buttons cover the same spot, so one has to be hidden while the other shows. This
  // one cannot be pressed.
  tab->inactiveRouletteButton =
      AnimatedButton("RouletteButtonInactive", *templ, "RANDOM", CENTRE, {240.0f, -230.0f});
  tab->inactiveRouletteButton->button->SetInteractable(false);
  // The order fixes the label indices: 0 is the active button's price, 1 the inactive one's. At y
  // -40 and 40 high, a label spans -60 to -20, ending at the lower edge of the 120-high button.
  for (UIAnimatedButtonWrapper* button :
       {tab->activeRouletteButton.Get(), tab->inactiveRouletteButton.Get()}) {
    tab->rouletteCostLabels.emplace_back(
        Label("Cost", button->GetGameObject(), "0", 32, {0.0f, -40.0f}, {300.0f, 40.0f}));
  }
  return templ;
}

std::unique_ptr<GameObject> BuildKnifePreviewScene() {
  auto templ = GameObject::CreateTemplate(ShopUiTemplates::SHOP_PREVIEW_SCENE_KNIFE);
  auto* scene = templ->AddComponent<ShopScreenScene>();
  scene->itemType = ItemType::Knife;
  GameObject* cameraObject = GameObject::Create("PreviewCamera", &templ->GetTransform());
  cameraObject->GetTransform().SetLocalPosition(Vector3(0.0f, 0.5f, -4.0f));
  auto* camera = cameraObject->AddComponent<platform::Camera>();
  camera->SetFieldOfView(30.0f);
  camera->SetFarClipPlane(20.0f);
  scene->camera = camera;
  // The anchor stays at the scene's origin; the camera stands 4 units away from it along z and 0.5
  // above, well within the far plane of 20.
  GameObject* anchor = GameObject::Create("Anchor", &templ->GetTransform());
  scene->objectTransform = &anchor->GetTransform();
  return templ;
}

std::unique_ptr<GameObject> BuildPopup() {
  auto templ = GameObject::CreateTemplate(ShopUiTemplates::SHOP_POPUP);
  AddRect(*templ, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  // The backdrop takes every touch that misses the shop, so nothing behind it is pressed.
  Picture(*templ, true)->SetColor(platform::Color(0.0f, 0.0f, 0.0f, 0.85f));
  auto* popup = templ->AddComponent<ShopPopup>();
  // The fade's group is on the root, so backdrop, preview and tabs appear together.
  popup->showAnimation = FadeTimeline(*templ, "Show", 0.0f, 1.0f, POP);

  GameObject* previewObject = Box("Preview", *templ, CENTRE, {0.0f, 690.0f}, {420.0f, 300.0f});
  auto* preview = previewObject->AddComponent<UIShopPreview>();
  preview->rawImage = previewObject->AddComponent<platform::RawImage>();
  preview->rawImage->SetRaycastTarget(false);
  preview->rectTransform = previewObject->GetComponent<platform::RectTransform>();
  // One entry per item type with a preview; a new type needs its own scene template here, with its
  // itemType set.
  preview->shopScreenSceneTemplates.emplace_back(
      platform::TemplateRegistry::Find(ShopUiTemplates::SHOP_PREVIEW_SCENE_KNIFE)
          ->GetComponent<ShopScreenScene>());
  popup->shopPreview = preview;

  GameObject* tabs = Stretch("Tabs", *templ);
  popup->tabParent = &tabs->GetTransform();
  popup->tabTemplate = platform::TemplateRegistry::Find(ShopUiTemplates::SHOP_SCREEN_TAB)
                           ->GetComponent<ShopScreenTab>();
  // The step is 640 units down, 40 more than a tab's height of 600.
  popup->tabSpacing = {0.0f, -640.0f};
  popup->backButton =
      AnimatedButton(ShopUiTemplates::BACK_BUTTON, *templ, "BACK", CENTRE, {0.0f, -880.0f});
  popup->backButton->showTween = {};
  return templ;
}

// Fills `o` (a rectangle at the top left of its screen) with the shop button panel.
ShopButtonPanel* MakeButtonPanel(GameObject& o) {
  // The rectangle spans x -500 to -280 and y 825 to 935, which leaves 40 units to the left edge at
  // -540 and 25 to the top at 960.
  AddRect(o, CENTRE, CENTRE, {-390.0f, 880.0f}, {220.0f, 110.0f});
  Picture(o, true);
  auto* panel = o.AddComponent<ShopButtonPanel>();
  panel->shopButton = o.AddComponent<platform::Button>();
  Label("Label", o, "SHOP", 44, {0.0f, 0.0f}, {220.0f, 110.0f});
  panel->showAnimation = ScaleTimeline(o, "Show", 0.0f, 1.0f, POP);
  panel->hideAnimation = ScaleTimeline(o, "Hide", 1.0f, 0.0f, POP);
  GameObject* badge = Box("Badge", o, CENTRE, {100.0f, 45.0f}, {50.0f, 50.0f});
  Picture(*badge);
  panel->badgeShowAnimation = ScaleTimeline(*badge, "BadgeShow", 0.0f, 1.0f, POP);
  panel->requiredLevelsCount = 1;
  // The panel starts at scale 0 and so stays unseen until Show scales it up to 1.
  o.GetTransform().SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
  return panel;
}

std::unique_ptr<GameObject> BuildButtonPanel() {
  auto templ = GameObject::CreateTemplate(ShopUiTemplates::SHOP_BUTTON_PANEL);
  MakeButtonPanel(*templ);
  return templ;
}

}  // namespace

void ShopUiTemplates::RegisterAll() {
  platform::TemplateRegistry::Register(SHOP_SCREEN_CELL, BuildCell);
  platform::TemplateRegistry::Register(SHOP_SCREEN_PAGE, BuildPage);
  platform::TemplateRegistry::Register(SHOP_SCREEN_GROUP, BuildGroup);
  platform::TemplateRegistry::Register(SHOP_SCREEN_TAB, BuildTab);
  platform::TemplateRegistry::Register(SHOP_PREVIEW_SCENE_KNIFE, BuildKnifePreviewScene);
  platform::TemplateRegistry::Register(SHOP_POPUP, BuildPopup);
  platform::TemplateRegistry::Register(SHOP_BUTTON_PANEL, BuildButtonPanel);
}

// Every template is looked up before anything is changed, so a failure leaves all of them as they
// were. Run it once: each successful call appends the popup to the list again, whereas the panel
// is added only where the screen has none.
bool ShopUiTemplates::Install() {
  GameObject* root = platform::TemplateRegistry::Find(UiTemplates::UI_ROOT);
  auto* popups = root ? root->GetComponentInChildren<PopupManager>(true) : nullptr;
  GameObject* customer = platform::TemplateRegistry::Find(UiTemplates::CUSTOMER_SCREEN);
  auto* screen = customer ? customer->GetComponent<CustomerScreen>() : nullptr;
  GameObject* popup = platform::TemplateRegistry::Find(SHOP_POPUP);
  if (!popups || !screen || !popup) {
    platform::LogError(
        "ShopUiTemplates.Install: the UI root, the customer screen or the shop "
        "templates are missing");
    return false;
  }
  popups->popupTemplates.emplace_back(popup->GetComponent<ShopPopup>());
  if (!screen->shopButtonPanel) {
    // The panel becomes part of the customer screen template (drawn over its tap area).
    screen->shopButtonPanel =
        MakeButtonPanel(*GameObject::Create(SHOP_BUTTON_PANEL, &customer->GetTransform()));
  }
  return true;
}
