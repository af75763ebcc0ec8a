/*
 * Steps the bar by hand through rising, falling and overrunning inputs and checks the stored
 * progress, the mask and the pen after each step.
 */
#include "game/novari_load_progress.h"

#include <gtest/gtest.h>

#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"

namespace {

class NovariLoadProgressTest : public platform::EngineFixture {};

TEST_F(NovariLoadProgressTest, BarNeverMovesBack) {
  platform::GameObject* bar = platform::GameObject::Create("Bar");
  auto* mask = platform::GameObject::Create("Mask", &bar->GetTransform())
                   ->AddComponent<platform::RectTransform>();
  mask->SetSizeDelta({0.0f, 30.0f});
  platform::GameObject* pen = platform::GameObject::Create("Pen", &bar->GetTransform());
  auto* progress = bar->AddComponent<NovariLoadProgress>();
  progress->SetEnabled(false);  // stepped by hand below
  progress->maskTransform = mask;
  progress->penTransform = &pen->GetTransform();
  // The default full width is 200: kit 1.0 and scene 0.9 give 0.4 + 0.54 = 0.94, so 188. The next
  // step blends to 0.7, which is lower, so 188 stays. The last blend, 3.0, is clamped to 1.
  struct Step {
    float kit, scene, progress, width;
  } steps[] = {
      {0.25f, 0.0f, 0.1f, 20.0f}, {0.5f, 0.0f, 0.2f, 40.0f},   {0.25f, 0.0f, 0.2f, 40.0f},
      {1.0f, 0.0f, 0.4f, 80.0f},  {1.0f, 0.9f, 0.94f, 188.0f}, {1.0f, 0.5f, 0.94f, 188.0f},
      {1.0f, 1.0f, 1.0f, 200.0f}, {3.0f, 3.0f, 1.0f, 200.0f},
  };
  for (const Step& s : steps) {
    progress->Advance(s.kit, s.scene);
    EXPECT_NEAR(progress->currentLoadProgress, s.progress, 1e-5f);
    EXPECT_NEAR(progress->currentSizeProgress, s.width, 1e-3f);
    EXPECT_NEAR(mask->SizeDelta().x, s.width, 1e-3f);
    EXPECT_EQ(mask->SizeDelta().y, 30.0f);
    EXPECT_NEAR(pen->GetTransform().LocalPosition().x, s.width, 1e-3f);
  }
  progress->penTransform.Reset();  // an unset pen is skipped; the mask still follows
  // The width is reset behind the component's back: Advance must write it again although its own
  // progress is already full.
  mask->SetSizeDelta({0.0f, 30.0f});
  progress->Advance(1.0f, 1.0f);
  EXPECT_EQ(mask->SizeDelta().x, 200.0f);
}

}  // namespace
