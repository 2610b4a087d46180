// Reading the page's asset pack as the page build writes it (ui/assets.mjs).
#include <gtest/gtest.h>

#include <string>

#include "core/file_pack.h"

using vl::packedFile;

TEST(FilePack, FindsEachFileAndNothingElse) {
  const std::string last("assets/c.woff\n4\n\n\0\nx", 20);  // bytes with a line feed and a zero
  const std::string pack = std::string("assets/a.woff2\n3\nabc") + "assets/b.woff2\n0\n" + last;
  EXPECT_EQ(packedFile(pack, "assets/a.woff2"), "abc");
  EXPECT_EQ(packedFile(pack, "assets/b.woff2"), "");
  EXPECT_EQ(packedFile(pack, "assets/c.woff"), std::string("\n\0\nx", 4));
  EXPECT_FALSE(packedFile(pack, "assets/a"));
  EXPECT_FALSE(packedFile(pack, "abc"));  // file contents are never taken for names
  EXPECT_FALSE(packedFile("", "assets/a.woff2"));
}

TEST(FilePack, RefusesAPackCutShortOrMalformed) {
  for (const char* pack : {"assets/a.woff2\n4\nabc", "assets/a.woff2\n3", "assets/a.woff2\n\nabc",
                           "assets/a.woff2\n-1\nabc", "assets/a.woff2\n99999999999999999999\nabc"}) {
    EXPECT_FALSE(packedFile(pack, "assets/a.woff2")) << pack;
  }
  // A broken entry hides nothing before it.
  EXPECT_EQ(packedFile("x\n1\nyz\n9\n", "x"), "y");
}

TEST(FilePack, TheIndexHoldsWhatLookupsFind) {
  const std::string last("assets/c.woff\n4\n\n\0\nx", 20);
  for (const std::string& pack : {std::string("assets/a.woff2\n3\nabc") + "assets/b.woff2\n0\n" + last,
                                  std::string("x\n1\nyz\n9\n"), std::string()}) {
    auto index = vl::packIndex(pack);
    size_t found = 0;
    for (const char* name : {"assets/a.woff2", "assets/b.woff2", "assets/c.woff", "x", "z"}) {
      auto file = packedFile(pack, name);
      ASSERT_EQ(index.contains(name), file.has_value()) << name;
      if (file) {
        EXPECT_EQ(index.at(name), *file) << name;
        EXPECT_EQ(index.at(name).data(), file->data()) << "the index points into the pack";
        ++found;
      }
    }
    EXPECT_EQ(index.size(), found);
  }
}

TEST(FilePack, MediaTypes) {
  EXPECT_STREQ(vl::mediaTypeOf("assets/a.woff2"), "font/woff2");
  EXPECT_STREQ(vl::mediaTypeOf("assets/a.woff"), "font/woff");
  EXPECT_STREQ(vl::mediaTypeOf("assets/a"), "application/octet-stream");
}
