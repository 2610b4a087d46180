// Settings and progress files over real files in a temporary home folder.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "core/fileio.h"
#include "core/paths.h"
#include "core/store.h"

namespace fs = std::filesystem;
using vl::Store;

namespace {

class TempHome : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vl-home-XXXXXX";
    home_ = mkdtemp(tmpl);
  }
  void TearDown() override { fs::remove_all(home_); }
  void put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  std::string get(const std::string& path) { return vl::readFile(path).value_or("<missing>"); }
  std::string home_;
};

std::string configText(const std::string& theme, const std::string& audio, const std::string& lang) {
  return "{\n  \"theme\": \"" + theme + "\",\n  \"audio_mode\": \"" + audio + "\",\n  \"learning_lang\": \"" + lang +
         "\"\n}";
}

const std::string kEmptyProgress = "{\n  \"entries\": {}\n}";

}  // namespace

TEST_F(TempHome, LoadConfigAppliesDefaultsAndValidation) {
  struct Case {
    const char* file;  // nullptr: no file
    vl::Config want;
  };
  const Case cases[] = {
      {nullptr, {"velmora", "server", "ja"}},
      {R"({"theme":"","audio_mode":"loud","learning_lang":"de"})", {"velmora", "server", "ja"}},
      {R"({"theme":"ocean"})", {"ocean", "server", "ja"}},
      {R"({"theme":"Velmora","audio_mode":"web","learning_lang":"fr"})", {"Velmora", "web", "fr"}},
      {R"({"theme":null,"audio_mode":5,"learning_lang":"en"})", {"velmora", "server", "en"}},
      {R"({"audio_mode":"Web","learning_lang":"EN"})", {"velmora", "server", "ja"}},
      {"not json at all", {"velmora", "server", "ja"}},
      {R"({"theme":"dark")", {"velmora", "server", "ja"}},
      {"[1,2,3]", {"velmora", "server", "ja"}},
      {"", {"velmora", "server", "ja"}},
  };
  for (const auto& c : cases) {
    Store store(home_);
    fs::remove(store.configPath());
    if (c.file) put(store.configPath(), c.file);
    store.loadConfig();
    EXPECT_EQ(store.config(), c.want) << (c.file ? c.file : "(no file)");
    // Loading never writes.
    EXPECT_EQ(get(store.configPath()), c.file ? c.file : "<missing>");
  }
}

TEST_F(TempHome, SaveSettingsChangesOnlyAcceptableFieldsAndRewritesWholeFile) {
  struct Case {
    const char* change;
    const char* reply;
    vl::Config want;
  };
  const Case cases[] = {
      {R"({"audio_mode":"web"})", R"({"status":"ok"})", {"ocean", "web", "en"}},
      {R"({"learning_lang":"de"})", R"({"status":"ok"})", {"ocean", "server", "en"}},
      {R"({"theme":""})", R"({"status":"ok"})", {"ocean", "server", "en"}},
      {R"({"theme":null,"learning_lang":"fr"})", R"({"status":"ok"})", {"ocean", "server", "fr"}},
      {R"({"theme":"forest","extra":1})", R"({"status":"ok"})", {"forest", "server", "en"}},
      {"{}", R"({"status":"ok"})", {"ocean", "server", "en"}},
  };
  for (const auto& c : cases) {
    Store store(home_);
    put(store.configPath(), R"({"theme":"ocean","learning_lang":"en"})");
    store.loadConfig();
    EXPECT_EQ(store.bridgeSaveSettings(c.change), c.reply) << c.change;
    EXPECT_EQ(store.config(), c.want) << c.change;
    EXPECT_EQ(get(store.configPath()), configText(c.want.theme, c.want.audioMode, c.want.learningLang)) << c.change;
  }
}

TEST_F(TempHome, SaveSettingsRejectsUndecodableTextWithoutTouchingTheFile) {
  const std::string deep = R"({"theme":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
  const std::string huge = R"({"theme":[")" + std::string(1 << 20, 'x') + R"("]})";
  const std::string huge_bad = R"({"theme":")" + std::string(1 << 20, 'x');
  for (const std::string bad : {"not json", R"({"theme":5})", R"({"audio_mode":["web"]})", "", "[]", deep.c_str(),
                                huge.c_str(), huge_bad.c_str()}) {
    Store store(home_);
    put(store.configPath(), R"({"theme":"ocean"})");
    store.loadConfig();
    std::string reply = store.bridgeSaveSettings(bad);
    EXPECT_EQ(reply.rfind(R"({"error":")", 0), 0u) << bad.substr(0, 40) << " -> " << reply;
    EXPECT_LT(reply.size(), 400u) << reply;  // outside values are quoted cut short
    EXPECT_EQ(store.config(), (vl::Config{"ocean", "server", "ja"}));
    EXPECT_EQ(get(store.configPath()), R"({"theme":"ocean"})");
    if (bad == deep) {
      EXPECT_NE(reply.find("nested deeper than 32 levels"), std::string::npos) << reply;
    }
  }
}

TEST_F(TempHome, ProgressRoundTripsInByteOrderWithHostFieldNames) {
  Store store(home_);
  store.loadProgress();
  EXPECT_EQ(store.bridgeSaveProgress(
                R"({"entries":{"き":{"learned":true,"stars":3,"last_score":91},"vl:en:numbers:one:wun":{"favorite":true,"extra":"x"},"あ":{"stars":1,"last_score":74,"favorite":null}}})"),
            R"({"status":"ok"})");
  const std::string want =
      "{\n  \"entries\": {\n"
      "    \"vl:en:numbers:one:wun\": {\n      \"learned\": false,\n      \"stars\": 0,\n      \"last_score\": 0,\n      \"favorite\": true\n    },\n"
      "    \"あ\": {\n      \"learned\": false,\n      \"stars\": 1,\n      \"last_score\": 74,\n      \"favorite\": false\n    },\n"
      "    \"き\": {\n      \"learned\": true,\n      \"stars\": 3,\n      \"last_score\": 91,\n      \"favorite\": false\n    }\n"
      "  }\n}";
  EXPECT_EQ(get(store.progressPath()), want);
  struct stat st {};
  ASSERT_EQ(stat(store.progressPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);

  // A restart reads the same map back, and the init record carries it compactly.
  Store again(home_);
  again.loadConfig();
  again.loadProgress();
  EXPECT_EQ(*again.progress(), *store.progress());
  EXPECT_EQ(again.bridgeInit(),
            R"({"audio_mode":"server","learning_lang":"ja","progress":{"vl:en:numbers:one:wun":{"learned":false,"stars":0,"last_score":0,"favorite":true},"あ":{"learned":false,"stars":1,"last_score":74,"favorite":false},"き":{"learned":true,"stars":3,"last_score":91,"favorite":false}},"theme":"velmora","version":"1.6"})");
}

TEST_F(TempHome, InitRecordForDefaults) {
  Store store(home_);
  store.loadConfig();
  store.loadProgress();
  EXPECT_EQ(store.bridgeInit(), R"({"audio_mode":"server","learning_lang":"ja","progress":{},"theme":"velmora","version":"1.6"})");
}

TEST_F(TempHome, ProgressSavesThatEmptyOrFail) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {"{}", true},                                   // no entries: empty progress
      {R"({"entries":null})", true},                  // null entries: empty progress
      {R"({"entries":{"あ":{"stars":2.5}}})", false},  // not an integer
      {R"({"entries":{"あ":{"stars":3.0}}})", false},
      {R"({"entries":{"あ":{"last_score":"74"}}})", false},
      {R"({"entries":{"あ":{"learned":1}}})", false},
      {R"({"entries":{"あ":{"stars":18446744073709551615}}})", false},  // beyond 64 bits signed
      {R"({"entries":{"あ":[]}})", false},
      {R"({"entries":{"あ":5}})", false},
      {R"({"entries":{"あ":{"stars":[3]}}})", false},
      {R"({"entries":{"あ":{"favorite":{"x":true}}}})", false},
      {R"({"entries":[]})", false},
      {"{\"entries\":", false},
      {"", false},
  };
  for (const auto& c : cases) {
    Store store(home_);
    put(store.progressPath(), R"({"entries":{"ア":{"learned":true,"stars":2}}})");
    store.loadProgress();
    std::string reply = store.bridgeSaveProgress(c.text);
    if (c.ok) {
      EXPECT_EQ(reply, R"({"status":"ok"})") << c.text;
      EXPECT_TRUE(store.progress()->empty()) << c.text;
      EXPECT_EQ(get(store.progressPath()), kEmptyProgress) << c.text;
    } else {
      EXPECT_EQ(reply.rfind(R"({"error":")", 0), 0u) << c.text << " -> " << reply;
      EXPECT_EQ(store.progress()->size(), 1u) << c.text;
      EXPECT_EQ(get(store.progressPath()), R"({"entries":{"ア":{"learned":true,"stars":2}}})") << c.text;
    }
  }
}

TEST_F(TempHome, ResetWritesTheThreeLineFile) {
  Store store(home_);
  put(store.progressPath(), R"({"entries":{"ア":{"learned":true}}})");
  store.loadProgress();
  EXPECT_EQ(store.bridgeResetProgress(), R"({"status":"ok"})");
  EXPECT_EQ(get(store.progressPath()), kEmptyProgress);
  EXPECT_TRUE(store.progress()->empty());
}

// A file that cannot be read whole stays on disk as it is, and a copy of it
// is kept beside it before anything is saved over it; what can be read of
// it is loaded.
TEST_F(TempHome, BadProgressFilesLoadWhatTheyCanAndAreKeptAside) {
  struct Case {
    std::string file;
    size_t entries;
    const char* reason;  // "": read whole, no copy
  };
  const Case cases[] = {
      {"garbage{", 0, "not a readable progress document"},
      {R"({"entries":null})", 0, ""},
      {"", 0, ""},
      {R"({"entries":{"あ":{"learned":"yes","stars":2.5,"last_score":40,"favorite":true}}})", 1, "2 values could not be read"},
      {R"({"entries":{"あ":{"stars":1}},"entries2":5})", 1, ""},
      {std::string(R"({"entries":{"あ":)"), 0, "not a readable progress document"},  // truncated
      {R"({"entries":{"あ":{"learned":true}},})", 0, "not a readable progress document"},  // a stray comma
      {R"({"entries":{"あ":{"learned": yes}}})", 0, "not a readable progress document"},  // a hand edit
      {R"({"entries":{"あ":[1,{"stars":3}],"い":5}})", 2, "2 values could not be read"},
      {R"({"other":{"entries":{"x":{}}},"entries":{"あ":{"stars":{"deep":[1]},"note":[{"a":1}]}}})", 1,
       "1 value could not be read"},
      {R"([{"entries":{"あ":{}}}])", 0, "not a readable progress document"},
      {R"({"entries":[]})", 0, "not a readable progress document"},
      // One number beyond any double loses that value, not the file.
      {R"({"entries":{"あ":{"learned":true,"stars":1e400},"い":{"last_score":-)" + std::string(400, '9') +
           R"(,"favorite":true},"う":{"stars":2}}})",
       3, "2 values could not be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.substr(0, 60));
    fs::remove_all(home_);
    fs::create_directory(home_);
    Store store(home_);
    put(store.progressPath(), c.file);
    testing::internal::CaptureStderr();
    store.loadProgress();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.progress()->size(), c.entries);
    EXPECT_EQ(get(store.progressPath()), c.file);  // loading changes nothing
    const auto notices = store.notices();
    if (!*c.reason) {
      EXPECT_TRUE(notices.empty());
      EXPECT_EQ(log, "");
      continue;
    }
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].file, "progress");
    EXPECT_EQ(notices[0].reason, c.reason);
    EXPECT_EQ(notices[0].copy.rfind(store.progressPath() + ".damaged-", 0), 0u) << notices[0].copy;
    EXPECT_NE(log.find("kept as " + notices[0].copy), std::string::npos) << log;
    // The first save replaces the file; the copy keeps every byte.
    EXPECT_EQ(store.bridgeSaveProgress(R"({"entries":{"ん":{"learned":true}}})"), R"({"status":"ok"})");
    EXPECT_EQ(get(notices[0].copy), c.file);
    EXPECT_NE(get(store.progressPath()).find("\"ん\""), std::string::npos);
    // The init record tells the page where the copy is.
    auto init = nlohmann::json::parse(store.bridgeInit());
    EXPECT_EQ(init["damaged"], nlohmann::json::parse(R"([{"copy":")" + notices[0].copy + R"(","file":"progress","path":")" +
                                                     store.progressPath() + R"(","reason":")" + c.reason + R"("}])"));
    // A later start with the same damaged file does not pile up copies.
    put(store.progressPath(), c.file);
    Store again(home_);
    testing::internal::CaptureStderr();
    again.loadProgress();
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(again.notices().size(), 1u);
    EXPECT_EQ(again.notices()[0].copy, notices[0].copy);
  }
  Store lenient(home_);
  put(lenient.progressPath(), cases[3].file);
  testing::internal::CaptureStderr();
  lenient.loadProgress();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(lenient.progress()->at("あ"), (vl::ProgressEntry{false, 0, 40, true}));
  put(lenient.progressPath(), cases[12].file);
  testing::internal::CaptureStderr();
  lenient.loadProgress();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(*lenient.progress(), (vl::ProgressMap{{"あ", {true, 0, 0, false}}, {"い", {false, 0, 0, true}}, {"う", {false, 2, 0, false}}}));
}

TEST_F(TempHome, HugeFilesFallBackToDefaults) {
  Store store(home_);
  {
    std::ofstream out(store.progressPath(), std::ios::binary);
    out << "{\"entries\":{";
    std::string chunk(1 << 20, 'x');
    for (int i = 0; i < 50; ++i) out << chunk;  // 50 MB of an unterminated key
  }
  put(store.configPath(), std::string(50 << 20, '['));
  store.loadConfig();
  store.loadProgress();
  EXPECT_EQ(store.config(), vl::Config{});
  EXPECT_TRUE(store.progress()->empty());
}

TEST(AtomicWrite, FailsCleanlyWhenTheFolderIsMissing) {
  EXPECT_FALSE(vl::writeFileAtomic("/nonexistent-folder-vl/x.json", "{}"));
}

namespace {

// What sits at a path: the kind of the path itself and of what it finally names.
std::pair<mode_t, mode_t> kindsAt(const std::string& path) {
  struct stat own {}, end {};
  mode_t a = lstat(path.c_str(), &own) == 0 ? (own.st_mode & S_IFMT) : 0;
  mode_t b = stat(path.c_str(), &end) == 0 ? (end.st_mode & S_IFMT) : 0;
  return {a, b};
}

// Names under `dir` (any depth, links not followed) that look like temporary files.
std::set<std::string> temporaries(const std::string& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.path().filename().string().find(".tmp-") != std::string::npos)
      out.insert(fs::relative(e.path(), dir).string());
  return out;
}

void age(const std::string& path, int seconds) {
  timespec times[2];
  clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= seconds;
  times[1] = times[0];
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

}  // namespace

// Whatever sits at the progress path, loading never blocks, never reads
// without bound and never changes it; a save lands in the file a link names,
// keeps its permission bits, replaces no special file (and says so), and
// start-up clears only the program's own stale temporary files.
TEST_F(TempHome, WhatSitsAtTheProgressPath) {
  using Arrange = std::function<void(const std::string& dir, const std::string& path)>;
  auto file = [](const std::string& path, const std::string& text, mode_t mode) {
    std::ofstream(path, std::ios::binary) << text;
    chmod(path.c_str(), mode);
  };
  const std::string one = R"({"entries":{"ア":{"learned":true,"stars":2}}})";
  struct Case {
    const char* name;
    Arrange arrange;
    size_t entries;           // loaded at start-up
    const char* logged;       // part of the one log line; "" for a quiet start
    std::string savedTo;      // where a save lands, under the case's folder; "": refused
    unsigned mode;            // its permission bits afterwards
    std::set<std::string> tempsLeft;
    std::function<void(const vl::ProgressMap&)> check = nullptr;  // of what was loaded
  };
  const Case cases[] = {
      {"link to a file",
       [&](auto dir, auto path) {
         fs::create_directory(dir + "/sync");
         file(dir + "/sync/progress.json", one, 0600);
         fs::create_symlink(dir + "/sync/progress.json", path);
       },
       1, "", "sync/progress.json", 0600, {}},
      {"relative link through a linked folder",
       [&](auto dir, auto path) {
         fs::create_directory(dir + "/real");
         fs::create_directory_symlink("real", dir + "/shared");
         file(dir + "/real/progress.json", one, 0640);
         fs::create_symlink("shared/progress.json", path);
       },
       1, "", "real/progress.json", 0640, {}},
      {"link to a file not made yet",
       [&](auto dir, auto path) {
         fs::create_directory(dir + "/sync");
         fs::create_symlink("sync/new.json", path);
       },
       0, "", "sync/new.json", 0644, {}},
      {"link to a FIFO",
       [&](auto dir, auto path) {
         ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0644), 0);
         fs::create_symlink(dir + "/pipe", path);
       },
       0, "not a regular file", "", 0, {}},
      {"link to a character device",
       [&](auto, auto path) { fs::create_symlink("/dev/zero", path); },
       0, "not a regular file", "", 0, {}},
      {"a file over 64 MB",
       [&](auto, auto path) {
         file(path, one, 0600);
         ASSERT_EQ(truncate(path.c_str(), (64 << 20) + 1), 0);  // sparse: costs no disk
       },
       0, "larger than 64 MB", ".velmora_language_progress.json", 0600, {}},
      {"numbers beyond 64 bits signed",
       [&](auto, auto path) {
         file(path,
              R"({"entries":{"あ":{"stars":18446744073709551615,"last_score":9223372036854775808,"learned":true},)"
              R"("い":{"stars":-9223372036854775808,"last_score":9223372036854775807},)"
              R"("う":{"stars":-9223372036854775809,"last_score":1e3}}})",
              0644);
       },
       3, "4 values could not be read", ".velmora_language_progress.json", 0644, {},
       [](const vl::ProgressMap& m) {
         // Outside the signed 64-bit range (or not an integer): a field of the
         // wrong type, read as zero. Inside: kept as it is.
         EXPECT_EQ(m.at("あ"), (vl::ProgressEntry{true, 0, 0, false}));
         EXPECT_EQ(m.at("い"), (vl::ProgressEntry{false, INT64_MIN, INT64_MAX, false}));
         EXPECT_EQ(m.at("う"), (vl::ProgressEntry{}));
       }},
      {"stale temporary files",
       [&](auto dir, auto path) {
         fs::create_directory(dir + "/sync");
         file(dir + "/sync/p.json", one, 0644);
         fs::create_symlink("sync/p.json", path);
         for (const char* stale : {"/..velmora_language_progress.json.tmp-Ab12Zx", "/sync/.p.json.tmp-000000"}) {
           file(dir + stale, "{\"entr", 0600);
           age(dir + stale, 3600);
         }
         // Another copy of the program saving right now, and files that are not ours.
         file(dir + "/sync/.p.json.tmp-Fresh1", "{", 0600);
         for (const char* other : {"/sync/.p.json.tmp-toolong", "/sync/p.json.tmp-abcdef", "/.velmora_language_config.json.tmp-x"}) {
           file(dir + other, "keep", 0644);
           age(dir + other, 3600);
         }
       },
       1, "", "sync/p.json", 0644,
       {"sync/.p.json.tmp-Fresh1", "sync/.p.json.tmp-toolong", "sync/p.json.tmp-abcdef",
        ".velmora_language_config.json.tmp-x"}},
  };
  const vl::ProgressMap saved{{"ん", {false, 3, 0, false}}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = home_ + "/case" + std::to_string(n++);
    fs::create_directory(dir);
    Store store(dir);
    c.arrange(dir, store.progressPath());
    const auto kinds = kindsAt(store.progressPath());
    const auto before = vl::readRegularFile(store.progressPath(), SIZE_MAX);

    testing::internal::CaptureStderr();
    store.loadProgress();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.progress()->size(), c.entries);
    if (c.check) c.check(*store.progress());
    if (*c.logged) {
      EXPECT_NE(log.find(c.logged), std::string::npos) << log;
      EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    } else {
      EXPECT_EQ(log, "");
    }
    // Loading changes nothing on disk.
    EXPECT_EQ(kindsAt(store.progressPath()), kinds);
    EXPECT_EQ(vl::readRegularFile(store.progressPath(), SIZE_MAX).text, before.text);

    // A save lands, or says why it cannot: nothing replaces a FIFO or a device.
    const std::string reply = store.bridgeSaveProgress(R"({"entries":{"ん":{"stars":3}}})");
    if (c.savedTo.empty()) {
      EXPECT_NE(reply.find("is not a regular file"), std::string::npos) << reply;
      EXPECT_EQ(reply.rfind(R"({"error":")", 0), 0u) << reply;
    } else {
      EXPECT_EQ(reply, R"({"status":"ok"})");
    }
    const std::pair<mode_t, mode_t> after{kinds.first, c.savedTo.empty() ? kinds.second : S_IFREG};
    EXPECT_EQ(kindsAt(store.progressPath()), after);  // a link stays a link
    if (!c.savedTo.empty()) {
      EXPECT_EQ(get(dir + "/" + c.savedTo), vl::encodeProgressFile(saved));
      struct stat st {};
      ASSERT_EQ(stat((dir + "/" + c.savedTo).c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, c.mode);
    }
    EXPECT_EQ(temporaries(dir), c.tempsLeft);
  }
}

namespace {

// A progress map of `n` entries whose scores all read `generation`.
vl::ProgressMap generationMap(int n, int generation) {
  vl::ProgressMap m;
  for (int i = 0; i < n; ++i)
    m["vl:ja:word:" + std::to_string(i)] = {i % 2 == 0, generation % 4, generation, i % 3 == 0};
  return m;
}

std::string pageText(const vl::ProgressMap& m) {
  nlohmann::json entries = nlohmann::json::object();
  for (const auto& [k, e] : m)
    entries[k] = {{"learned", e.learned}, {"stars", e.stars}, {"last_score", e.lastScore}, {"favorite", e.favorite}};
  return nlohmann::json{{"entries", entries}}.dump();
}

}  // namespace

// kill -9 at any moment of a burst of saves leaves one whole earlier file:
// never a mixture, a truncation or nothing.
TEST_F(TempHome, KillDuringABurstOfSavesLeavesAWholeFile) {
  constexpr int kEntries = 2238;
  const std::string path = vl::progressPathIn(home_);
  ASSERT_TRUE(vl::writeFileAtomic(path, vl::encodeProgressFile(generationMap(kEntries, 0))));
  std::vector<std::string> texts;  // the page's save requests, made before forking
  for (int g = 1; g <= 8; ++g) texts.push_back(pageText(generationMap(kEntries, g)));
  std::mt19937 random(2238);
  for (int kill = 0; kill < 30; ++kill) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Store store(home_);
      store.loadProgress();
      for (size_t i = 0;; ++i) store.bridgeSaveProgress(texts[i % texts.size()]);
    }
    usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(2000, 40000)(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    auto text = vl::readFile(path);
    ASSERT_TRUE(text) << "kill " << kill;
    auto j = nlohmann::json::parse(*text, nullptr, false);
    ASSERT_TRUE(j.is_object()) << "kill " << kill << ": " << text->size() << " bytes";
    int generation = j["entries"]["vl:ja:word:0"]["last_score"].get<int>();
    ASSERT_EQ(*text, vl::encodeProgressFile(generationMap(kEntries, generation))) << "kill " << kill;
  }
  // What the kills left behind are temporary files of the program's own
  // naming, which the next start-up clears once they are stale.
  const auto left = temporaries(home_);
  for (const auto& name : left) EXPECT_EQ(name.rfind("..velmora_language_progress.json.tmp-", 0), 0u) << name;
  EXPECT_EQ(vl::removeStaleTemporaries(path, std::chrono::seconds(0)), static_cast<int>(left.size()));
  EXPECT_TRUE(temporaries(home_).empty());
}

// The file and reply texts are written without building a JSON document;
// they must match what the JSON library writes for the same values,
// whatever bytes the keys hold.
TEST(Encoding, MatchesTheJsonLibraryForEveryKindOfKey) {
  const std::string keys[] = {
      "あ", "vl:en:numbers:one:wun", "quote\"back\\slash", "tab\tnew\nline\x01\x1f", "del\x7f",
      std::string("nul\0in", 6), "bad\xff\xfe utf8", "overlong\xc0\xaf", "surrogate\xed\xa0\x80",
      "cut\xe3\x81", "astral\xf0\x9f\x8c\xb8", "beyond\xf4\x90\x80\x80", "ژاپنی", ""};
  vl::ProgressMap m;
  nlohmann::ordered_json file, entries = nlohmann::ordered_json::object();
  std::int64_t n = INT64_MIN;
  for (const auto& k : keys) {
    m[k] = {n % 2 == 0, n, n / -3, n % 3 == 0};
    n /= 7;
  }
  for (const auto& [k, e] : m)
    entries[k] = {{"learned", e.learned}, {"stars", e.stars}, {"last_score", e.lastScore}, {"favorite", e.favorite}};
  file["entries"] = entries;
  const auto replace = nlohmann::json::error_handler_t::replace;
  EXPECT_EQ(vl::encodeProgressFile(m), file.dump(2, ' ', false, replace));

  Store store("/nonexistent-folder-vl");
  store.bridgeSaveProgress(pageText({{"x", {}}}));  // the write fails; the map is kept
  nlohmann::ordered_json init;
  init["audio_mode"] = "server";
  init["learning_lang"] = "ja";
  init["progress"] = {{"x", {{"learned", false}, {"stars", 0}, {"last_score", 0}, {"favorite", false}}}};
  init["theme"] = "velmora";
  init["version"] = vl::kAppVersion;
  EXPECT_EQ(store.bridgeInit(), init.dump(-1, ' ', false, replace));
  for (const auto& theme : {std::string("dark\"\xff"), std::string("\xd8\xaa\xdb\x8c\xd8\xb1\xd9\x87")}) {
    vl::Config c{theme, "web", "fr"};
    nlohmann::ordered_json o;
    o["theme"] = c.theme;
    o["audio_mode"] = c.audioMode;
    o["learning_lang"] = c.learningLang;
    EXPECT_EQ(vl::encodeConfigFile(c), o.dump(2, ' ', false, replace));
  }
}

namespace {

// A small file system of its own for a folder, when the test may mount one
// (root with the right to mount): a full disk and a read-only folder are
// then the real thing. Unmounted again at the end.
struct TmpfsMount {
  std::string dir;
  bool mounted = false;
  TmpfsMount(const std::string& d, const std::string& size) : dir(d) {
    if (geteuid() != 0) return;
    const std::string cmd = "mount -t tmpfs -o size=" + size + ",mode=0755 tmpfs '" + dir + "' 2>/dev/null";
    mounted = std::system(cmd.c_str()) == 0;
  }
  bool readOnly(bool ro) {
    const std::string cmd = std::string("mount -o remount,") + (ro ? "ro" : "rw") + " '" + dir + "' 2>/dev/null";
    return std::system(cmd.c_str()) == 0;
  }
  ~TmpfsMount() {
    if (mounted) std::system(("umount '" + dir + "' 2>/dev/null").c_str());
  }
};

// Fills the file system of `dir` until no byte more fits.
void fill(const std::string& path) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  std::string block(4096, 'x');
  while (write(fd, block.data(), block.size()) > 0) {
  }
  while (write(fd, "x", 1) > 0) {
  }
  close(fd);
}

// Runs `check` in a child process as an ordinary user (nobody), where file
// permissions hold as they do for a learner; its text is what went wrong.
std::string asOrdinaryUser(const std::string& dir, const std::function<std::string()>& check) {
  int pipes[2];
  if (pipe(pipes) != 0) return "no pipe";
  pid_t child = fork();
  if (child == 0) {
    close(pipes[0]);
    std::string out;
    if (geteuid() == 0 && (chown(dir.c_str(), 65534, 65534) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
      out = "could not become an ordinary user";
    else
      out = check();
    (void)!write(pipes[1], out.data(), out.size());
    _exit(0);
  }
  close(pipes[1]);
  std::string out;
  char buf[512];
  ssize_t n;
  while ((n = read(pipes[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(pipes[0]);
  waitpid(child, nullptr, 0);
  return out;
}

std::string progressOf(int n) {
  vl::ProgressMap m;
  for (int i = 0; i < n; ++i) m["vl:ja:word:" + std::to_string(i)] = {true, 3, 90, false};
  return pageText(m);
}

}  // namespace

// Every save says whether it landed. When it cannot (a full disk, a
// read-only folder, something at the path that is no file), the reply is an
// error with the system's reason, the file keeps its earlier content, the
// change stays in memory, and the next save once the fault is gone writes
// the whole current state.
TEST_F(TempHome, FailedSavesSayWhyAndTheNextOneCatchesUp) {
  const std::string before = R"({"entries":{"ア":{"learned":true}}})";
  const std::string settingsBefore = R"({"theme":"ocean"})";
  struct Fault {
    const char* name;
    // Makes the fault in `dir` (the files are in place); returns what the
    // error says, or "" when this fault cannot be made here.
    std::function<std::string(const std::string& dir, TmpfsMount& mount)> make;
    std::function<void(const std::string& dir, TmpfsMount& mount)> mend;
    bool settingsToo;  // the settings file is affected as well
  };
  rlimit oldLimit{};
  getrlimit(RLIMIT_FSIZE, &oldLimit);
  std::signal(SIGXFSZ, SIG_IGN);
  const Fault faults[] = {
      {"full disk",
       [&](const std::string& dir, TmpfsMount& mount) -> std::string {
         if (mount.mounted) {
           fill(dir + "/filler");
           return "No space left on device";
         }
         rlimit tiny = oldLimit;  // not root: no file may grow beyond 16 bytes
         tiny.rlim_cur = 16;
         setrlimit(RLIMIT_FSIZE, &tiny);
         return "File too large";
       },
       [&](const std::string& dir, TmpfsMount&) {
         fs::remove(dir + "/filler");
         setrlimit(RLIMIT_FSIZE, &oldLimit);
       },
       true},
      {"read-only folder",
       [](const std::string& dir, TmpfsMount& mount) -> std::string {
         if (mount.mounted) return mount.readOnly(true) ? "Read-only file system" : "";
         if (geteuid() == 0) return "";  // root writes into any folder
         chmod(dir.c_str(), 0555);
         return "Permission denied";
       },
       [](const std::string& dir, TmpfsMount& mount) {
         if (mount.mounted) mount.readOnly(false);
         chmod(dir.c_str(), 0755);
       },
       true},
      {"FIFO at the path",
       [](const std::string& dir, TmpfsMount&) -> std::string {
         fs::remove(vl::progressPathIn(dir));
         mkfifo(vl::progressPathIn(dir).c_str(), 0644);
         return "is not a regular file";
       },
       [](const std::string& dir, TmpfsMount&) { fs::remove(vl::progressPathIn(dir)); }, false},
      {"link to /dev/zero",
       [](const std::string& dir, TmpfsMount&) -> std::string {
         fs::remove(vl::progressPathIn(dir));
         fs::create_symlink("/dev/zero", vl::progressPathIn(dir));
         return "is not a regular file";
       },
       [](const std::string& dir, TmpfsMount&) { fs::remove(vl::progressPathIn(dir)); }, false},
      {"folder at the path",
       [](const std::string& dir, TmpfsMount&) -> std::string {
         fs::remove(vl::progressPathIn(dir));
         fs::create_directory(vl::progressPathIn(dir));
         return "is not a regular file";
       },
       [](const std::string& dir, TmpfsMount&) { fs::remove(vl::progressPathIn(dir)); }, false},
  };
  int n = 0;
  for (const auto& f : faults) {
    SCOPED_TRACE(f.name);
    const std::string dir = home_ + "/fault" + std::to_string(n++);
    fs::create_directory(dir);
    TmpfsMount mount(dir, "1m");
    Store store(dir);
    put(store.progressPath(), before);
    put(store.configPath(), settingsBefore);
    const std::string why = f.make(dir, mount);
    if (why.empty()) {
      std::printf("[ SKIPPED  ] %s: cannot be made for this user here\n", f.name);
      f.mend(dir, mount);
      continue;
    }
    testing::internal::CaptureStderr();
    store.loadConfig();
    store.loadProgress();
    testing::internal::GetCapturedStderr();
    const bool fileThere = f.settingsToo;  // the earlier progress file is still at the path

    std::string reply = store.bridgeSaveProgress(progressOf(2000));
    EXPECT_EQ(reply.rfind(R"({"error":")", 0), 0u) << reply;
    EXPECT_NE(reply.find(why), std::string::npos) << reply;
    EXPECT_EQ(store.progress()->size(), 2000u);  // kept in memory
    if (fileThere) {
      EXPECT_EQ(get(store.progressPath()), before);
    }
    reply = store.bridgeResetProgress();
    EXPECT_NE(reply.find(why), std::string::npos) << reply;
    reply = store.bridgeSaveSettings(R"({"audio_mode":"web"})");
    if (f.settingsToo) {
      EXPECT_NE(reply.find(why), std::string::npos) << reply;
      EXPECT_EQ(get(store.configPath()), settingsBefore);
    } else {
      EXPECT_EQ(reply, R"({"status":"ok"})");
    }
    for (const auto& e : fs::directory_iterator(dir))
      EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();

    // Once mended, the next change saves everything there is.
    f.mend(dir, mount);
    EXPECT_EQ(store.bridgeSaveProgress(progressOf(2000)), R"({"status":"ok"})");
    EXPECT_EQ(get(store.progressPath()), vl::encodeProgressFile(*store.progress()));
    EXPECT_EQ(store.bridgeSaveSettings(R"({"audio_mode":"web"})"), R"({"status":"ok"})");
    Store again(dir);
    again.loadProgress();
    again.loadConfig();
    EXPECT_EQ(again.progress()->size(), 2000u);
    EXPECT_EQ(again.config(), (vl::Config{"ocean", "web", "ja"}));
  }
  setrlimit(RLIMIT_FSIZE, &oldLimit);
}

// A file the learner's account cannot read (mode 000) is never replaced
// unseen: a second name keeps it whole, and the new file can be read again.
// Where no second name can be made (a read-only folder), nothing is saved
// over it and the reply says why. Checked as an ordinary user, since root
// reads any file.
TEST_F(TempHome, AnUnreadableFileIsKeptOrLeftAlone) {
  const std::string text = R"({"entries":{"ア":{"learned":true,"stars":3}}})";
  chmod(home_.c_str(), 0755);  // the ordinary user passes through it
  for (bool readOnlyFolder : {false, true}) {
    SCOPED_TRACE(readOnlyFolder ? "in a read-only folder" : "in a writable folder");
    const std::string dir = home_ + (readOnlyFolder ? "/ro" : "/rw");
    fs::create_directory(dir);
    const std::string path = vl::progressPathIn(dir);
    const std::string failure = asOrdinaryUser(dir, [&]() -> std::string {
      std::ofstream(path) << text;
      chmod(path.c_str(), 0);
      if (readOnlyFolder) chmod(dir.c_str(), 0555);
      Store store(dir);
      testing::internal::CaptureStderr();
      store.loadProgress();
      testing::internal::GetCapturedStderr();
      auto notices = store.notices();
      if (notices.size() != 1 || notices[0].reason != "Permission denied") return "no notice of the unreadable file";
      const std::string reply = store.bridgeSaveProgress(R"({"entries":{"ん":{"stars":1}}})");
      if (readOnlyFolder) {
        if (!notices[0].copy.empty()) return "a copy in a read-only folder?";
        if (reply.find("no copy of it could be kept") == std::string::npos) return "saved over it: " + reply;
        return "";
      }
      if (notices[0].copy.empty()) return "no copy kept";
      if (reply != R"({"status":"ok"})") return "save failed: " + reply;
      Store again(dir);
      again.loadProgress();
      if (again.progress()->size() != 1 || !again.progress()->contains("ん")) return "the new file cannot be read back";
      return "";
    });
    EXPECT_EQ(failure, "");
    chmod(dir.c_str(), 0755);
    // The kept file has every byte of the unreadable one.
    std::set<std::string> copies;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().find(".damaged-") != std::string::npos) copies.insert(e.path().string());
    if (readOnlyFolder) {
      EXPECT_TRUE(copies.empty());
      chmod(path.c_str(), 0600);
      EXPECT_EQ(get(path), text);
    } else {
      ASSERT_EQ(copies.size(), 1u);
      chmod(copies.begin()->c_str(), 0600);
      EXPECT_EQ(get(*copies.begin()), text);
      struct stat st {};
      ASSERT_EQ(stat(path.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
  }
}

// Two copies of the program on one home: each change is made to what the
// file holds now, so neither overwrites the other's work.
TEST_F(TempHome, TwoStoresOnOneFileMergeInsteadOfOverwriting) {
  Store a(home_), b(home_);
  put(a.progressPath(), R"({"entries":{"い":{"stars":2},"う":{"learned":true}}})");
  for (Store* s : {&a, &b}) {
    s->loadConfig();
    s->loadProgress();
    s->bridgeInit();
  }
  EXPECT_EQ(a.bridgeSaveProgress(R"({"entries":{"あ":{"learned":true},"い":{"stars":2},"う":{"learned":true}}})"),
            R"({"status":"ok"})");
  // B has not seen A's change; it marks あ a favourite and raises い.
  const std::string reply =
      b.bridgeSaveProgress(R"({"entries":{"あ":{"favorite":true},"い":{"stars":3},"う":{"learned":true}}})");
  const vl::ProgressMap both{{"あ", {true, 0, 0, true}}, {"い", {false, 3, 0, false}}, {"う", {true, 0, 0, false}}};
  EXPECT_EQ(get(b.progressPath()), vl::encodeProgressFile(both));
  // B's page is given the merged map to show.
  auto j = nlohmann::json::parse(reply);
  EXPECT_EQ(j["status"], "ok");
  EXPECT_EQ(j["progress"]["あ"]["learned"], true);
  EXPECT_EQ(j["progress"]["あ"]["favorite"], true);
  // A drops う; B, still without A's latest, adds え: う stays gone, and
  // what A left of あ and い stays as B last saw it.
  const std::string dropped = a.bridgeSaveProgress(R"({"entries":{"あ":{"learned":true},"い":{"stars":2}}})");
  EXPECT_EQ(nlohmann::json::parse(dropped)["status"], "ok") << dropped;
  b.bridgeSaveProgress(R"({"entries":{"あ":{"favorite":true},"い":{"stars":3},"う":{"learned":true},"え":{"stars":1}}})");
  const vl::ProgressMap last{{"あ", {true, 0, 0, true}}, {"い", {false, 3, 0, false}}, {"え", {false, 1, 0, false}}};
  EXPECT_EQ(get(b.progressPath()), vl::encodeProgressFile(last));

  // Settings: each copy's change is made to the file as it is now.
  EXPECT_EQ(a.bridgeSaveSettings(R"({"theme":"forest"})"), R"({"status":"ok"})");
  EXPECT_EQ(b.bridgeSaveSettings(R"({"audio_mode":"web"})"), R"({"status":"ok"})");
  Store c(home_);
  c.loadConfig();
  EXPECT_EQ(c.config(), (vl::Config{"forest", "web", "ja"}));
}

// Review cards ride beside the entries: kept as the page wrote them, written
// only when there are any, and read back on a restart.
TEST_F(TempHome, ReviewCardsRoundTripBesideTheEntries) {
  Store store(home_);
  store.loadConfig();
  store.loadProgress();
  EXPECT_EQ(store.bridgeSaveProgress(
                R"({"entries":{"あ":{"learned":true,"stars":2,"last_score":80,"favorite":false}},)"
                R"("review":{"あ|write":"1798000000 2.3 5.1 1 0 1 1797990000 1 0","@new":"2026-12-18 1","vl:fr:a \"b\":x:y|read":"1 2 3 4 0 2 1 0 0 9 later"}})"),
            R"({"status":"ok"})");
  const std::string want =
      "{\n  \"entries\": {\n"
      "    \"あ\": {\n      \"learned\": true,\n      \"stars\": 2,\n      \"last_score\": 80,\n      \"favorite\": false\n    }\n"
      "  },\n  \"review\": {\n"
      "    \"@new\": \"2026-12-18 1\",\n"
      "    \"vl:fr:a \\\"b\\\":x:y|read\": \"1 2 3 4 0 2 1 0 0 9 later\",\n"
      "    \"あ|write\": \"1798000000 2.3 5.1 1 0 1 1797990000 1 0\"\n"
      "  }\n}";
  EXPECT_EQ(get(store.progressPath()), want);
  EXPECT_EQ(nlohmann::json::parse(want), nlohmann::json::parse(get(store.progressPath())));

  Store again(home_);
  again.loadConfig();
  again.loadProgress();
  EXPECT_EQ(*again.review(), *store.review());
  EXPECT_EQ(again.bridgeInit(),
            R"({"audio_mode":"server","learning_lang":"ja","progress":{"あ":{"learned":true,"stars":2,"last_score":80,"favorite":false}},)"
            R"("review":{"@new":"2026-12-18 1","vl:fr:a \"b\":x:y|read":"1 2 3 4 0 2 1 0 0 9 later","あ|write":"1798000000 2.3 5.1 1 0 1 1797990000 1 0"},)"
            R"("theme":"velmora","version":"1.6"})");

  // A reset forgets the cards too.
  EXPECT_EQ(again.bridgeResetProgress(), R"({"status":"ok"})");
  EXPECT_TRUE(again.review()->empty());
  EXPECT_EQ(get(again.progressPath()), kEmptyProgress);
}

TEST_F(TempHome, OlderFilesReadAsNothingReviewedAndOddReviewMembersAreLenientInFilesStrictInSaves) {
  struct Case {
    const char* file;
    size_t cards;
  };
  const Case files[] = {
      {R"({"entries":{"か":{"learned":true,"stars":2,"last_score":70,"favorite":false}}})", 0},
      {R"({"entries":{},"review":[1,2]})", 0},
      {R"({"entries":{},"review":{"a|read":"1 2 3 1 0 1 0 0 0","b|read":7,"c|read":{"x":1}}})", 1},
      {R"({"review":{"a|read":"x"},"entries":{"か":{}},"newer":{"kept":false}})", 1},
  };
  for (const auto& c : files) {
    put(vl::progressPathIn(home_), c.file);
    Store store(home_);
    store.loadProgress();
    EXPECT_EQ(store.review()->size(), c.cards) << c.file;
  }
  Store store(home_);
  store.loadProgress();
  for (const char* bad : {R"({"entries":{},"review":[1]})", R"({"entries":{},"review":{"a|read":3}})",
                          R"({"entries":{},"review":{"a|read":{"due":1}}})"}) {
    EXPECT_NE(store.bridgeSaveProgress(bad).find("\"error\""), std::string::npos) << bad;
  }
  EXPECT_EQ(store.review()->size(), 1u);  // the refused saves changed nothing
}

// What a newer version wrote beside the entries survives this version's saves
// as it was; a card that is not a text counts as damage, so the file is kept
// aside before it is saved over.
TEST_F(TempHome, NewerMembersSurviveSavesAndOddCardsKeepACopy) {
  put(vl::progressPathIn(home_),
      R"({"entries":{},"streaks":{"best":[3,4],"note":"x"},"review":{"a|read":"1 2 3 1 0 1 0 0 0"},"zz":null})");
  Store store(home_);
  store.loadProgress();
  EXPECT_TRUE(store.notices().empty());
  ASSERT_EQ(store.bridgeSaveProgress(R"({"entries":{"か":{"stars":1}},"review":{"a|read":"5 2 3 2 0 2 4 0 1"}})"),
            R"({"status":"ok"})");
  const auto saved = nlohmann::json::parse(get(store.progressPath()));
  EXPECT_EQ(saved["streaks"], nlohmann::json::parse(R"({"best":[3,4],"note":"x"})"));
  EXPECT_TRUE(saved.contains("zz"));
  EXPECT_EQ(saved["review"]["a|read"], "5 2 3 2 0 2 4 0 1");
  EXPECT_EQ(saved["entries"]["か"]["stars"], 1);
  // A reset is a fresh start: a newer version's members go with the rest.
  EXPECT_EQ(store.bridgeResetProgress(), R"({"status":"ok"})");
  EXPECT_EQ(get(store.progressPath()), kEmptyProgress);

  put(vl::progressPathIn(home_), R"({"entries":{"か":{}},"review":{"a|read":"1 2 3 1 0 1 0 0 0","b|read":7}})");
  Store odd(home_);
  odd.loadProgress();
  ASSERT_EQ(odd.notices().size(), 1u);
  EXPECT_FALSE(odd.notices()[0].copy.empty());
  EXPECT_TRUE(fs::exists(odd.notices()[0].copy));
  EXPECT_EQ(odd.review()->size(), 1u);
  EXPECT_EQ(odd.progress()->size(), 1u);
}

// Two copies of the program reviewing at once: each save merges into what the
// file holds now. A card reviewed on both sides keeps the later review; the
// day's count of new cards keeps the later day, or the larger count; cards
// only one side touched are kept from that side.
TEST_F(TempHome, TwoStoresMergeReviewCardsByTheLaterReview) {
  Store a(home_), b(home_);
  a.loadProgress();
  ASSERT_EQ(a.bridgeSaveProgress(R"({"entries":{},"review":{"x|read":"100 1 5 1 0 1 50 0 0","@new":"2026-12-18 1"}})"),
            R"({"status":"ok"})");
  b.loadProgress();
  b.bridgeInit();
  // A reviews x at 200 and y at 210; B (still on the old file) reviews x at
  // 300 and z, and starts its own new cards.
  a.bridgeSaveProgress(R"({"entries":{},"review":{"x|read":"900 2 5 2 0 2 200 0 1","y|read":"400 1 5 1 0 1 210 0 0",)"
                       R"("@new":"2026-12-18 3"}})");
  const std::string reply =
      b.bridgeSaveProgress(R"({"entries":{},"review":{"x|read":"999 3 5 2 0 2 300 0 2","z|listen":"500 1 5 1 0 1 220 0 0",)"
                           R"("@new":"2026-12-18 2"}})");
  const auto j = nlohmann::json::parse(reply);
  ASSERT_EQ(j["status"], "ok") << reply;
  const vl::ReviewMap want{{"@new", "2026-12-18 3"},
                           {"x|read", "999 3 5 2 0 2 300 0 2"},
                           {"y|read", "400 1 5 1 0 1 210 0 0"},
                           {"z|listen", "500 1 5 1 0 1 220 0 0"}};
  EXPECT_EQ(*b.review(), want);
  EXPECT_EQ(j["review"], nlohmann::json(want));  // B's page is given the merged cards to show
  Store c(home_);
  c.loadProgress();
  EXPECT_EQ(*c.review(), want);

  // A, not having seen B's save, reviews x again but at an earlier moment
  // than B did (a clock behind): B's later review stands.
  a.bridgeSaveProgress(R"({"entries":{},"review":{"x|read":"950 2 5 3 0 2 250 0 1","y|read":"400 1 5 1 0 1 210 0 0",)"
                       R"("@new":"2026-12-19 1"}})");
  Store d(home_);
  d.loadProgress();
  EXPECT_EQ(d.review()->at("x|read"), "999 3 5 2 0 2 300 0 2");
  EXPECT_EQ(d.review()->at("@new"), "2026-12-19 1");
  EXPECT_EQ(d.review()->count("z|listen"), 1u);
}
