// Immediate-mode debug drawing: between Begin and End, code calls Label and Button to draw
// its controls for this pass. The desktop stand-in draws nothing on screen: it records the
// controls of the last pass (LastPass) and answers Button with the clicks queued for it.
#pragma once

#include <string>
#include <vector>

class ImmediateGui {
 public:
  static void Begin();
  static void End();
  static bool InPass();

  static void Label(const std::string& text);
  // True when the button was clicked since the last pass.
  static bool Button(const std::string& text);

  // Desktop stand-in: a click on the button of that text, seen by the next pass.
  static void QueueClick(const std::string& text);
  // Controls drawn by the last finished pass ("Label:..." / "Button:...").
  static std::vector<std::string> LastPass();
  static int PassCount();
};
