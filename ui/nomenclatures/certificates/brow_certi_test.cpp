#include <gtest/gtest.h>

#include "testing/temp_dir.h"
#include "ui/nomenclatures/certificates/test_brow_certi.h"

namespace ui {
namespace {

// The window over the fixture's four invoice lines on local tables (test_certificates.h).
class BrowCertiTest : public tst::TempDirTest, public test::BrowCertiFixture {
 protected:
  void SetUp() override {
    ui::test::app();
    nom::test::make_firm(session, dir().string());
    // A fatal failure inside make_firm returns only from make_firm, so it is asked for here before
    // facert is made on tables that may not be there.
    if (HasFatalFailure()) return;
    nom::test::make_facert(session);
  }
};

TEST_F(BrowCertiTest, TheWindowShowsTheLinesUnderTheInvoicesTitleAndOkGivesTrue) {
  const bool chosen = show([this](BrowCerti& w) {
    EXPECT_EQ(w.tba().text().toStdString(), "CERTIFICAT 1234 CLIENT SRL");
    std::vector<std::string> captions;
    for (const auto& c : w.columns()) captions.push_back(rt::ascii_lower(c.caption));
    // Guards the copy of the first 12 captions below, which would run past the end of a shorter
    // list.
    ASSERT_GE(captions.size(), 13u);
    const std::vector<std::string> first = {"_lst", "sur", "ctf", "dema", "cath", "cant",
                                            "gsrf", "din", "grp", "dia",  "lng",  "srf"};
    EXPECT_EQ(std::vector<std::string>(captions.begin(), captions.begin() + 12), first);
    // Seven fixed columns and five key columns make 12; each remaining certificate column adds
    // one.
    EXPECT_EQ(captions.size(), 12 + nom::test::nkey_list(session).size());
    EXPECT_EQ(w.kcolumn("kdin"), 7);
    EXPECT_EQ(w.kcolumn("kdema"), 3);
    EXPECT_EQ(w.kcolumn("kcath"), 4);
    // gsrf has a column, but it is no key and neither dema nor cath, so it has no "k" name.
    EXPECT_EQ(w.kcolumn("kgsrf"), -1);
    EXPECT_EQ(w.ufld, (std::vector<int>{7, 8, 9, 10, 11}));
    EXPECT_EQ(w.wfld, (std::vector<int>{3, 4}));
    ASSERT_EQ(w.model()->rowCount(), 4);
    EXPECT_EQ(cell(w, 2, "cant"), "201");  // 200.6 in whole units
    EXPECT_EQ(cell(w, 1, "cant"), "50");
    EXPECT_EQ(cell(w, 0, "dema"), "SURUB DIN 933");
    // Grey on the lines not ticked, black on the others, in every column.
    auto text_colour = [&](int row, int column) {
      return w.model()->index(row, column).data(Qt::ForegroundRole).value<QColor>();
    };
    // One column of each kind: the tick box, an editable text and the first of the other
    // certificate columns. Row 2 is not ticked, row 0 is.
    for (int c : {0, 4, 12}) {
      EXPECT_EQ(text_colour(2, c), QColor(144, 144, 144)) << c;
      EXPECT_EQ(text_colour(0, c), QColor(0, 0, 0)) << c;
    }
    // The parsing functions are there while the window runs.
    EXPECT_NE(procedures.find("lng"), nullptr);
    ok(w);
  });
  EXPECT_TRUE(chosen);
  EXPECT_EQ(procedures.find("lng"), nullptr);
  // Not only the names are gone: the layer brow_certif put on the caller's procedure set is taken
  // off whole.
  EXPECT_TRUE(procedures.layers().empty());
}

TEST_F(BrowCertiTest, RenuntaGivesFalse) {
  EXPECT_FALSE(show([](BrowCerti& w) { renunta(w); }));
}

TEST_F(BrowCertiTest, ALineWithoutCertificateCannotBeTicked) {
  const bool chosen = show([this](BrowCerti& w) {
    // The grid accepts the tick, so setData gives true; the check that follows puts the box back
    // to F and shows the message.
    EXPECT_TRUE(type(w, 2, "_lst", Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(nom::test::line(session, 3)["_lst"], "F");
    ASSERT_FALSE(msgs.texts("ww").empty());
    EXPECT_EQ(msgs.texts("ww").back(), "Nu se seteaza daca \"[ ] CTF\"");
    // Unticking a line with certificate, and ticking it again.
    EXPECT_TRUE(type(w, 0, "_lst", Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(nom::test::line(session, 1)["_lst"], "F");
    EXPECT_TRUE(type(w, 0, "_lst", Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(nom::test::line(session, 1)["_lst"], "T");
    ok(w);
  });
  EXPECT_TRUE(chosen);
}

TEST_F(BrowCertiTest, CorrectedCharacteristicsReachTheArticleAtOnceAndEveryLineOfIt) {
  // Rows 0 and 3 are lines of the same article, so a correction typed on one must show on both,
  // together with the certificate found for the new grade.
  const bool chosen = show([this](BrowCerti& w) {
    EXPECT_TRUE(type(w, 3, "cath", "M8x40 G10.9 zn"));
    EXPECT_EQ(w.cath, "M8x40 G10.9 zn");
    for (int row : {0, 3}) {
      EXPECT_EQ(cell(w, row, "grp"), "10.9") << row;
      EXPECT_EQ(cell(w, row, "material"), "42CRMO4") << row;
      EXPECT_EQ(cell(w, row, "cath"), "M8x40 G10.9 zn") << row;
    }
    // Written to the tables at once: another session reads them.
    rt::Session other;
    for (auto [file, alias] : {std::pair{"fismat", "fma"}, std::pair{"surub", "surub"}}) {
      rt::UseOptions o;
      o.alias = alias;
      o.in = 0;
      o.mode = rt::dbf::OpenMode::Shared;
      ASSERT_TRUE(
          other.use(dir().string() + "/" + sql::local_file_name(sql::test::table(file)), o));
      ASSERT_TRUE(other.area(alias)->set_order("artnr"));
    }
    EXPECT_EQ(nom::test::field_of(other, "fma", 1, "cath"), "M8x40 G10.9 zn");
    EXPECT_EQ(nom::test::field_of(other, "surub", 1, "grp"), "10.9");
    // A name typed again as it is changes nothing.
    EXPECT_TRUE(type(w, 1, "dema", "SURUB DIN 912"));
    EXPECT_EQ(nom::test::field_of(session, "surub", 2, "din"), "912");
    renunta(w);
  });
  EXPECT_FALSE(chosen);
  EXPECT_EQ(nom::test::field_of(session, "fma", 1, "cath"), "M8x40 G10.9 zn");
}

TEST_F(BrowCertiTest, TheRefreshClearsTheStaleCertificateOfALengthOf40_5) {
  const bool chosen = show([](BrowCerti& w) {
    EXPECT_EQ(cell(w, 1, "material"), "C45");  // as the dialog gave it
    // The material given by the dialog does not survive a new lookup: no certificate is found for
    // the length 40.5, and the refresh empties the line's material and ctf.
    EXPECT_TRUE(w.dorefresh());
    EXPECT_EQ(cell(w, 1, "material"), "");
    EXPECT_EQ(cell(w, 1, "ctf"), "");
    EXPECT_EQ(w.model()->value(1, col(w, "ctf")).logical(), false);
    EXPECT_EQ(w.model()->value(0, col(w, "ctf")).logical(), true);
    ok(w);
  });
  EXPECT_TRUE(chosen);
}

TEST_F(BrowCertiTest, AHeaderClickSortsAndAnEditReachesTheLineShownWhereItWasTyped) {
  const bool chosen = show([this](BrowCerti& w) {
    w.query().set_folder(dir());  // where the window keeps its quick-order file
    w.hclickm(col(w, "lng"));
    std::vector<std::string> order;
    for (int r = 0; r < 4; ++r) order.push_back(cell(w, r, "dema"));
    // Ascending by length: the nut first, then the two lines of 40, and last the one of 40.5.
    EXPECT_EQ(order, (std::vector<std::string>{"PIULITA M8", "SURUB DIN 933", "SURUB DIN 933",
                                               "SURUB DIN 912"}));
    EXPECT_TRUE(type(w, 3, "cath", "M10x40 G10.9 zn"));
    EXPECT_EQ(nom::test::field_of(session, "surub", 2, "lng"), "40.0");
    EXPECT_EQ(nom::test::field_of(session, "surub", 1, "lng"), "40.0");
    EXPECT_EQ(nom::test::line(session, 2)["cath"], "M10x40 G10.9 zn");
    EXPECT_EQ(nom::test::line(session, 1)["cath"], "M8x40 G8.8 zn");
    ok(w);
  });
  EXPECT_TRUE(chosen);
}

TEST_F(BrowCertiTest, FromLevel4OnNameAndCharacteristicsAreReadOnly) {
  caller.env.user_level = 4;
  show([](BrowCerti& w) {
    // setData gives false: the cell refuses the edit itself, so neither text gets as far as the
    // article, as the reads after the window show.
    EXPECT_FALSE(type(w, 0, "cath", "M8x50 G8.8 zn"));
    EXPECT_FALSE(type(w, 0, "dema", "SURUB DIN 931"));
    renunta(w);
  });
  EXPECT_EQ(nom::test::field_of(session, "fma", 1, "cath"), "M8x40 G8.8 zn");
  EXPECT_EQ(nom::test::field_of(session, "fma", 1, "dema"), "SURUB DIN 933");
}

TEST_F(BrowCertiTest, TheTitleOfANumberGivenAsText) {
  // A character number loses its leading blanks and the client its trailing ones, so the title has
  // single blanks between its parts.
  EXPECT_EQ(certificate_title(rt::Value::character("   77"), "X "), "CERTIFICAT 77 X");
}

}  // namespace
}  // namespace ui
