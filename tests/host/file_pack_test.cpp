// Reading the page's asset pack as the page build writes it (ui/assets.mjs).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/file_pack.h"

namespace {
// The file `name` of `pack` as the host serves it: through the pack's index.
std::optional<std::string_view> find(std::string_view pack, const std::string& name) {
  auto index = vl::packIndex(pack);
  auto file = index.find(name);
  return file == index.end() ? std::nullopt : std::optional<std::string_view>(file->second);
}
}  // namespace

TEST(FilePack, FindsEachFileAndNothingElse) {
  const std::string last("assets/c.woff\n4\n\n\0\nx", 20);  // bytes with a line feed and a zero
  const std::string pack = std::string("assets/a.woff2\n3\nabc") + "assets/b.woff2\n0\n" + last;
  EXPECT_EQ(find(pack, "assets/a.woff2"), "abc");
  EXPECT_EQ(find(pack, "assets/b.woff2"), "");
  EXPECT_EQ(find(pack, "assets/c.woff"), std::string("\n\0\nx", 4));
  EXPECT_FALSE(find(pack, "assets/a"));
  EXPECT_FALSE(find(pack, "abc"));  // file contents are never taken for names
  EXPECT_FALSE(find("", "assets/a.woff2"));
  EXPECT_EQ(vl::packIndex(pack).size(), 3u);
  EXPECT_EQ(find(pack, "assets/a.woff2")->data(), pack.data() + 17) << "the index points into the pack";
}

TEST(FilePack, RefusesAPackCutShortOrMalformed) {
  for (const char* pack : {"assets/a.woff2\n4\nabc", "assets/a.woff2\n3", "assets/a.woff2\n\nabc",
                           "assets/a.woff2\n-1\nabc", "assets/a.woff2\n99999999999999999999\nabc"}) {
    EXPECT_TRUE(vl::packIndex(pack).empty()) << pack;
  }
  // A broken entry hides nothing before it.
  EXPECT_EQ(find("x\n1\nyz\n9\n", "x"), "y");
  EXPECT_EQ(vl::packIndex("x\n1\nyz\n9\n").size(), 1u);
}

TEST(FilePack, MediaTypes) {
  EXPECT_STREQ(vl::mediaTypeOf("assets/a.woff2"), "font/woff2");
  EXPECT_STREQ(vl::mediaTypeOf("assets/a.woff"), "font/woff");
  EXPECT_STREQ(vl::mediaTypeOf("data/en.json"), "application/json; charset=utf-8");
  EXPECT_STREQ(vl::mediaTypeOf("assets/a"), "application/octet-stream");
}
