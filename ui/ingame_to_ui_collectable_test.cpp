/*
 * Runs flights on the fixture's frame loop and checks the two ways they end: arrival, with a
 * single callback, and loss of the object, with none. The finish is left at the origin, so arrival
 * can be read from the length of the object's position.
 */
#include "ui/ingame_to_ui_collectable.h"

#include <gtest/gtest.h>

#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"

namespace {

class IngameToUICollectableTest : public platform::EngineFixture {};

TEST_F(IngameToUICollectableTest, TheObjectShrinksOntoTheFinishAndCallsBackOnce) {
  platform::GameObject* coin = platform::GameObject::Create("Coin");
  coin->GetTransform().SetPosition({3.0f, 4.0f, 5.0f});
  IngameToUICollectable::ObjectDesc desc;
  // Equal bounds fix the random draws: the wait ends near 0.1 s and the flight near 0.6 s, so 0.05
  // s falls inside the wait and 1.05 s is past the end.
  desc.collectDelay = {0.1f, 0.1f};
  desc.collectDuration = {0.5f, 0.5f};
  IngameToUICollectable collectable(desc, &coin->GetTransform());
  collectable.SetTargetTransform(&coin->GetTransform());  // no cameras: the finish stays put
  EXPECT_FLOAT_EQ(collectable.FinishPosition().x, 0.0f);
  int done = 0;
  collectable.Collect([&] { ++done; });
  RunFor(0.05f);
  EXPECT_FLOAT_EQ(coin->GetTransform().LocalScale().x, 1.0f) << "still waiting";
  RunFor(1.0f);
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(coin->GetTransform().Position().Magnitude(), 0.0f, 1e-4f);
  EXPECT_NEAR(coin->GetTransform().LocalScale().x, 0.0f, 1e-5f);
  RunFor(0.5f);
  EXPECT_EQ(done, 1);
}

TEST_F(IngameToUICollectableTest, ADestroyedObjectEndsTheFlightWithoutACallback) {
  platform::GameObject* coin = platform::GameObject::Create("Coin");
  IngameToUICollectable collectable({}, &coin->GetTransform());
  int done = 0;
  collectable.Collect([&] { ++done; });
  platform::Destroy(coin);
  RunFor(2.0f);
  EXPECT_EQ(done, 0);
}

}  // namespace
