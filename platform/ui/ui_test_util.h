// Test helpers for UI suites: a screen-space canvas and pointer scripting.
#pragma once

#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace platform::testing {

// Records every pointer event as "Down:name@x,y" style lines.
class PointerLog : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  PLATFORM_COMPONENT(PointerLog)

 public:
  PointerLog() = default;
  PointerLog(const PointerLog&) = default;
  void OnPointerDown(PointerEventData& d) override { Add("Down", d); }
  void OnPointerUp(PointerEventData& d) override { Add("Up", d); }
  void OnPointerClick(PointerEventData& d) override { Add("Click", d); }
  void OnBeginDrag(PointerEventData& d) override { Add("BeginDrag", d); }
  void OnDrag(PointerEventData& d) override { Add("Drag", d); }
  void OnEndDrag(PointerEventData& d) override { Add("EndDrag", d); }

  std::vector<std::string>* log = nullptr;
  std::vector<PointerEventData> events;

 private:
  void Add(const char* what, const PointerEventData& d) {
    events.push_back(d);
    if (log) log->push_back(std::string(what) + ":" + GetGameObject().Name());
  }
};

class UiFixture : public EngineFixture {
 protected:
  UiFixture() {
    GameObject* root = GameObject::Create("canvas");
    canvas = root->AddComponent<Canvas>();
    GameObject* es = GameObject::Create("events");
    events = es->AddComponent<EventSystem>();
  }

  // An image element under `parent` (the canvas when null), centred at `pos` from the parent's
  // centre, of `size`.
  Image* MakeImage(const std::string& name, Vector2 pos, Vector2 size,
                   Transform* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent ? parent : &canvas->GetTransform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return o->AddComponent<Image>();
  }

  // Screen point of a canvas-centre offset (overlay canvas, scale 1: the screen centre).
  Vector2 Screen(Vector2 offset) const {
    return canvas->WorldToScreenPoint(canvas->GetTransform().Position()) + offset;
  }

  void Down(Vector2 p) {
    Input::PointerDown(0, p);
    RunFrames(1);
  }
  void MoveTo(Vector2 p) {
    Input::PointerMove(0, p);
    RunFrames(1);
  }
  void Up(Vector2 p) {
    Input::PointerUp(0, p);
    RunFrames(1);
  }

  Canvas* canvas = nullptr;
  EventSystem* events = nullptr;
};

}  // namespace platform::testing
