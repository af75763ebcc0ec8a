/*
 * Records the labels and buttons drawn between Begin and End, forwards them to the platform's
 * debug drawing, and lets queued clicks answer buttons by their text. Begin empties the working
 * list, each control appends to it, and End publishes it as the last pass. Outside a pass, Label
 * and Button just log a warning.
 */
#include "foundation/debug/immediate_gui.h"

#include <algorithm>

#include "platform/events/test_reset.h"
#include "platform/log/log.h"
#include "platform/render/debug_gui_draw.h"

namespace {
struct GuiState {
  std::vector<std::string> current;
  std::vector<std::string> last;
  std::vector<std::string> clicks;
  bool inPass = false;
  int passes = 0;
};
GuiState& State() {
  static GuiState state;
  static const bool hooked = [] {
    platform::RegisterTestReset([] { State() = GuiState(); });
    return true;
  }();
  (void)hooked;
  return state;
}
}  // namespace

void ImmediateGui::Begin() {
  GuiState& s = State();
  s.current.clear();
  s.inPass = true;
  platform::DebugGuiDraw::BeginPass();
}

// Without a matching Begin this does nothing, so the last pass and the count stay. Queued clicks
// that no button took are dropped here.
void ImmediateGui::End() {
  GuiState& s = State();
  if (!s.inPass) return;
  s.inPass = false;
  platform::DebugGuiDraw::EndPass();
  s.last = s.current;
  s.clicks.clear();
  ++s.passes;
}

bool ImmediateGui::InPass() { return State().inPass; }

void ImmediateGui::Label(const std::string& text) {
  if (!State().inPass) {
    platform::LogWarning("ImmediateGui: Label outside a drawing pass");
    return;
  }
  State().current.push_back("Label:" + text);
  platform::DebugGuiDraw::Label(text);
}

bool ImmediateGui::Button(const std::string& text) {
  GuiState& s = State();
  if (!s.inPass) {
    platform::LogWarning("ImmediateGui: Button outside a drawing pass");
    return false;
  }
  s.current.push_back("Button:" + text);
  // A press on screen counts as much as a queued click.
  const bool pressed = platform::DebugGuiDraw::Button(text);
  // One queued click answers one button: with a single "OK" queued, the second of two OK buttons
  // returns just its on-screen press.
  auto it = std::find(s.clicks.begin(), s.clicks.end(), text);
  if (it == s.clicks.end()) return pressed;
  s.clicks.erase(it);
  return true;
}

void ImmediateGui::QueueClick(const std::string& text) { State().clicks.push_back(text); }

std::vector<std::string> ImmediateGui::LastPass() { return State().last; }

int ImmediateGui::PassCount() { return State().passes; }
