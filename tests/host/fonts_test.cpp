// The system's font families as the page asks for them, with a face of the
// page's own registered as an application font so the answer does not hang
// on what the machine has installed.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app_window.h"

using Names = std::vector<std::string>;

TEST(FontFamilies, InstalledOnesComeBackInTheOrderAskedAndAsWritten) {
  ASSERT_TRUE(FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(VL_FIXTURE_FONT)));
  EXPECT_EQ(vl::installedFontFamilies({"Velmora No Such Family", "Vazirmatn", "VAZIRMATN", "Segoe UI Velmora"}),
            (Names{"Vazirmatn", "VAZIRMATN"}));
  // No name stands for a pattern or another family.
  EXPECT_EQ(vl::installedFontFamilies({"", "Vazir", "Vazirmatn,Inter", "Vazirmatn\n", "sans-serif"}), Names{});
}

TEST(FontFamilies, AskingIsBounded) {
  ASSERT_TRUE(FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(VL_FIXTURE_FONT)));
  Names many(vl::kFontFamiliesAsked, "Velmora No Such Family");
  many.push_back("Vazirmatn");
  EXPECT_EQ(vl::installedFontFamilies(many), Names{});
  EXPECT_EQ(vl::installedFontFamilies({std::string(vl::kFontFamilyNameMax + 1, 'V')}), Names{});
}
