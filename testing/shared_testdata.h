// The folder of fixtures that other programs wrote, shared beside the project and read in
// place: TARVEL_SHARED_TESTDATA when set, otherwise ../shared/testdata beside the checkout.
// A clone of the project alone has no such folder; a test that needs it then skips with one
// line saying where it looked, unless TARVEL_REQUIRE_SHARED is set (as the CI run does), where
// the missing folder fails the test instead.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tst {

std::filesystem::path shared_testdata();

// Empty when `relative` (a file or folder under shared_testdata(); the folder itself when
// empty) is there; otherwise the line naming what is missing and how to provide it.
std::string missing_shared(const std::filesystem::path& relative = {});

// Whether a missing shared fixture fails the test rather than skipping it.
bool shared_required();

}  // namespace tst

// In a test body or SetUp(): ends the test when the shared fixture `relative` is missing.
#define TST_NEED_SHARED(relative)                                                                  \
  do {                                                                                             \
    if (const std::string tst_missing_ = ::tst::missing_shared(relative); !tst_missing_.empty()) { \
      if (::tst::shared_required()) FAIL() << tst_missing_;                                        \
      GTEST_SKIP() << tst_missing_;                                                                \
    }                                                                                              \
  } while (0)
