/*
 * Collects debug labels and buttons into a list between BeginPass and EndPass, then publishes that
 * list as the last finished pass. All calls share one static state, whose nextTop cursor moves
 * down as controls are placed. Buttons are tested against the mouse at once, while the pass is
 * still being built.
 */
#include "platform/render/debug_gui_draw.h"

#include <algorithm>

#include "platform/device/device.h"
#include "platform/events/test_reset.h"
#include "platform/input/input.h"
#include "platform/render/text_mesher.h"

namespace platform {

namespace {
constexpr std::size_t kMaxControls = 256;

struct GuiState {
  std::vector<DebugGuiDraw::Control> current;
  std::vector<DebugGuiDraw::Control> last;
  float nextTop = 0.0f;
  bool inPass = false;
  std::int64_t passes = 0;
};
GuiState& State() {
  static GuiState state;
  static const bool hooked = [] {
    RegisterTestReset([] { State() = GuiState(); });
    return true;
  }();
  (void)hooked;
  return state;
}

Rect Place(std::string_view text) {
  GuiState& s = State();
  // On a screen 1120 high a row is 40 and pad 10: the first rect spans y 1070 to 1110, and the
  // next top is 1110 - 45 = 1065.
  const float row = DebugGuiDraw::RowHeight();
  const float pad = row * 0.25f;
  const float width = TextMesher::Measure(text, row * 0.5f).x + 2.0f * pad;
  const Rect r{pad, s.nextTop - row, std::max(width, row * 3.0f), row};
  s.nextTop -= row + pad * 0.5f;
  return r;
}
}  // namespace

float DebugGuiDraw::RowHeight() {
  return std::max(24.0f, static_cast<float>(Device::Get().ScreenHeight()) / 28.0f);
}

void DebugGuiDraw::BeginPass() {
  GuiState& s = State();
  s.current.clear();
  s.inPass = true;
  s.nextTop = static_cast<float>(Device::Get().ScreenHeight()) - RowHeight() * 0.25f;
}

void DebugGuiDraw::EndPass() {
  GuiState& s = State();
  // An unmatched EndPass must not replace the last list or count a pass.
  if (!s.inPass) return;
  s.inPass = false;
  // Swapping instead of copying lets the next pass reuse the old list's storage once BeginPass
  // clears it.
  std::swap(s.last, s.current);
  ++s.passes;
}

void DebugGuiDraw::Label(std::string_view text) {
  GuiState& s = State();
  if (!s.inPass || s.current.size() >= kMaxControls) return;
  s.current.push_back({Place(text), std::string(text), false});
}

bool DebugGuiDraw::Button(std::string_view text) {
  GuiState& s = State();
  if (!s.inPass || s.current.size() >= kMaxControls) return false;
  const Rect r = Place(text);
  s.current.push_back({r, std::string(text), true});
  return Input::GetMouseButtonDown(0) && r.Contains(Input::MousePosition());
}

const std::vector<DebugGuiDraw::Control>& DebugGuiDraw::LastPass() { return State().last; }

std::int64_t DebugGuiDraw::PassCount() { return State().passes; }

}  // namespace platform
