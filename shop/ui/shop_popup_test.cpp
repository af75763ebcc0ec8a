/*
 * Opens the shop popup through GUIManager on templates the fixture registers, then raises button
 * events by hand and steps frames to see what follows. The checks go from cell clicks to the
 * equipped item and the preview model, and from the back button to the level rebuild and the
 * popup's end. Frames matter throughout: tabs select their page and the preview builds its scene a
 * frame late, so most checks come after RunFrames. Changes to a template are made before the popup
 * is shown. The last test swaps the hand-made templates for the registered ones.
 */
#include "shop/ui/shop_popup.h"

#include <gtest/gtest.h>

#include "platform/render/texture.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "shop/ui/shop_button_panel.h"
#include "shop/ui/shop_item_button.h"
#include "shop/ui/shop_ui_templates.h"
#include "shop/ui/shop_ui_test_support.h"
#include "ui/customer_screen.h"
#include "ui/gui_manager.h"
#include "ui/ui_templates.h"

namespace {

using shop_ui_testing::ShopUiFixture;

class ShopPopupTest : public ShopUiFixture {
 protected:
  // Raw pointers to the scene, the popup and the preview are taken before their template is moved
  // into the registry. The move hands over ownership and leaves the objects where they are, so the
  // pointers stay good while the registry keeps the templates.
  ShopPopupTest() {
    // Preview models: one template per knife.
    for (const char* name : {"PreviewChef", "PreviewCleaver"}) {
      platform::TemplateRegistry::Add(name, platform::GameObject::CreateTemplate(name));
    }
    SetPreviewTemplate("1", "PreviewChef");
    SetPreviewTemplate("2", "PreviewCleaver");
    auto scene = platform::GameObject::CreateTemplate("KnifeScene");
    sceneTemplate = scene->AddComponent<ShopScreenScene>();
    sceneTemplate->camera = platform::GameObject::Create("Camera", &scene->GetTransform())
                                ->AddComponent<platform::Camera>();
    platform::TemplateRegistry::Add("KnifeScene", std::move(scene));

    auto templ = platform::GameObject::CreateTemplate("Shop");
    auto* popup = templ->AddComponent<ShopPopup>();
    // Neither tabParent nor tabSpacing is set, so both tabs sit under the popup at the same spot.
    // The tests raise click events directly, so the overlap does not matter.
    popup->tabTemplate = templates.tab;
    popup->backButton = shop_ui_testing::MakeButton(*templ, "Back");
    platform::GameObject* preview = platform::GameObject::Create("Preview", &templ->GetTransform());
    auto* rect = preview->AddComponent<platform::RectTransform>();
    // The fractions show the order of rounding: 300.7 is cut to 300 and doubled to 600, while
    // doubling first would give 601. The texture test relies on these two sides.
    rect->SetSizeDelta({300.7f, 200.2f});
    previewTemplate = preview->AddComponent<UIShopPreview>();
    previewTemplate->rawImage = preview->AddComponent<platform::RawImage>();
    previewTemplate->shopScreenSceneTemplates.emplace_back(sceneTemplate);
    popup->shopPreview = previewTemplate;
    // The list holds the shop alone, which is why tests reach its template as popupTemplates[0].
    root.popups->popupTemplates = {popup};
    platform::TemplateRegistry::Add("Shop", std::move(templ));
  }

  void SetPreviewTemplate(const std::string& key, const std::string& name) {
    // The test data names no preview models; give two knives one through their JSON form.
    ShopItemBase* item = Item(key);
    // Writes through the reference the getter returns, so the name lands in the item itself and is
    // there for every later read in the test.
    auto* mutableItem = const_cast<std::string*>(&item->PreviewTemplate());
    *mutableItem = name;
  }

  // Returns null when no shop was shown. The 30 frames cover the deferred page selection and the
  // end of a show without a timeline; a test that needs an earlier moment calls ShowPopup itself.
  ShopPopup* Open() {
    auto* popup = dynamic_cast<ShopPopup*>(GUIManager::ShowPopup(PopupType::Shop));
    RunFrames(30);
    return popup;
  }

  // Walks every live tab, group and page, so a cell left selected in another tab is found too.
  // Cells are read without a liveness check, so call it only while the pages' cells exist.
  std::vector<ShopScreenCell*> SelectedCells(ShopPopup& popup) {
    std::vector<ShopScreenCell*> selected;
    for (ShopScreenTab* tab : popup.LiveTabs()) {
      for (ShopScreenGroup* group : tab->LiveGroups()) {
        for (ShopScreenPage* page : group->LivePages()) {
          for (const auto& cell : page->Cells()) {
            if (cell->IsSelected()) selected.push_back(cell.Get());
          }
        }
      }
    }
    return selected;
  }

  ShopScreenScene* sceneTemplate = nullptr;
  UIShopPreview* previewTemplate = nullptr;
};

TEST_F(ShopPopupTest, ShowingSelectsAndEquipsTheEquippedItemsTabByTab) {
  ShopPopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->LiveTabs().size(), 2u);  // knives, coins
  // A fresh install: the knife tab selects its default knife and equips it. The coins tab has
  // no open item, so nothing of it is selected.
  const std::vector<ShopScreenCell*> selected = SelectedCells(*popup);
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(selected[0]->ShopItem()->ContentKey(), "1");
  std::string key;
  // The key starts empty, so a lookup that writes nothing fails the comparison below.
  game.equipped.TryGetEquippedItem(ItemType::Knife, key);
  EXPECT_EQ(key, "1");
  EXPECT_TRUE(popup->backButton->Enabled());
}

TEST_F(ShopPopupTest, SelectingAnOpenCellUnselectsEveryOtherAndEquipsIt) {
  // Opened before the shop is shown, so the cell starts with the open look. The third knife stays
  // closed.
  Item("2")->Open();
  ShopPopup* popup = Open();
  ShopScreenTab* knives = popup->LiveTabs()[0];
  ShopScreenCell* chef = knives->FindPage(0)->Cells()[0].Get();
  ShopScreenCell* cleaver = knives->FindPage(0)->Cells()[1].Get();
  ShopScreenCell* santoku = knives->FindPage(0)->Cells()[2].Get();
  ASSERT_TRUE(chef->IsSelected());

  int events = 0;
  // Added after Open, so the equipping done by the show itself is not counted.
  ShopEquippedItems::OnItemEquipped.Add([&](ItemType, const std::string&) { ++events; });
  santoku->selectButton->OnClick.Raise();  // closed: nothing
  EXPECT_FALSE(santoku->IsSelected());
  chef->selectButton->OnClick.Raise();  // already selected: no event
  EXPECT_EQ(events, 0);
  // One click gives exactly one event: Select raises OnSelected for the new cell, while
  // unselecting the old one raises nothing.
  cleaver->selectButton->OnClick.Raise();
  EXPECT_EQ(events, 1);
  EXPECT_EQ(SelectedCells(*popup), std::vector<ShopScreenCell*>{cleaver});
  std::string key;
  game.equipped.TryGetEquippedItem(ItemType::Knife, key);
  EXPECT_EQ(key, "2");

  // The preview follows the equipped knife.
  RunFrames(2);
  ShopScreenScene* scene = popup->shopPreview->PreviewScene();
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(scene->CurrentObject(), nullptr);
  EXPECT_EQ(scene->CurrentObject()->Name(), "PreviewCleaver");
  // No frame runs before the check, so the model must be swapped within the click, in the same
  // scene object.
  chef->selectButton->OnClick.Raise();
  EXPECT_EQ(scene->CurrentObject()->Name(), "PreviewChef");
  ShopEquippedItems::OnItemEquipped.Raise(ItemType::Coins, "10");  // another type: unchanged
  EXPECT_EQ(scene->CurrentObject()->Name(), "PreviewChef");
}

TEST_F(ShopPopupTest, BackRebuildsTheLevelAndClosesTheShopOnce) {
  // A hide timeline: a second press lands while the shop still hides.
  auto* templ = root.popups->popupTemplates[0].Get();
  templ->hideAnimation = ui_testing::MakeTimeline(templ->GetGameObject(), "Hide", 0.3f);
  ShopPopup* popup = Open();
  // A handle, because the raw pointer cannot be used once the popup is destroyed; an empty handle
  // proves it was destroyed and not just hidden.
  platform::Handle<ShopPopup> handle(popup);
  popup->backButton->OnClick().Raise();
  RunFrames(2);
  popup->backButton->OnClick().Raise();
  RunFrames(60);
  EXPECT_EQ(game.rebuilds, 1);
  EXPECT_FALSE(handle);
  EXPECT_TRUE(root.popups->ActivePopups().empty());
}

TEST_F(ShopPopupTest, BackDoesNothingWhileTheShopStillShows) {
  // A show timeline: the back button comes on only once it ends.
  auto* templ = root.popups->popupTemplates[0].Get();
  templ->showAnimation = ui_testing::MakeTimeline(templ->GetGameObject(), "Show", 0.5f);
  // Shown without Open, whose 30 frames would use up part of the show; here the first press comes
  // after two frames.
  auto* popup = dynamic_cast<ShopPopup*>(GUIManager::ShowPopup(PopupType::Shop));
  RunFrames(2);
  popup->backButton->OnClick().Raise();
  EXPECT_EQ(game.rebuilds, 0);
  RunFrames(60);
  popup->backButton->OnClick().Raise();
  EXPECT_EQ(game.rebuilds, 1);
}

TEST_F(ShopPopupTest, PreviewTextureIsTwiceTheRectangleWithinLimits) {
  struct Case {
    float side;
    int texture;
  };
  // The side is cut to a whole number, doubled, then held within 128 and 2048. So 10 gives 20 and
  // rises to 128, 5000 gives 10000 and falls to 2048, and 1024.9 gives 1024 and lands on 2048
  // exactly. Negative sides and NaN end at the lower limit.
  for (const Case& c : {Case{300.7f, 600}, Case{200.2f, 400}, Case{10.0f, 128}, Case{-50.0f, 128},
                        Case{5000.0f, 2048}, Case{1024.9f, 2048},
                        Case{std::numeric_limits<float>::quiet_NaN(), 128}}) {
    EXPECT_EQ(UIShopPreview::TextureSide(c.side), c.texture) << c.side;
  }
  ShopPopup* popup = Open();
  const auto& texture = popup->shopPreview->CurrentRenderTexture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Width(), 600);
  EXPECT_EQ(texture->Height(), 400);
  EXPECT_EQ(texture->Depth(), 24);
  EXPECT_EQ(texture->AntiAliasing(), 4);
  // The image and the scene's camera must hold the same texture, or the image would show something
  // the camera never draws into.
  EXPECT_EQ(popup->shopPreview->rawImage->GetTexture(), texture);
  EXPECT_EQ(popup->shopPreview->PreviewScene()->CurrentCamera()->TargetTexture(), texture);
}

TEST_F(ShopPopupTest, EnablingAndDisablingThePreviewLeaksNothing) {
  ShopPopup* popup = Open();
  UIShopPreview* preview = popup->shopPreview.Get();
  // The last tab shown (coins) left its type behind; the knife type has a scene.
  EXPECT_EQ(preview->CurrentPreviewItemType(), ItemType::Coins);
  preview->SetCurrentPreviewItemType(ItemType::Knife);
  preview->SetEnabled(false);
  RunFrames(2);
  // The baseline is taken with the preview off and two frames later, so objects whose destruction
  // was put off are no longer counted.
  const std::size_t textures = platform::Texture::LiveCount();
  const std::size_t objects = platform::GameObject::LiveCount();
  // Each round does one full build and one cancelled build. A single object leaked per round would
  // leave the counts 10 above the baseline.
  for (int i = 0; i < 10; ++i) {
    preview->SetEnabled(true);
    RunFrames(2);
    ASSERT_NE(preview->PreviewScene(), nullptr);
    preview->SetEnabled(false);
    // Disabled before its next frame: the pending build never runs.
    preview->SetEnabled(true);
    preview->SetEnabled(false);
    RunFrames(2);
  }
  EXPECT_EQ(preview->PreviewScene(), nullptr);
  EXPECT_EQ(preview->CurrentRenderTexture(), nullptr);
  EXPECT_EQ(platform::Texture::LiveCount(), textures);
  EXPECT_EQ(platform::GameObject::LiveCount(), objects);
  // Closing the shop takes the scene and the texture along.
  preview->SetEnabled(true);
  RunFrames(2);
  // The texture baseline was taken with the preview off, so reaching it again means the popup took
  // the rebuilt texture with it.
  root.popups->HidePopup(PopupType::Shop);
  RunFrames(2);
  EXPECT_EQ(platform::Texture::LiveCount(), textures);
}

}  // namespace

namespace {

class ShopUiTemplatesTest : public ShopUiFixture {};

// Follows the player's path on the registered templates: customer screen, shop button, popup, then
// the contents of its first tab.
TEST_F(ShopUiTemplatesTest, TheBuiltShopOpensFromTheCustomerScreensButton) {
  // The built UI root stands in for the fixture's.
  platform::DestroyImmediate(root.root);
  platform::TemplateRegistry::Clear();
  UiTemplates::RegisterAll();
  ShopUiTemplates::RegisterAll();
  ASSERT_TRUE(ShopUiTemplates::Install());
  platform::GameObject* ui =
      platform::Instantiate(*platform::TemplateRegistry::Find(UiTemplates::UI_ROOT));
  auto* gui = ui->GetComponent<GUIManager>();
  ASSERT_NE(gui, nullptr);
  game.levelNumber = 2;
  gui->ScreenManager()->ShowScreen(CustomUI::ScreenType::CustomerScreen);
  RunFrames(60);
  auto* customer = dynamic_cast<CustomerScreen*>(gui->ScreenManager()->ActualScreen());
  ASSERT_NE(customer, nullptr);
  auto* panel = dynamic_cast<ShopButtonPanel*>(customer->shopButtonPanel.Get());
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->IsShown());
  // The button sits at the top left and leaves the screen's centre to the customer tap.
  const platform::Vector2 at = panel->GetComponent<platform::RectTransform>()->ScreenPosition();
  EXPECT_LT(at.x, 300.0f);
  // Screen y grows upwards: with the centre at 960, a value above 1700 is near the top edge.
  EXPECT_GT(at.y, 1700.0f);
  const platform::Graphic* centre = platform::EventSystem::RaycastTopMost({540.0f, 960.0f});
  ASSERT_NE(centre, nullptr);
  EXPECT_EQ(centre->GetGameObject().Name(), "TapArea");
  panel->shopButton->OnClick.Raise();
  RunFrames(60);
  const std::vector<Popup*> popups = gui->PopupManager()->ActivePopups();
  ASSERT_EQ(popups.size(), 1u);
  auto* shop = dynamic_cast<ShopPopup*>(popups[0]);
  ASSERT_NE(shop, nullptr);
  ASSERT_EQ(shop->LiveTabs().size(), 2u);
  // The true argument includes inactive children, so the button is found even if its page is
  // hidden.
  auto* coinsForAdvert =
      shop->LiveTabs()[0]->GetGameObject().GetComponentInChildren<ShopItemButton>(true);
  ASSERT_NE(coinsForAdvert, nullptr);
  EXPECT_EQ(coinsForAdvert->coinsShopItem, Item("10"));
  ASSERT_NE(coinsForAdvert->costValue, nullptr);
  EXPECT_EQ(coinsForAdvert->costValue->CostKey(), "200");
  EXPECT_EQ(coinsForAdvert->label->GetText(), "+50");
  EXPECT_NE(shop->shopPreview->PreviewScene(), nullptr);
  // Shop code logs an error and carries on when a template is missing, so a gap in the built
  // templates would show here even if the checks above pass.
  EXPECT_EQ(log.Count(platform::LogLevel::kError), 0);
}

}  // namespace
