// The impression log: every shown interstitial and granted reward, turned into milestone
// analytics events ("imp_dD_n", "ltv_dD_k") that the remote configuration asks for.
//
// The log lives in "novari_impression_log.txt" and records the milestones already sent, so each
// is sent once per installation. File access is serialised by one lock. A damaged log starts
// from an empty record with a warning. Each kind of milestone counts at most MAX_MILESTONES, and
// stored timestamps and CPMs of any size never overflow the day and LTV sums.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct ImpressionObject {
  std::string Type;  // "i" interstitial, "r" rewarded
  int64_t Timestamp = 0;
  int CPM = -1;
};

struct ImpressionData {
  int64_t FirstStartTimestamp = 0;
  std::vector<ImpressionObject> Data;
  std::vector<std::string> AnalyzedEvents;

  std::string ToJson() const;
  // False when the text is not a JSON object; bad entries are skipped.
  static bool FromJson(const std::string& text, ImpressionData& out);
};

class ImpressionLogManager {
 public:
  static constexpr const char* FILE_NAME = "novari_impression_log.txt";
  static constexpr int MAX_MILESTONES = 1000;

  struct Hooks {
    std::function<int64_t()> now;                       // seconds since 1970
    std::function<std::string()> pingEvents;            // comma-separated milestone names
    std::function<void(const std::string&)> sendEvent;  // analytics event by name
  };

  static ImpressionLogManager& Instance();
  // Drops the instance (a fresh start of the app in tests).
  static void ResetInstance();

  void SetHooks(Hooks hooks) { _hooks = std::move(hooks); }

  // Reads the log, or creates it with the first-start time now.
  void Init();
  // `extra` is the mediation's impression details {cpm, appId, placeId}; CPM -1 when unreadable.
  void SaveNewImpression(ImpressionObject impression, const std::string& extra);
  void SaveImpressionData();
  ImpressionData ReadAllImpressions();
  void CheckImpressionStates();
  std::vector<std::string> GenerateStates() const;

  const ImpressionData& Data() const { return _data; }

 private:
  int64_t Now() const;

  Hooks _hooks;
  ImpressionData _data;
  mutable std::mutex _lock;
};
