#pragma once
// The learner's settings and progress: one record each in memory, each behind
// its own lock (never held together), each rewritten whole to its file in the
// home folder whenever the page saves a change.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace vl {

inline constexpr const char* kAppVersion = "1.6";

struct Config {
  std::string theme = "velmora";
  std::string audioMode = "server";
  std::string learningLang = "ja";
  bool operator==(const Config&) const = default;
};

struct ProgressEntry {
  bool learned = false;
  std::int64_t stars = 0;
  std::int64_t lastScore = 0;
  bool favorite = false;
  bool operator==(const ProgressEntry&) const = default;
};

using ProgressMap = std::map<std::string, ProgressEntry>;  // ascending byte order of keys

class Store {
 public:
  // Files live in `home` (an empty text means the current folder).
  explicit Store(std::string home);

  const std::string& configPath() const { return configPath_; }
  const std::string& progressPath() const { return progressPath_; }

  void loadConfig();
  void loadProgress();
  void saveConfig();
  void saveProgress();

  // Page functions: each returns the reply text.
  std::string bridgeInit();
  std::string bridgeSaveSettings(const std::string& text);
  std::string bridgeSaveProgress(const std::string& text);
  std::string bridgeResetProgress();

  Config config() const;
  std::shared_ptr<const ProgressMap> progress() const;

 private:
  std::string configPath_;
  std::string progressPath_;
  mutable std::mutex configMutex_;
  Config config_;
  mutable std::mutex progressMutex_;
  std::shared_ptr<const ProgressMap> progress_;  // replaced whole, never changed in place
};

// File and reply encodings, exposed for tests.
std::string encodeConfigFile(const Config& c);
std::string encodeProgressFile(const ProgressMap& m);
std::string statusOk();
std::string statusError(const std::string& message);

}  // namespace vl
