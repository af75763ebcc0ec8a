/*
 * Checks the builders by assembling real customers from test content and comparing the names of
 * the children under the body and head mounts. Because names are compared as ordered lists, the
 * tests pin the order of assembly as well as the choice of parts. Later tests cover the director's
 * choice of builder and the reading of settings from JSON. Captured log counts confirm that the
 * failing cases are reported and not just skipped.
 */
#include "game/customer_builder.h"

#include <gtest/gtest.h>

#include "game/customer_test_support.h"
#include "platform/log/log.h"

namespace {

using customer_testing::ChildNames;
using Names = std::vector<std::string>;

class CustomerBuilderTest : public platform::EngineFixture {
 protected:
  // The content is built anew for each test, so a test may change tables or clear a builder
  // without affecting the others.
  CustomerBuilderTest() { _content = customer_testing::CustomerContentBuilder().Build(); }

  // Init keeps a pointer to the settings, so the caller's object has to live until GetCustomer
  // returns.
  Customer* BuildMale(MaleCustomerSettings& settings) {
    _content.male->Init(&settings);
    return _content.male->GetCustomer();
  }
  static Names Body(const Customer* c) { return ChildNames(c->bodyPartsTransform.Get()); }
  // Dereferences the head unchecked, so it suits only customers whose builder has a head template.
  static Names HeadParts(const Customer* c) { return ChildNames(c->Head()->partsRoot.Get()); }

  customer_testing::CustomerContent _content;
  platform::LogCapture _log;
};

TEST_F(CustomerBuilderTest, ClothesChoiceTable) {
  struct Case {
    MaleCustomerClothesType clothes;
    Names body;
  };
  // None and Clothes3 give the same body by different paths: None returns before the lookup, while
  // Clothes3 is looked up and not found.
  const Case cases[] = {
      {MaleCustomerClothesType::None, {"Torso", "Legs"}},
      {MaleCustomerClothesType::Clothes1, {"Torso", "Legs", "Shirt"}},
      {MaleCustomerClothesType::Clothes2, {"Torso", "Legs", "Coat", "Tie"}},
      {MaleCustomerClothesType::Clothes3, {"Torso", "Legs"}},  // not in the table
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.clothes));
    MaleCustomerSettings settings;
    settings.clothesType = c.clothes;
    Customer* customer = BuildMale(settings);
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(Body(customer), c.body);
  }
}

TEST_F(CustomerBuilderTest, AnyDrawsAKeyOfTheTableAndAnEmptyTableAddsNothing) {
  MaleCustomerSettings settings;
  settings.clothesType = MaleCustomerClothesType::Any;
  settings.hairstyleType = MaleCustomerHairstyleType::Any;
  settings.mustacheType = MaleCustomerMustacheType::Any;
  bool sawShirt = false;
  bool sawCoat = false;
  // With two keys drawn evenly, the chance that forty builds miss one of them is 2 / 2^40, about
  // two in a trillion, so the final check does not fail by bad luck in practice.
  for (int i = 0; i < 40; ++i) {
    Customer* customer = BuildMale(settings);
    const Names body = Body(customer);
    // Has to be an ASSERT, because body[2] is read next. Shirt gives 2 + 1 = 3 names; Coat and Tie
    // give 2 + 2 = 4.
    ASSERT_TRUE(body.size() == 3u || body.size() == 4u);
    sawShirt = sawShirt || body[2] == "Shirt";
    sawCoat = sawCoat || body[2] == "Coat";
    EXPECT_EQ(HeadParts(customer), (Names{"Ears", "Short", "Mustache"}));
  }
  EXPECT_TRUE(sawShirt && sawCoat) << "both keys are drawn";

  _content.male->mustacheTypeToPartDatas.clear();
  Customer* customer = BuildMale(settings);
  EXPECT_EQ(HeadParts(customer), (Names{"Ears", "Short"}));
  // Exactly one warning also proves that the forty earlier builds, with filled tables, logged
  // none.
  EXPECT_EQ(_log.Count(platform::LogLevel::kWarning, "empty table"), 1);
}

TEST_F(CustomerBuilderTest, APartsOwnMaterialWinsOverTheSettingsMaterial) {
  auto shared = platform::Material::Create(std::make_shared<platform::Shader>("Toon"));
  auto own = platform::Material::Create(std::make_shared<platform::Shader>("Toon"));
  customer_testing::CustomerContentBuilder parts;
  // Adds a key the standard content lacks, so the cape is the only clothes part and lands at index
  // 2, behind Torso and Legs.
  _content.male->clothesTypeToPartDatas[MaleCustomerClothesType::Clothes3] = {
      parts.Part("Cape", own)};
  MaleCustomerSettings settings;
  settings.material = shared;
  settings.clothesType = MaleCustomerClothesType::Clothes3;
  Customer* customer = BuildMale(settings);
  const platform::Transform* body = customer->bodyPartsTransform.Get();
  ASSERT_EQ(Body(customer), (Names{"Torso", "Legs", "Cape"}));
  auto material = [&](std::size_t i) {
    return body->GetChild(i)
        ->GetGameObject()
        .GetComponent<platform::MeshRenderer>()
        ->SharedMaterial();
  };
  // The torso has no material of its own and takes the settings' one; the cape keeps its own
  // although the settings offer another.
  EXPECT_EQ(material(0), shared);
  EXPECT_EQ(material(2), own);

  // With no material from the part or the settings, the renderer is left alone, and the template's
  // null shows through.
  MaleCustomerSettings plain;
  Customer* noMaterial = BuildMale(plain);
  EXPECT_EQ(noMaterial->bodyPartsTransform->GetChild(0)
                ->GetGameObject()
                .GetComponent<platform::MeshRenderer>()
                ->SharedMaterial(),
            nullptr);
}

TEST_F(CustomerBuilderTest, HeadGetsFacesInOrderThenPartsThenHair) {
  FemaleCustomerSettings settings;
  settings.hairstyleType = FemaleCustomerHairstyleType::Hairstyle2;
  settings.clothesType = FemaleCustomerClothesType::Clothes3;
  _content.female->Init(&settings);
  Customer* customer = _content.female->GetCustomer();
  ASSERT_NE(customer->Head(), nullptr);
  EXPECT_EQ(Body(customer), (Names{"Torso", "Legs", "Dress"}));
  EXPECT_EQ(HeadParts(customer), (Names{"Ears", "Bun"}));
  // The faces follow emotionDatas, so index 1 is the happy one, and its eyes must hang under that
  // face's eyesRoot rather than stay a scene root.
  const auto& faces = customer->Head()->emotions;
  ASSERT_EQ(faces.size(), 3u);
  EXPECT_EQ(faces[0]->Type(), CustomerEmotionType::Default);
  EXPECT_EQ(faces[2]->Type(), CustomerEmotionType::Sad);
  EXPECT_EQ(ChildNames(faces[1]->eyesRoot.Get()), (Names{"FaceHappyEyes"}));
  EXPECT_EQ(ChildNames(customer->Head()->emotionsRoot.Get()),
            (Names{"FaceDefault", "FaceHappy", "FaceSad"}));
}

TEST_F(CustomerBuilderTest, DirectorPicksTheBuilderByExactSettingsClass) {
  // A subclass would pass a dynamic_cast to MaleCustomerSettings; expecting null for it pins the
  // match to the exact class.
  class SpecialMale : public MaleCustomerSettings {};
  MaleCustomerSettings male;
  male.clothesType = MaleCustomerClothesType::Clothes1;
  FemaleCustomerSettings female;
  female.clothesType = FemaleCustomerClothesType::Clothes3;
  SpecialMale special;
  Customer* m = _content.director->GetCustomer(&male);
  Customer* f = _content.director->GetCustomer(&female);
  ASSERT_NE(m, nullptr);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(Body(m).back(), "Shirt");
  EXPECT_EQ(Body(f).back(), "Dress");
  EXPECT_EQ(_content.director->GetCustomer(&special), nullptr);
  EXPECT_EQ(_content.director->GetCustomer(nullptr), nullptr);
  // The female settings worked a few lines earlier, so the null result and the error come from the
  // cleared builder alone.
  _content.director->femaleCustomerBuilder = nullptr;
  EXPECT_EQ(_content.director->GetCustomer(&female), nullptr);
  EXPECT_EQ(_log.Count(platform::LogLevel::kError, "no female customer builder"), 1);
}

TEST_F(CustomerBuilderTest, SettingsReadFromTheirResourceForm) {
  // Numbers map straight to enum values, 1000 being Any and 2 being Empty for the moustache.
  auto male = CustomerSettingsLibrary::FromJson(
      nlohmann::json::parse(
          R"({"type":"MaleCustomerSettings","hairstyleType":1,"clothesType":1000,"mustacheType":2})"),
      "man");
  auto* m = dynamic_cast<MaleCustomerSettings*>(male.get());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->clothesType, MaleCustomerClothesType::Any);
  EXPECT_EQ(m->mustacheType, MaleCustomerMustacheType::Empty);
  // A value of the wrong type costs only that field, which falls back to None; the settings object
  // is still made.
  auto female = CustomerSettingsLibrary::FromJson(
      nlohmann::json::parse(R"({"type":"FemaleCustomerSettings","clothesType":"x"})"), "woman");
  ASSERT_NE(dynamic_cast<FemaleCustomerSettings*>(female.get()), nullptr);
  EXPECT_EQ(static_cast<FemaleCustomerSettings*>(female.get())->clothesType,
            FemaleCustomerClothesType::None);
  // An unknown type and a document that is not an object both yield no settings at all.
  EXPECT_EQ(CustomerSettingsLibrary::FromJson(nlohmann::json::parse(R"({"type":"Alien"})"), "x"),
            nullptr);
  EXPECT_EQ(CustomerSettingsLibrary::FromJson(nlohmann::json::parse("[1]"), "y"), nullptr);
  EXPECT_GE(_log.Count(platform::LogLevel::kError), 3);
}

}  // namespace
