// The attack-odds pop-up's art holds both flags above the two loss numbers.
#include <gtest/gtest.h>

#include "engine/draw.h"
#include "engine/vfx.h"
#include "kit.h"

namespace {

// Both flags start 12 pixels down, the attacker's at x = 11 and the defender's at x = 36, so a
// flag may be at most 25 wide; on a 62-pixel plate the second would then end at 61.
TEST(ExpectedLossArt, FlagsAndNumbersFitThePlate) {
  const datakit::Kit kit = datakit::BuildKit();
  const datakit::FileEntry* plate = kit.Find("exptloss.shp");
  const datakit::FileEntry* flags = kit.Find("flagssm.shp");
  ASSERT_NE(plate, nullptr);
  ASSERT_NE(flags, nullptr);
  const i32 w = GetShapeWidth(plate->bytes.data(), 0);
  const i32 h = GetShapeHeight(plate->bytes.data(), 0);
  EXPECT_NEAR(w, 62, 4);
  EXPECT_NEAR(h, 50, 4);
  for (u32 f = 0; f < GetShapeCount(flags->bytes.data()); ++f) {
    const i32 fw = GetShapeWidth(flags->bytes.data(), static_cast<i32>(f));
    const i32 fh = GetShapeHeight(flags->bytes.data(), static_cast<i32>(f));
    EXPECT_LE(11 + fw, 36) << "the attacker's flag stays left of the defender's, frame " << f;
    EXPECT_LE(36 + fw, w) << f;
    // The bottom 20 rows are kept for the numbers: a plate 50 high leaves 50 - 20 - 12 = 18 rows
    // for a flag.
    EXPECT_LE(12 + fh, h - 20) << "the flags stay above the numbers, frame " << f;
  }
}

}  // namespace
