/*
 * Draws random ids and redraws while the result is taken. UniqueIDCreater records its ids in one
 * set shared by the whole process, while IDRandomizer just reads the caller's set.
 */
#include "foundation/util/unique_id_creater.h"

#include "platform/events/test_reset.h"
#include "platform/log/log.h"
#include "platform/math/random.h"

namespace {
constexpr int UNIQUE_ID_RANGE = 10000000;
constexpr int FREE_ID_RANGE = 1000000;

// The set and its test-reset hook are created on first use; the static flag makes the hook
// register once, however often this is called.
std::unordered_set<int>& CreatedIds() {
  static std::unordered_set<int> ids;
  static const bool hooked = [] {
    platform::RegisterTestReset([] { CreatedIds().clear(); });
    return true;
  }();
  (void)hooked;
  return ids;
}
}  // namespace

int UniqueIDCreater::GetNewID() {
  auto& ids = CreatedIds();
  int id = 0;
  // Ends only if some id in the range is still free; the more are recorded, the more redraws it
  // takes.
  do {
    id = platform::Random::Range(0, UNIQUE_ID_RANGE);
  } while (ids.count(id) > 0);
  ids.insert(id);
  return id;
}

bool UniqueIDCreater::AddID(int id) {
  if (!CreatedIds().insert(id).second) {
    platform::LogError("----[UniqueIDCreater] ID already [", id, "] Exist!!!");
    return false;
  }
  return true;
}

void UniqueIDCreater::Clear() { CreatedIds().clear(); }

bool UniqueIDCreater::Contains(int id) { return CreatedIds().count(id) > 0; }

// Two calls can return the same id unless the caller adds the first one in between.
int IDRandomizer::GetFreeID() const {
  int id = 0;
  do {
    id = platform::Random::Range(0, FREE_ID_RANGE);
  } while (preparedIds.count(id) > 0);
  return id;
}
