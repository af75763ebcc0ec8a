// The device and application the game runs on: screen, frame rate, shadows, network,
// application identity, system information, URLs, haptics and the garbage collector.
//
// Game code reaches it through Device::Get(). The desktop implementation simulates a phone in
// portrait (1080 x 1920): URLs are recorded and logged but never opened, haptics are counted,
// and network reachability is whatever was set (local area network by default). Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class ScreenOrientation {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  AutoRotation = 5,
};

// Orientations that AutoRotation may turn to.
struct AutorotationSettings {
  bool portrait = true;
  bool portraitUpsideDown = true;
  bool landscapeLeft = true;
  bool landscapeRight = true;
};

enum class ShadowQuality { Disable = 0, HardOnly = 1, All = 2 };

enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2,
};

// (identifier, tracking enabled, error text); an empty identifier when there is none.
using AdvertisingIdentifierCallback = std::function<void(
    const std::string& identifier, bool trackingEnabled, const std::string& error)>;

class IDevice {
 public:
  virtual ~IDevice() = default;

  // Screen in pixels; landscape orientations report the longer side as the width, the others
  // (auto-rotation included, on the desktop) the shorter one.
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
  virtual void SetScreenSize(int width, int height) = 0;
  virtual ScreenOrientation Orientation() const = 0;
  virtual void SetOrientation(ScreenOrientation orientation) = 0;
  virtual AutorotationSettings Autorotation() const = 0;
  virtual void SetAutorotation(const AutorotationSettings& settings) = 0;

  // Frames per second the frame loop aims at; -1 (or any value <= 0) is the platform default.
  virtual int TargetFrameRate() const = 0;
  virtual void SetTargetFrameRate(int framesPerSecond) = 0;
  virtual ShadowQuality Shadows() const = 0;
  virtual void SetShadows(ShadowQuality quality) = 0;

  virtual NetworkReachability Reachability() const = 0;
  virtual void SetReachability(NetworkReachability reachability) = 0;

  // Package identifier used for store links ("market://details?id=" + it).
  virtual std::string ApplicationIdentifier() const = 0;
  virtual void SetApplicationIdentifier(const std::string& identifier) = 0;
  virtual std::string ApplicationVersion() const = 0;
  virtual void SetApplicationVersion(const std::string& version) = 0;
  virtual std::string DeviceModel() const = 0;
  virtual std::string OperatingSystem() const = 0;
  // English name of the system language ("English", "German", ... or "Unknown").
  virtual std::string SystemLanguage() const = 0;
  // Stable per machine and application; never the raw machine id.
  virtual std::string DeviceUniqueIdentifier() const = 0;
  // Calls back once with the advertising identifier; false when the platform has none (the
  // callback still runs, with an empty identifier and an error text).
  virtual bool RequestAdvertisingIdentifier(AdvertisingIdentifierCallback callback) = 0;

  virtual void OpenURL(const std::string& url) = 0;
  virtual std::vector<std::string> OpenedUrls() const = 0;

  virtual void HapticLightTap() = 0;
  virtual void HapticErrorPattern() = 0;
  virtual int HapticLightTapCount() const = 0;
  virtual int HapticErrorPatternCount() const = 0;

  // Memory here is freed deterministically, so a forced collection only counts the request.
  virtual void CollectGarbage() = 0;
  virtual int GarbageCollectionCount() const = 0;
};

struct Device {
  static IDevice& Get();
  // Replaces the device (tests, other platforms); null restores a desktop device.
  static void Set(std::unique_ptr<IDevice> device);
  // Tests: a fresh desktop device with its defaults.
  static void ResetForTests();
};

}  // namespace platform
