/*
 * Checks world and local conversion, re-parenting, sibling order and path lookup on small
 * hierarchies built with GameObject::Create. Expected positions come from simple offsets and a
 * quarter turn, and are compared with ApproxEqual because the rotation maths rounds. Refused
 * re-parenting is checked by the unchanged parent as well as by the logged errors.
 */
#include "platform/scene/transform.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"

namespace platform {
namespace {

class TransformTest : public EngineFixture {};

TEST_F(TransformTest, WorldPoseAndPointRoundTrips) {
  GameObject* parent = GameObject::Create("P");
  Transform& p = parent->GetTransform();
  p.SetPosition({1, 2, 3});
  p.SetRotation(Quaternion::Euler(0, 90, 0));
  p.SetLocalScale({2, 2, 2});
  GameObject* child = GameObject::Create("C", &p);
  Transform& c = child->GetTransform();
  c.SetLocalPosition({0, 0, 1});

  // Forward of a +90 y turn is +x; scaled by 2.
  EXPECT_TRUE(Vector3::ApproxEqual(c.Position(), {3, 2, 3}));
  // The parent's scale of 2 is left out for a direction but applied to a vector, so the same input
  // gives length 1 here and 2 below.
  EXPECT_TRUE(Vector3::ApproxEqual(p.TransformDirection({0, 0, 1}), {1, 0, 0}));
  EXPECT_TRUE(Vector3::ApproxEqual(p.TransformVector({0, 0, 1}), {2, 0, 0}));
  const Vector3 world{-4, 7, 0.5f};
  EXPECT_TRUE(Vector3::ApproxEqual(c.TransformPoint(c.InverseTransformPoint(world)), world));
  EXPECT_TRUE(Vector3::ApproxEqual(c.LocalToWorldMatrix().MultiplyPoint({0, 0, 0}), c.Position()));
  EXPECT_TRUE(Vector3::ApproxEqual(c.WorldToLocalMatrix().MultiplyPoint(world),
                                   c.InverseTransformPoint(world)));
  // Under this parent the world origin is local (1.5, -1, -0.5): the offset (-1, -2, -3) turned
  // back by 90 degrees and halved.
  c.SetPosition({0, 0, 0});
  EXPECT_TRUE(Vector3::ApproxEqual(c.Position(), {0, 0, 0}));
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
  GameObject* a = GameObject::Create("A");
  a->GetTransform().SetPosition({5, 0, 0});
  GameObject* b = GameObject::Create("B");
  b->GetTransform().SetPosition({1, 1, 1});

  b->GetTransform().SetParent(&a->GetTransform());
  EXPECT_TRUE(Vector3::ApproxEqual(b->GetTransform().Position(), {1, 1, 1}));
  EXPECT_TRUE(Vector3::ApproxEqual(b->GetTransform().LocalPosition(), {-4, 1, 1}));
  // The local x of -4 (world 1 minus the parent's 5) is kept, and without a parent it becomes the
  // world x.
  b->GetTransform().SetParent(nullptr, false);
  EXPECT_TRUE(Vector3::ApproxEqual(b->GetTransform().Position(), {-4, 1, 1}));
}

TEST_F(TransformTest, HierarchyOrderFindAndRefusals) {
  GameObject* root = GameObject::Create("Root");
  Transform& r = root->GetTransform();
  GameObject* a = GameObject::Create("A", &r);
  GameObject* b = GameObject::Create("B", &r);
  GameObject* deep = GameObject::Create("Deep", &b->GetTransform());
  EXPECT_EQ(b->GetTransform().SiblingIndex(), 1u);
  // The children go from [A, B] to [B, A], so A moves to index 1.
  b->GetTransform().SetAsFirstSibling();
  EXPECT_EQ(r.GetChild(0), &b->GetTransform());
  EXPECT_EQ(a->GetTransform().SiblingIndex(), 1u);
  EXPECT_EQ(r.Find("B/Deep"), &deep->GetTransform());
  EXPECT_EQ(r.Find("A/Deep"), nullptr);

  LogCapture capture;
  r.SetParent(&deep->GetTransform());  // a cycle
  EXPECT_EQ(r.Parent(), nullptr);
  auto templ = GameObject::CreateTemplate("T");
  a->GetTransform().SetParent(&templ->GetTransform());  // live under template
  EXPECT_EQ(a->GetTransform().Parent(), &r);
  EXPECT_EQ(r.GetChild(9), nullptr);
  // One error each from the cycle, the template parent and GetChild(9).
  EXPECT_EQ(capture.Count(LogLevel::kError), 3);
}

TEST_F(TransformTest, ReparentingUnderInactiveParentDeactivates) {
  GameObject* off = GameObject::Create("Off");
  off->SetActive(false);
  GameObject* go = GameObject::Create("Go");
  go->GetTransform().SetParent(&off->GetTransform());
  // The object's own flag is untouched; only the state inherited through the parent turns off, so
  // detaching brings it back.
  EXPECT_TRUE(go->ActiveSelf());
  EXPECT_FALSE(go->ActiveInHierarchy());
  go->GetTransform().SetParent(nullptr);
  EXPECT_TRUE(go->ActiveInHierarchy());
}

}  // namespace
}  // namespace platform
