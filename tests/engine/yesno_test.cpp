#include <gtest/gtest.h>

#include <string>

#include "dialog_fixture.h"
#include "engine/yesno.h"

namespace {

class YesNoTest : public dialogfix::DialogTest {
 protected:
  static ElementRec& Element(i16 id) { return gYesNoScreen[FindElementById(id, gYesNoScreen, gYesNoScreenCount)]; }
};

TEST_F(YesNoTest, HintFollowsThePointer) {
  YesNoButtonEnter(&Element(2));
  EXPECT_EQ(Element(4).value, 29u);
  YesNoYesLeave(&Element(2));
  EXPECT_EQ(Element(4).value, 28u);
  YesNoButtonEnter(&Element(3));
  EXPECT_EQ(Element(4).value, 48u);
  ShowNoButtonPressed(&Element(3));
  EXPECT_EQ(Element(3).value, 54u);
  YesNoNoLeave(&Element(3));
  EXPECT_EQ(Element(3).value, 55u);
  EXPECT_EQ(Element(4).value, 28u);
}

TEST_F(YesNoTest, PanelIsCentredOnTheScreen) {
  const ElementRec& panel = gYesNoScreen[0];
  EXPECT_EQ(panel.x, 320 - (panel.w - 1) / 2);
  EXPECT_EQ(Element(2).x, panel.x + 51);
  EXPECT_EQ(Element(3).y, panel.y + 91);
  EXPECT_EQ(Element(2).hotKey, dialogfix::kYesKey);
  EXPECT_EQ(Element(3).hotKey, dialogfix::kNoKey);
}

TEST_F(YesNoTest, ListPickAndDisbandScreensAreBuiltButInert) {
  DefineListPickScreen();
  DefineDisbandScreen();
  EXPECT_EQ(gListPickScreenCount, 12u);
  EXPECT_EQ(gDisbandScreenCount, 5u);
  EXPECT_EQ(gListPickScreen[2].w, 300);
  EXPECT_EQ(gListPickScreen[11].y - gListPickScreen[2].y, 99);
  EXPECT_EQ(gListPickScreen[11].value, 9u);
  EXPECT_EQ(gDisbandScreen[2].x, gYesNoScreen[2].x);
}

}  // namespace
