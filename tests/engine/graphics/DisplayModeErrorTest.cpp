/*
 * Checks the names given to reset results and the messages with which a failed mode switch ends
 * the program.
 */
#include <gtest/gtest.h>

#include "graphics/DisplayModeError.h"

using namespace XN;

TEST(DisplayModeError, NamesTheResults) {
  EXPECT_STREQ(ResetResultName(RESET_OK), "RESET_OK");
  EXPECT_STREQ(ResetResultName(RESET_RENDER_TARGET_FAILED), "RESET_RENDER_TARGET_FAILED");
  // Values outside the named results, above or below, fall back to one fixed name.
  EXPECT_STREQ(ResetResultName(6), "RESET_UNKNOWN");
  EXPECT_STREQ(ResetResultName(-1), "RESET_UNKNOWN");
  EXPECT_EXIT(DisplayModeError(RESET_CUSTOM_LOST_FAILED, RESET_CUSTOM_LOST_FAILED), testing::ExitedWithCode(255),
              "^Can't set display mode: RESET_CUSTOM_LOST_FAILED\n$");
  EXPECT_EXIT(DisplayModeError(RESET_RENDER_TARGET_FAILED, RESET_OK), testing::ExitedWithCode(255),
              "^Can't set new display mode: RESET_RENDER_TARGET_FAILED\nCan't set old display mode: RESET_OK\n$");
  // The hint is added here because the old mode's result is the failed device reset.
  EXPECT_EXIT(DisplayModeError(RESET_OK, RESET_DEVICE_RESET_FAILED), testing::ExitedWithCode(255),
              "Can't set old display mode: RESET_DEVICE_RESET_FAILED\nDid you forget to delete IMAGE_RT Image in "
              "D.lost on DX9\\?\n$");
}
