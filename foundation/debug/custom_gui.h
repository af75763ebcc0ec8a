// The tester's debug overlay: while debugging is allowed, one gesture (four touches on a
// phone, a right click elsewhere) toggles the debug console's options tab and an
// immediate-mode drawing pass in which managers draw their own debug controls.
//
// Debugging is allowed in debug builds and, in any build, while needShowDebugForced is
// set (the loading screen sets it from the remote settings). When it is not allowed the
// console and the drawing pass stay hidden. One gesture toggles once, however long it is held.
#pragma once

#include <functional>
#include <optional>

#include "foundation/singleton/singleton_component.h"
#include "foundation/util/base_object.h"
#include "foundation/util/vector2_int.h"
#include "platform/events/event.h"
#include "platform/math/color.h"
#include "platform/scene/handle.h"

class CustomDebug {
 public:
  // A build symbol name, not read at run time.
  static constexpr const char* DEFINE_DEBUG = "DEBUG_TARGET";
  // Debug build, or CustomGUI::needShowDebugForced.
  static bool Enable();
  static bool IsDebugBuild();
  // Tests: pretend a debug or a release build; none restores the real one.
  static void SetDebugBuildOverride(std::optional<bool> debugBuild);
};

class CustomGUI : public SingletonComponent<CustomGUI> {
  PLATFORM_COMPONENT(CustomGUI)

 public:
  // The drawing component: while enabled, its pass raises onDebugGUI each frame.
  class GUIDebug : public platform::Component {
    PLATFORM_COMPONENT(GUIDebug)

   public:
    void LateTick() override;
  };

  static inline bool needShowDebugForced = false;
  static inline bool needShowDebugGUI = false;
  static inline bool needShowDebugSwitch = false;
  static inline platform::Event<> onDebugGUI;
  static inline platform::Event<> onDebugGUIEnter;
  static inline platform::Event<> onDebugGUIExit;

  static bool NeedShowDebugGUI() { return CustomDebug::Enable() && needShowDebugGUI; }

  // Subscriptions through the overlay instance (made on first use); nothing is added after
  // the overlay was destroyed for good (returns 0). Removal goes straight to the event, so it
  // neither makes the overlay nor warns once it is gone.
  static platform::ListenerId AddOnDebugGUI(std::function<void()> fn);
  static void RemoveOnDebugGUI(platform::ListenerId id);
  static platform::ListenerId AddOnDebugGUIEnter(std::function<void()> fn);
  static void RemoveOnDebugGUIEnter(platform::ListenerId id);
  static platform::ListenerId AddOnDebugGUIExit(std::function<void()> fn);
  static void RemoveOnDebugGUIExit(platform::ListenerId id);

  GUIDebug* GuiDebug() const { return guiDebug.Get(); }

  void OnCreate() override;
  void Tick() override;

  CustomGUI() = default;
  CustomGUI(const CustomGUI& other) : SingletonComponent<CustomGUI>(other) {}

 private:
  static bool GestureHeld();
  static void EnsureResetHook();

  platform::Handle<GUIDebug> guiDebug;
};

// Design-time grid drawing values.
class CustomGrid : public BaseObject {
  PLATFORM_COMPONENT(CustomGrid)

 public:
  Vector2Int size;
  platform::Color color;
  bool draw = false;
  Vector2Int cell{1, 1};

  Vector2Int Size() const { return size; }
  void SetSize(Vector2Int value) { size = value; }
};

// A marker with a radius, for debug views.
class DebugGizmoObject : public platform::Component {
  PLATFORM_COMPONENT(DebugGizmoObject)

 public:
  float radius = 0.5f;
  platform::Transform& CachedTransform() { return GetTransform(); }
  // A new empty scene object carrying this component.
  static DebugGizmoObject* Create();
};
