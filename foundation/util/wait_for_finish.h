// A routine wait that lasts while a sequence action is not yet active.
#pragma once

#include "platform/scene/routine.h"

class ISequenceAction {
 public:
  virtual ~ISequenceAction() = default;
  virtual bool IsSequenceObjectActive() const = 0;
};

// co_await WaitForFinish(action): the action must outlive the wait.
template <class T>
platform::WaitAwaiter WaitForFinish(const T* action) {
  return platform::WaitWhile([action] { return action && !action->IsSequenceObjectActive(); });
}
