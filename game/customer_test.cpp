/*
 * Runs the customer through the controller: showing, the order bubble, reactions and hiding. Each
 * test builds on a fixture with a fresh rig and a recipe whose settings name is registered as a
 * male customer. Time moves by RunFor, so the waits are chosen against the rig's timeline lengths:
 * 0.5 s for the show, 0.25 s for the bubble and 0.2 s for the hide.
 */
#include "game/customer.h"

#include <gtest/gtest.h>

#include "game/customer_test_support.h"
#include "game/model/recipe.h"
#include "platform/log/log.h"

namespace {

using customer_testing::ChildNames;

class CustomerTest : public platform::EngineFixture {
 protected:
  CustomerTest() {
    _content = customer_testing::CustomerContentBuilder().Build();
    _recipe.recipeKey = "7";
    _recipe.customerSettings = "Man";
    _recipe.resultType = RecipeResultType::Salad;
    // The mustache stays at its default None, so this customer has a coat, a tie and short hair as
    // its chosen parts.
    customer_testing::RegisterMale("Man", MaleCustomerClothesType::Clothes2,
                                   MaleCustomerHairstyleType::Hairstyle1);
  }

  // A part's parent chain must end at the customer: nothing is left loose in the scene.
  static bool Under(const platform::Transform* t, const Customer* customer) {
    for (; t; t = t->Parent()) {
      if (t == &customer->GetTransform()) return true;
    }
    return false;
  }

  customer_testing::CustomerContent _content;
  Recipe _recipe;
  platform::LogCapture _log;
};

TEST_F(CustomerTest, ShowCallsBackAfterTheShowAndTheBubbleWithNoCustomer) {
  int calls = 0;
  Customer* reported = _content.customerTemplate;  // anything but null
  _content.controller->ShowNewCustomer(&_recipe, [&](Customer* c) {
    ++calls;
    reported = c;
  });
  Customer* customer = _content.controller->CurrentCustomer();
  ASSERT_NE(customer, nullptr);
  EXPECT_EQ(customer->OrderedRecipe(), &_recipe);
  EXPECT_EQ(customer->CurrentCustomerState().Value(), Customer::CustomerState::Showing);
  EXPECT_EQ(customer->GetTransform().Parent(), &_content.controller->GetTransform());
  // The rig puts its customer place at x = 3. The customer takes that position, though its parent
  // is the controller and not the place.
  EXPECT_FLOAT_EQ(customer->GetTransform().Position().x, 3.0f);

  // 0.45 s is just short of the 0.5 s show; the next step brings the total to 0.6 s, when the
  // bubble exists but its 0.25 s show still has until about 0.75 s to run.
  RunFor(0.45f);
  EXPECT_EQ(customer->CurrentRecipeEmoji(), nullptr) << "the bubble waits for the show";
  RunFor(0.15f);
  ASSERT_NE(customer->CurrentRecipeEmoji(), nullptr);
  EXPECT_EQ(customer->CurrentRecipeEmoji()->GetTransform().Parent(),
            customer->recipeEmojiTransform.Get());
  EXPECT_EQ(calls, 0) << "the bubble's own show is still running";
  // The total is now 1.0 s, past the end of both timelines.
  RunFor(0.4f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(reported, nullptr);
  EXPECT_EQ(customer->CurrentCustomerState().Value(), Customer::CustomerState::Showed);
  // A further second shows that the callback does not come twice.
  RunFor(1.0f);
  EXPECT_EQ(calls, 1);
}

TEST_F(CustomerTest, AnOrderAcceptedDuringTheShowNeverOpensTheBubble) {
  int shown = 0;
  int hidden = 0;
  _content.controller->ShowNewCustomer(&_recipe, [&](Customer*) { ++shown; });
  Customer* customer = _content.controller->CurrentCustomer();
  // At 0.2 s the 0.5 s show is still under way, so the order is accepted before the bubble has
  // been made.
  RunFor(0.2f);
  customer->HideRecipeEmoji(true, [&] { ++hidden; });
  EXPECT_EQ(hidden, 1) << "no bubble yet: the callback comes at once";
  // Two seconds would be enough for the rest of the show and a whole bubble. The show must still
  // report its end once, though no bubble opened.
  RunFor(2.0f);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(customer->CurrentRecipeEmoji(), nullptr);
  EXPECT_EQ(customer->CurrentCustomerState().Value(), Customer::CustomerState::Showed);
}

TEST_F(CustomerTest, HideCustomerDestroysAtOnceAndToleratesNone) {
  int hidden = 0;
  // With no customer present the callback must still come, or a caller waiting for it would hang.
  _content.controller->HideCustomer([&] { ++hidden; });
  EXPECT_EQ(hidden, 1);
  _content.controller->ShowNewCustomer(&_recipe, nullptr);
  Customer* customer = _content.controller->CurrentCustomer();
  // The handle is taken before the hide, so the test can ask whether the customer lives without
  // touching the raw pointer afterwards.
  platform::Handle<Customer> handle(customer);
  _content.controller->HideCustomer([&] { ++hidden; });
  EXPECT_EQ(hidden, 2);
  EXPECT_FALSE(handle.IsAlive());
  EXPECT_EQ(_content.controller->CurrentCustomer(), nullptr);
}

TEST_F(CustomerTest, SettingsWithoutACustomerAreLoggedAndTheShowGoesOn) {
  struct Case {
    const char* settingsName;
    const char* why;
  };
  class OtherSettings : public BaseCustomerSettings {
   public:
    void ReadJson(const platform::Json&, const std::string&) override {}
  };
  // This name does resolve in the library, but the class matches neither type the director
  // compares, so the failure comes one stage later than for the other two cases.
  CustomerSettingsLibrary::Register("Robot", std::make_unique<OtherSettings>());
  const Case cases[] = {{"", "no name"}, {"Nobody", "no such asset"}, {"Robot", "another class"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The log is emptied for each case, so the count below cannot be met by a message from the
    // case before.
    _log.Clear();
    _recipe.customerSettings = c.settingsName;
    int calls = 0;
    // Starting from a non-null pointer makes the null check below prove that the callback really
    // passed null.
    Customer* reported = _content.customerTemplate;
    _content.controller->ShowNewCustomer(&_recipe, [&](Customer* r) {
      ++calls;
      reported = r;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reported, nullptr);
    EXPECT_EQ(_content.controller->CurrentCustomer(), nullptr);
    EXPECT_GE(_log.Count(platform::LogLevel::kError, "goes on without one"), 1);
  }
}

TEST_F(CustomerTest, ReactionPlaysItsFaceAndOneEffectAndUnknownReactionsPlayNothing) {
  _content.controller->ShowNewCustomer(&_recipe, nullptr);
  Customer* customer = _content.controller->CurrentCustomer();
  ASSERT_NE(customer->Head(), nullptr);
  RunFor(1.0f);
  ASSERT_NE(customer->Head()->CurrentEmotion(), nullptr);
  EXPECT_EQ(customer->Head()->CurrentEmotion()->Type(), CustomerEmotionType::Default);

  int calls = 0;
  // The customer template has reaction data for VeryHappy and Sad only, so Happy finds no entry:
  // the callback comes, but there is no effect and the idle face stays.
  customer->ProcessLevelResult(CustomerReactionType::Happy, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ChildNames(customer->emojiEffectTransform.Get()).size(), 0u);
  EXPECT_EQ(customer->Head()->CurrentEmotion()->Type(), CustomerEmotionType::Default);

  customer->ProcessLevelResult(CustomerReactionType::Sad, [&] { ++calls; });
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(customer->Head()->CurrentEmotion()->Type(), CustomerEmotionType::Sad);
  const auto effects = ChildNames(customer->emojiEffectTransform.Get());
  ASSERT_EQ(effects.size(), 1u);
  // The rig names an effect after the number of its reaction, so the name tells which reaction's
  // effect was made.
  EXPECT_EQ(effects[0], "Effect3");
  // Only the shown face is on.
  int active = 0;
  // ActiveSelf adds 1 for each face that is switched on, so the sum counts them.
  for (const auto& e : customer->Head()->emotions) active += e->GetGameObject().ActiveSelf();
  EXPECT_EQ(active, 1);

  // A reaction with no effects still shows its face.
  customer->reactionDatas[0].emojiEffectTemplates.clear();
  // Index 0 is VeryHappy, the first entry the rig puts into the template.
  customer->ProcessLevelResult(CustomerReactionType::VeryHappy, [&] { ++calls; });
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(customer->Head()->CurrentEmotion()->Type(), CustomerEmotionType::Happy);
  // The one child is still the effect of the Sad reaction; this reaction added none.
  EXPECT_EQ(ChildNames(customer->emojiEffectTransform.Get()).size(), 1u);
}

TEST_F(CustomerTest, HideAnimatesAndDropsTheBubbleAtOnce) {
  _content.controller->ShowNewCustomer(&_recipe, nullptr);
  Customer* customer = _content.controller->CurrentCustomer();
  RunFor(1.0f);
  ASSERT_NE(customer->CurrentRecipeEmoji(), nullptr);
  int hidden = 0;
  customer->Hide(true, [&] { ++hidden; });
  EXPECT_EQ(customer->CurrentCustomerState().Value(), Customer::CustomerState::Hiding);
  // The bubble is already off while the customer is still Hiding, so it does not wait for the hide
  // timeline.
  EXPECT_FALSE(customer->CurrentRecipeEmoji()->GetGameObject().ActiveSelf());
  RunFor(0.5f);
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(customer->CurrentCustomerState().Value(), Customer::CustomerState::Hided);
}

TEST_F(CustomerTest, BuiltPartsAllBelongToTheCustomer) {
  _content.controller->ShowNewCustomer(&_recipe, nullptr);
  Customer* customer = _content.controller->CurrentCustomer();
  ASSERT_NE(customer->Head(), nullptr);
  EXPECT_EQ(customer->Head()->GetTransform().Parent(), customer->headTransform.Get());
  for (const auto& e : customer->Head()->emotions) {
    // The handle is checked with ASSERT before the lines below dereference it.
    ASSERT_TRUE(e.IsAlive());
    EXPECT_TRUE(Under(&e->GetTransform(), customer));
    // The single child is the mouth part, which CustomerEmotion::Init hangs under this root.
    EXPECT_EQ(ChildNames(e->mouthRoot.Get()).size(), 1u);
  }
  EXPECT_EQ(ChildNames(customer->leftHandTransform.Get()), (std::vector<std::string>{"HandL"}));
  // Each part template sits at local y = 1, so 0 here shows that the hand's pose was reset, while
  // 1 on the body part below shows that its pose was kept.
  EXPECT_FLOAT_EQ(customer->leftHandTransform->GetChild(0)->LocalPosition().y, 0.0f)
      << "hands sit at the mount";
  EXPECT_FLOAT_EQ(customer->bodyPartsTransform->GetChild(0)->LocalPosition().y, 1.0f)
      << "other parts keep their template's local pose";
}

}  // namespace
