// Preloaded into the game by the replay test: before main, leaves the heap with a pattern of
// live blocks and holes, so every later allocation lands at a different address than in a
// plain run. A run must not notice.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

struct HeapShift {
  HeapShift() {
    constexpr int BLOCKS = 600;
    static void* kept[BLOCKS];
    std::uint32_t state = 12345u;
    for (void*& block : kept) {
      state = state * 1103515245u + 12345u;
      block = std::malloc(16 + (state >> 16) % 3000);
    }
    // Every other block goes back: holes of many sizes between the live ones.
    for (int i = 0; i < BLOCKS; i += 2) {
      std::free(kept[i]);
      kept[i] = nullptr;
    }
  }
};

const HeapShift g_shift;

}  // namespace
