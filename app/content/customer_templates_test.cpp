/*
 * Instantiates the registered director and has it assemble the customer of each recipe in turn,
 * checking the head, the faces, the number of drawn parts and that nothing above info level is
 * logged.
 */
#include "app/content/customer_templates.h"

#include <gtest/gtest.h>

#include "app/content/content_test_fixture.h"
#include "game/customer.h"
#include "game/customer_director.h"
#include "game/customer_head.h"
#include "game/customer_settings.h"
#include "game/recipe_manager.h"
#include "platform/log/log.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template_registry.h"

namespace {

class CustomerTemplatesTest : public ContentFixture {};

TEST_F(CustomerTemplatesTest, EveryRecipeCustomerIsAssembledWithAHeadAndFourFaces) {
  platform::GameObject* templ =
      platform::TemplateRegistry::Find(content::CUSTOMER_DIRECTOR_TEMPLATE);
  ASSERT_NE(templ, nullptr);
  platform::GameObject* scene = platform::Instantiate(*templ);
  auto* director = scene->GetComponent<CustomerDirector>();
  ASSERT_NE(director, nullptr);
  // Lets the new scene object run a frame before customers are requested. The log capture starts
  // after it, so only messages from assembling and removing customers count.
  RunFrames(1);
  platform::LogCapture log;
  for (const auto& recipe : RecipeManager::Instance()->recipes) {
    // Names the recipe in any failure message, since all recipes run through the same checks.
    SCOPED_TRACE(recipe->recipeKey);
    BaseCustomerSettings* settings = CustomerSettingsLibrary::Find(recipe->customerSettings);
    ASSERT_NE(settings, nullptr);
    Customer* customer = director->GetCustomer(settings);
    ASSERT_NE(customer, nullptr);
    CustomerHead* head = customer->GetGameObject().GetComponentInChildren<CustomerHead>(true);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->emotions.size(), 4u);
    // Asking for a particular emotion checks that the faces are stored under the right type, which
    // the count alone would not show.
    head->ShowEmotion(CustomerEmotionType::Happy);
    ASSERT_NE(head->CurrentEmotion(), nullptr);
    EXPECT_EQ(head->CurrentEmotion()->Type(), CustomerEmotionType::Happy);
    // Legs, two hands, the head base and, for the random choices, clothes at least.
    EXPECT_GE(
        customer->GetGameObject().GetComponentsInChildren<platform::MeshRenderer>(true).size(), 7u);
    // The customer is removed and a frame is run before the next recipe, so figures do not pile up
    // in the scene.
    platform::Destroy(&customer->GetGameObject());
    RunFrames(1);
  }
  for (const auto& entry : log.Entries()) {
    EXPECT_EQ(entry.level, platform::LogLevel::kInfo) << entry.message;
  }
}

}  // namespace
