// vlOpenURL hands only web addresses to the browser launcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/open_url.h"

// Only web addresses reach the launcher; the reply says "ok" only when it
// started a browser, and otherwise carries the reason for the page to show.
TEST(OpenURL, OnlyWebAddressesAreLaunchedAndTheReplySaysWhatHappened) {
  struct Case {
    std::string target;
    bool launched;
  } cases[] = {
      {"https://velmora.app/app?id=velmora-language", true},
      {"http://example.test/", true},
      {"HTTPS://Example.test/x#frag", true},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"file:///etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"C:\\Windows\\System32\\calc.exe", false},
      {"ms-settings:speech", false},
      {"javascript:alert(1)", false},
      {"mailto:a@b.test", false},
      {"smb://server/share", false},
      {" https://example.test/", false},
      {"https://example.test/a b", false},
      {"https://example.test/\n--flag", false},
      {"", false},
  };
  for (const auto& c : cases) {
    std::vector<std::string> launched;
    std::string reply;
    testing::internal::CaptureStderr();
    reply = vl::openURL(c.target, [&](const std::string& url, std::string&) {
      launched.push_back(url);
      return true;
    });
    testing::internal::GetCapturedStderr();
    if (c.launched) {
      EXPECT_EQ(reply, "ok") << c.target;
      ASSERT_EQ(launched.size(), 1u) << c.target;
      EXPECT_EQ(launched[0], c.target);
    } else {
      EXPECT_EQ(reply, R"x({"error":"not a web address (only http and https addresses are opened)"})x") << c.target;
      EXPECT_TRUE(launched.empty()) << c.target;
    }
  }
  // A launcher that fails (no browser installed, or it could not be started).
  testing::internal::CaptureStderr();
  const std::string reply = vl::openURL("https://velmora.app/", [](const std::string&, std::string& error) {
    error = "Failed to execute child process \u201cfirefox\u201d (No such file or directory)";
    return false;
  });
  EXPECT_NE(testing::internal::GetCapturedStderr().find("vlOpenURL: Failed to execute"), std::string::npos);
  EXPECT_EQ(nlohmann::json::parse(reply)["error"],
            "the browser could not be started: Failed to execute child process \u201cfirefox\u201d (No such file or directory)");
}
