// Embedded files: pages handed back to the system read the same afterwards,
// and memory outside the embedded files is never handed over.
#include <gtest/gtest.h>

#include <string>

#include "core/embedded.h"

TEST(Embedded, ReleasedPagesReadTheSameAndOnlyEmbeddedBytesAreReleased) {
  auto page = vl::embeddedFile("ui/index.html");
  ASSERT_TRUE(page.has_value());
  ASSERT_GT(page->size(), 3u * 4096u) << "a file spanning whole pages";
  const std::string before(*page);
  EXPECT_TRUE(vl::isEmbedded(*page));
  EXPECT_TRUE(vl::isEmbedded(page->substr(100, 9000)));
  EXPECT_FALSE(vl::isEmbedded(std::string_view(page->data() + 1, page->size())));

  vl::releaseEmbeddedPages(*page);
  EXPECT_TRUE(*page == before) << "dropped pages are read again from the executable";
  vl::releaseEmbeddedPages(page->substr(5000, 10000));  // a slice, twice over
  EXPECT_TRUE(*page == before);

  // The program's own memory (here, whole pages of a heap buffer) keeps its bytes.
  std::string heap(64 * 1024, 'x');
  EXPECT_FALSE(vl::isEmbedded(heap));
  vl::releaseEmbeddedPages(heap);
  EXPECT_EQ(heap, std::string(64 * 1024, 'x'));
}
