// The engine's debug console panel, as the game sees it: shown on a tab or hidden, with an
// options tab of named actions that managers register ("NextLevel", "PreviousLevel").
//
// Registering a name again replaces its action. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

class DebugConsole {
 public:
  enum class Tab { kLog = 0, kOptions = 1 };

  static void Show(Tab tab);
  static void Hide();
  static bool IsVisible();
  static Tab ActiveTab();

  static void AddOption(const std::string& name, std::function<void()> action);
  static bool RemoveOption(const std::string& name);
  static bool HasOption(const std::string& name);
  // Option names in registration order.
  static std::vector<std::string> OptionNames();
  // Runs the option as a press on the options tab would; false for an unknown name.
  static bool InvokeOption(const std::string& name);
};
