#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialog_fixture.h"
#include "engine/fieldedit.h"
#include "platform/dialogs.h"

namespace {

class FieldEditTest : public dialogfix::DialogTest {
 protected:
  void SetUp() override {
    dialogfix::DialogTest::SetUp();
    field_ = shapefix::BuildShapeFile(
        {shapefix::FrameFromPicture(0, 0, std::vector<std::vector<int>>(20, std::vector<int>(60, 2))),
         shapefix::FrameFromPicture(0, 0, std::vector<std::vector<int>>(4, std::vector<int>(4, 2)))});
    gWin32DialogOpen = 0;
  }
  static constexpr i32 kWide = 0, kTiny = 1;
  std::vector<u8> field_;
};

TEST_F(FieldEditTest, TemplatePlacesTheDialogAndItsEditControl) {
  u8 block[kEditTextTemplateSize] = {};
  const u32 size = BuildEditTextTemplate(block, GetDialogBaseUnits());
  DialogLayout layout;
  ASSERT_TRUE(ReadDialogTemplate(block, size, GetDialogBaseUnits(), &layout));
  EXPECT_EQ(layout.x, 160);
  EXPECT_EQ(layout.y, 120);
  EXPECT_EQ(layout.w, 322);
  EXPECT_EQ(layout.h, 244);
  ASSERT_EQ(layout.items.size(), 1u);
  EXPECT_EQ(layout.items[0].id, 300);
  EXPECT_EQ(layout.items[0].classAtom, kEditClassAtom);
  EXPECT_EQ(layout.items[0].x, 30);
  EXPECT_EQ(layout.items[0].y, 45);
  EXPECT_EQ(layout.items[0].w, 263);
  EXPECT_EQ(layout.items[0].h, 135);
  EXPECT_EQ(AlignDword(block + 5), block + 8);
}

TEST_F(FieldEditTest, TextDialogOkHandsBackTheText) {
  Type("cd");
  Click(330, 318);  // OK: client (170, 198)
  char out[8] = "zzzzzzz";
  EXPECT_EQ(EditTextDialog(nullptr, "Description", "ab", out, 3), 3u);
  EXPECT_STREQ(out, "abc");
  EXPECT_EQ(gWin32DialogOpen, 0u);
}

TEST_F(FieldEditTest, TextDialogCancelLeavesTheBufferAlone) {
  Type("cd");
  Click(410, 318);  // Cancel: client (250, 198)
  char out[8] = "keep";
  EXPECT_EQ(EditTextDialog(nullptr, "Description", "ab", out, 7), 0u);
  EXPECT_STREQ(out, "keep");
  gWin32DialogOpen = 1;
  EXPECT_EQ(EditTextDialog(nullptr, "Description", "ab", out, 7), 0u) << "one dialog at a time";
  gWin32DialogOpen = 0;
}

TEST_F(FieldEditTest, ReleaseAwayFromThePressedButtonDoesNothing) {
  PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, 318 << 16 | 330);
  PostMessage(WM_LBUTTONUP, 0, 318 << 16 | 200);  // released beside it
  PostMessage(WM_LBUTTONUP, 0, 318 << 16 | 330);  // a release alone is no click
  Type("c");
  Click(330, 318);
  char out[8] = "";
  EXPECT_EQ(EditTextDialog(nullptr, "", "ab", out, 7), 3u);
  EXPECT_STREQ(out, "abc") << "only the full click ended it";
}

}  // namespace
