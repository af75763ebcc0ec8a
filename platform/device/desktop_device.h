// The desktop stand-in for a phone: every setting is kept in memory, system information comes
// from the host (uname, the locale environment), and side effects are recorded, not performed.
#pragma once

#include "platform/device/device.h"

namespace platform {

// Settings live in fields with default initializers, so a newly built instance is a complete
// reset; there is no reset method here. The inline setters store a value and tell nobody, so a
// caller that depends on a setting must read it again after a change.
class DesktopDevice : public IDevice {
 public:
  static constexpr int DEFAULT_SCREEN_WIDTH = 1080;
  static constexpr int DEFAULT_SCREEN_HEIGHT = 1920;
  // The tests compare against this exact text and build a store link from it, so a change here has
  // to be made there too.
  static constexpr const char* DEFAULT_APPLICATION_IDENTIFIER = "com.example.kitchenchop";
  static constexpr const char* DEFAULT_APPLICATION_VERSION = "1.0.0";

  DesktopDevice();

  // Depends on the orientation as well as the stored size: with 1080 x 1920, LandscapeLeft reads
  // as width 1920 and height 1080, while AutoRotation still reads as width 1080.
  int ScreenWidth() const override;
  int ScreenHeight() const override;
  // A size with a zero side is refused: after (0, 100) the tests expect one logged error and a
  // width that is still 1080.
  void SetScreenSize(int width, int height) override;
  ScreenOrientation Orientation() const override { return _orientation; }
  void SetOrientation(ScreenOrientation orientation) override { _orientation = orientation; }
  AutorotationSettings Autorotation() const override { return _autorotation; }
  void SetAutorotation(const AutorotationSettings& settings) override { _autorotation = settings; }

  int TargetFrameRate() const override { return _targetFrameRate; }
  // Zero and negative rates collapse to -1, so readers have a single value to test for the
  // platform default: 60 stays 60, while 0 and -5 both read back as -1.
  void SetTargetFrameRate(int framesPerSecond) override {
    _targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
  }
  ShadowQuality Shadows() const override { return _shadows; }
  void SetShadows(ShadowQuality quality) override { _shadows = quality; }

  NetworkReachability Reachability() const override { return _reachability; }
  void SetReachability(NetworkReachability reachability) override { _reachability = reachability; }

  std::string ApplicationIdentifier() const override { return _applicationIdentifier; }
  void SetApplicationIdentifier(const std::string& identifier) override {
    _applicationIdentifier = identifier;
  }
  std::string ApplicationVersion() const override { return _applicationVersion; }
  void SetApplicationVersion(const std::string& version) override { _applicationVersion = version; }
  std::string DeviceModel() const override;
  std::string OperatingSystem() const override;
  std::string SystemLanguage() const override;
  std::string DeviceUniqueIdentifier() const override;
  // The tests read the results straight after the call, so the callback has to run before this
  // returns.
  bool RequestAdvertisingIdentifier(AdvertisingIdentifierCallback callback) override;
  // Tests: pretend the platform has an advertising identifier.
  void SetAdvertisingIdentifier(const std::string& identifier) { _advertisingId = identifier; }

  void OpenURL(const std::string& url) override;
  // Returns a copy of the list, so a result held by a caller does not grow with later OpenURL
  // calls.
  std::vector<std::string> OpenedUrls() const override { return _openedUrls; }

  // The counters only go up; a test that needs zero again installs a fresh device.
  void HapticLightTap() override { ++_lightTaps; }
  void HapticErrorPattern() override { ++_errorPatterns; }
  int HapticLightTapCount() const override { return _lightTaps; }
  int HapticErrorPatternCount() const override { return _errorPatterns; }

  void CollectGarbage() override { ++_collections; }
  int GarbageCollectionCount() const override { return _collections; }

 private:
  int _screenWidth = DEFAULT_SCREEN_WIDTH;
  int _screenHeight = DEFAULT_SCREEN_HEIGHT;
  ScreenOrientation _orientation = ScreenOrientation::Portrait;
  // Kept apart from _orientation: changing the permitted directions does not turn the screen. The
  // struct's own defaults permit all four.
  AutorotationSettings _autorotation;
  // Same value the setter stores for a rate of 0, so "never set" and "set back to default" look
  // alike.
  int _targetFrameRate = -1;
  ShadowQuality _shadows = ShadowQuality::All;
  NetworkReachability _reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  std::string _applicationIdentifier = DEFAULT_APPLICATION_IDENTIFIER;
  std::string _applicationVersion = DEFAULT_APPLICATION_VERSION;
  // Empty until set; in that state the request returns false and hands over an empty identifier
  // with an error text.
  std::string _advertisingId;
  std::vector<std::string> _openedUrls;
  int _lightTaps = 0;
  int _errorPatterns = 0;
  int _collections = 0;
};

// English language name for a POSIX locale text ("de_DE.UTF-8" -> "German"); "C", "POSIX"
// and empty read as English, unknown languages as "Unknown".
std::string LanguageNameFromLocale(const std::string& locale);

}  // namespace platform
