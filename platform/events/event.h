// Multicast events: `Event<>` with no argument, `Event<int, float>` with typed arguments.
//
// A raise calls the listeners present when it begins, in the order they were added; a listener
// added during the raise waits for the next one, and a listener removed during the raise is not
// called afterwards. Raises may nest (a listener may raise the same event again). A listener may
// also move, assign, clear or destroy the event it is called from: moved listeners stay
// connected (to the event they moved to) and the raise still calls each remaining one once;
// assigning over, clearing or destroying the event removes its listeners, so the raise calls no
// more of them, and listeners that arrive by the assignment wait for the next raise. Class-wide
// events are the same type held as static members (register their RemoveAll with
// RegisterTestReset so tests start clean).
//
// A listener bound to a component (`Subscribe(component, fn)`) disconnects when the component is
// destroyed. An exception thrown by a listener leaves the event consistent and reaches the
// raiser; the remaining listeners of that raise are skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/events/subscription.h"

namespace platform {

// Identifies one listener of one event; 0 is never used.
using ListenerId = std::uint64_t;

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() = default;
  // Listeners never copy (see subscription.h): a copy starts empty, assignment keeps its own.
  Event(const Event&) noexcept {}
  Event& operator=(const Event&) noexcept { return *this; }
  Event(Event&& other) noexcept { TakeFrom(other); }
  Event& operator=(Event&& other) noexcept {
    if (this != &other) {
      DetachRaises();
      RemoveAll();
      TakeFrom(other);
    }
    return *this;
  }
  ~Event() {
    DetachRaises();
    for (auto& e : _entries) e->owner = nullptr;
  }

  // Adds a listener; returns its id for Remove. An empty function is ignored (returns 0).
  ListenerId Add(Listener fn) { return AddEntry(std::move(fn))->id; }
  // Adds a listener; the subscription removes it.
  Subscription Subscribe(Listener fn) { return Subscription(AddEntry(std::move(fn))); }
  // Adds a listener bound to `owner`'s life (anything with Track(Subscription&&), e.g. a
  // Component): it disconnects when the owner is destroyed.
  template <class Owner>
  ListenerId Add(Owner& owner, Listener fn) {
    auto entry = AddEntry(std::move(fn));
    ListenerId id = entry->id;
    owner.Track(Subscription(std::move(entry)));
    return id;
  }
  template <class Owner>
  void Subscribe(Owner& owner, Listener fn) {
    owner.Track(Subscribe(std::move(fn)));
  }

  // Removes the listener with `id`; false when there is none.
  bool Remove(ListenerId id) {
    for (auto& e : _entries) {
      if (e->id == id && !e->IsDisposed()) {
        e->Dispose();
        return true;
      }
    }
    return false;
  }
  void RemoveAll() {
    // Dispose through a copy: disposing outside a raise erases from _entries.
    ++_raiseDepth;
    for (auto& e : _entries) e->Dispose();
    --_raiseDepth;
    if (_raiseDepth == 0) Compact();
  }

  void Raise(Args... args) {
    if (_entries.empty()) return;
    RaiseFrame frame;
    frame.prev = _frames;
    frame.count = _entries.size();
    _frames = &frame;
    ++_raiseDepth;
    struct Unwind {
      Event* self;
      RaiseFrame* frame;
      ~Unwind() {
        if (frame->detached) return;  // the event may be gone
        self->_frames = frame->prev;
        if (--self->_raiseDepth == 0 && self->_needsCompaction) self->Compact();
      }
    } unwind{this, &frame};
    for (size_t i = 0; i < frame.count; ++i) {
      // The entry survives the event's own destruction.
      std::shared_ptr<Entry> keep = frame.detached ? frame.entries[i] : _entries[i];
      if (keep->IsDisposed() || !keep->owner) continue;
      Calling calling{keep.get()};
      keep->fn(args...);
    }
  }

  // Listeners currently connected.
  int Count() const { return _live; }
  bool Empty() const { return _live == 0; }

 private:
  struct Entry final : detail::Disposable {
    Listener fn;
    ListenerId id = 0;
    Event* owner = nullptr;
    int calls = 0;  // raises inside this listener: its function must live until they return
    void DisposeImpl() override {
      if (owner) owner->Detach(this);
    }
    // Drops the function (and what it holds) of a removed listener, unless it is running.
    void Release() {
      if (calls == 0) fn = nullptr;
    }
  };

  struct Calling {
    Entry* entry;
    explicit Calling(Entry* e) : entry(e) { ++entry->calls; }
    ~Calling() {
      if (--entry->calls == 0 && entry->IsDisposed()) entry->fn = nullptr;
    }
    Calling(const Calling&) = delete;
    Calling& operator=(const Calling&) = delete;
  };

  // One raise in progress. Once detached (the event moved, was assigned over or destroyed) the
  // raise reads its own copy of the listeners it started with and never touches the event.
  struct RaiseFrame {
    RaiseFrame* prev = nullptr;
    size_t count = 0;
    bool detached = false;
    std::vector<std::shared_ptr<Entry>> entries;
  };

  std::shared_ptr<Entry> AddEntry(Listener fn) {
    auto entry = std::make_shared<Entry>();
    if (!fn) {
      entry->Dispose();
      return entry;
    }
    entry->fn = std::move(fn);
    entry->id = _nextId++;
    entry->owner = this;
    _entries.push_back(entry);
    ++_live;
    return entry;
  }

  void Detach(Entry* entry) {
    --_live;
    entry->owner = nullptr;
    if (_raiseDepth > 0) {
      _needsCompaction = true;
      return;
    }
    for (size_t i = 0; i < _entries.size(); ++i) {
      if (_entries[i].get() == entry) {
        // The list may hold the last reference: keep the entry alive until we are done.
        std::shared_ptr<Entry> keep = std::move(_entries[i]);
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
        keep->Release();
        return;
      }
    }
  }

  void Compact() {
    _needsCompaction = false;
    size_t out = 0;
    for (size_t i = 0; i < _entries.size(); ++i) {
      if (_entries[i]->IsDisposed()) {
        _entries[i]->Release();
        continue;
      }
      if (out != i) _entries[out] = std::move(_entries[i]);
      ++out;
    }
    _entries.resize(out);
  }

  // Hands every raise in progress its own copy of the list, before the list moves or dies.
  void DetachRaises() noexcept {
    for (RaiseFrame* f = _frames; f; f = f->prev) {
      f->entries.assign(_entries.begin(), _entries.begin() + static_cast<std::ptrdiff_t>(f->count));
      f->detached = true;
      --_raiseDepth;
    }
    _frames = nullptr;
    if (_raiseDepth == 0 && _needsCompaction) Compact();
  }

  void TakeFrom(Event& other) {
    other.DetachRaises();
    _entries = std::move(other._entries);
    other._entries.clear();
    _live = other._live;
    other._live = 0;
    _nextId = other._nextId;
    for (auto& e : _entries) e->owner = this;
  }

  std::vector<std::shared_ptr<Entry>> _entries;
  ListenerId _nextId = 1;
  int _live = 0;
  int _raiseDepth = 0;
  bool _needsCompaction = false;
  RaiseFrame* _frames = nullptr;
};

}  // namespace platform
