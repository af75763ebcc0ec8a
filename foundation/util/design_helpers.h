// Small design-time helpers and leftovers kept for the scenes that still carry them:
// a PD-controller test rig, a finder of scene objects by component type name, and two
// empty test records.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

// Each physics step drives `body` toward this object's own pose.
class PDControllerTest : public platform::Component {
  PLATFORM_COMPONENT(PDControllerTest)

 public:
  platform::Handle<platform::Rigidbody> body;
  float positionFrequency = 6.0f;
  float positionDamping = 1.0f;
  float angleFrequency = 6.0f;
  float angleDamping = 1.0f;

  void PhysicsTick() override;
};

// Collects the loaded scene objects carrying a component whose type name is scriptName.
class ScriptFinder : public platform::Component {
  PLATFORM_COMPONENT(ScriptFinder)

 public:
  std::string scriptName;

  // Logs "Error type name" when no loaded component has that type name.
  void FindScrips();
  void Clear() { _objectsDict.clear(); }
  // Type name -> every object found with it (several objects per type are kept).
  const std::map<std::string, std::vector<platform::Handle<platform::GameObject>>>& ObjectsDict()
      const {
    return _objectsDict;
  }

 private:
  std::map<std::string, std::vector<platform::Handle<platform::GameObject>>> _objectsDict;
};

struct TestClass {
  std::string myString;
  platform::Handle<platform::GameObject> go;
  int go_id = 0;
  platform::Vector3 somePosition;
  platform::Color color;
  std::vector<int> myArray{2, 43, 12};
};

class TestCompression : public platform::Component {
  PLATFORM_COMPONENT(TestCompression)
};
