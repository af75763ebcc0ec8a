/*
 * Builds the cooking screen's stage panels in code: objects, graphics, animations and the
 * references between them. AddStagePanels finds the "Panels" root, makes the panels under it with
 * AddPanel, dresses some of them with hints, titles, bars or a button, and appends them to the
 * screen's list, where they are later found by stage kind. The helpers only build and connect; no
 * animation is started here, that is left to the panels. Graphics are kept out of raycasts except
 * where a finger is meant to land, since the touch area of the cooking screen lies behind them.
 */
#include "app/game_main/stage_panels.h"

#include <string>

#include "foundation/tween/mtween_animation.h"
#include "foundation/tween/mtween_color.h"
#include "foundation/tween/mtween_transform.h"
#include "platform/log/log.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/cutting_progress_bar.h"
#include "ui/game_screen.h"
#include "ui/panels/ui_frying_pan_level_stage.h"
#include "ui/panels/ui_level_stages.h"
#include "ui/ui_animated_button_wrapper.h"
#include "ui/ui_progress_bar.h"
#include "ui/ui_rects.h"

namespace game_main {

namespace {

using platform::GameObject;

// In seconds, shared by the fades and the cutting button's pop-in. Code that waits for a panel or
// button to be fully shown has to wait longer than this.
constexpr float FADE = 0.25f;

GameObject* Area(const std::string& name, GameObject& parent, platform::Vector2 anchor,
                 platform::Vector2 size) {
  // Laid out at its anchor, not where the object stands.
  return UiRects::Box(name, parent, anchor, {0.0f, 0.0f}, size);
}

// The group keeps taking raycasts: what must let touches through to the cooking screen's touch
// area is no raycast target, and a panel's own button must still be hit.
MTweens::MTweenAnimation* Fade(GameObject& o, const std::string& name, float from, float to) {
  // The group is reused when the object has one, so a Show and a Hide made for the same object
  // drive the same alpha. A second group would leave the two animations working on different
  // values.
  auto* group = o.GetComponent<platform::CanvasGroup>();
  if (!group) group = o.AddComponent<platform::CanvasGroup>();
  // The tween and its timeline live on a child of their own, named after the animation, so several
  // animations can belong to one object without their components mixing.
  GameObject* holder = GameObject::Create(name, &o.GetTransform());
  auto* tween = holder->AddComponent<MTweens::MTweenCanvasGroup>();
  tween->target = group;
  tween->startAlpha = from;
  tween->endAlpha = to;
  tween->duration = FADE;
  auto* timeline = holder->AddComponent<MTweens::MTweenAnimation>();
  // Starts at 0 on the timeline, so the animation lasts exactly as long as its single tween.
  timeline->AddTween(tween, 0.0f);
  return timeline;
}

GameObject* Caption(GameObject& parent, const std::string& name, const std::string& text,
                    platform::Vector2 anchor) {
  GameObject* o = Area(name, parent, anchor, {800.0f, 100.0f});
  auto* t = o->AddComponent<platform::Text>();
  t->SetText(text);
  t->SetFontSize(56);
  t->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
  // Text lies over the play area or over a button; as a raycast target it would catch the finger
  // meant for what is beneath.
  t->SetRaycastTarget(false);
  return o;
}

// The caller has to decide about raycasts each time: true for what is to be pressed, false for
// decoration.
platform::Image* Picture(GameObject& o, platform::Color color, bool raycast) {
  auto* image = o.AddComponent<platform::Image>();
  image->SetColor(color);
  image->SetRaycastTarget(raycast);
  return image;
}

// The board's progress bar with a star per threshold (three), hidden until the cut begins.
void AddCuttingBar(UICuttingBoardLevelStage& panel) {
  GameObject* bar = Area("ProgressBar", panel.GetGameObject(), {0.5f, 0.9f}, {700.0f, 50.0f});
  Picture(*bar, {0.2f, 0.15f, 0.1f, 0.6f}, false);
  GameObject* fillObject = Area("Fill", *bar, {0.5f, 0.5f}, {700.0f, 50.0f});
  auto* fill = Picture(*fillObject, {0.35f, 0.78f, 0.3f, 1.0f}, false);
  // A filled image shows a part of itself according to its fill amount, so progress uncovers the
  // bar from one side without changing its size.
  fill->SetType(platform::Image::Type::kFilled);
  fill->SetFillMethod(platform::Image::FillMethod::kHorizontal);
  auto* progress = bar->AddComponent<CuttingProgressBar>();
  progress->progressBar = fill;
  // The limits span the whole image: no progress shows nothing of the fill, full progress shows
  // its full width of 700.
  progress->minFill = 0.0f;
  progress->maxFill = 1.0f;
  progress->fillTime = 0.3f;
  // The stars are created at the centre of the bar, one on top of the other; this loop gives them
  // no threshold position. Their order in the list is their index, Star0 first.
  for (int i = 0; i < 3; ++i) {
    GameObject* starObject = Area("Star" + std::to_string(i), *bar, {0.5f, 0.5f}, {60.0f, 60.0f});
    Picture(*starObject, {1.0f, 0.85f, 0.2f, 1.0f}, false);
    auto* star = starObject->AddComponent<CuttingProgressBarStar>();
    GameObject* holder = GameObject::Create("Achieved", &starObject->GetTransform());
    auto* pop = holder->AddComponent<MTweens::MTweenUIScale>();
    pop->target = starObject->GetComponent<platform::RectTransform>();
    pop->startScale = platform::Vector3(1.0f, 1.0f, 1.0f);
    // The pop ends at 1.4 and has no way back, so a star that has been reached stays larger than
    // the others.
    pop->endScale = platform::Vector3(1.4f, 1.4f, 1.4f);
    pop->duration = 0.3f;
    auto* timeline = holder->AddComponent<MTweens::MTweenAnimation>();
    timeline->AddTween(pop, 0.0f);
    star->achievementAnimation = timeline;
    progress->stars.emplace_back(star);
  }
  panel.progressBar = progress;
  // Both fades work on the bar's own group, so it can come and go while the rest of the panel
  // stays visible.
  panel.showProgressBar = Fade(*bar, "Show", 0.0f, 1.0f);
  panel.hideProgressBar = Fade(*bar, "Hide", 1.0f, 0.0f);
  panel.showDelay = 0.3f;
}

// The board's own button: it pops in once the first star is reached and ends the cut there.
void AddCuttingButton(UICuttingBoardLevelStage& panel) {
  GameObject* o = Area("NextStageButton", panel.GetGameObject(), {0.5f, 0.22f}, {360.0f, 120.0f});
  // The picture is what the raycast hits for this button. Its label takes no raycasts, so a finger
  // on the text lands here too; with false the button could not be pressed.
  Picture(*o, {0.3f, 0.65f, 0.25f, 1.0f}, true);
  auto* wrapper = o->AddComponent<UIAnimatedButtonWrapper>();
  wrapper->button = o->AddComponent<platform::Button>();
  GameObject* label = Caption(*o, "Label", "DONE", {0.5f, 0.5f});
  // Caption makes texts 800 wide, far more than the button's 360, so the label is cut down to fit
  // inside with 10 to spare on either side.
  label->GetComponent<platform::RectTransform>()->SetSizeDelta({340.0f, 100.0f});
  wrapper->label = label->GetComponent<platform::Text>();
  GameObject* holder = GameObject::Create("ShowTween", &o->GetTransform());
  auto* scale = holder->AddComponent<MTweens::MTweenUIScale>();
  scale->target = o->GetComponent<platform::RectTransform>();
  scale->startScale = platform::Vector3(0.0f, 0.0f, 0.0f);
  scale->endScale = platform::Vector3(1.0f, 1.0f, 1.0f);
  scale->duration = FADE;
  auto* timeline = holder->AddComponent<MTweens::MTweenAnimation>();
  timeline->AddTween(scale, 0.0f);
  wrapper->showTween = timeline;
  // The object starts at the tween's start scale, so the button has no visible size until
  // showTween has run; without this it would stand there at full size from the beginning.
  o->GetTransform().SetLocalScale(platform::Vector3(0.0f, 0.0f, 0.0f));
  panel.nextStageButton = wrapper;
}

// T has to be a panel type with showAnimation and hideAnimation. The result is not yet in the
// screen's list; the caller adds it.
template <class T>
T* AddPanel(GameObject& panels, const std::string& name) {
  GameObject* o = GameObject::Create(name, &panels.GetTransform());
  auto* rt = o->AddComponent<platform::RectTransform>();
  // Anchors at opposite corners with a zero size delta stretch the panel over its parent, so the
  // anchors given to its children are fractions of that whole area: {0.5, 0.3} is the middle,
  // three tenths up.
  rt->SetAnchorMin({0.0f, 0.0f});
  rt->SetAnchorMax({1.0f, 1.0f});
  rt->SetSizeDelta({0.0f, 0.0f});
  T* panel = o->AddComponent<T>();
  panel->showAnimation = Fade(*o, "Show", 0.0f, 1.0f);
  panel->hideAnimation = Fade(*o, "Hide", 1.0f, 0.0f);
  return panel;
}

// Works for any panel type with the two tapToPlay animation fields; one without them fails to
// compile. The hint has its own group, so it can fade away while its panel stays.
template <class T>
void AddTapHint(T& panel, const char* text) {
  GameObject* hint = Caption(panel.GetGameObject(), "TapHint", text, {0.5f, 0.3f});
  panel.tapToPlayShowAnimation = Fade(*hint, "Show", 0.0f, 1.0f);
  panel.tapToPlayHideAnimation = Fade(*hint, "Hide", 1.0f, 0.0f);
}

// Placed at 0.8 of the height, well clear of the tap hint at 0.3, as some panels carry both.
template <class T>
void AddTitle(T& panel, const char* text) {
  GameObject* title = Caption(panel.GetGameObject(), "Title", text, {0.5f, 0.8f});
  panel.showTitle = Fade(*title, "Show", 0.0f, 1.0f);
  panel.hideTitle = Fade(*title, "Hide", 1.0f, 0.0f);
}

// The fills of one bar get the same centre and size, so equal fill amounts end at the same place
// and their values can be compared by eye.
UIProgressBar* AddFill(GameObject& bar, const std::string& name, const platform::Color& color) {
  GameObject* o = Area(name, bar, {0.5f, 0.5f}, {600.0f, 40.0f});
  auto* image = o->AddComponent<platform::Image>();
  image->SetType(platform::Image::Type::kFilled);
  image->SetColor(color);
  image->SetRaycastTarget(false);
  auto* fill = o->AddComponent<UIProgressBar>();
  fill->progressBar = image;
  fill->minFill = 0.0f;
  fill->maxFill = 1.0f;
  return fill;
}

platform::ParticleSystem* AddHint(GameObject& panel, const std::string& name) {
  GameObject* o = Area(name, panel, {0.5f, 0.45f}, {200.0f, 200.0f});
  auto* effect = o->AddComponent<platform::ParticleSystem>();
  // The effect must not start with the panel; it waits until its event calls for it.
  effect->playOnAwake = false;
  return effect;
}

// The bar (its window drawn by the two fills, the cursor over it) and a hint effect per event
// kind.
void BuildFryingPanPanel(UIFryingPanLevelStage& panel) {
  AddTapHint(panel, "TAP TO FRY");
  AddTitle(panel, "FRY IT!");
  GameObject* bar = Area("ProgressBar", panel.GetGameObject(), {0.5f, 0.7f}, {600.0f, 40.0f});
  panel.progressBarShowAnimation = Fade(*bar, "Show", 0.0f, 1.0f);
  panel.progressBarHideAnimation = Fade(*bar, "Hide", 1.0f, 0.0f);
  panel.progressBarRectTransform = bar->GetComponent<platform::RectTransform>();
  // The three fills cover the same rectangle, so their order under the bar layers them. With the
  // first filled to 0.6 and the second to 0.4, the green left uncovered runs from 0.4 to 0.6. The
  // progress comes last with an alpha of 0.7, which lets that window show through.
  panel.correctSpace = AddFill(*bar, "CorrectSpace", {0.3f, 0.8f, 0.3f, 1.0f});
  panel.beforeCorrectSpace = AddFill(*bar, "BeforeCorrectSpace", {0.2f, 0.2f, 0.2f, 1.0f});
  panel.progressBar = AddFill(*bar, "Fill", {1.0f, 0.6f, 0.2f, 0.7f});
  GameObject* cursor = Area("Cursor", *bar, {0.5f, 0.5f}, {12.0f, 60.0f});
  // The image is there to make the cursor visible; what moves it is the rectangle stored below.
  cursor->AddComponent<platform::Image>()->SetRaycastTarget(false);
  panel.cursor = cursor->GetComponent<platform::RectTransform>();
  panel.tapQuickTimeEvent = AddHint(panel.GetGameObject(), "TapHintEffect");
  panel.swipeDownQuickTimeEvent = AddHint(panel.GetGameObject(), "SwipeDownHintEffect");
  panel.swipeLeftQuickTimeEvent = AddHint(panel.GetGameObject(), "SwipeLeftHintEffect");
  panel.swipeRightQuickTimeEvent = AddHint(panel.GetGameObject(), "SwipeRightHintEffect");
  panel.swipeUpQuickTimeEvent = AddHint(panel.GetGameObject(), "SwipeUpHintEffect");
}

}  // namespace

void AddStagePanels(GameScreen& screen) {
  // The root has to exist before this call. Without it the error is logged and the screen's list
  // stays as it was.
  platform::Transform* panelsRoot = screen.GetGameObject().GetTransform().Find("Panels");
  if (!panelsRoot) {
    platform::LogError("SampleScene: the cooking screen has no \"Panels\" root");
    return;
  }
  GameObject& panels = panelsRoot->GetGameObject();
  // Appends without looking for an existing panel of the same kind, so the function is meant to
  // run once per screen: a second run would double the list.
  auto add = [&](UILevelStage* panel) { screen.uiLevelStages.emplace_back(panel); };

  auto* drag = AddPanel<UIDragObjectsLevelStage>(panels, "DragObjectsPanel");
  AddTapHint(*drag, "DRAG TO THE BOARD");
  add(drag);
  add(AddPanel<UICutWithKnifeObjectsLevelStage>(panels, "CutObjectsPanel"));
  add(AddPanel<UICleanTableWithKnifeLevelStage>(panels, "CleanTablePanel"));
  auto* grill = AddPanel<UIGrillObjectsLevelStage>(panels, "GrillPanel");
  // The grill's caption is tied to showTapAnimation and not to the tapToPlay fields, so it is
  // built by hand here and gets no hide animation.
  GameObject* tap = Caption(grill->GetGameObject(), "Tap", "TAP TO FLIP", {0.5f, 0.3f});
  grill->showTapAnimation = Fade(*tap, "Show", 0.0f, 1.0f);
  add(grill);
  add(AddPanel<UIPutOnPlateLevelStage>(panels, "PutOnPlatePanel"));
  auto* board = AddPanel<UICuttingBoardLevelStage>(panels, "CuttingBoardPanel");
  AddTapHint(*board, "SWIPE TO CHOP");
  AddTitle(*board, "CHOP IT!");
  AddCuttingBar(*board);
  AddCuttingButton(*board);
  add(board);
  auto* fryingPan = AddPanel<UIFryingPanLevelStage>(panels, "FryingPanPanel");
  BuildFryingPanPanel(*fryingPan);
  add(fryingPan);
  add(AddPanel<UIPlateLevelStage>(panels, "PlatePanel"));
  auto* blender = AddPanel<UIBlenderLevelStage>(panels, "BlenderPanel");
  AddTapHint(*blender, "HOLD TO BLEND");
  AddTitle(*blender, "BLEND IT!");
  add(blender);
  add(AddPanel<UIGlassLevelStage>(panels, "GlassPanel"));
  add(AddPanel<UIBowlLevelStage>(panels, "BowlPanel"));
  auto* fridge = AddPanel<UIFridgeLevelStage>(panels, "FridgePanel");
  // The fridge likewise has fields of its own for its caption, a show and a hide, so AddTapHint
  // does not fit.
  GameObject* hand =
      Caption(fridge->GetGameObject(), "TutorialHand", "TAP THE FRIDGE", {0.5f, 0.3f});
  fridge->tutorialHandShowAnimation = Fade(*hand, "Show", 0.0f, 1.0f);
  fridge->tutorialHandHideAnimation = Fade(*hand, "Hide", 1.0f, 0.0f);
  add(fridge);
  auto* dough = AddPanel<UIDoughLevelStage>(panels, "DoughPanel");
  AddTapHint(*dough, "HOLD TO POUR");
  AddTitle(*dough, "FILL THE PAN!");
  add(dough);
  auto* baker = AddPanel<UIBakerLevelStage>(panels, "BakerPanel");
  AddTapHint(*baker, "RELEASE IN THE GREEN");
  AddTitle(*baker, "BAKE IT!");
  add(baker);
  add(AddPanel<UIPiePlateLevelStage>(panels, "PiePlatePanel"));
}

}  // namespace game_main
