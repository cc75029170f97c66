/*
 * Checks the level tables row by row, then the keys built from step numbers. Expected keys are
 * written out in full, so their blanks fix the layout of eleven characters.
 */
#include "shell/helpers/flow_levels.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

TEST(FlowLevels, LevelTables) {
  struct Row {
    int page;
    // ekind and eform are the document being entered. They change the outcome for va FA on page 4:
    // step 4 without them, step 1 with va BO.
    const char *kind, *form, *ekind, *eform;
    int step;
  };
  const Row rows[] = {
      {2, "fc", "OF", "", "", 1}, {2, "fc", "CD", "", "", 2},     {2, "fc", "cd", "", "", 0},
      {3, "rp", "fa", "", "", 1}, {3, "rp", "FA", "", "", 0},     {3, "re", "FA", "", "", 2},
      {4, "re", "FA", "", "", 1}, {4, "va", "FA", "", "", 4},     {4, "va", "FA", "va", "BO", 1},
      {4, "va", "BO", "", "", 4}, {4, "va", "BO", "va", "BO", 4}, {5, "cc", "OF", "", "", 4},
      {5, "va", "XX", "", "", 4}, {5, "fc", "OF", "", "", 0},     {5, "re", "FA", "", "", 4},
      {6, "fc", "OF", "", "", 1}, {6, "fc", "CD", "", "", 2},     {6, "rx", "ZZ", "", "", 3},
      {6, "re", "AB", "", "", 4}, {7, "fc", "OF", "", "", 0},
  };
  for (const Row& r : rows)
    EXPECT_EQ(FlowLevels(r.page).level(r.kind, r.form, r.ekind, r.eform), r.step)
        << r.page << " " << r.kind << r.form << " entering " << r.ekind << r.eform;
}

TEST(FlowLevels, StepKeys) {
  FlowLevels p2(2);
  p2.nr[1] = 15;
  // Seven digits fill the number's place, leaving no blank after the form.
  p2.nr[2] = 1234567;
  EXPECT_EQ(p2.xkey(1), "fcOF     15");
  EXPECT_EQ(p2.xkey(2), "fcCD1234567");
  EXPECT_EQ(p2.xkey(3), "");
  EXPECT_TRUE(p2.multiflow());

  FlowLevels p6(6);
  p6.nr[2] = 88;
  EXPECT_EQ(p6.xkey(1), "");
  p6.setkey(2);
  EXPECT_EQ(p6.key, "fcCD     88");
  EXPECT_EQ(p6.kft, "fc");
  EXPECT_EQ(p6.knd, 88);

  FlowLevels p4(4);
  // Page 4 takes its source from these two fields; with an empty kind the key would be empty too.
  p4.ft01 = "re";
  p4.fd01 = "FA";
  p4.nr[1] = 3;
  EXPECT_EQ(p4.xkey(1), "reFA      3");
  FlowLevels p5(5);
  p5.nr[1] = 9;
  EXPECT_EQ(p5.xkey(1), "reSD      9");
  FlowLevels p3(3);
  p3.nr[1] = 1;
  EXPECT_EQ(p3.xkey(1), "rpfa      1");
}

TEST(FlowLevels, FirstKeyOnlyOnAnEmptyChain) {
  FlowLevels p2(2);
  EXPECT_TRUE(p2.chkfirstkey(40));
  EXPECT_EQ(p2.key, "fcOF     40");
  EXPECT_FALSE(p2.chkfirstkey(41));
  // The refused second call must leave the number and the key of the first in place.
  EXPECT_EQ(p2.nr[1], 40);
  EXPECT_EQ(p2.key, "fcOF     40");
}

}  // namespace
}  // namespace shell
