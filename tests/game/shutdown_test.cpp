// What outlives the heap after a shut-down: nothing the next start-up in the same process could
// draw into or walk.
#include <gtest/gtest.h>

#include "engine/graph.h"
#include "engine/screens.h"
#include "engine/startup.h"
#include "frontend/program_fixture.h"
#include "game/init.h"
#include "screens/gamescreen_state.h"

namespace {

class ShutDownTest : public programfix::ProgramTest {};

TEST_F(ShutDownTest, TheCursorAndTheScreensLetGoOfTheHeap) {
  ASSERT_NE(gMouseSaveBuffer, nullptr);
  ASSERT_NE(gMainGameScreen, nullptr);
  ShutDownGame();
  EXPECT_EQ(gMouseSaveBuffer, nullptr);
  EXPECT_EQ(gMouseSaveBufferSize, 0u);
  EXPECT_EQ(gMouseShapes, nullptr);
  EXPECT_EQ(+gCursorRect.right, 0);
  EXPECT_EQ(gMainGameScreen, nullptr);
  EXPECT_EQ(gCurrentScreen, nullptr);
  // A second start-up in the same process draws its cursor into its own blocks.
  AllowShutDownAgainForTest();
  ASSERT_EQ(InitGame(nullptr, 1), 1);
  EXPECT_NE(gMouseSaveBuffer, nullptr);
  EXPECT_NE(gMainGameScreen, nullptr);
}

}  // namespace
