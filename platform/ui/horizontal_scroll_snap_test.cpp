/*
 * Checks the paging of a scroller with three pages of 300 units, moved by calls, by its buttons
 * and by dragging. The fixture logs the three selection events as strings, so the tests can
 * compare their order. Moves that glide need Settle() before the final page and position are read,
 * while SetCurrentPage acts at once.
 */
#include "platform/ui/horizontal_scroll_snap.h"

#include <gtest/gtest.h>

#include "platform/ui/ui_test_util.h"

namespace platform {
namespace {

class ScrollSnapTest : public testing::UiFixture {
 protected:
  // The page width is left unset, so it comes from the 300-wide view and matches the spacing of
  // the pages.
  ScrollSnapTest() {
    Image* view = MakeImage("scroller", {0, 0}, {300, 400});
    snap = view->GetGameObject().AddComponent<HorizontalScrollSnap>();
    GameObject* content = GameObject::Create("content", &view->GetTransform());
    auto* crt = content->AddComponent<RectTransform>();
    crt->SetSizeDelta({300, 400});
    crt->SetAnchoredPosition({0, 0});
    for (int i = 0; i < 3; ++i) {
      MakeImage("page" + std::to_string(i), {300.0f * static_cast<float>(i), 0}, {300, 400},
                &content->GetTransform());
    }
    snap->SetContent(crt);
    prev = MakeImage("prev", {-400, 0}, {60, 60})->GetGameObject().AddComponent<Button>();
    next = MakeImage("next", {400, 0}, {60, 60})->GetGameObject().AddComponent<Button>();
    snap->SetButtons(prev, next);
    snap->OnSelectionChangeStartEvent.Add([this] { log.push_back("start"); });
    snap->OnSelectionPageChangedEvent.Add(
        [this](int p) { log.push_back("changed" + std::to_string(p)); });
    snap->OnSelectionChangeEndEvent.Add(
        [this](int p) { log.push_back("ended" + std::to_string(p)); });
  }
  void Settle() {
    RunUntil([this] { return !snap->IsMoving(); }, 600);
  }

  HorizontalScrollSnap* snap = nullptr;
  Button* prev = nullptr;
  Button* next = nullptr;
  std::vector<std::string> log;
};

TEST_F(ScrollSnapTest, MoveToPageRaisesStartChangedEnded) {
  EXPECT_EQ(snap->PageCount(), 3);
  snap->GoToScreen(2);
  Settle();
  // The glide passes page 1, which becomes the closest at x = -150, before page 2 does at -450;
  // hence two changes for one move.
  EXPECT_EQ(log, (std::vector<std::string>{"start", "changed1", "changed2", "ended2"}));
  EXPECT_EQ(snap->CurrentPage(), 2);
  EXPECT_NEAR(snap->Content()->AnchoredPosition().x, -600.0f, 1e-3f);
  log.clear();
  snap->GoToScreen(7);  // clamped to the last page: already there
  EXPECT_TRUE(log.empty());
}

TEST_F(ScrollSnapTest, SetCurrentPageJumpsAndSnapToClosest) {
  snap->SetCurrentPage(1);
  snap->SetCurrentPage(0);
  // A jump reports the page change alone, without start or end.
  EXPECT_EQ(log, (std::vector<std::string>{"changed1", "changed0"}));
  log.clear();
  // -420 is 120 from page 1 at -300 and 180 from page 2 at -600.
  snap->Content()->SetAnchoredPosition({-420, 0});  // nearer page 1
  snap->SnapToClosest();
  Settle();
  EXPECT_EQ(snap->CurrentPage(), 1);
  EXPECT_EQ(log.back(), "ended1");
}

TEST_F(ScrollSnapTest, OwnButtonsAndSwipe) {
  // The buttons lie outside the view, which ends at 150, so these taps cannot touch the pages.
  Down(Screen({400, 0}));
  Up(Screen({400, 0}));
  Settle();
  EXPECT_EQ(snap->CurrentPage(), 1);
  Down(Screen({-400, 0}));
  Up(Screen({-400, 0}));
  Settle();
  EXPECT_EQ(snap->CurrentPage(), 0);
  // A fast swipe left of 150 px turns one page; a short drag snaps back.
  log.clear();
  Down(Screen({50, 0}));
  MoveTo(Screen({-100, 0}));
  Up(Screen({-100, 0}));
  Settle();
  EXPECT_EQ(snap->CurrentPage(), 1);
  EXPECT_EQ(log.front(), "start");
  EXPECT_EQ(log.back(), "ended1");
  // 40 pixels pass the drag threshold but not the swipe threshold of 100, so the closest page wins
  // and the content returns to -300.
  Down(Screen({0, 0}));
  MoveTo(Screen({-40, 0}));
  Up(Screen({-40, 0}));
  Settle();
  EXPECT_EQ(snap->CurrentPage(), 1);
  EXPECT_NEAR(snap->Content()->AnchoredPosition().x, -300.0f, 1e-3f);
}

}  // namespace
}  // namespace platform
