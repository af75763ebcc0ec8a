/*
 * Builds the game's UI in code, with one builder function per template name, handed to the
 * template registry by RegisterAll. A builder makes a root object, fills it through the small
 * helpers for boxes, labels, pictures and timelines, and stores the parts in the public fields of
 * the controller components, so these need no search by name. Some builders look up other
 * templates in the registry, so those have to be registered first. The UI root ties the screens,
 * coins counter, popups and fade cover together. One shared slot holds an optional function that
 * extends the game screen as it is built.
 */
#include "ui/ui_templates.h"

#include <memory>
#include <string>

#include "foundation/tween/mbtween_animation.h"
#include "foundation/tween/mbtween_ui.h"
#include "foundation/tween/mtween_animation.h"
#include "foundation/tween/mtween_color.h"
#include "foundation/tween/mtween_transform.h"
#include "platform/events/test_reset.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui/announcer_controller.h"
#include "ui/coins_reward_panel.h"
#include "ui/content_unlock_screen.h"
#include "ui/customer_screen.h"
#include "ui/day_result_screen.h"
#include "ui/default_result_screen.h"
#include "ui/game_screen.h"
#include "ui/gui_manager.h"
#include "ui/levels_progress_bar.h"
#include "ui/popup_manager.h"
#include "ui/rate_us_popup.h"
#include "ui/recipe_emoji.h"
#include "ui/recipe_emoji_ingredient.h"
#include "ui/result_emoji_panel.h"
#include "ui/screen_manager.h"
#include "ui/ui_animated_button_wrapper.h"
#include "ui/ui_collect_effect.h"
#include "ui/ui_dragged_active_area.h"
#include "ui/ui_progress_bar.h"
#include "ui/ui_rects.h"
#include "ui/ui_shared_objects.h"
#include "ui/ui_value_counter.h"

namespace {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

// Holds the one slot that SetGameScreenExtender writes and BuildGameScreen reads. Being a
// function-local static, it is constructed on first use, so it does not depend on the order in
// which other globals start up.
std::function<void(GameScreen&)>& Extender() {
  static std::function<void(GameScreen&)> extender;
  // The initializer of a local static runs once, so the reset hook is registered on the first call
  // and not again on later ones.
  static const bool hooked = [] {
    // The lambda can name the slot without capturing it because the slot has static storage.
    // Clearing it keeps one test's extender from reaching the next.
    platform::RegisterTestReset([] { extender = nullptr; });
    return true;
  }();
  (void)hooked;
  return extender;
}

// Seconds for the fade of a whole screen, in and out alike.
constexpr float SCREEN_FADE = 0.25f;
// The screens' colours: orange buttons with white labels, dark text elsewhere.
constexpr platform::Color BUTTON_COLOR{0.96f, 0.52f, 0.13f, 1.0f};
constexpr platform::Color BUTTON_TEXT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
// Label gives this colour to the text it makes; callers that want another one set it on the
// returned text.
constexpr platform::Color TEXT_COLOR{0.22f, 0.13f, 0.07f, 1.0f};
constexpr platform::Color ANNOUNCER_COLOR{0.95f, 0.35f, 0.1f, 1.0f};
// Shared by the coin pictures and the lit stars of the rate-us popup.
constexpr platform::Color COIN_COLOR{1.0f, 0.8f, 0.15f, 1.0f};
// Fills the result bar, and also colours the two buttons of the rate-us popup.
constexpr platform::Color BAR_COLOR{0.35f, 0.78f, 0.3f, 1.0f};
// Seconds for the black cover that the screen manager fades over the UI; separate from
// SCREEN_FADE, which drives a screen's own alpha.
constexpr float COVER_FADE = 0.3f;
// Common length in seconds of the show and hide timelines; the few that differ pass their own
// number.
constexpr float POP = 0.3f;

using UiRects::AddRect;
using UiRects::Box;
using UiRects::Stretch;

// Puts the text on a new child of `parent`, not on `parent` itself, so one object can carry a
// picture and several labels. The returned text can be kept by a controller for later changes or
// ignored when it is fixed.
platform::Text* Label(const std::string& name, GameObject& parent, const std::string& text,
                      int fontSize, Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject* o = Box(name, parent, anchor, position, size);
  auto* t = o->AddComponent<platform::Text>();
  t->SetText(text);
  t->SetFontSize(fontSize);
  t->SetColor(TEXT_COLOR);
  // Text takes no touches, so a label lying on a button or a tap area lets them through to the
  // image behind it.
  t->SetRaycastTarget(false);
  return t;
}

// Adds the image to `o` itself and makes no child. Touches are ignored unless asked for, so
// decoration does not block what lies behind it; buttons, tap areas and popup panels pass true.
platform::Image* Picture(GameObject& o, bool raycast = false) {
  auto* image = o.AddComponent<platform::Image>();
  image->SetRaycastTarget(raycast);
  return image;
}

// A timeline that fades a group of `o` (made when missing) from `from` to `to`.
MTweens::MTweenAnimation* FadeTimeline(GameObject& o, const std::string& name, float from, float to,
                                       float seconds) {
  // An existing group is reused, so a show and a hide timeline on one object drive the same alpha.
  // With a group for each, the two would not undo one another.
  auto* group = o.GetComponent<platform::CanvasGroup>();
  if (!group) group = o.AddComponent<platform::CanvasGroup>();
  // The tween and its timeline live on a child named after the animation, which lets one object
  // carry several timelines side by side.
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

// A timeline that scales `o` from `from` to `to`, eased out.
MTweens::MTweenAnimation* ScaleTimeline(GameObject& o, const std::string& name, float from,
                                        float to, float seconds) {
  GameObject* holder = GameObject::Create(name, &o.GetTransform());
  auto* tween = holder->AddComponent<MTweens::MTweenUIScale>();
  // Box and Stretch have already given their objects a RectTransform; the fallback serves an `o`
  // made without one.
  auto* rect = o.GetComponent<platform::RectTransform>();
  tween->target = rect ? rect : o.AddComponent<platform::RectTransform>();
  // One factor goes to all three axes, so the object keeps its proportions: 0 to 1 grows it from
  // nothing, and 1 to 1.3 swells it by 30 percent.
  tween->startScale = Vector3(from, from, from);
  tween->endScale = Vector3(to, to, to);
  tween->duration = seconds;
  tween->easingMethod = MTweens::EasingMethod::EaseOut;
  tween->easingType = MTweens::EasingType::Cubic;
  auto* timeline = holder->AddComponent<MTweens::MTweenAnimation>();
  timeline->AddTween(tween, 0.0f);
  return timeline;
}

// The older-family screen fade (tween disabled until its timeline starts it).
MBTweenAnimation* ScreenFade(GameObject& screen, const std::string& name, float from, float to) {
  // ScreenRoot has already added the group, so the show and hide fades of a screen share it, and
  // the fallback is for a root made another way.
  auto* group = screen.GetComponent<platform::CanvasGroup>();
  if (!group) group = screen.AddComponent<platform::CanvasGroup>();
  GameObject* holder = GameObject::Create(name, &screen.GetTransform());
  auto* tween = holder->AddComponent<MBTweenCanvasGroup>();
  tween->target = group;
  tween->startAlpha = from;
  tween->endAlpha = to;
  tween->duration = SCREEN_FADE;
  tween->SetEnabled(false);
  auto* timeline = holder->AddComponent<MBTweenAnimation>();
  timeline->tweens.push_back({tween, 0.0f, false});
  return timeline;
}

// Makes a complete button: a touchable picture, the button component, a centred label and a
// timeline that grows the whole object from nothing. The wrapper holds the last three, and callers
// store the wrapper.
UIAnimatedButtonWrapper* AnimatedButton(const std::string& name, GameObject& parent,
                                        const std::string& text, Vector2 anchor, Vector2 position) {
  GameObject* o = Box(name, parent, anchor, position, {360.0f, 120.0f});
  Picture(*o, true)->SetColor(BUTTON_COLOR);
  auto* wrapper = o->AddComponent<UIAnimatedButtonWrapper>();
  wrapper->button = o->AddComponent<platform::Button>();
  // A label of 340 by 100 inside the 360 by 120 button leaves a margin of 10 on each side.
  wrapper->label = Label("Label", *o, text, 48, {0.5f, 0.5f}, {0.0f, 0.0f}, {340.0f, 100.0f});
  // Has to follow Label, which has just set the dark default colour.
  wrapper->label->SetColor(BUTTON_TEXT_COLOR);
  wrapper->showTween = ScaleTimeline(*o, "ShowTween", 0.0f, 1.0f, POP);
  return wrapper;
}

// The text sits on the announcer's own object and not on a child, so it is set up by hand instead
// of through Label, and the tween on that object scales it. The position is fixed, so announcers
// under the same parent lie on top of one another.
AnnouncerController* Announcer(const std::string& name, GameObject& parent,
                               std::vector<std::string> texts) {
  GameObject* o = Box(name, parent, {0.5f, 0.7f}, {0.0f, 0.0f}, {700.0f, 140.0f});
  auto* announcer = o->AddComponent<AnnouncerController>();
  // `texts` was taken by value, so the list can be moved into the controller without a second
  // copy.
  announcer->progressAnnouncers = std::move(texts);
  announcer->announcerText = o->AddComponent<platform::Text>();
  announcer->announcerText->SetFontSize(72);
  announcer->announcerText->SetColor(ANNOUNCER_COLOR);
  announcer->announcerText->SetRaycastTarget(false);
  announcer->announcerTween = ScaleTimeline(*o, "AnnouncerTween", 0.0f, 1.0f, 0.6f);
  return announcer;
}

// Common base of the five screens: anchors from 0 to 1 with zero size and offset make the root
// cover its parent. The caller owns the result until it returns it in turn. The group is added
// here so that AddScreenFades finds it.
std::unique_ptr<GameObject> ScreenRoot(const std::string& name) {
  auto templ = GameObject::CreateTemplate(name);
  AddRect(*templ, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  templ->AddComponent<platform::CanvasGroup>();
  return templ;
}

// A template because the two fields are set on the concrete screen type; S needs showAnimation and
// hideAnimation that accept an MBTweenAnimation pointer.
template <class S>
void AddScreenFades(GameObject& root, S& screen) {
  screen.showAnimation = ScreenFade(root, "ShowAnimation", 0.0f, 1.0f);
  screen.hideAnimation = ScreenFade(root, "HideAnimation", 1.0f, 0.0f);
}

// Lays out the tap area first and the hint and order number after it. The hint and order start
// hidden, at the values from which their show timelines begin.
std::unique_ptr<GameObject> BuildCustomerScreen() {
  auto templ = ScreenRoot(UiTemplates::CUSTOMER_SCREEN);
  auto* screen = templ->AddComponent<CustomerScreen>();
  AddScreenFades(*templ, *screen);
  GameObject* area = Stretch("TapArea", *templ);
  auto* areaImage = Picture(*area, true);
  // Fully transparent, but still a raycast target: the image is there to catch touches over the
  // whole screen, not to be seen.
  areaImage->SetColor(platform::Color::Clear);
  screen->activeArea = area->AddComponent<UIDraggedActiveArea>();

  GameObject* tap = Box("TapToPlay", *templ, {0.5f, 0.2f}, {0.0f, 0.0f}, {600.0f, 120.0f});
  Label("Text", *tap, "TAP TO PLAY", 56, {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 120.0f});
  screen->showTapToPlayAnimation = FadeTimeline(*tap, "ShowTapToPlay", 0.0f, 1.0f, POP);
  screen->hideTapToPlayAnimation = FadeTimeline(*tap, "HideTapToPlay", 1.0f, 0.0f, POP);
  // Must come after FadeTimeline, which is what adds the CanvasGroup to this object; before it,
  // GetComponent would have nothing to return and the result is used unchecked.
  tap->GetComponent<platform::CanvasGroup>()->SetAlpha(0.0f);

  // The two labels stack without overlap in the 200 high box: the title, 80 high at y 50, spans 10
  // to 90, and the number, 100 high at y -40, spans -90 to 10.
  GameObject* order = Box("Order", *templ, {0.5f, 0.8f}, {0.0f, 0.0f}, {500.0f, 200.0f});
  Label("Title", *order, "ORDER", 48, {0.5f, 0.5f}, {0.0f, 50.0f}, {500.0f, 80.0f});
  screen->orderLabel =
      Label("Number", *order, "1", 72, {0.5f, 0.5f}, {0.0f, -40.0f}, {500.0f, 100.0f});
  screen->showOrderAnimation = ScaleTimeline(*order, "ShowOrder", 0.0f, 1.0f, POP);
  screen->hideOrderAnimation = ScaleTimeline(*order, "HideOrder", 1.0f, 0.0f, POP);
  // Scale 0 is where ShowOrder starts and HideOrder ends, so the order stays out of sight until it
  // is shown.
  order->GetTransform().SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
  return templ;
}

// The full-screen joystick area is made before the button, so the button lies over it and can take
// its own touches. The announcers take none and do not disturb the joystick.
std::unique_ptr<GameObject> BuildGameScreen() {
  auto templ = ScreenRoot(UiTemplates::GAME_SCREEN);
  auto* screen = templ->AddComponent<GameScreen>();
  AddScreenFades(*templ, *screen);
  GameObject* joystick = Stretch("Joystick", *templ);
  Picture(*joystick, true)->SetColor(platform::Color::Clear);
  // Left empty by this builder, and its pointer is not kept.
  Stretch("Panels", *templ);
  screen->nextButton =
      AnimatedButton("NextStageButton", *templ, "NEXT", {0.5f, 0.1f}, {0.0f, 0.0f});
  screen->successAnnouncerController =
      Announcer("SuccessAnnouncer", *templ, {"Great!", "Perfect!", "Nice!", "Well done!"});
  screen->failAnnouncerController = Announcer("FailAnnouncer", *templ, {"Oops!", "Missed!"});
  screen->fryingPanFailAnnouncerController =
      Announcer("FryingPanFailAnnouncer", *templ, {"Burnt!", "Too late!"});
  // Runs last, so the extender receives a screen whose fades, button and announcers are already
  // set. An empty function tests false and is skipped; calling it would throw.
  if (const auto& extend = Extender()) extend(*screen);
  return templ;
}

// Builds the reaction panel as part of the result screen, under `parent`, rather than as a
// registered template. The caller stores the returned panel in its screen.
ResultEmojiPanel* BuildEmojiPanel(GameObject& parent) {
  GameObject* o = Box("ResultEmojiPanel", parent, {0.5f, 0.55f}, {0.0f, 0.0f}, {700.0f, 220.0f});
  auto* panel = o->AddComponent<ResultEmojiPanel>();
  panel->showAnimation = ScaleTimeline(*o, "Show", 0.0f, 1.0f, POP);
  panel->hideAnimation = ScaleTimeline(*o, "Hide", 1.0f, 0.0f, POP);
  panel->progressBarFillDuration = 1.0f;
  panel->iconShowDelay = 0.2f;
  GameObject* barObject = Box("Bar", *o, {0.5f, 0.5f}, {0.0f, -40.0f}, {600.0f, 50.0f});
  auto* bar = barObject->AddComponent<UIProgressBar>();
  // Replaces the bar's default range of 0.1 to 0.9 with the full 0 to 1, so ActualFill equals the
  // image's own fill: 0.25 gives (0.25 - 0) / (1 - 0) = 0.25.
  bar->minFill = 0.0f;
  bar->maxFill = 1.0f;
  auto* fill = Picture(*barObject);
  // The progress bar works by changing the image's fill amount, so the image has to be of the
  // filled type, here growing along the horizontal.
  fill->SetType(platform::Image::Type::kFilled);
  fill->SetFillMethod(platform::Image::FillMethod::kHorizontal);
  fill->SetColor(BAR_COLOR);
  bar->progressBar = fill;
  panel->progressBar = bar;
  panel->levelResultLabel =
      Label("ResultLabel", *o, "0%", 36, {0.5f, 0.5f}, {0.0f, -100.0f}, {160.0f, 60.0f});
  // Listed from worst to best, which becomes the order from left to right above the bar.
  const CustomerReactionType reactions[] = {CustomerReactionType::VerySad,
                                            CustomerReactionType::Sad, CustomerReactionType::Happy,
                                            CustomerReactionType::VeryHappy};
  // Four icons in steps of 200 get the centres -300, -100, 100 and 300. At 90 wide the outer edges
  // reach 345 either way, just inside the 700 wide panel, and the outer centres stand over the
  // ends of the 600 wide bar.
  float x = -300.0f;
  for (CustomerReactionType r : reactions) {
    // The enum's number goes into the name, which tells the icons apart in the hierarchy.
    GameObject* i = Box("Icon" + std::to_string(static_cast<int>(r)), *o, {0.5f, 0.5f}, {x, 40.0f},
                        {90.0f, 90.0f});
    x += 200.0f;
    Picture(*i);
    auto* icon = i->AddComponent<ResultEmojiPanelIcon>();
    icon->reactionType = r;
    // Starts from full size, so this timeline enlarges an icon that is already visible instead of
    // bringing it in from nothing.
    icon->showAnimation = ScaleTimeline(*i, "Show", 1.0f, 1.3f, POP);
    icon->selectAnimation = FadeTimeline(*i, "Select", 0.6f, 1.0f, POP);
    panel->icons.emplace_back(icon);
  }
  return panel;
}

// Stacks its parts down the screen by anchor height: announcer at 0.85, coins at 0.7, reactions at
// 0.55, day progress at 0.3 and the next button at 0.1. Being anchored to fractions of the height,
// they keep this order on other screen sizes.
std::unique_ptr<GameObject> BuildDefaultResultScreen() {
  auto templ = ScreenRoot(UiTemplates::DEFAULT_RESULT_SCREEN);
  auto* screen = templ->AddComponent<DefaultResultScreen>();
  AddScreenFades(*templ, *screen);
  GameObject* announcer = Box("Announcer", *templ, {0.5f, 0.85f}, {0.0f, 0.0f}, {700.0f, 200.0f});
  Label("Title", *announcer, "ORDER", 48, {0.5f, 0.5f}, {0.0f, 40.0f}, {700.0f, 80.0f});
  screen->orderLabel =
      Label("Number", *announcer, "1", 72, {0.5f, 0.5f}, {0.0f, -40.0f}, {700.0f, 100.0f});
  screen->announcerShowAnimation = ScaleTimeline(*announcer, "AnnouncerShow", 0.0f, 1.0f, POP);
  screen->announcerShowDelay = 0.2f;

  GameObject* coins = Box("CoinsRewardPanel", *templ, {0.5f, 0.7f}, {0.0f, 0.0f}, {400.0f, 120.0f});
  auto* reward = coins->AddComponent<CoinsRewardPanel>();
  reward->coinsCountLabel =
      Label("Count", *coins, "+0", 56, {0.5f, 0.5f}, {40.0f, 0.0f}, {260.0f, 100.0f});
  // The picture spans x -185 to -95 and the count, 260 wide at 40, spans -90 to 170, which leaves
  // a gap of 5 between them. The day result screen repeats these numbers.
  GameObject* cash = Box("Cash", *coins, {0.5f, 0.5f}, {-140.0f, 0.0f}, {90.0f, 90.0f});
  reward->cashImage = Picture(*cash);
  reward->showAnimation = ScaleTimeline(*coins, "Show", 0.0f, 1.0f, POP);
  reward->hideAnimation = ScaleTimeline(*coins, "Hide", 1.0f, 0.0f, POP);
  screen->coinsRewardPanel = reward;
  screen->resultEmojiPanel = BuildEmojiPanel(*templ);

  GameObject* day = Box("LevelsProgressBar", *templ, {0.5f, 0.3f}, {0.0f, 0.0f}, {700.0f, 120.0f});
  auto* dayBar = day->AddComponent<LevelsProgressBar>();
  // Looked up by name while this screen is being built, so the item and target templates have to
  // be registered by then.
  dayBar->itemTemplate = platform::TemplateRegistry::Find(UiTemplates::LEVELS_PROGRESS_BAR_ITEM);
  dayBar->targetTemplate =
      platform::TemplateRegistry::Find(UiTemplates::LEVELS_PROGRESS_BAR_TARGET);
  GameObject* slider = Box("Slider", *day, {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 20.0f});
  dayBar->progressSliderTransform = slider->GetComponent<platform::RectTransform>();
  dayBar->progressSlider = slider->AddComponent<platform::Slider>();
  // The slider displays progress; with interaction off the player cannot drag it.
  dayBar->progressSlider->SetInteractable(false);
  Picture(*slider);
  // Same centre and same 300 width as the slider, so the row of items starts out aligned with it.
  GameObject* items = Box("Items", *day, {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 80.0f});
  dayBar->itemsLayoutGroup = items->AddComponent<platform::HorizontalLayoutGroup>();
  dayBar->showAnimation = FadeTimeline(*day, "Show", 0.0f, 1.0f, POP);
  dayBar->progressFillDuration = 0.5f;
  screen->levelsProgressBar = dayBar;

  screen->nextButton = AnimatedButton("NextButton", *templ, "NEXT", {0.5f, 0.1f}, {0.0f, 0.0f});
  return templ;
}

// Maps each of the four reactions to a sprite in a list on the icon, so one template can serve any
// of them.
std::unique_ptr<GameObject> BuildReactionIcon() {
  auto templ = GameObject::CreateTemplate(UiTemplates::CUSTOMER_REACTION_ICON);
  AddRect(*templ, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {110.0f, 110.0f});
  auto* icon = templ->AddComponent<CustomerReactionIcon>();
  icon->iconImage = Picture(*templ);
  const std::pair<CustomerReactionType, const char*> faces[] = {
      {CustomerReactionType::VeryHappy, "reaction_very_happy"},
      {CustomerReactionType::Happy, "reaction_happy"},
      {CustomerReactionType::Sad, "reaction_sad"},
      {CustomerReactionType::VerySad, "reaction_very_sad"}};
  for (const auto& [type, name] : faces) {
    // The sprite is given just a name here, and the name is what identifies the picture.
    auto sprite = std::make_shared<platform::Sprite>();
    sprite->name = name;
    // Moving the pointer hands this loop's reference to the list entry, so no extra owner is left
    // behind.
    icon->iconDatas.push_back({type, std::move(sprite)});
  }
  icon->showAnimation = ScaleTimeline(*templ, "Show", 0.0f, 1.0f, POP);
  return templ;
}

// Combines an announcer, a panel for reaction icons, the earned cash and a continue button, with a
// show delay for each in the screen's fields.
std::unique_ptr<GameObject> BuildDayResultScreen() {
  auto templ = ScreenRoot(UiTemplates::DAY_RESULT_SCREEN);
  auto* screen = templ->AddComponent<DayResultScreen>();
  AddScreenFades(*templ, *screen);
  GameObject* announcer = Box("Announcer", *templ, {0.5f, 0.85f}, {0.0f, 0.0f}, {700.0f, 200.0f});
  Label("Title", *announcer, "DAY", 48, {0.5f, 0.5f}, {0.0f, 40.0f}, {700.0f, 80.0f});
  screen->dayNumberLabel =
      Label("Number", *announcer, "1", 72, {0.5f, 0.5f}, {0.0f, -40.0f}, {700.0f, 100.0f});
  screen->announcerShowAnimation = ScaleTimeline(*announcer, "AnnouncerShow", 0.0f, 1.0f, POP);
  // The delays on this screen rise in step with the layout from top to bottom: announcer 0.2,
  // panel 0.4, cash 0.6 and button 1.2. A change to one can alter the order in which the parts
  // appear.
  screen->announcerShowDelay = 0.2f;

  GameObject* panelObject =
      Box("DayResultPanel", *templ, {0.5f, 0.6f}, {0.0f, 0.0f}, {700.0f, 140.0f});
  auto* panel = panelObject->AddComponent<DayResultPanel>();
  // The panel gets the icon template and an empty row to put icons in; no icon is made here.
  panel->iconTemplate = platform::TemplateRegistry::Find(UiTemplates::CUSTOMER_REACTION_ICON);
  GameObject* icons = Box("Icons", *panelObject, {0.5f, 0.5f}, {0.0f, 0.0f}, {700.0f, 120.0f});
  // The layout group places whatever is put under this object, so icons need no positions of their
  // own.
  icons->AddComponent<platform::HorizontalLayoutGroup>();
  panel->iconsRoot = &icons->GetTransform();
  panel->showAnimation = FadeTimeline(*panelObject, "Show", 0.0f, 1.0f, POP);
  panel->iconsShowStartDelay = 0.2f;
  panel->delayBetweenIconsShow = 0.15f;
  screen->dayResultPanel = panel;
  screen->dayResultPanelShowDelay = 0.4f;

  GameObject* cash = Box("EarnedCash", *templ, {0.5f, 0.4f}, {0.0f, 0.0f}, {400.0f, 120.0f});
  screen->earnedCashCountLabel =
      Label("Count", *cash, "0", 56, {0.5f, 0.5f}, {40.0f, 0.0f}, {260.0f, 100.0f});
  GameObject* coin = Box("Cash", *cash, {0.5f, 0.5f}, {-140.0f, 0.0f}, {90.0f, 90.0f});
  screen->cashImage = Picture(*coin);
  screen->cashImage->SetColor(COIN_COLOR);
  screen->earnedCashPanelShowAnimation = ScaleTimeline(*cash, "Show", 0.0f, 1.0f, POP);
  screen->earnedCashPanelShowDelay = 0.6f;
  // The text comes from a constant of DayResultScreen, so the label is defined in one place with
  // the screen that uses it.
  screen->continueButton = AnimatedButton("ContinueButton", *templ, DayResultScreen::CONTINUE_LABEL,
                                          {0.5f, 0.1f}, {0.0f, 0.0f});
  screen->continueButtonShowDelay = 1.2f;
  return templ;
}

// Holds two headings, an invisible button for opening the box and a button for collecting. Both
// headings have hide timelines as well as show ones because they take turns in one place.
std::unique_ptr<GameObject> BuildContentUnlockScreen() {
  auto templ = ScreenRoot(UiTemplates::CONTENT_UNLOCK_SCREEN);
  auto* screen = templ->AddComponent<ContentUnlockScreen>();
  AddScreenFades(*templ, *screen);
  GameObject* title = Box("Title", *templ, {0.5f, 0.85f}, {0.0f, 0.0f}, {700.0f, 120.0f});
  Label("Text", *title, "NEW DELIVERY", 64, {0.5f, 0.5f}, {0.0f, 0.0f}, {700.0f, 120.0f});
  screen->titleTextShowAnimation = ScaleTimeline(*title, "Show", 0.0f, 1.0f, POP);
  screen->titleTextHideAnimation = ScaleTimeline(*title, "Hide", 1.0f, 0.0f, POP);
  // Has the same anchor and size as the title, so the two would overlap if both were visible; the
  // title's hide timeline has to clear the place first.
  GameObject* gift = Box("GiftText", *templ, {0.5f, 0.85f}, {0.0f, 0.0f}, {700.0f, 120.0f});
  // Empty until the screen is given the name of an item.
  screen->itemNameLabel =
      Label("Name", *gift, "", 64, {0.5f, 0.5f}, {0.0f, 0.0f}, {700.0f, 120.0f});
  screen->giftTextShowAnimation = ScaleTimeline(*gift, "Show", 0.0f, 1.0f, POP);
  screen->giftTextHideAnimation = ScaleTimeline(*gift, "Hide", 1.0f, 0.0f, POP);
  // The whole middle of the screen opens the box.
  GameObject* open = Box("OpenGift", *templ, {0.5f, 0.5f}, {0.0f, 0.0f}, {700.0f, 700.0f});
  // Alpha 0 keeps the area invisible while the image still receives touches for the button on the
  // same object.
  Picture(*open, true)->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
  screen->openGiftButton = open->AddComponent<platform::Button>();
  // A child of the button, so its anchor counts within the 700 high area: 0.2 puts the hint 140
  // above the lower edge. Its text takes no touches, so a tap on the words still reaches the
  // button.
  GameObject* tap = Box("TapHint", *open, {0.5f, 0.2f}, {0.0f, 0.0f}, {500.0f, 80.0f});
  Label("Text", *tap, "TAP TO OPEN", 48, {0.5f, 0.5f}, {0.0f, 0.0f}, {500.0f, 80.0f});
  screen->tutorTapShowAnimation = ScaleTimeline(*tap, "Show", 0.0f, 1.0f, POP);
  screen->tutorTapHideAnimation = ScaleTimeline(*tap, "Hide", 1.0f, 0.0f, POP);
  screen->collectRewardButton =
      AnimatedButton("CollectButton", *templ, "COLLECT", {0.5f, 0.1f}, {0.0f, 0.0f});
  return templ;
}

// The rate-us popup, inactive while closed.
void BuildRateUsPopup(GameObject& parent, CustomUI::ScreenManager& screens) {
  // Built straight into the UI root and kept by the screen manager, unlike the screens, which are
  // templates of their own. The root covers the parent but has no picture; the visible part is the
  // panel in its centre, and that is what the show timeline scales.
  GameObject* o = Stretch("RateUsPopup", parent);
  auto* popup = o->AddComponent<RateUsPopupNew>();
  GameObject* panel = Box("Panel", *o, {0.5f, 0.5f}, {0.0f, 0.0f}, {800.0f, 600.0f});
  // Takes touches so that a tap on the panel between the buttons does not fall through to the
  // screen underneath.
  Picture(*panel, true)->SetColor(BUTTON_COLOR);
  Label("Title", *panel, "RATE US", 64, {0.5f, 0.85f}, {0.0f, 0.0f}, {700.0f, 100.0f});
  popup->showAnimation = ScaleTimeline(*panel, "Show", 0.0f, 1.0f, POP);
  // Star centres are (i - 2) * 140: -280, -140, 0, 140 and 280. With stars 120 wide that leaves
  // gaps of 20, and the row reaches 340 either way inside the 800 wide panel.
  for (int i = 0; i < 5; ++i) {
    GameObject* star = Box("Star" + std::to_string(i + 1), *panel, {0.5f, 0.6f},
                           {(static_cast<float>(i) - 2.0f) * 140.0f, 0.0f}, {120.0f, 120.0f});
    Picture(*star, true)->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
    // A pass adds one entry to starButtons and one to starOnAnimations, so the same index means
    // the same star in both lists. Keep the two in step when changing the loop.
    popup->starButtons.emplace_back(star->AddComponent<platform::Button>());
    // The lit star lies over the grey one and takes no touches, so the grey star's button keeps
    // working after it has been lit.
    GameObject* lit = Box("On", *star, {0.5f, 0.5f}, {0.0f, 0.0f}, {110.0f, 110.0f});
    Picture(*lit)->SetColor(COIN_COLOR);
    popup->starOnAnimations.emplace_back(ScaleTimeline(*lit, "On", 0.0f, 1.0f, 0.2f));
  }
  GameObject* buttons = Box("Buttons", *panel, {0.5f, 0.2f}, {0.0f, 0.0f}, {760.0f, 140.0f});
  popup->buttonsShowAnimation = ScaleTimeline(*buttons, "Show", 0.0f, 1.0f, POP);
  // Captures the row by reference, which is fine because the lambda is called just below and is
  // not stored.
  auto button = [&](const char* name, const char* text, float x) {
    GameObject* b = Box(name, *buttons, {0.5f, 0.5f}, {x, 0.0f}, {320.0f, 120.0f});
    Picture(*b, true)->SetColor(BAR_COLOR);
    Label("Label", *b, text, 48, {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 100.0f})
        ->SetColor(BUTTON_TEXT_COLOR);
    return b->AddComponent<platform::Button>();
  };
  // Centres at 180 and -180 with a width of 320 put the buttons at 20 to 340 and -340 to -20: a
  // gap of 40, inside the 760 wide row.
  popup->rateButton = button("Rate", "RATE", 180.0f);
  popup->closeButton = button("Close", "LATER", -180.0f);
  popup->customPopupDelay = 0.5f;
  popup->starsDelay = 0.15f;
  o->SetActive(false);
  screens.rateUsPopup = popup;
}

// Three layers fill the same square: the picture, the forbidden mark and the ready mark, in
// drawing order from back to front. They have separate timelines, so a mark can appear without
// touching the picture.
std::unique_ptr<GameObject> BuildIngredientIcon() {
  auto templ = GameObject::CreateTemplate(UiTemplates::RECIPE_EMOJI_INGREDIENT);
  AddRect(*templ, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {80.0f, 80.0f});
  auto* icon = templ->AddComponent<RecipeEmojiIngredient>();
  // The picture is on a child so that its show timeline scales that child alone; the root and the
  // two marks keep their own scale.
  GameObject* picture = Stretch("Picture", *templ);
  icon->ingredientImage = Picture(*picture);
  icon->showAnimation = ScaleTimeline(*picture, "Show", 0.0f, 1.0f, POP);
  GameObject* forbidden = Stretch("Forbidden", *templ);
  Picture(*forbidden);
  // Scale 0 hides the mark and is also the value from which its show timeline starts.
  forbidden->GetTransform().SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
  icon->forbiddenShowAnimation = ScaleTimeline(*forbidden, "Show", 0.0f, 1.0f, POP);
  GameObject* ready = Stretch("Ready", *templ);
  Picture(*ready);
  icon->readyAnimation = FadeTimeline(*ready, "Show", 0.0f, 1.0f, 0.2f);
  // Relies on the CanvasGroup that FadeTimeline added one line earlier; with alpha 0 the mark
  // stays unseen until its timeline runs.
  ready->GetComponent<platform::CanvasGroup>()->SetAlpha(0.0f);
  return templ;
}

// Makes the bubble with the finished dish above a row for its ingredients, which are added later
// from the ingredient template.
std::unique_ptr<GameObject> BuildRecipeEmoji() {
  auto templ = GameObject::CreateTemplate(UiTemplates::RECIPE_EMOJI);
  AddRect(*templ, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {360.0f, 220.0f});
  // Has its own world-space canvas, so the bubble is placed in the scene like any other object and
  // does not belong to the UI root's canvas.
  templ->AddComponent<platform::Canvas>()->SetRenderMode(platform::RenderMode::kWorldSpace);
  auto* bubble = templ->AddComponent<RecipeEmoji>();
  bubble->ingredientTemplate =
      platform::TemplateRegistry::Find(UiTemplates::RECIPE_EMOJI_INGREDIENT);
  // In the 220 high bubble the dish spans y -10 to 110 and the ingredient row, 90 high at -60,
  // spans -105 to -15, so they stay 5 apart.
  GameObject* result = Box("Result", *templ, {0.5f, 0.5f}, {0.0f, 50.0f}, {120.0f, 120.0f});
  bubble->recipeResultImage = Picture(*result);
  GameObject* icons = Box("Ingredients", *templ, {0.5f, 0.5f}, {0.0f, -60.0f}, {340.0f, 90.0f});
  icons->AddComponent<platform::HorizontalLayoutGroup>()->SetSpacing(10.0f);
  bubble->ingredientsRoot = &icons->GetTransform();
  bubble->firstIngredientShowDelay = 0.2f;
  bubble->showDelayBetweenIngredients = 0.1f;
  bubble->firstForbiddenShowDelay = 0.5f;
  bubble->showDelayBetweenForbiddens = 0.2f;
  bubble->showAnimation = ScaleTimeline(*templ, "Show", 0.0f, 1.0f, POP);
  bubble->hideAnimation = ScaleTimeline(*templ, "Hide", 1.0f, 0.0f, POP);
  return templ;
}

// Gives a day marker one full-size look per state, stacked on each other. The item switches its
// appearance through the fade stored with the state.
std::unique_ptr<GameObject> BuildDayItem() {
  auto templ = GameObject::CreateTemplate(UiTemplates::LEVELS_PROGRESS_BAR_ITEM);
  AddRect(*templ, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {60.0f, 60.0f});
  auto* item = templ->AddComponent<LevelsProgressBarItem>();
  const std::pair<LevelsProgressBarItem::State, const char*> states[] = {
      {LevelsProgressBarItem::State::NotReadyToPass, "NotReadyToPass"},
      {LevelsProgressBarItem::State::ReadyToPass, "ReadyToPass"},
      {LevelsProgressBarItem::State::Passed, "Passed"}};
  for (const auto& [state, name] : states) {
    GameObject* look = Stretch(name, *templ);
    Picture(*look);
    // The fade is made on the look itself, so each look gets its own CanvasGroup and can change
    // alpha without affecting the other two.
    item->stateDatas.push_back({state, FadeTimeline(*look, "Show", 0.0f, 1.0f, 0.2f)});
  }
  return templ;
}

// The picture is on the root and the day number on a child, so the achieve timeline, which scales
// the root, enlarges both together.
std::unique_ptr<GameObject> BuildDayTarget() {
  auto templ = GameObject::CreateTemplate(UiTemplates::LEVELS_PROGRESS_BAR_TARGET);
  AddRect(*templ, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {90.0f, 90.0f});
  auto* target = templ->AddComponent<LevelsProgressBarTarget>();
  Picture(*templ);
  // The number is sample text; the controller holds the label and can replace it.
  target->label = Label("Day", *templ, "2", 40, {0.5f, 0.5f}, {0.0f, 0.0f}, {90.0f, 90.0f});
  target->achieveAnimation = ScaleTimeline(*templ, "Achieve", 1.0f, 1.3f, POP);
  return templ;
}

// Has no controller: it is a plain coloured picture, and the collect effect in the UI root holds
// it as the template for its objects.
std::unique_ptr<GameObject> BuildFlyingCoin() {
  auto templ = GameObject::CreateTemplate(UiTemplates::FLYING_COIN);
  AddRect(*templ, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {60.0f, 60.0f});
  Picture(*templ)->SetColor(COIN_COLOR);
  return templ;
}

// Assembles the one object that holds the whole UI. Later children draw over earlier ones, so the
// order of the blocks below is the stacking order: screens, counter, coin effect, rate-us popup,
// other popups, cover.
std::unique_ptr<GameObject> BuildUiRoot() {
  auto templ = GameObject::CreateTemplate(UiTemplates::UI_ROOT);
  templ->AddComponent<platform::RectTransform>();
  // Canvases with a higher sort order are drawn later, so this one covers those with an order
  // below 10.
  templ->AddComponent<platform::Canvas>()->SetSortOrder(10);
  GameObject* dispatcher = GameObject::Create("EventSystem", &templ->GetTransform());
  dispatcher->AddComponent<platform::EventSystem>();

  GameObject* screensObject = Stretch("Screens", *templ);
  auto* screens = screensObject->AddComponent<CustomUI::ScreenManager>();
  // The list receives the Screen component of the registered templates themselves, and no screen
  // is instantiated here. A name that is not registered is skipped and leaves no null entry, so
  // the list can be shorter than five.
  for (const char* name :
       {UiTemplates::CUSTOMER_SCREEN, UiTemplates::GAME_SCREEN, UiTemplates::DEFAULT_RESULT_SCREEN,
        UiTemplates::DAY_RESULT_SCREEN, UiTemplates::CONTENT_UNLOCK_SCREEN}) {
    if (GameObject* t = platform::TemplateRegistry::Find(name)) {
      screens->screens.emplace_back(t->GetComponent<CustomUI::Screen>());
    }
  }

  // Drawn over the screens: coins counter, fly-in, popups, then the cover on top of all.
  GameObject* shared = Stretch("SharedObjects", *templ);
  auto* holder = shared->AddComponent<UISharedObjects>();
  // Anchored to the top right corner, so it stays there at any screen size: it spans 30 to 290 in
  // from the right edge and 25 to 115 down from the top.
  GameObject* counterObject =
      Box("CoinsCounter", *shared, {1.0f, 1.0f}, {-160.0f, -70.0f}, {260.0f, 90.0f});
  auto* counter = counterObject->AddComponent<UIValueCounter>();
  GameObject* coin = Box("Coin", *counterObject, {0.5f, 0.5f}, {-90.0f, 0.0f}, {70.0f, 70.0f});
  counter->valueImage = Picture(*coin);
  counter->valueImage->SetColor(COIN_COLOR);
  counter->valueLabel =
      Label("Value", *counterObject, "0", 48, {0.5f, 0.5f}, {40.0f, 0.0f}, {180.0f, 80.0f});
  counter->showAnimation = FadeTimeline(*counterObject, "Show", 0.0f, 1.0f, POP);
  counter->hideAnimation = FadeTimeline(*counterObject, "Hide", 1.0f, 0.0f, POP);
  // Runs from large to normal, so the coin jumps to 1.3 and settles back at its resting size with
  // nothing left to undo.
  counter->collectAnimation = ScaleTimeline(*coin, "Collect", 1.3f, 1.0f, 0.2f);
  // When the root is cloned, UISharedObjects::RemapReferences turns this handle from the
  // template's counter to the clone's own.
  holder->valueCounter = counter;
  screens->uiSharedObjects = holder;

  GameObject* effectObject = Stretch("CoinsCollectEffect", *templ);
  auto* effect = effectObject->AddComponent<UICollectEffect>();
  // The same counter that the shared objects hold, so the flying coins and the displayed balance
  // belong together.
  effect->counter = counter;
  effect->objectsTemplate = platform::TemplateRegistry::Find(UiTemplates::FLYING_COIN);
  screens->coinsCollectEffect = effect;

  // Over the screens and the counter, so its buttons take the touches while it is open.
  BuildRateUsPopup(*templ, *screens);

  // Comes after the rate-us popup, so popups placed under this object appear over it.
  GameObject* popups = Stretch("Popups", *templ);
  auto* popupManager = popups->AddComponent<PopupManager>();
  popupManager->popupParent = &popups->GetTransform();

  // Has to remain the last child, or whatever follows would stay visible while the screen is dark.
  GameObject* cover = Stretch("FadeCover", *templ);
  Picture(*cover)->SetColor(platform::Color::Black);
  auto* coverGroup = cover->AddComponent<platform::CanvasGroup>();
  coverGroup->SetAlpha(0.0f);
  // The cover stretches over the entire UI even at alpha 0, so it must let touches through or no
  // button below could be pressed.
  coverGroup->SetBlocksRaycasts(false);
  // The names describe the cover, not the screen: fadeIn raises the black to full and hides the
  // UI, and fadeOut clears it again. Both are bare tweens on the cover itself, without the
  // timeline that FadeTimeline would add, and the screen manager holds them directly.
  auto* fadeIn = cover->AddComponent<MTweens::MTweenCanvasGroup>();
  fadeIn->target = coverGroup;
  fadeIn->startAlpha = 0.0f;
  fadeIn->endAlpha = 1.0f;
  fadeIn->duration = COVER_FADE;
  auto* fadeOut = cover->AddComponent<MTweens::MTweenCanvasGroup>();
  fadeOut->target = coverGroup;
  fadeOut->startAlpha = 1.0f;
  fadeOut->endAlpha = 0.0f;
  fadeOut->duration = COVER_FADE;
  screens->fadeIn = fadeIn;
  screens->fadeOut = fadeOut;

  // Added once the parts it refers to exist, since it takes direct pointers to the event object,
  // the screen manager and the popup manager.
  auto* gui = templ->AddComponent<GUIManager>();
  gui->inputDispatcher = dispatcher;
  gui->screenManager = screens;
  gui->popupManager = popupManager;
  return templ;
}

}  // namespace

// Replaces an extender set earlier, and an empty function turns the extension off. The slot is
// read while a game screen template is being built, so a template that already exists is not
// affected.
void UiTemplates::SetGameScreenExtender(std::function<void(GameScreen&)> extender) {
  Extender() = std::move(extender);
}

// The order matters: a template comes before the builders that look it up. The ingredient precedes
// the recipe bubble, the bar item and target precede the default result screen, the reaction icon
// precedes the day result screen, and the UI root is last because it needs the five screens and
// the flying coin. Insert a new template ahead of its first user.
void UiTemplates::RegisterAll() {
  platform::TemplateRegistry::Register(RECIPE_EMOJI_INGREDIENT, BuildIngredientIcon);
  platform::TemplateRegistry::Register(RECIPE_EMOJI, BuildRecipeEmoji);
  platform::TemplateRegistry::Register(LEVELS_PROGRESS_BAR_ITEM, BuildDayItem);
  platform::TemplateRegistry::Register(LEVELS_PROGRESS_BAR_TARGET, BuildDayTarget);
  platform::TemplateRegistry::Register(FLYING_COIN, BuildFlyingCoin);
  platform::TemplateRegistry::Register(CUSTOMER_SCREEN, BuildCustomerScreen);
  platform::TemplateRegistry::Register(GAME_SCREEN, BuildGameScreen);
  platform::TemplateRegistry::Register(DEFAULT_RESULT_SCREEN, BuildDefaultResultScreen);
  platform::TemplateRegistry::Register(CUSTOMER_REACTION_ICON, BuildReactionIcon);
  platform::TemplateRegistry::Register(DAY_RESULT_SCREEN, BuildDayResultScreen);
  platform::TemplateRegistry::Register(CONTENT_UNLOCK_SCREEN, BuildContentUnlockScreen);
  platform::TemplateRegistry::Register(UI_ROOT, BuildUiRoot);
}
