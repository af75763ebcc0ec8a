/*
 * Runs a delivery as a chain of states. Show() queues the coming day's appliances and NextItem()
 * takes them until ShowItem() can present one; from there the box's callbacks and the two button
 * methods take turns moving CurrentState, and the collect callback returns to NextItem(). The
 * callbacks carry a handle and the Show generation, so they do nothing once the room is gone or
 * shown anew. The recipe days and screens are static pointers that the room does not own.
 */
#include "shop/content_room.h"

#include "platform/events/test_reset.h"
#include "platform/log/log.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"
#include "shop/content_box.h"
#include "shop/content_manager.h"

namespace {

IContentRecipeDays* recipeDays = nullptr;
IContentRoomScreens* roomScreens = nullptr;

// The function-local static registers the reset once, however often the setters run.
void EnsureReset() {
  static const bool hooked = [] {
    platform::RegisterTestReset([] {
      recipeDays = nullptr;
      roomScreens = nullptr;
    });
    return true;
  }();
  (void)hooked;
}

}  // namespace

// Copies the scene references alone. Queue, finish callback, current box and observed values start
// fresh, so a clone does not continue its source's delivery.
ContentRoom::ContentRoom(const ContentRoom& other)
    : platform::Component(other),
      cameraTransform(other.cameraTransform),
      contentBoxTransform(other.contentBoxTransform),
      contentBoxRaysEffect(other.contentBoxRaysEffect),
      contentBoxOpenEffect(other.contentBoxOpenEffect) {}

// The copied handles still refer to the source's objects; the map switches them to their clones.
void ContentRoom::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(cameraTransform);
  map.RemapInPlace(contentBoxTransform);
  map.RemapInPlace(contentBoxRaysEffect);
  map.RemapInPlace(contentBoxOpenEffect);
}

void ContentRoom::SetRecipeDays(IContentRecipeDays* days) {
  EnsureReset();
  recipeDays = days;
}
// Clears only its own registration, so an owner that leaves late does not remove its successor.
void ContentRoom::ClearRecipeDays(IContentRecipeDays* days) {
  if (recipeDays == days) recipeDays = nullptr;
}
void ContentRoom::SetScreens(IContentRoomScreens* screens) {
  EnsureReset();
  roomScreens = screens;
}
void ContentRoom::ClearScreens(IContentRoomScreens* screens) {
  if (roomScreens == screens) roomScreens = nullptr;
}

bool ContentRoom::ComingDay(int& dayNumber) {
  if (!recipeDays) return false;
  const int index = recipeDays->CurrentRecipeIndex();
  // The index + 1 below would overflow at this value.
  if (index == std::numeric_limits<int>::max()) return false;
  int day = 0;
  int nextDay = 0;
  const void* set = nullptr;
  const void* nextSet = nullptr;
  if (!recipeDays->DayOf(index, day, set) || !recipeDays->DayOf(index + 1, nextDay, nextSet)) {
    return false;
  }
  // A new day is recognised by a change of recipe set, not by comparing day numbers. With three
  // recipes a day, index 2 is followed by index 3 from another set, so day 1 is coming; index 1 is
  // followed by the same set, so nothing is.
  if (set == nextSet) return false;
  dayNumber = nextDay;
  return true;
}

// A road entry is enough. If none of its items can be presented, Show() runs its callback before
// returning.
bool ContentRoom::NeedShow() {
  int dayNumber = 0;
  if (!ComingDay(dayNumber)) return false;
  const UnlockContentRoad::Day* day = nullptr;
  return ContentManager::Instance()->GetUnlockContentRoad().TryGetDay(dayNumber, day);
}

void ContentRoom::Initialize(IContentRoomRestaurant& restaurant) {
  platform::Transform* rig = restaurant.ContentRoomCameraRig();
  platform::Transform* pose = cameraTransform.Get();
  if (!rig || !pose) return;
  rig->SetPosition(pose->Position());
  rig->SetRotation(pose->Rotation());
}

void ContentRoom::Show(Callback onFinishCallback) {
  // Raised first, so callbacks still pending from an earlier Show are stale from here on.
  ++_showGeneration;
  _finishCallback = std::move(onFinishCallback);
  _contentItemsQueue.clear();
  if (roomScreens) roomScreens->ShowDeliveryScreen(*this);
  int dayNumber = 0;
  const UnlockContentRoad::Day* day = nullptr;
  if (!ComingDay(dayNumber) ||
      !ContentManager::Instance()->GetUnlockContentRoad().TryGetDay(dayNumber, day)) {
    platform::LogWarning("ContentRoom.Show: no delivery for the coming day");
  } else {
    for (const auto& item : day->unlockedItems) _contentItemsQueue.push_back(item);
  }
  // Called with an empty queue too, since this is what runs the finish callback.
  NextItem();
}

void ContentRoom::NextItem() {
  while (!_contentItemsQueue.empty()) {
    std::shared_ptr<ContentItem> item = std::move(_contentItemsQueue.front());
    _contentItemsQueue.pop_front();
    if (ShowItem(item)) return;
  }
  _currentContentBox = nullptr;
  // The callback is taken out and the member cleared before the call, so done() may start another
  // Show() without its new callback being wiped. A moved-from std::function has no guaranteed
  // value, hence the explicit nullptr.
  if (Callback done = std::move(_finishCallback)) {
    _finishCallback = nullptr;
    done();
  }
}

bool ContentRoom::ShowItem(const std::shared_ptr<ContentItem>& item) {
  platform::GameObject* templ = nullptr;
  if (!item || !ContentManager::Instance()->TryGetContentBox(item.get(), templ)) {
    platform::LogWarning("ContentRoom: no gift box for \"", item ? item->ItemKey() : "", "\"");
    return false;
  }
  // Checked on the template, before anything enters the scene. The states advance through the
  // box's callbacks, so a box without one of its tweens is not started.
  const ContentBox* templateBox = templ->GetComponent<ContentBox>();
  if (!templateBox || !templateBox->IsComplete()) {
    platform::LogWarning("ContentRoom: the gift box of \"", item->ItemKey(),
                         "\" misses a tween; skipped");
    return false;
  }
  platform::Transform* place = contentBoxTransform.Get();
  if (!place) place = &GetTransform();
  platform::GameObject* boxObject =
      platform::Instantiate(*templ, place->Position(), place->Rotation(), place);
  ContentBox* box = boxObject->GetComponent<ContentBox>();
  _currentContentBox = box;
  box->Initialize(*item);
  // Box and item are set before the state, so a listener to ContentBoxShowing can already read
  // both.
  CurrentContentItem.SetValue(item.get());
  // Forced because the value may be unchanged: a second Show() during a box's entrance has to
  // announce its new box.
  CurrentState.SetValueAndForceNotify(State::ContentBoxShowing);
  platform::Handle<ContentRoom> self(this);
  const int generation = _showGeneration;
  box->Show([self, generation] {
    ContentRoom* room = self.Get();
    if (!room || room->_showGeneration != generation) return;
    if (platform::ParticleSystem* rays = room->contentBoxRaysEffect.Get()) {
      rays->GetGameObject().SetActive(true);
      rays->Play();
    }
    room->CurrentState.SetValue(State::ContentBoxShown);
  });
  return true;
}

void ContentRoom::OpenCurrentContentBox() {
  ContentBox* box = _currentContentBox.Get();
  if (!box || CurrentState.Value() != State::ContentBoxShown) return;
  // Set before OpenBox(): a second press is refused at the check above, and the callback's
  // ContentBoxOpened cannot be overwritten by this line.
  CurrentState.SetValue(State::ContentBoxOpening);
  if (platform::ParticleSystem* rays = contentBoxRaysEffect.Get()) {
    rays->GetGameObject().SetActive(false);
  }
  if (platform::ParticleSystem* open = contentBoxOpenEffect.Get()) open->Play();
  platform::Handle<ContentRoom> self(this);
  const int generation = _showGeneration;
  box->OpenBox([self, generation] {
    ContentRoom* room = self.Get();
    if (!room || room->_showGeneration != generation) return;
    room->CurrentState.SetValue(State::ContentBoxOpened);
  });
}

void ContentRoom::CollectReward() {
  ContentBox* box = _currentContentBox.Get();
  if (!box || CurrentState.Value() != State::ContentBoxOpened) return;
  CurrentState.SetValue(State::ContentItemCollecting);
  platform::Handle<ContentRoom> self(this);
  const int generation = _showGeneration;
  box->CollectContentItem([self, generation] {
    ContentRoom* room = self.Get();
    if (!room || room->_showGeneration != generation) return;
    // Announced before NextItem(), which may at once set ContentBoxShowing for the next box. After
    // the last item the state stays at ContentItemCollected.
    room->CurrentState.SetValue(State::ContentItemCollected);
    room->NextItem();
  });
}
