/*
 * Checks the rewriting rules through tables of inputs and expected results, without files or a
 * session. The early tests cover the single rules for names, paths, formulas, amounts and masks;
 * the layout test runs the mask and rounding rules together. Loops use EXPECT and, in nearly every
 * case, print the input, so one failing row does not hide the others.
 */
#include "nomenclatures/redenomination/redenomination_rules.h"

#include <gtest/gtest.h>

namespace nom {
namespace {

TEST(RedenominationRules, TheNewFolderIsTheOldNameAfterAnUnderscoreInEightCharacters) {
  // The first two rows share a result although the firms differ, because the cut drops the eighth
  // character of the name. Blanks are trimmed before the underscore is added; otherwise " ABC  "
  // would keep a blank behind it.
  const std::pair<const char*, const char*> cases[] = {
      {"FIRMA123", "_FIRMA12"}, {"FIRMA124", "_FIRMA12"}, {"ABC", "_ABC"},
      {" ABC  ", "_ABC"},       {"ABCDEFG", "_ABCDEFG"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(new_firm_folder(in), out) << in;
}

TEST(RedenominationRules, OnlyWholeFolderNamesEqualToTheFirmFolderAreReplaced) {
  struct Case {
    const char* path;
    const char* from;
    const char* to;
    const char* out;
  };
  // The rows mix both separators and both letter cases. "_%" keeps the case of the path, so repo
  // turns into _repo, while a fixed replacement such as "_FIRMA1" brings its own. "/vz/STRU"
  // covers a last component with no separator after it.
  const Case cases[] = {
      {"C:\\VZ\\FIRMA1\\DATE\\", "FIRMA1", "_FIRMA1", "C:\\VZ\\_FIRMA1\\DATE\\"},
      {"/vz/firma1/date/", "FIRMA1", "_FIRMA1", "/vz/_FIRMA1/date/"},
      // A folder whose name only contains the firm's is another folder.
      {"/vz/FIRMA1X/FIRMA1/", "FIRMA1", "_FIRMA1", "/vz/FIRMA1X/_FIRMA1/"},
      {"/vz/ARHFIRMA1/", "FIRMA1", "_FIRMA1", "/vz/ARHFIRMA1/"},
      {"C:\\VZ\\REPO\\", "REPO", "_%", "C:\\VZ\\_REPO\\"},
      {"/vz/repo/", "REPO", "_%", "/vz/_repo/"},
      {"/vz/REPORT/", "REPO", "_%", "/vz/REPORT/"},
      {"/vz/STRU", "STRU", "_%", "/vz/_STRU"},
      {"", "FIRMA1", "_FIRMA1", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(replace_component(c.path, c.from, c.to), c.out) << c.path;
}

TEST(RedenominationRules, TheSettingsOfTheNewFirmByVariant) {
  FirmPaths old;
  old.apath = "C:\\VZ\\FIRMA123\\ARHI\\";
  old.dpath = "C:\\VZ\\FIRMA123\\DATE\\";
  old.ppath = "C:\\VZ\\FIRMA123\\";
  old.rpath = "C:\\VZ\\REPO\\";
  old.stpath = "C:\\VZ\\STRU\\";
  // SOCIET1 has seven letters, so the underscore fits within eight characters and nothing is cut,
  // unlike FIRMA123, which loses its last digit.
  old.mpath = "C:\\CONTA\\SOCIET1\\";
  old.mdpath = "C:\\CONTA\\SOCIET1\\DATE\\";
  old.firma = "Alfa Srl";
  struct Case {
    const char* variant;
    const char* mpath;
    const char* mdpath;
  };
  // "ia" stands for the variants that leave both paths alone. "im" shows that mdpath stays even
  // though it contains the folder renamed in mpath.
  const Case cases[] = {
      {"ik", "C:\\CONTA\\_SOCIET1\\", "C:\\CONTA\\_SOCIET1\\DATE\\"},
      {"im", "C:\\CONTA\\_SOCIET1\\", "C:\\CONTA\\SOCIET1\\DATE\\"},
      {"ia", "C:\\CONTA\\SOCIET1\\", "C:\\CONTA\\SOCIET1\\DATE\\"},
  };
  for (const Case& c : cases) {
    const FirmPaths p = new_firm_paths(old, "FIRMA123", c.variant);
    EXPECT_EQ(p.apath, "C:\\VZ\\_FIRMA12\\ARHI\\");
    EXPECT_EQ(p.dpath, "C:\\VZ\\_FIRMA12\\DATE\\");
    EXPECT_EQ(p.ppath, "C:\\VZ\\_FIRMA12\\");
    EXPECT_EQ(p.rpath, "C:\\VZ\\_REPO\\");
    EXPECT_EQ(p.stpath, "C:\\VZ\\_STRU\\");
    // The sample name has no dot of its own: one is added and removed again on the way, leaving
    // just the upper case.
    EXPECT_EQ(p.firma, "ALFA SRL");
    EXPECT_EQ(p.mpath, c.mpath) << c.variant;
    EXPECT_EQ(p.mdpath, c.mdpath) << c.variant;
  }
}

TEST(RedenominationRules, FirmNames) {
  EXPECT_EQ(old_firm_soc_name("Alfa SRL  "), ".alfa srl");
  EXPECT_EQ(old_firm_vzini_name("Alfa SRL"), ".alfa srl");
  EXPECT_EQ(old_firm_vzini_name(".alfa srl"), ".alfa srl");
  EXPECT_EQ(new_firm_vzini_name(".alfa srl"), "ALFA SRL");
  // Called directly, without a leading dot, the function takes out the first dot it meets, here
  // the one between S and R.
  EXPECT_EQ(new_firm_vzini_name("alfa s.r.l."), "ALFA SR.L.");
  EXPECT_TRUE(made_from("Alfa SRL", ".alfa srl"));
  EXPECT_TRUE(made_from("Alfa SRL", "Alfa SRL"));
  // Two names that differ beyond case and the leading dot belong to different firms, even if their
  // folders shorten to the same name.
  EXPECT_FALSE(made_from("Beta SRL", ".alfa srl"));
}

TEST(RedenominationRules, KeyMacroPriceFormatsGetFourDecimals) {
  // The third row has two equal calls, so replacement cannot stop at the first. The fourth is
  // already in the new format and must stay, which makes a repeated rewrite harmless.
  const std::pair<const char*, const char*> cases[] = {
      {"str(artnr,8)+tl+str(lp,5)+str(prun,14,3)", "str(artnr,8)+tl+str(lp,5)+str(prun,14,4)"},
      {"str(m.artnr,8)+str(m.prun,14,3)+str(m.prvp,13,2)",
       "str(m.artnr,8)+str(m.prun,14,4)+str(m.prvp,14,4)"},
      {"str(prvp,13,2)+str(prvp,13,2)", "str(prvp,14,4)+str(prvp,14,4)"},
      {"str(prun,14,4)", "str(prun,14,4)"},
      {"fetr+fldo+str(nrdo,7)", "fetr+fldo+str(nrdo,7)"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(gprog_expr(in), out) << in;
}

TEST(RedenominationRules, PricesAreDividedAndRoundedHalfAwayFromZero) {
  struct Case {
    const char* value;
    int z;
    const char* out;
  };
  // 12350 gives 1.235, a tie, and goes to 1.24, with the negative value mirrored to -1.24.
  // 99999999.99 gives 9999.999999 and carries over to 10000.00, while 5 gives 0.0005 and
  // disappears at two decimals.
  const Case cases[] = {
      {"12345", 2, "1.23"},           {"12345", 4, "1.2345"},
      {"12350", 2, "1.24"},           {"-12350", 2, "-1.24"},
      {"12345.0000", 4, "1.2345"},    {"5", 2, "0.00"},
      {"99999999.99", 2, "10000.00"}, {"0", 2, "0.00"},
  };
  for (const Case& c : cases) {
    const rt::Decimal d = divided(*rt::Decimal::parse(c.value), c.z);
    EXPECT_EQ(d, *rt::Decimal::parse(c.out))
        << c.value << " z " << c.z << " gave " << d.to_string();
  }
}

TEST(RedenominationRules, PicturesSplitAroundTheirDigitMask) {
  PictureParts p = rd9("@Z 99,999,999.99 lei");
  EXPECT_EQ(p.before, "@Z ");
  EXPECT_EQ(p.mask, "99,999,999.99");
  EXPECT_EQ(p.after, " lei");
  // Without a "9" there is no mask, and the whole picture lands in `before`.
  p = rd9("@!");
  EXPECT_FALSE(p.has_mask());
  EXPECT_EQ(p.before, "@!");
}

TEST(RedenominationRules, MasksGetTheirDecimalsAndKeepTheirWidth) {
  struct Case {
    const char* mask;
    int z;
    const char* out;
  };
  // Every widened row trades whole digits for decimals: "9,999" with z = 2 becomes "9,999.99",
  // whose last five characters are "99.99".
  const Case cases[] = {
      {"99,999,999", 2, "999,999.99"},
      {"99,999,999.99", 4, "999,999.9999"},
      {"9999999", 2, "9999.99"},
      {"99,999,999.9", 2, "9,999,999.99"},
      {"999,999.99", 2, "999,999.99"},  // already has them
      {"99.999", 2, "99.999"},          // more than asked
      {"999", 2, "999"},                // not longer than z + 1
      {"999,999", 2, "999.99"},         // a separator would lead: one character less
      {"9,999", 2, "99.99"},
  };
  for (const Case& c : cases) EXPECT_EQ(widen_mask(c.mask, c.z), c.out) << c.mask;
}

TEST(RedenominationRules, RoundingCallsGetTheNewDecimals) {
  struct Case {
    const char* expr;
    const char* out;
    const char* error;
  };
  // The error rows expect the input back untouched. In the last one the first call is well formed,
  // yet its digit is not changed either, because the second call has no closing parenthesis.
  const Case cases[] = {
      {"roun(a,2)+round(b,1)", "roun(a,4)+round(b,4)", ""},
      {"roun(a,10)+roun(b,2)", "roun(a,10)+roun(b,4)", ""},
      {"roun(a)+roun(b,2)", "roun(a)+roun(b,4)", ""},
      {"roun(roun(a,1)*2,2)", "roun(roun(a,4)*2,4)", ""},
      {"  ROUN(a,2) ", "ROUN(a,2)", ""},
      {"roun a,2", "roun a,2", "Bad sintax (1) [roun a,2]"},
      {"roun(a,2)+roun(b,2", "roun(a,2)+roun(b,2", "Bad sintax (2) [roun(a,2)+roun(b,2]"},
  };
  for (const Case& c : cases) {
    const RoundingRewrite r = rto(c.expr, 4);
    EXPECT_EQ(r.expr, c.out) << c.expr;
    EXPECT_EQ(r.error, c.error) << c.expr;
  }
}

TEST(RedenominationRules, LayoutFieldsOfTheInvoice) {
  struct Case {
    const char* expr;
    const char* picture;
    const char* new_expr;
    const char* new_picture;
  };
  // The two roun(x,1) rows differ only in the picture: with none the decimals are set to 2, but a
  // mask that already has two decimals leaves the expression at 1.
  const Case cases[] = {
      {"roun(prva*cant,0)", "99,999,999", "roun(prva*cant,2)", "999,999.99"},
      {"prvar", "99,999,999.99",
       R"(iif(right(str(prvar,14,4),2)="00",left(str(prvar,14,4),12),str(prvar,14,4)))", ""},
      {"roun(x,1)", "", "roun(x,2)", ""},
      {"roun(x,1)", "999,999.99", "roun(x,1)", "999,999.99"},
      {"sftvae-sdftvae", "99,999,999.99", "roun(sftvae-sdftvae,2)", "99,999,999.99"},
      {"svtvae-sdvtvae", "99,999,999.99", "roun(svtvae-sdvtvae,2)", "99,999,999.99"},
      {"svtva2", "99,999,999.99", "roun(svtva2,3)", "99,999,999.999"},
      {"iif(empty(fisdoc.disc),0,svtva1)", "99,999,999.99",
       "iif(empty(fisdoc.disc),0,roun(svtva1,3))", "@Z 99,999,999.999"},
      {"sdvtva1", "99,999,999.99", "roun(sdvtva1,3)", "@Z 99,999,999.999"},
      {"sctvae-sdctvae", "99,999,999.99", "roun(sftvae-sdftvae,2)+roun(svtvae-sdvtvae,2)",
       "99,999,999.99"},
      {"roun(sctvae,2)-roun(sdctvae,2)", "99,999,999.99",
       "roun(sftvae-sdftvae,2)+roun(svtvae-sdvtvae,2)", "99,999,999.99"},
  };
  for (const Case& c : cases) {
    const LayoutField f = adjust_layout_field({c.expr, c.picture}, 2);
    EXPECT_EQ(f.expr, c.new_expr) << c.expr;
    EXPECT_EQ(f.picture, c.new_picture) << c.expr;
    // A second pass over the adjusted field changes nothing more.
    const LayoutField again = adjust_layout_field(f, 2);
    // Holds because the replaced expressions no longer begin with a head of the table, or are
    // replaced by the same text again.
    EXPECT_EQ(again.expr, f.expr) << c.expr;
    EXPECT_EQ(again.picture, f.picture) << c.expr;
  }
  std::vector<std::string> said;
  const LayoutField bad = adjust_layout_field({"roun(a,2", ""}, 2, &said);
  EXPECT_EQ(bad.expr, "roun(a,2");
  // ASSERT stops the test here if the list is empty, before said[0] is read.
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], "Bad sintax (2) [roun(a,2]");
}

}  // namespace
}  // namespace nom
