#include "platform/events/subscription.h"

namespace platform {

namespace {
class FunctionDisposable final : public detail::Disposable {
 public:
  explicit FunctionDisposable(std::function<void()> fn) : _fn(std::move(fn)) {}

 private:
  void DisposeImpl() override {
    auto fn = std::move(_fn);
    _fn = nullptr;
    if (fn) fn();
  }
  std::function<void()> _fn;
};
}  // namespace

Subscription Subscription::FromFunction(std::function<void()> dispose) {
  return Subscription(std::make_shared<FunctionDisposable>(std::move(dispose)));
}

void Subscription::Dispose() {
  if (!_state) return;
  // Keep the state alive through its own disposal, then let go.
  std::shared_ptr<detail::Disposable> state = std::move(_state);
  state->Dispose();
}

void SubscriptionBag::Add(Subscription&& s) {
  if (s.IsDisposed()) return;
  // Drop spent entries now and then so a long-lived bag does not grow without bound.
  if (_subs.size() >= 16 && _subs.size() == _subs.capacity()) {
    std::erase_if(_subs, [](const Subscription& x) { return x.IsDisposed(); });
  }
  _subs.push_back(std::move(s));
}

void SubscriptionBag::DisposeAll() {
  // Disposing may add to the bag (a listener re-subscribing); take the list first.
  while (!_subs.empty()) {
    std::vector<Subscription> subs = std::move(_subs);
    _subs.clear();
    for (auto& s : subs) s.Dispose();
  }
}

}  // namespace platform
