// A stage that works with a pan brought to the counter (the grill stage). The clean-table stage
// before it carries that pan in and readies it for loading.
#pragma once

class TablewareContainer;

class IGrillPanSource {
 public:
  virtual ~IGrillPanSource() = default;
  // The pan the stage works with; none without one.
  virtual TablewareContainer* GrillPan() const = 0;
  // Puts the pan into its loading state.
  virtual void SetGrillPanLoading() = 0;
};
