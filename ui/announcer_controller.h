// AnnouncerController: shows a random message with a timeline. Requests made while a message
// plays cause exactly one replay, with a newly drawn text, when it ends; they never stack.
#pragma once

#include <string>
#include <vector>

#include "foundation/tween/mtween_animation.h"
#include "platform/scene/component.h"
#include "platform/ui/text.h"

class AnnouncerController : public platform::Component {
  PLATFORM_COMPONENT(AnnouncerController)

 public:
  std::vector<std::string> progressAnnouncers;
  platform::Handle<platform::Text> announcerText;
  platform::Handle<MTweens::MTweenAnimation> announcerTween;

  AnnouncerController() = default;
  // A clone takes the design data; it is idle.
  AnnouncerController(const AnnouncerController& other);

  bool IsPlaying() const { return isPlaying; }
  void ShowAnnouncer();

  void OnCreate() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void PlayAnnouncer();

  bool isPlaying = false;
  platform::ListenerId _replayListener = 0;
};
