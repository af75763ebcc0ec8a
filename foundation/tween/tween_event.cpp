#include "foundation/tween/tween_event.h"

#include "platform/log/log.h"

namespace MTweens {

void TweenEvent::Execute(int loopCount) {
  currentLoop = loopCount;
  platform::LogInfo("Execute Event ", loopCount, "   ", eventName);
  const std::string name = eventName;  // a listener may edit or drop this event
  if (currentEvent) currentEvent->Raise();
  if (!OnExecute.Empty()) OnExecute.Raise(name);
}

}  // namespace MTweens
