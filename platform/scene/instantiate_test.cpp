/*
 * Checks that cloning a tree of objects yields an independent copy. Most tests build a template or
 * a live object, call Instantiate, and compare the clone's references, pose and creation steps
 * with the original's. The Linker component carries references of several kinds so that remapping
 * can be seen, while each Probe writes its steps into the fixture's log. The last tests cover the
 * template registry and count live objects to show that clones are freed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template_registry.h"
#include "platform/scene/test_probe.h"

namespace platform {
namespace {

using testing::Probe;
using Log = std::vector<std::string>;

// Holds references into its own tree and one outside it.
class Linker : public Component {
  PLATFORM_COMPONENT(Linker)

 public:
  // A cloned Linker starts with copies of these fields, so each one must pass through the map or
  // it would still point into the original tree. The outside reference goes through as well and
  // has to come back unchanged.
  void RemapReferences(const CloneMap& map) override {
    map.RemapInPlace(child);
    map.RemapInPlace(probe);
    map.RemapInPlace(outside);
    map.RemapInPlace(list);
    map.RemapInPlace(transform);
  }
  Handle<GameObject> child;
  Handle<Probe> probe;
  Handle<GameObject> outside;
  std::vector<Handle<GameObject>> list;
  Transform* transform = nullptr;
  // Left out of the remapping: a plain value only has to be copied along with the component.
  int designValue = 0;
};

class InstantiateTest : public EngineFixture {
 protected:
  // Template: Root(Linker) -> Child(Probe) -> Grandchild(inactive, Probe)
  std::unique_ptr<GameObject> MakeTemplate() {
    auto root = GameObject::CreateTemplate("Root");
    GameObject* child = GameObject::Create("Child", &root->GetTransform());
    GameObject* grand = GameObject::Create("Grand", &child->GetTransform());
    // Deactivated before its Probe is added, so in a clone that Probe's creation is still pending.
    grand->SetActive(false);
    auto* probe = child->AddComponent<Probe>(&log, "child");
    grand->AddComponent<Probe>(&log, "grand");
    auto* linker = root->AddComponent<Linker>();
    linker->child = child;
    linker->probe = probe;
    linker->outside = _outside;
    linker->list = {child, _outside};
    // Points two levels down at an inactive object, so the clone map has to cover inactive
    // children too.
    linker->transform = &grand->GetTransform();
    linker->designValue = 7;
    return root;
  }
  Log log;
  // Member initialisers run before SetUp, and a root object needs an engine, so the base fixture
  // must have one ready once it is constructed.
  GameObject* _outside = GameObject::Create("Outside");
};

TEST_F(InstantiateTest, TemplateRunsNoStepsAndCloneCreatesSynchronously) {
  auto templ = MakeTemplate();
  RunFrames(2);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(templ->IsTemplate());
  // Find walks only the loaded scenes, so a template's name is not visible to it.
  EXPECT_EQ(GameObject::Find("Root"), nullptr);

  GameObject* clone = Instantiate(*templ);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(log, (Log{"child.OnCreate", "child.OnActivate"}));  // the inactive one waits
  EXPECT_FALSE(clone->IsTemplate());
  EXPECT_EQ(clone->Name(), "Root");
  EXPECT_EQ(GameObject::Find("Root"), clone);
}

TEST_F(InstantiateTest, CloneRemapsInTreeReferencesAndKeepsOutsideOnes) {
  auto templ = MakeTemplate();
  GameObject* clone = Instantiate(*templ);
  auto* linker = clone->GetComponent<Linker>();
  ASSERT_NE(linker, nullptr);
  GameObject* cloneChild = &clone->GetTransform().GetChild(0)->GetGameObject();
  EXPECT_EQ(linker->child.Get(), cloneChild);
  EXPECT_EQ(linker->probe.Get(), cloneChild->GetComponent<Probe>());
  EXPECT_EQ(linker->outside.Get(), _outside);
  EXPECT_EQ(linker->list[0].Get(), cloneChild);
  EXPECT_EQ(linker->list[1].Get(), _outside);
  EXPECT_EQ(linker->transform, cloneChild->GetTransform().GetChild(0));
  EXPECT_EQ(linker->designValue, 7);
  // The template itself is untouched.
  EXPECT_EQ(templ->GetComponent<Linker>()->child->GetScene(), nullptr);
}

TEST_F(InstantiateTest, LiveObjectsCloneToo) {
  GameObject* live = GameObject::Create("Piece");
  live->GetTransform().SetPosition({1, 2, 3});
  auto* probe = live->AddComponent<Probe>(&log, "piece");
  probe->SetEnabled(false);
  RunFrames(1);
  // Cloning through a component copies its whole object, then looks up the matching component in
  // the clone map.
  Probe* copy = Instantiate(*probe);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, probe);
  EXPECT_TRUE(copy->IsCreated());
  EXPECT_FALSE(copy->Enabled());
  EXPECT_EQ(copy->GetTransform().Position(), Vector3(1, 2, 3));
  // The copy shares the original's log and label, so the count is one from AddComponent plus one
  // from Instantiate.
  EXPECT_EQ(Probe::Count(log, "piece.OnCreate"), 2);
}

TEST_F(InstantiateTest, PoseUnderParentLocalOrWorld) {
  auto templ = GameObject::CreateTemplate("T");
  templ->GetTransform().SetLocalPosition({1, 0, 0});
  GameObject* parent = GameObject::Create("Parent");
  parent->GetTransform().SetPosition({10, 0, 0});

  GameObject* local = Instantiate(*templ, &parent->GetTransform());
  EXPECT_TRUE(Vector3::ApproxEqual(local->GetTransform().Position(), {11, 0, 0}));
  // Keeping the world pose leaves x at 1 under a parent at 10, where the call above kept local x =
  // 1 and landed at 10 + 1 = 11.
  GameObject* world = Instantiate(*templ, &parent->GetTransform(), true);
  EXPECT_TRUE(Vector3::ApproxEqual(world->GetTransform().Position(), {1, 0, 0}));
  GameObject* placed =
      Instantiate(*templ, Vector3(0, 5, 0), Quaternion::Euler(0, 90, 0), &parent->GetTransform());
  EXPECT_TRUE(Vector3::ApproxEqual(placed->GetTransform().Position(), {0, 5, 0}));
  EXPECT_TRUE(
      Quaternion::ApproxEqual(placed->GetTransform().Rotation(), Quaternion::Euler(0, 90, 0)));
}

TEST_F(InstantiateTest, DestroyedOriginalGivesNoObject) {
  LogCapture capture;
  GameObject* go = GameObject::Create("Gone");
  Destroy(go);
  // The memory of a destroyed object stays until the end of the frame, so the reference is still
  // valid here; running a frame first would leave it dangling.
  EXPECT_EQ(Instantiate(*go), nullptr);
  EXPECT_EQ(capture.Count(LogLevel::kError, "is destroyed"), 1);
}

TEST_F(InstantiateTest, RegistryBuildsOnceAndReportsUnknownNames) {
  int builds = 0;
  TemplateRegistry::Register("Coin", [&] {
    ++builds;
    return GameObject::CreateTemplate("Coin");
  });
  GameObject* a = TemplateRegistry::Find("Coin");
  GameObject* b = TemplateRegistry::Find("Coin");
  EXPECT_EQ(a, b);
  EXPECT_EQ(builds, 1);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->IsTemplate());

  LogCapture capture;
  EXPECT_EQ(TemplateRegistry::Find("Nope"), nullptr);
  TemplateRegistry::Register("Empty", [] { return std::unique_ptr<GameObject>(); });
  EXPECT_EQ(TemplateRegistry::Find("Empty"), nullptr);
  // One unknown name and one factory that returns null; the capture starts after the successful
  // look-ups.
  EXPECT_EQ(capture.Count(LogLevel::kError), 2);
}

TEST_F(InstantiateTest, ClonesDoNotLeak) {
  const std::size_t before = EngineObject::LiveCount();
  {
    auto templ = MakeTemplate();
    // Destroy only marks each clone; the frame that follows releases it. The template goes when
    // its scope closes, before the count is compared.
    for (int i = 0; i < 3; ++i) Destroy(Instantiate(*templ));
    RunFrames(1);
  }
  EXPECT_EQ(EngineObject::LiveCount(), before);
}

}  // namespace
}  // namespace platform
