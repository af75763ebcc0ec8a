#include "platform/scene/object.h"

#include <vector>

namespace platform {

namespace {
struct Slot {
  std::uint32_t generation = 1;
  bool used = false;
};

// Process-wide id table; slot 0 stays unused so a zero id means none.
struct SlotTable {
  std::vector<Slot> slots = std::vector<Slot>(1);
  std::vector<std::uint32_t> free;
  std::size_t live = 0;
};

// Never destroyed: objects held by other statics (registered templates) may die at exit after
// this table would have.
SlotTable& Table() {
  static SlotTable* table = new SlotTable();
  return *table;
}

ObjectId Acquire() {
  SlotTable& t = Table();
  std::uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  t.slots[index].used = true;
  ++t.live;
  return ObjectId{index, t.slots[index].generation};
}
}  // namespace

EngineObject::EngineObject() : _id(Acquire()) {}
EngineObject::EngineObject(const EngineObject&) : _id(Acquire()) {}

EngineObject::~EngineObject() {
  SlotTable& t = Table();
  Slot& s = t.slots[_id.slot];
  if (!_destroyed) ++s.generation;
  s.used = false;
  t.free.push_back(_id.slot);
  --t.live;
}

void EngineObject::MarkDestroyed() {
  if (_destroyed) return;
  _destroyed = true;
  ++Table().slots[_id.slot].generation;
}

bool EngineObject::IsAlive(const ObjectId& id) {
  const SlotTable& t = Table();
  return id.slot != 0 && id.slot < t.slots.size() && t.slots[id.slot].used &&
         t.slots[id.slot].generation == id.generation;
}

std::size_t EngineObject::LiveCount() { return Table().live; }

}  // namespace platform
