// A vessel that holds a liquid (the blender, the glass).
#pragma once

class LiquidController;

class ILiquidContainer {
 public:
  virtual ~ILiquidContainer() = default;
  virtual ::LiquidController* LiquidController() const = 0;
};
