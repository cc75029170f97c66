/*
 * Runs lotcheck on four small tables made in a temporary folder and compares its answer, its
 * messages and the areas it leaves open. make writes the tables through a session of its own, and
 * session_ then sees them only through the openers.
 */
#include "data/maintenance/lot_check.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace data {
namespace {

class LotCheckTest : public tst::TempDirTest {
 protected:
  void make(int stoc_width) {
    folders_.set(FolderRole::dpath, dir().string());
    rt::Session s;
    for (const char* t : {"tran", "stoc", "kstoc", "tr"}) {
      // Only stoc takes the width asked for; the other three keep 8, so make(10) gives exactly one
      // mismatch against 8.
      const int w = std::string(t) == "stoc" ? stoc_width : 8;
      ASSERT_TRUE(
          s.create_table(dir().string() + "/" + t + ".dbf", {{"artnr", 'N', 8}, {"lot", 'C', w}}));
    }
  }

  rt::Session session_;
  FolderRoles folders_;
  lib::ScriptedMessages messages_;
};

TEST_F(LotCheckTest, OneWrongTableIsNamedThenTheStructureMessage) {
  make(10);
  TableOpeners o(session_, folders_, messages_);
  // A selected cursor that has nothing to do with the check shows whether the selection comes
  // back.
  ASSERT_TRUE(session_.create_cursor("mine", "x N(1)"));
  auto ok = lotcheck(o, session_, messages_, 8);
  ASSERT_TRUE(ok) << ok.error().message;
  EXPECT_FALSE(*ok);
  const std::vector<std::string> expected = {
      "Lungimea campului \"LOT\" din STOC.DBF =10 in loc de 8 Apasati o tasta...",
      "Eroare la structura datelor (=> actsru) .. Apasati o tasta..."};
  std::vector<std::string> shown;
  for (const auto& m : messages_.shown()) {
    // Shown entries with empty text are left out of the comparison.
    if (!m.text.empty()) shown.push_back(m.text);
  }
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(session_.alias(), "MINE");
  EXPECT_FALSE(session_.used("stoc"));  // opened here, closed again
}

TEST_F(LotCheckTest, AllRightWidthsPassSilently) {
  make(8);
  TableOpeners o(session_, folders_, messages_);
  ASSERT_TRUE(o.dcu("stoc", "stoc"));
  EXPECT_TRUE(lotcheck(o, session_, messages_, 8).value());
  EXPECT_TRUE(session_.used("stoc"));  // open before, left open
  for (const auto& m : messages_.shown()) EXPECT_TRUE(m.text.empty()) << m.text;
}

}  // namespace
}  // namespace data
