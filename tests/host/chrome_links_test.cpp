// vlOpenURL hands only web addresses to the browser launcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/open_url.h"

TEST(OpenURL, OnlyWebAddressesAreLaunchedAndTheReplyIsAlwaysOk) {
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
    reply = vl::openURL(c.target, [&](const std::string& url) { launched.push_back(url); });
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(reply, "ok") << c.target;
    if (c.launched) {
      ASSERT_EQ(launched.size(), 1u) << c.target;
      EXPECT_EQ(launched[0], c.target);
    } else {
      EXPECT_TRUE(launched.empty()) << c.target;
    }
  }
}
