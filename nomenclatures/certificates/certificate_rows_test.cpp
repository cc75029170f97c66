#include "nomenclatures/certificates/certificate_rows.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "nomenclatures/certificates/test_certificates.h"
#include "nomenclatures/fasteners/fastener_functions.h"
#include "testing/temp_dir.h"

namespace nom {
namespace {

class CertificateRowsTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::make_firm(session, dir().string());
    // A fatal failure inside make_firm ends only that function, so SetUp has to stop here itself.
    if (HasFatalFailure()) return;
    test::make_facert(session);
    add_fastener_functions(procedures);
  }
  // Each call gives a new object with corrected() false, working on the fixture's own session,
  // messages and procedures.
  CertificateRows rows() {
    return CertificateRows(session, msgs, test::key_list(), test::nkey_list(session), procedures);
  }
  // The certificate-bearing part of a line: flags, keys, finish and two certificate values.
  std::string summary(int row) {
    auto l = test::line(session, row);
    return l["_lst"] + l["sur"] + l["ctf"] + " " + l["din"] + "/" + l["grp"] + "/" + l["dia"] +
           "/" + l["lng"] + "/" + l["srf"] + " " + l["gsrf"] + " " + l["material"] + " " +
           l["file"] + " " + l["hrc_mn"];
  }
  rt::WorkArea& facert() { return *session.area("facert"); }

  rt::Session session;
  lib::ScriptedMessages msgs;
  rt::FunctionRegistry procedures;
};

TEST_F(CertificateRowsTest, AnExactMatchTicksAndCopiesTheCertificateAndNoMatchClears) {
  auto r = rows();
  ASSERT_TRUE(r.refresh());
  EXPECT_EQ(summary(1), "TTT 933/8.8/8.0/40/ZN zn C35 c933_88.pdf 22");
  EXPECT_EQ(summary(4), "TTT 933/8.8/8.0/40/ZN zn C35 c933_88.pdf 22");
  // The line of length 40.5: the certificate of length 41 has the same key text, but not the
  // same length, and its values go.
  EXPECT_EQ(summary(2), "FTF 912/10.9/10.0/41/ZN zn   0");
  // No fastener row: the line keeps what the dialog gave it.
  EXPECT_EQ(summary(3), "FFF 0/0.0/0.0/0/    0");
}

TEST_F(CertificateRowsTest, TheRefreshKeepsThePlaceAndTheSelectedArea) {
  // Row 3 is not the last one: the refresh goes on to row 4, so a pointer that was not put back
  // would show.
  ASSERT_TRUE(facert().go(3));
  ASSERT_TRUE(session.select("fma"));
  auto r = rows();
  ASSERT_TRUE(r.refresh());
  EXPECT_EQ(facert().recno(), 3);
  EXPECT_EQ(session.alias(), "FMA");
}

TEST_F(CertificateRowsTest, ALineWithoutFastenerRowCannotBeTicked) {
  auto r = rows();
  ASSERT_TRUE(r.refresh());
  ASSERT_TRUE(facert().go(3));
  EXPECT_FALSE(r.may_tick());
  ASSERT_EQ(msgs.shown().size(), 1u);
  EXPECT_EQ(msgs.texts("ww").at(0), "Nu se seteaza daca \"[ ] CTF\"");
  EXPECT_DOUBLE_EQ(msgs.shown().back().seconds, 1.1);
  ASSERT_TRUE(facert().go(1));
  EXPECT_TRUE(r.may_tick());
  // Still one message: a permitted tick shows nothing.
  EXPECT_EQ(msgs.shown().size(), 1u);
}

TEST_F(CertificateRowsTest, CorrectedCharacteristicsChangeEveryLineOfTheArticle) {
  auto r = rows();
  ASSERT_TRUE(r.refresh());
  ASSERT_TRUE(facert().go(1));
  ASSERT_TRUE(r.edit_characteristics("M8x40 G10.9 Zn"));
  EXPECT_EQ(facert().recno(), 1);
  for (int row : {1, 4}) {
    // The din stays 933, as characteristics do not change it; with grade 10.9 the key now leads to
    // another certificate. Row 4 follows although the edit was made on row 1.
    EXPECT_EQ(summary(row), "TTT 933/10.9/8.0/40/ZN Zn 42CRMO4 c933_109.pdf 32") << row;
    EXPECT_EQ(test::line(session, row)["cath"], "M8x40 G10.9 Zn");
  }
  EXPECT_EQ(test::field_of(session, "fma", 1, "cath"), "M8x40 G10.9 Zn");
  EXPECT_EQ(test::field_of(session, "surub", 1, "grp"), "10.9");
  EXPECT_EQ(test::field_of(session, "surub", 1, "gsrf"), "Zn");
  EXPECT_EQ(summary(2), "FTF 912/10.9/10.0/41/ZN zn   0");  // another article: unchanged

  // Characteristics that select no certificate: the lines of the article are cleared.
  ASSERT_TRUE(facert().go(4));
  // This text has no grade and no key finish, so grp becomes 0.0 and srf empty, while gsrf takes
  // "nat". `sur` stays true because the fastener row is still there.
  ASSERT_TRUE(r.edit_characteristics("M12x50 nat"));
  for (int row : {1, 4}) EXPECT_EQ(summary(row), "FTF 933/0.0/12.0/50/ nat   0") << row;
  EXPECT_EQ(test::field_of(session, "surub", 1, "dia"), "12.0");
  EXPECT_EQ(test::field_of(session, "surub", 1, "srf"), "");
  EXPECT_TRUE(r.corrected());
}

TEST_F(CertificateRowsTest, ACorrectedNameGivesTheArticleItsNewDin) {
  auto r = rows();
  ASSERT_TRUE(r.refresh());
  ASSERT_TRUE(facert().go(2));
  // From 912 to 933 with the length of 40.5 still: no certificate.
  ASSERT_TRUE(r.edit_name("SURUB DIN 933 ZN"));
  EXPECT_EQ(test::field_of(session, "fma", 2, "dema"), "SURUB DIN 933 ZN");
  EXPECT_EQ(test::field_of(session, "surub", 2, "din"), "933");
  EXPECT_EQ(test::line(session, 2)["dema"], "SURUB DIN 933 ZN");
  EXPECT_EQ(summary(2), "FTF 933/10.9/10.0/41/ZN zn   0");
  // A whole length and a certificate again.
  ASSERT_TRUE(r.edit_characteristics("M8x40 G8.8 zn"));
  EXPECT_EQ(summary(2), "TTT 933/8.8/8.0/40/ZN zn C35 c933_88.pdf 22");
  // The article without fastener row: its name changes, nothing else.
  ASSERT_TRUE(facert().go(3));
  ASSERT_TRUE(r.edit_name("PIULITA DIN 934 M8"));
  EXPECT_EQ(test::field_of(session, "fma", 3, "dema"), "PIULITA DIN 934 M8");
  EXPECT_EQ(test::field_of(session, "surub", 3, "din"), "<none>");
  // The 934 was written into the work row by the edit itself; with `sur` false the refresh leaves
  // it there.
  EXPECT_EQ(summary(3), "FFF 934/0.0/0.0/0/    0");
}

TEST_F(CertificateRowsTest, WithoutTheParsingProceduresAnEditIsRefusedAndChangesNothing) {
  rt::FunctionRegistry none;
  CertificateRows r(session, msgs, test::key_list(), test::nkey_list(session), none);
  ASSERT_TRUE(facert().go(1));
  // The first key to be parsed already fails, before anything is written, so the text and
  // corrected() stay as they were.
  EXPECT_FALSE(r.edit_characteristics("M8x50 G8.8 zn"));
  EXPECT_EQ(test::field_of(session, "fma", 1, "cath"), "M8x40 G8.8 zn");
  EXPECT_EQ(test::line(session, 1)["cath"], "M8x40 G8.8 zn");
  EXPECT_FALSE(r.corrected());
}

TEST_F(CertificateRowsTest, OnLocalTablesTheCommitHasNothingToDo) {
  auto r = rows();
  ASSERT_TRUE(facert().go(1));
  ASSERT_TRUE(r.edit_characteristics("M8x50 G8.8 zn"));
  EXPECT_TRUE(r.commit(nullptr));
  // The edit had already written the article through its alias; commit(nullptr) returns true
  // without touching it.
  EXPECT_EQ(test::field_of(session, "fma", 1, "cath"), "M8x50 G8.8 zn");
}

}  // namespace
}  // namespace nom
