#pragma once
// The learner's settings and progress: one record each in memory, each behind
// its own lock (never held together), each rewritten whole to its file in the
// home folder whenever the page saves a change.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/fileio.h"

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

// The page's review cards: card id ("<item>|<skill>") -> the card's text, kept
// as the page wrote it. Ids starting with "@" are the review's own records
// ("@new": "<day> <count>" of new cards begun that day, "@limit": the daily
// limit of new cards).
using ReviewMap = std::map<std::string, std::string>;

// Members of the progress file's top object that this version does not know
// (a newer version's): name -> the member's JSON text as written in the file.
using OtherMembers = std::map<std::string, std::string>;

// A file of the store that was found but could not be read whole: the page
// tells the learner where the copy kept of it is (or, with no copy, that
// nothing is saved over it).
struct FileNotice {
  std::string file;    // "settings" or "progress"
  std::string path;    // the file
  std::string reason;  // why it could not be read
  std::string copy;    // where it was kept; empty when no copy could be made
  bool operator==(const FileNotice&) const = default;
};

// The page's change of the progress map, from `base` (what the page had) to
// `page` (what it sends now), applied to `current` (what the file holds now,
// perhaps changed meanwhile by another copy of the program): entries and
// fields the page did not change keep their current values.
ProgressMap mergeProgressChange(const ProgressMap& current, const ProgressMap& base, const ProgressMap& page);

// The same for the review cards. A card changed on both sides keeps the one
// reviewed last (its last-review time); "@new" keeps the later day, and on
// the same day the larger count; any other record takes the page's value.
ReviewMap mergeReviewChange(const ReviewMap& current, const ReviewMap& base, const ReviewMap& page);

class Store {
 public:
  // Files live in `home` (an empty text means the current folder).
  explicit Store(std::string home);

  const std::string& configPath() const { return configPath_; }
  const std::string& progressPath() const { return progressPath_; }

  // Read the files. One that exists but cannot be read whole is kept under
  // a name of its own beside it before anything is saved over it (see
  // notices()); when no copy can be kept, saves over it are refused.
  void loadConfig();
  void loadProgress();
  // Write the record in memory to its file; false, with the reason in
  // `error`, when it is not saved (the record in memory stays as it is).
  bool saveConfig(std::string* error = nullptr);
  bool saveProgress(std::string* error = nullptr);

  // The files found damaged or unreadable since start-up.
  std::vector<FileNotice> notices() const;

  // Page functions: each returns the reply text.
  std::string bridgeInit();
  std::string bridgeSaveSettings(const std::string& text);
  std::string bridgeSaveProgress(const std::string& text);
  std::string bridgeResetProgress();

  Config config() const;
  std::shared_ptr<const ProgressMap> progress() const;
  std::shared_ptr<const ReviewMap> review() const;
  OtherMembers otherMembers() const;

 private:
  struct Examined;
  static Examined examine(const std::string& path);
  // A file found other than it was last seen: read again. False when it
  // cannot be used (the notice, and `blocked_` when nothing may be written).
  bool setAside(const char* file, const std::string& path, const Examined& found, const std::string& reason,
                std::string& blocked, std::string* keptCopy);
  void refreshConfigLocked();
  std::string commitProgress(std::shared_ptr<const ProgressMap> page, std::shared_ptr<const ReviewMap> pageReview,
                             bool reset);

  std::string configPath_;
  std::string progressPath_;
  mutable std::mutex configMutex_;
  Config config_;
  FileIdentity configSeen_;    // the settings file as last read or written
  std::string configBlocked_;  // why saves are refused; empty: allowed
  mutable std::mutex progressMutex_;
  std::shared_ptr<const ProgressMap> progress_;  // replaced whole, never changed in place
  std::shared_ptr<const ProgressMap> pageBase_;  // the map the page last had (init record or its save)
  std::shared_ptr<const ReviewMap> review_;      // likewise replaced whole, under the same lock
  std::shared_ptr<const ReviewMap> reviewBase_;  // the cards the page last had
  OtherMembers others_;                          // kept from the file, written back on every save
  FileIdentity progressSeen_;
  std::string progressBlocked_;
  mutable std::mutex noticesMutex_;
  std::vector<FileNotice> notices_;
};

// File and reply encodings, exposed for tests.
std::string encodeConfigFile(const Config& c);
std::string encodeProgressFile(const ProgressMap& m);
std::string encodeProgressFile(const ProgressMap& m, const ReviewMap& review, const OtherMembers& others = {});
std::string statusOk();
std::string statusError(const std::string& message);

}  // namespace vl
