// The kit's own storage: "novari.json" in the application's data folder.
//
// One lazily created instance, read from the file at first use (a damaged file starts from
// defaults with a warning). Setters change memory only; call Save() after a change. The two
// advert-period dictionaries are not written to the file, so they last for one run.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct StorageData {
  std::string idfv;
  bool consetWasGranted = false;
  bool rateAppPopupWasShowed = false;
  std::map<std::string, int64_t> adsGroupPeriodEnds;
  std::map<std::string, int> adsGroupPeriodImpressions;
  bool isPremium = false;

  // The file form: the four plain fields, no dictionaries.
  std::string ToJson() const;
  // False (and `out` untouched) when the text is not a JSON object.
  static bool FromJson(const std::string& text, StorageData& out);
};

class Storage {
 public:
  static constexpr const char* FILE_NAME = "novari.json";

  static Storage& instance();
  // Drops the instance; the next instance() reads the file again (a fresh start of the app).
  static void ResetInstance();

  void InitDataFromFile();
  // Writes the file atomically; logs and returns false on failure.
  bool save();

  const std::string& idfv() const { return _data.idfv; }
  void set_idfv(const std::string& value) { _data.idfv = value; }
  bool consetWasGranted() const { return _data.consetWasGranted; }
  void set_consetWasGranted(bool value) { _data.consetWasGranted = value; }
  bool rateAppPopupWasShowed() const { return _data.rateAppPopupWasShowed; }
  void set_rateAppPopupWasShowed(bool value) { _data.rateAppPopupWasShowed = value; }
  bool isPremium() const { return _data.isPremium; }
  void set_isPremium(bool value) { _data.isPremium = value; }
  std::map<std::string, int64_t>& adsGroupPeriodEnds() { return _data.adsGroupPeriodEnds; }
  std::map<std::string, int>& adsGroupPeriodImpressions() {
    return _data.adsGroupPeriodImpressions;
  }

 private:
  StorageData _data;
};
