// ContentRoom: the delivery room shown between days. It moves the restaurant's camera to itself,
// shows the delivery screen and presents each appliance of the coming day as a gift box: the box
// comes in, the player opens it, the appliance rises, the player collects it, the next box comes.
// Nothing is stored and nothing in the kitchen changes.
//
// The room reaches the recipe days and the delivery screen through two seams that the game and
// the UI register (SetRecipeDays, SetScreens). Items without a box template, boxes missing a
// tween, or a Show without a road entry are skipped; the finish callback runs once per Show.
#pragma once

#include <deque>
#include <functional>
#include <limits>
#include <memory>

#include "platform/events/reactive_property.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class ContentBox;
class ContentItem;

namespace platform {
class ParticleSystem;
}

// Which day a recipe index falls on (the game's recipe days).
class IContentRecipeDays {
 public:
  virtual ~IContentRecipeDays() = default;
  virtual int CurrentRecipeIndex() = 0;
  // The 0-based day and the identity of the recipe set of `index`; false without recipe data.
  virtual bool DayOf(int index, int& dayNumber, const void*& recipeSet) = 0;
};

// The delivery screen, shown for a room.
class IContentRoomScreens {
 public:
  virtual ~IContentRoomScreens() = default;
  virtual void ShowDeliveryScreen(class ContentRoom& room) = 0;
};

// What the room moves when it is set up: the restaurant's camera rig.
class IContentRoomRestaurant {
 public:
  virtual ~IContentRoomRestaurant() = default;
  virtual platform::Transform* ContentRoomCameraRig() = 0;
};

class ContentRoom : public platform::Component {
  PLATFORM_COMPONENT(ContentRoom)

 public:
  using Callback = std::function<void()>;

  enum class State {
    None = 0,
    ContentBoxShowing = 1,
    ContentBoxShown = 2,
    ContentBoxOpening = 3,
    ContentBoxOpened = 4,
    ContentItemCollecting = 5,
    ContentItemCollected = 6,
  };

  platform::Handle<platform::Transform> cameraTransform;
  platform::Handle<platform::Transform> contentBoxTransform;
  platform::Handle<platform::ParticleSystem> contentBoxRaysEffect;
  platform::Handle<platform::ParticleSystem> contentBoxOpenEffect;

  platform::ReactiveProperty<const ContentItem*> CurrentContentItem{nullptr};
  platform::ReactiveProperty<State> CurrentState{State::None};

  ContentRoom() = default;
  ContentRoom(const ContentRoom& other);

  static void SetRecipeDays(IContentRecipeDays* days);
  static void ClearRecipeDays(IContentRecipeDays* days);
  static void SetScreens(IContentRoomScreens* screens);
  static void ClearScreens(IContentRoomScreens* screens);

  // Whether the coming recipe starts a new day that the unlock road delivers on.
  static bool NeedShow();

  void Initialize(IContentRoomRestaurant& restaurant);
  void Show(Callback onFinishCallback);
  // The gift button: only while a box is shown and not yet opened.
  void OpenCurrentContentBox();
  // The collect button: only while an opened box's item waits.
  void CollectReward();

  ContentBox* CurrentContentBox() const { return _currentContentBox.Get(); }
  std::size_t QueuedItems() const { return _contentItemsQueue.size(); }

  void RemapReferences(const platform::CloneMap& map) override;

 private:
  // The day number of the coming recipe when it starts a new day.
  static bool ComingDay(int& dayNumber);
  void NextItem();
  bool ShowItem(const std::shared_ptr<ContentItem>& item);

  platform::Handle<ContentBox> _currentContentBox;
  std::deque<std::shared_ptr<ContentItem>> _contentItemsQueue;
  Callback _finishCallback;
  // Counts Show calls; a box's late callback from an earlier Show does nothing.
  int _showGeneration = 0;
};
