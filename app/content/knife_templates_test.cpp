/*
 * Checks that the knife and hand templates fit what the shop items and the Knife component need
 * from them. The first test starts from the shop and follows the template names its knife items
 * carry; the second goes through the design records and inspects each registered template without
 * instantiating it; the last one clones each template and runs it for a few frames. All of them
 * look templates up by name in the TemplateRegistry, and the test bodies register nothing
 * themselves, so the content has to be in place before they run.
 */
#include "app/content/knife_templates.h"

#include <gtest/gtest.h>

#include "app/content/content_test_fixture.h"
#include "app/content/physics_layers.h"
#include "cutting/hand.h"
#include "cutting/knife.h"
#include "cutting/tirgger_cutter.h"
#include "platform/log/log.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template_registry.h"
#include "shop/knife_shop_item.h"
#include "shop/shop_manager.h"

namespace {

using platform::LayerMask;

class KnifeTemplatesTest : public ContentFixture {};

// A null component gives -1 instead of a dereference, so a missing collider shows up as a layer
// mismatch wherever the expected name resolves to a real layer.
int LayerOf(const platform::Component* component) {
  return component ? component->GetGameObject().Layer() : -1;
}

TEST_F(KnifeTemplatesTest, EveryShopKnifeNamesRegisteredKnifeAndHandTemplates) {
  int knives = 0;
  for (const auto& item : ShopManager::Instance()->ShopItems()) {
    const auto* knife = dynamic_cast<const KnifeShopItem*>(item.get());
    // Other kinds of shop item are passed over, and only knives are counted.
    if (!knife) continue;
    ++knives;
    SCOPED_TRACE(knife->ContentKey());
    platform::GameObject* knifeTemplate = platform::TemplateRegistry::Find(knife->ItemTemplate());
    ASSERT_NE(knifeTemplate, nullptr);
    EXPECT_NE(knifeTemplate->GetComponent<Knife>(), nullptr);
    platform::GameObject* handTemplate = platform::TemplateRegistry::Find(knife->HandTemplate());
    ASSERT_NE(handTemplate, nullptr);
    EXPECT_NE(handTemplate->GetComponent<Hand>(), nullptr);
    // The shop's preview shows a light model: no knife behaviour, no body.
    platform::GameObject* preview = platform::TemplateRegistry::Find(knife->PreviewTemplate());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetComponentInChildren<Knife>(true), nullptr);
    EXPECT_EQ(preview->GetComponentInChildren<platform::Rigidbody>(true), nullptr);
  }
  // The count also keeps the loop from passing without having checked a single knife.
  EXPECT_GE(knives, 6);
  // Over two groups of the knife tab, so the shop shows them on two pages at least.
  const auto& tabs = ShopManager::Instance()->ShopInfo().data;
  ASSERT_FALSE(tabs.empty());
  EXPECT_EQ(tabs[0].type, ItemType::Knife);
  EXPECT_GE(tabs[0].costsGroups.size(), 2u);
}

TEST_F(KnifeTemplatesTest, KnivesHaveRageLevelsBladeFacesOnTheirLayersAndACutter) {
  for (const auto& design : content::KnifeDesigns()) {
    SCOPED_TRACE(design.templateName);
    platform::GameObject* templ = platform::TemplateRegistry::Find(design.templateName);
    ASSERT_NE(templ, nullptr);
    const Knife* knife = templ->GetComponent<Knife>();
    ASSERT_NE(knife, nullptr);
    ASSERT_GE(knife->rageSettings.size(), 2u);
    for (const RageSettings& rage : knife->rageSettings) {
      // The animation time multiplies the chop duration, so zero would mean a chop cycle that
      // takes no time.
      EXPECT_GT(rage.animationTime, 0.0f);
      EXPECT_GE(rage.cutCountToNextRage, 1);
    }
    EXPECT_GT(knife->cleanSettings.animationTime, 0.0f);
    EXPECT_EQ(LayerOf(knife->physicsBoxCollider.Get()),
              LayerMask::NameToLayer(content::KNIFE_LAYER));
    EXPECT_EQ(LayerOf(knife->physicsBoxColliderBack.Get()),
              LayerMask::NameToLayer(content::KNIFE_BACKWARD_LAYER));
    EXPECT_EQ(LayerOf(knife->physicsBoxColliderForward.Get()),
              LayerMask::NameToLayer(content::KNIFE_FORWARD_LAYER));
    // Layer names are compared through the layer they resolve to, not as text.
    EXPECT_EQ(LayerMask::NameToLayer(knife->forwardCuttableLayerName),
              LayerMask::NameToLayer("CuttableForward"));
    EXPECT_EQ(LayerMask::NameToLayer(knife->backwardCuttableLayerName),
              LayerMask::NameToLayer("CuttableBackward"));
    EXPECT_GE(LayerMask::NameToLayer(knife->defaultCuttableLayerName), 0);
    ASSERT_TRUE(knife->cutter.IsAlive());
    ASSERT_TRUE(knife->cutter->collider.IsAlive());
    EXPECT_TRUE(knife->cutter->collider->IsTrigger());
    ASSERT_TRUE(knife->moveAnimation.IsAlive());
    ASSERT_TRUE(knife->cutAnimation.IsAlive());
    EXPECT_GT(knife->cutAnimation->duration, 0.0f);
    EXPECT_TRUE(knife->handPlace.IsAlive());
    // The body must sit on the same object as the body collider, and be kinematic because the
    // timelines move the blade, not forces.
    const auto* body =
        knife->physicsBoxCollider->GetGameObject().GetComponent<platform::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->IsKinematic());
  }
}

TEST_F(KnifeTemplatesTest, AKnifeCloneComesAliveWithoutComplaintAndTakesItsHand) {
  // The capture starts before the first clone and spans the whole loop, so a warning from any
  // design, at start, in use or on destruction, fails the counts at the end.
  platform::LogCapture log;
  for (const auto& design : content::KnifeDesigns()) {
    SCOPED_TRACE(design.templateName);
    platform::GameObject* object =
        platform::Instantiate(*platform::TemplateRegistry::Find(design.templateName));
    ASSERT_NE(object, nullptr);
    Knife* knife = object->GetComponent<Knife>();
    RunFrames(2);
    EXPECT_EQ(knife->CurrentRageIndex(), 0);
    EXPECT_EQ(knife->cutter->GetGameObject().GetScene(), object->GetScene());
    // One period is a stroke down and a stroke up, scaled by the first rage level: a chopDuration
    // of 0.5 with an animationTime of 0.8 gives 2 * 0.5 * 0.8 = 0.8 seconds.
    EXPECT_NEAR(knife->CutPeriod(),
                2.0f * design.chopDuration * design.rageSettings.front().animationTime, 1e-4f);
    Hand* hand = knife->HandPlace()->CreateHand(content::DEFAULT_HAND_TEMPLATE);
    ASSERT_NE(hand, nullptr);
    RunFrames(1);
    ASSERT_FALSE(hand->HandPoses().empty());
    EXPECT_TRUE(hand->HandPoses().front().handObject->ActiveSelf());
    platform::Destroy(object);
    // A further frame lets the destruction run before the next design is cloned.
    RunFrames(1);
  }
  EXPECT_EQ(log.Count(platform::LogLevel::kError), 0);
  EXPECT_EQ(log.Count(platform::LogLevel::kWarning), 0);
}

}  // namespace
