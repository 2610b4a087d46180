// The update check: version comparison, the catalogue against a local HTTP
// server, and delivery to the page through a stand-in page channel.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "core/update.h"
#include "core/worker_pool.h"
#include "fake_channel.h"
#include "fixture_server.h"

using namespace std::chrono_literals;
using vl::update::compareVersions;

namespace {

// Each row is one pair of version texts with the sign compareVersions must return for it.
TEST(UpdateVersions, CompareVersions) {
  struct Case {
    const char* a;
    const char* b;
    int want;
  } cases[] = {
      {"1.10", "1.9", 1},       {"1.6", "1.6.0", 0},   {"2", "1.9.9", 1},      {"1.6-beta", "1.6", -1},
      {"1.7", "1.6", 1},        {"1.6", "1.7", -1},    {"1.6.1", "1.6", 1},    {" 1 . 7 ", "1.7", 0},
      {"", "0", 0},             {"", "0.1", -1},       {"1.-1", "1.0", -1},    {"1.x", "1.0", 0},
      {"1..2", "1.0.2", 0},     {"10", "9", 1},
      // Numbers of any length, a leading "v", pre-releases below their release.
      {"99999999999999999999", "1.6", 1},  {"1.99999999999999999999", "1.99999999999999999998", 1},
      {"100000000000000000000", "99999999999999999999", 1},  {"007", "7", 0},
      {"v2.0", "1.6", 1},       {"V1.6", "1.6", 0},    {"v2", "1", 1},         {"version", "0", 0},
      {"1.7-beta", "1.6", 1},   {"1.6-rc.1", "1.6-beta.2", 1},  {"1.6-beta.10", "1.6-beta.2", 1},
      {"1.6-beta", "1.6-beta.1", -1},  {"1.6-1", "1.6-beta", -1},  {"1.6+build.5", "1.6", 0},
      {"+2", "2", -1},  // build data only: no release number
  };
  for (const auto& c : cases) {
    EXPECT_EQ(compareVersions(c.a, c.b), c.want) << '"' << c.a << "\" vs \"" << c.b << '"';
    // With the arguments swapped the sign must flip, so one row tests both directions: "1.10"
    // against "1.9" gives 1, and "1.9" against "1.10" gives -1.
    EXPECT_EQ(compareVersions(c.b, c.a), -c.want) << '"' << c.b << "\" vs \"" << c.a << '"';
  }
}

TEST(UpdateSite, BuiltInAddressAndEnvironmentOverride) {
  auto site = vl::update::siteFor("https://example.test/");
  EXPECT_EQ(site.catalogueUrl, "https://example.test/api/content");
  EXPECT_EQ(site.storeUrl, "https://example.test/app?id=velmora-language");

  const char* saved = std::getenv("VELMORA_SITE_URL");
  // The value is copied before setenv, which may invalidate the pointer that getenv returned.
  std::string keep = saved ? saved : "";
  // The override ends in a slash and siteBase() must drop it, since siteFor adds its own paths to
  // the base.
  setenv("VELMORA_SITE_URL", "http://127.0.0.1:9/shop/", 1);
  EXPECT_EQ(vl::update::siteBase(), "http://127.0.0.1:9/shop");
  setenv("VELMORA_SITE_URL", "", 1);
  EXPECT_EQ(vl::update::siteBase().rfind("https://", 0), 0u) << "an empty override keeps the built-in site";
  // A variable that was unset before is removed again rather than left empty, so later tests see
  // the environment as it was.
  if (saved) setenv("VELMORA_SITE_URL", keep.c_str(), 1);
  else unsetenv("VELMORA_SITE_URL");
}

// A body file in the test's temporary folder.
std::string writeBody(const std::string& name, const std::string& bytes) {
  // The process id in the name keeps two runs of the tests at the same time from sharing a file.
  auto path = std::filesystem::temp_directory_path() / ("vl-update-test-" + std::to_string(getpid()) + "-" + name);
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the server is given the path.
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

// The version goes into the JSON text unescaped, so callers must not pass quotes or backslashes.
std::string catalogue(const std::string& version) {
  return R"({"apps":[{"id":"velmora-language","version":")" + version + R"("}]})";
}

TEST(UpdateCheck, CatalogueOutcomes) {
  constexpr size_t kLimit = 2097152;
  // Exactly 2 MiB of valid catalogue followed by bytes that would spoil it:
  // only the first 2 MiB may be read.
  std::string atLimit = catalogue("1.7");
  // JSON allows white space after the document, so padding with spaces keeps the first 2097152
  // bytes valid. One byte read beyond them would be the "g" of "garbage" and make the parse fail.
  atLimit.resize(kLimit, ' ');
  std::string atLimitFile = writeBody("at-limit", atLimit + "garbage");
  // A valid catalogue one byte over the limit: cut, so no longer a document.
  std::string over = R"({"pad":")" + std::string(kLimit, 'x') + R"(","apps":[{"id":"velmora-language","version":"1.7"}]})";
  // The pad string alone is as long as the limit, so the cut falls inside it: the string never
  // ends and "apps" is not reached.
  std::string overFile = writeBody("over", over);

  // Each path prefix plays a separate shop, so one server covers all the outcomes. The bodies also
  // fix the matching rules: the id is compared with its case, the first entry with the id wins,
  // and the version must be a string.
  FixtureServer server(nlohmann::json{
      {"/newer/api/content", {{"body", R"({"name":"shop","apps":[{"id":"other","version":"9.9"},{"id":"velmora-language","version":"  1.7 \t"}]})"}}},
      {"/same/api/content", {{"body", catalogue("1.6")}}},
      {"/missing/api/content", {{"body", R"({"apps":[{"id":"Velmora-Language","version":"2.0"}]})"}}},
      {"/empty/api/content", {{"body", catalogue("   ")}}},
      {"/busy/api/content", {{"status", 503}, {"body", catalogue("1.7")}}},
      {"/html/api/content", {{"body", "<html>maintenance</html>"}}},
      {"/wrongtype/api/content", {{"body", R"({"apps":[{"id":"velmora-language","version":1.7}]})"}}},
      {"/first/api/content", {{"body", R"({"apps":[{"id":"velmora-language","version":"1.6"},{"id":"velmora-language","version":"3.0"}]})"}}},
      {"/atlimit/api/content", {{"bodyFile", atLimitFile}}},
      {"/over/api/content", {{"bodyFile", overFile}}},
  });
  const std::string q = "\"velmora-language\"";
  struct Case {
    const char* name;
    bool updateNeeded;
    std::string latest;
    std::string error;  // exact message; a trailing '*' means "begins with"
  } cases[] = {
      {"newer", true, "1.7", ""},
      {"same", false, "1.6", ""},
      {"missing", false, "", "update check: " + q + " not found in catalogue"},
      {"empty", false, "", "update check: no version listed for " + q},
      {"busy", false, "", "update check: GET " + server.base() + "/busy/api/content: HTTP 503"},
      {"html", false, "", "update check: bad catalogue: *"},
      {"wrongtype", false, "", "update check: bad catalogue: *"},
      {"first", false, "1.6", ""},
      {"atlimit", true, "1.7", ""},
      {"over", false, "", "update check: bad catalogue: *"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The case's name is the path prefix, so "newer" leads to the base plus /newer/api/content.
    auto site = vl::update::siteFor(server.base() + "/" + c.name);
    // The capture spans only runCheck, so the log holds what that one check wrote.
    StderrCapture capture;
    auto info = vl::update::runCheck(site);
    std::string log = capture.finish();
    EXPECT_EQ(info.updateNeeded, c.updateNeeded);
    EXPECT_EQ(info.currentVersion, "1.6");
    EXPECT_EQ(info.latestVersion, c.latest);
    EXPECT_EQ(info.url, server.base() + "/" + c.name + "/app?id=velmora-language");
    if (!c.error.empty() && c.error.back() == '*') {
      // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
      // Only the prefix is compared because the parser's own wording follows it.
      EXPECT_EQ(info.error.rfind(c.error.substr(0, c.error.size() - 1), 0), 0u) << info.error;
    } else {
      EXPECT_EQ(info.error, c.error);
    }
    // The expected line is built from the result and must match exactly, including the space after
    // "updateNeeded=". For "newer" it is "vlCheckUpdate: current=1.6 latest=1.7 updateNeeded=
    // true".
    std::string wantLog = info.error.empty() ? "vlCheckUpdate: current=1.6 latest=" + c.latest +
                                                   " updateNeeded= " + (c.updateNeeded ? "true" : "false") + "\n"
                                             : "vlCheckUpdate: " + info.error + "\n";
    EXPECT_EQ(log, wantLog);
  }
  auto seen = server.waitRequests(1);
  // An assertion that stops the test, because the lines below index the first request.
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[0]["method"], "GET");
  EXPECT_EQ(seen[0]["headers"]["user-agent"], "Mozilla/5.0 (Windows NT 10.0; Win64; x64) VelmoraLanguage");
  EXPECT_EQ(seen[0]["headers"]["accept"], "application/json,*/*");
  std::filesystem::remove(atLimitFile);
  std::filesystem::remove(overFile);
}

TEST(UpdateCheck, TransportFailureCarriesTheClientsMessage) {
  int port;
  {
    FixtureServer server(nlohmann::json::object());
    port = server.port();
  }  // nothing listens there now
  auto info = vl::update::runCheck(vl::update::siteFor("http://127.0.0.1:" + std::to_string(port)));
  EXPECT_FALSE(info.updateNeeded);
  EXPECT_EQ(info.latestVersion, "");
  EXPECT_EQ(info.error.rfind("update check: ", 0), 0u);
  // The client's wording is not fixed here, so the test asks only that some text follows the
  // prefix and that it is not blamed on the catalogue.
  EXPECT_GT(info.error.size(), std::string("update check: ").size());
  EXPECT_EQ(info.error.find("bad catalogue"), std::string::npos);
}

TEST(UpdateCheck, EncodingKeepsKeyOrderAndOmitsAnEmptyError) {
  vl::update::UpdateInfo ok{true, "1.6", "1.7", "https://s/app?id=velmora-language", ""};
  EXPECT_EQ(vl::update::encodeUpdateInfo(ok),
            R"({"updateNeeded":true,"currentVersion":"1.6","latestVersion":"1.7","url":"https://s/app?id=velmora-language"})");
  // The message holds a quote, a line feed and the byte 0xFF, which is not valid UTF-8. The first
  // two must come out escaped and the last as U+FFFD, the bytes EF BF BD.
  vl::update::UpdateInfo failed{false, "1.6", "", "u", "update check: \"x\"\n\xff"};
  EXPECT_EQ(vl::update::encodeUpdateInfo(failed),
            "{\"updateNeeded\":false,\"currentVersion\":\"1.6\",\"latestVersion\":\"\",\"url\":\"u\","
            "\"error\":\"update check: \\\"x\\\"\\n\xEF\xBF\xBD\"}");
}

TEST(UpdateCheck, PageFunctionRepliesFirstThenDeliversOnceEachCheck) {
  FixtureServer server(nlohmann::json{{"/api/content", {{"body", catalogue(" 1.7 ")}, {"delayMs", 100}}}});
  auto site = vl::update::siteFor(server.base());
  vl::WorkerPool pool(2);

  // Without a page channel nothing starts.
  EXPECT_EQ(vl::update::vlCheckUpdate(vl::PageChannel{}, site, pool), "");
  // Long enough for a wrongly started check to reach the server and be noticed.
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(server.requests().empty());

  FakeWindow window;
  auto channel = window.channel();
  EXPECT_EQ(vl::update::vlCheckUpdate(channel, site, pool), "");
  EXPECT_EQ(vl::update::vlCheckUpdate(channel, site, pool), "");
  // Only the starts are queued: no request leaves before the window thread
  // has run them, i.e. after the calls' own replies.
  EXPECT_EQ(window.queued(), 2u);
  // The pool has idle workers all this time, so an empty request list shows that the queued starts
  // are what holds the checks back.
  std::this_thread::sleep_for(150ms);
  EXPECT_TRUE(server.requests().empty());

  // The catalogue lists " 1.7 " with spaces, and the script must carry it trimmed.
  const std::string want =
      R"(window.__vlUpdateResult({"updateNeeded":true,"currentVersion":"1.6","latestVersion":"1.7","url":")" +
      server.base() + R"(/app?id=velmora-language"});)";
  StderrCapture capture;
  // Pumping runs the two queued starts and collects the scripts their checks deliver. Both checks
  // yield the same script, so the order in which they finish does not matter.
  auto scripts = window.pumpFor(2s);
  capture.finish();
  ASSERT_EQ(scripts.size(), 2u);
  EXPECT_EQ(scripts[0], want);
  EXPECT_EQ(scripts[1], want);
  EXPECT_EQ(server.waitRequests(2).size(), 2u);
}

}  // namespace
