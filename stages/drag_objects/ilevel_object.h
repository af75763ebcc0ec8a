// A scene object that works with the running level (given by its stage).
#pragma once

class Level;

class ILevelObject {
 public:
  virtual ~ILevelObject() = default;
  virtual void SetLevel(Level* level) = 0;
};
