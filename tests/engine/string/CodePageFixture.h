#pragma once
// Fills the character tables for one code page for the length of a test and restores the
// tables of the code page in use before.
#include <gtest/gtest.h>

#include "string/CharTables.h"

namespace XNTest {
template <XN::CodePage Page> class WithCodePage : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = XN::CharTablesCodePage();
    XN::InitCharTables(Page);
  }
  void TearDown() override { XN::InitCharTables(saved_); }

 private:
  XN::CodePage saved_ = XN::CodePage::Windows1252;
};
}  // namespace XNTest
