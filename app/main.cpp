// Headless main job. Until the restaurant runs it only proves the engine layer links.
#include "platform/log/log.h"

int main() {
  platform::LogInfo("kitchen_chop: engine layer up");
  return 0;
}
