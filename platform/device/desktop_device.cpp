/*
 * Answers questions about the device on a desktop machine from values held in the object, the
 * environment and the host system. Callers reach the current device through Device::Get, which
 * starts with a DesktopDevice, and Device::Set replaces it. Host lookups that fail fall back to
 * fixed text, and addresses passed to OpenURL are recorded and logged, not opened.
 */
#include "platform/device/desktop_device.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

#include "platform/log/log.h"

namespace platform {
namespace {

bool IsLandscape(ScreenOrientation orientation) {
  return orientation == ScreenOrientation::LandscapeLeft ||
         orientation == ScreenOrientation::LandscapeRight;
}

// 64-bit FNV-1a: each byte is XORed in before the multiply, and the product wraps modulo 2^64.
// Reading bytes as unsigned char stops values above 127 from sign-extending into the high bits.
// Changing either constant would change every device identifier.
std::uint64_t Fnv1a(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

DesktopDevice::DesktopDevice() = default;

// Auto-rotation on the desktop stays in portrait.
int DesktopDevice::ScreenWidth() const {
  // The stored sides carry no orientation: 1920 x 1080 and 1080 x 1920 both give width 1080 in
  // portrait and 1920 in landscape. ScreenHeight takes the opposite side, so the two must stay in
  // step.
  return IsLandscape(_orientation) ? std::max(_screenWidth, _screenHeight)
                                   : std::min(_screenWidth, _screenHeight);
}

int DesktopDevice::ScreenHeight() const {
  return IsLandscape(_orientation) ? std::min(_screenWidth, _screenHeight)
                                   : std::max(_screenWidth, _screenHeight);
}

void DesktopDevice::SetScreenSize(int width, int height) {
  // The check comes before both assignments, so a refused size leaves the earlier one whole.
  if (width <= 0 || height <= 0) {
    LogError("Screen size ", width, " x ", height, " refused: both sides must be positive");
    return;
  }
  _screenWidth = width;
  _screenHeight = height;
}

std::string DesktopDevice::DeviceModel() const {
  utsname host{};
  if (::uname(&host) != 0) return "Desktop";
  return std::string("Desktop (") + host.machine + ")";
}

std::string DesktopDevice::OperatingSystem() const {
  utsname host{};
  if (::uname(&host) != 0) return "Unknown";
  return std::string(host.sysname) + " " + host.release;
}

std::string DesktopDevice::SystemLanguage() const {
  // LC_ALL outranks LC_MESSAGES, which outranks LANG, as in POSIX. An empty variable is passed
  // over as if unset, and the first non-empty one decides even if its language turns out to be
  // unknown.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return LanguageNameFromLocale(value);
  }
  return LanguageNameFromLocale("");
}

std::string DesktopDevice::DeviceUniqueIdentifier() const {
  std::string machine;
  // The second path is tried only when the first cannot be read or has an empty first line.
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::ifstream in(path);
    if (in && std::getline(in, machine) && !machine.empty()) break;
  }
  if (machine.empty()) machine = "no-machine-id";
  // Salted with the application so two games on one machine see different ids.
  char text[17];
  // Padding to sixteen hex digits plus the terminator fills the 17 bytes exactly. The cast makes
  // the argument match %llx where uint64_t is another type.
  std::snprintf(text, sizeof text, "%016llx",
                static_cast<unsigned long long>(Fnv1a(_applicationIdentifier + ":" + machine)));
  return text;
}

// The callback runs before this returns, and also on failure, with an empty identifier and a
// message. Without a callback only the return value tells.
bool DesktopDevice::RequestAdvertisingIdentifier(AdvertisingIdentifierCallback callback) {
  const bool supported = !_advertisingId.empty();
  if (callback) {
    callback(_advertisingId, false,
             supported ? "" : "advertising identifier is not available on this platform");
  }
  return supported;
}

void DesktopDevice::OpenURL(const std::string& url) {
  if (url.empty()) {
    LogWarning("OpenURL: empty address ignored");
    return;
  }
  _openedUrls.push_back(url);
  LogInfo("OpenURL (not opened on desktop): ", url);
}

std::string LanguageNameFromLocale(const std::string& locale) {
  static const std::map<std::string, const char*> kNames = {
      {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},    {"be", "Belarusian"},
      {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"zh", "Chinese"},   {"cs", "Czech"},
      {"da", "Danish"},        {"nl", "Dutch"},         {"en", "English"},   {"et", "Estonian"},
      {"fo", "Faroese"},       {"fi", "Finnish"},       {"fr", "French"},    {"de", "German"},
      {"el", "Greek"},         {"he", "Hebrew"},        {"hu", "Hungarian"}, {"is", "Icelandic"},
      {"id", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},  {"ko", "Korean"},
      {"lv", "Latvian"},       {"lt", "Lithuanian"},    {"nb", "Norwegian"}, {"no", "Norwegian"},
      {"pl", "Polish"},        {"pt", "Portuguese"},    {"ro", "Romanian"},  {"ru", "Russian"},
      {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"},    {"sl", "Slovenian"},
      {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},      {"tr", "Turkish"},
      {"uk", "Ukrainian"},     {"vi", "Vietnamese"},    {"hi", "Hindi"},
  };
  // Matching "C." at position 0 catches C.UTF-8, which would otherwise be cut to "c" below and
  // come out as Unknown.
  if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) {
    return "English";
  }
  std::string code;
  for (char c : locale) {
    // Only the part before the first separator counts: pt_BR.UTF-8 becomes pt, hence Portuguese.
    // Lowercasing covers ASCII letters alone and so does not depend on the process locale.
    if (c == '_' || c == '.' || c == '@' || c == '-') break;
    code += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  const auto it = kNames.find(code);
  return it != kNames.end() ? it->second : "Unknown";
}

namespace {

// The local static is built on first use, so it is ready even when another static's constructor
// asks for it. Returning the pointer by reference lets Set replace the device.
std::unique_ptr<IDevice>& CurrentDevice() {
  static std::unique_ptr<IDevice> device = std::make_unique<DesktopDevice>();
  return device;
}

}  // namespace

IDevice& Device::Get() { return *CurrentDevice(); }

// The old device is destroyed here, so references obtained earlier from Get must not be used
// afterwards. Null selects a new DesktopDevice, which keeps Get from dereferencing an empty
// pointer.
void Device::Set(std::unique_ptr<IDevice> device) {
  CurrentDevice() = device ? std::move(device) : std::make_unique<DesktopDevice>();
}

// A new desktop device also drops the orientation, screen size and opened addresses that an
// earlier test left.
void Device::ResetForTests() { Set(nullptr); }

}  // namespace platform
