// Settings and progress files over real files in a temporary home folder.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/fileio.h"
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
  for (const char* bad : {"not json", R"({"theme":5})", R"({"audio_mode":["web"]})", "", "[]"}) {
    Store store(home_);
    put(store.configPath(), R"({"theme":"ocean"})");
    store.loadConfig();
    std::string reply = store.bridgeSaveSettings(bad);
    EXPECT_EQ(reply.rfind(R"({"error":")", 0), 0u) << bad << " -> " << reply;
    EXPECT_EQ(store.config(), (vl::Config{"ocean", "server", "ja"}));
    EXPECT_EQ(get(store.configPath()), R"({"theme":"ocean"})");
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

TEST_F(TempHome, BadProgressFilesLoadEmptyOrLenientlyAndStayOnDisk) {
  struct Case {
    std::string file;
    size_t entries;
  };
  const Case cases[] = {
      {"garbage{", 0},
      {R"({"entries":null})", 0},
      {R"({"entries":{"あ":{"learned":"yes","stars":2.5,"last_score":40,"favorite":true}}})", 1},
      {R"({"entries":{"あ":{"stars":1}},"entries2":5})", 1},
      {std::string(R"({"entries":{"あ":)"), 0},  // truncated
  };
  for (const auto& c : cases) {
    Store store(home_);
    put(store.progressPath(), c.file);
    store.loadProgress();
    EXPECT_EQ(store.progress()->size(), c.entries) << c.file;
    EXPECT_EQ(get(store.progressPath()), c.file);
  }
  Store lenient(home_);
  put(lenient.progressPath(), cases[2].file);
  lenient.loadProgress();
  EXPECT_EQ(lenient.progress()->at("あ"), (vl::ProgressEntry{false, 0, 40, true}));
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

TEST_F(TempHome, FailedWriteKeepsThePreviousFileAndStillRepliesOk) {
  Store store(home_);
  const std::string before = R"({"entries":{"ア":{"learned":true}}})";
  put(store.progressPath(), before);
  store.loadProgress();
  // Simulate a full disk: no file may grow beyond 16 bytes.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit tiny = old;
  tiny.rlim_cur = 16;
  setrlimit(RLIMIT_FSIZE, &tiny);
  std::string reply = store.bridgeSaveProgress(R"({"entries":{"あ":{"stars":3},"い":{"stars":2}}})");
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(reply, R"({"status":"ok"})");
  EXPECT_EQ(store.progress()->size(), 2u);  // the change stays in memory
  EXPECT_EQ(get(store.progressPath()), before);
  for (const auto& e : fs::directory_iterator(home_))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
  // The next successful save writes the whole current state.
  store.saveProgress();
  EXPECT_NE(get(store.progressPath()).find("\"い\""), std::string::npos);
}

TEST(AtomicWrite, FailsCleanlyWhenTheFolderIsMissing) {
  EXPECT_FALSE(vl::writeFileAtomic("/nonexistent-folder-vl/x.json", "{}"));
}
