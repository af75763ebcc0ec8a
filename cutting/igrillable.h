// What a cut needs of the grill's browning component: its current grill power, read from the
// parent's and written onto each piece's, so cut pieces keep the colour of the food they came
// from. The grill's component implements it.
#pragma once

class IGrillable {
 public:
  virtual ~IGrillable() = default;
  virtual float CurrentGrillPower() const = 0;
  virtual void SetGrill(float power) = 0;
};
