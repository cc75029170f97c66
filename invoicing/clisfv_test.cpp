// The invoice print cursor: one row per printed line, adjacent lines that print alike merged,
// rows numbered, each measured in printed lines against the layout's name field.
#include "invoicing/clisfv.h"

#include <gtest/gtest.h>

#include "invoicing/test_invoice_firm.h"
#include "lib/values/text_helpers.h"

namespace invoicing {
namespace {

// A layout with a header and a name field 2 inches wide.
constexpr const char* kNameLayout = R"X(<report platform="WINDOWS">
  <header paper="A4"/>
  <band type="detail" height="1500">
    <field x="0" y="0" w="20000" h="1400" expr="dema"/>
  </band>
</report>)X";

// At 41 characters the name is too long for one line of the 20000-wide name field, so its row must
// measure two printed lines.
constexpr const char* kLongName = "SURUB AUTOFILETANT CU CAP HEXAGONAL M6X40";

struct LineIn {
  int artnr;
  const char *cant, *prva;
};
// Expected row. The quantity is text that the test parses, so it is compared as a decimal and not
// by its spelling; lnef is the row's height in printed lines.
struct RowOut {
  std::string dema;
  const char* cant;
  int anc, lnef;
};
// efnrpo is the sum of the rows' lnef, not the number of rows: the long name and BERE make two
// rows but 2 + 1 = 3 positions.
struct Case {
  const char* name;
  std::vector<LineIn> lines;
  std::vector<RowOut> rows;
  int efnrpo;
};

class Clisfv : public test::InvoiceFirm {
 protected:
  // Reads the print cursor back in its row order. RowOut::cant is a bare pointer that cannot own a
  // text made here, so it stays null and the quantities go to cants, where cants[i] belongs to row
  // i of the result.
  std::vector<RowOut> cursor_rows() {
    std::vector<RowOut> out;
    for (auto& r : trans::test::rows(firm.session, kClisfv)) {
      cants.push_back(r["cant"].number().to_string());
      out.push_back({lib::trimmed(r["dema"].text()), nullptr,
                     static_cast<int>(r["anc"].number().to_int64()),
                     static_cast<int>(r["lnef"].number().to_int64())});
    }
    return out;
  }
  std::vector<std::string> cants;
};

TEST_F(Clisfv, TheDocumentsLinesBecomeNumberedPrintRows) {
  trans::test::add_article(firm.session, 30, kLongName);
  layout("lisfv", kNameLayout);
  const std::vector<Case> cases = {
      {"adjacent lines of one article at one price are one row",
       {{10, "2", "5"}, {10, "3", "5"}},
       {{"BERE", "5", 1, 1}},
       1},
      {"the same article apart stays apart",
       {{10, "2", "5"}, {20, "1", "5"}, {10, "3", "5"}},
       {{"BERE", "2", 1, 1}, {"APA", "1", 2, 1}, {"BERE", "3", 3, 1}},
       3},
      {"another price is another row",
       {{10, "2", "5"}, {10, "3", "5.5"}},
       {{"BERE", "2", 1, 1}, {"BERE", "3", 2, 1}},
       2},
      {"a name wider than the name field takes two printed lines",
       {{30, "1", "5"}, {10, "1", "5"}},
       {{kLongName, "1", 1, 2}, {"BERE", "1", 2, 1}},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(start_sale());
    for (const LineIn& l : c.lines) ASSERT_NO_FATAL_FAILURE(firm.line(l.artnr, l.cant, l.prva));
    ClisfvSettings s;
    s.rpath = rpath;
    auto efnrpo = clisfv_make(firm.session, firm.state.doc, "lisfv", s);
    ASSERT_TRUE(efnrpo) << efnrpo.error().message;
    EXPECT_EQ(*efnrpo, c.efnrpo);
    // cursor_rows() appends, so without this the second case would be compared with the quantities
    // of the first.
    cants.clear();
    const std::vector<RowOut> got = cursor_rows();
    // Fatal on purpose: the loop indexes c.rows by the size of got, and a longer cursor would read
    // past the expected rows.
    ASSERT_EQ(got.size(), c.rows.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].dema, c.rows[i].dema) << i;
      EXPECT_EQ(rt::Decimal::parse(cants[i]), rt::Decimal::parse(c.rows[i].cant)) << i;
      EXPECT_EQ(got[i].anc, c.rows[i].anc) << i;
      EXPECT_EQ(got[i].lnef, c.rows[i].lnef) << i;
    }
  }
}

TEST_F(Clisfv, ARowCarriesItsLineItsArticleAndItsPlace) {
  layout("lisfv", kNameLayout);
  ASSERT_NO_FATAL_FAILURE(start_sale());
  ASSERT_NO_FATAL_FAILURE(firm.line(10, "3", "9.99"));
  rt::WorkArea* tran = firm.session.area("tran");
  // Copied before the build, because clisfv_make works from the sale's lines and must leave their
  // order as it found it.
  const std::string order = tran->order();
  ClisfvSettings s;
  s.rpath = rpath;
  // The blanks around the report name are deliberate: a padded name must still be taken as the
  // invoice layout.
  ASSERT_TRUE(clisfv_make(firm.session, firm.state.doc, " lisfv ", s));
  auto rows = trans::test::rows(firm.session, kClisfv);
  ASSERT_EQ(rows.size(), 1u);
  auto& r = rows[0];
  EXPECT_EQ(lib::trimmed(r["fetr"].text()), "va");
  EXPECT_EQ(r["fldo"].text(), "FA");
  EXPECT_EQ(r["nrdo"].number(), firm.state.doc.nrdo);
  EXPECT_EQ(r["artnr"].number(), rt::Decimal(10));
  EXPECT_EQ(r["prva"].number(), *rt::Decimal::parse("9.99"));
  EXPECT_EQ(r["tva"].number(), rt::Decimal(19));
  EXPECT_EQ(lib::trimmed(r["lopa"].text()), "MAGAZIN");
  // The row comes straight from clisfv_make. Lisfv calls clisfv_format and cto52 only later, so
  // both fields still hold 0.
  EXPECT_EQ(r["nre"].number(), rt::Decimal(0));
  EXPECT_EQ(r["format"].number(), rt::Decimal(0));
  EXPECT_EQ(tran->order(), order) << "the lines keep their order";
}

// Another report is not an error: the call succeeds with 0 positions and opens no cursor. Callers
// must therefore test used(kClisfv) before they touch the area, as Lisfv does.
TEST_F(Clisfv, AHostThatIsNoInvoiceBuildsNothing) {
  ASSERT_NO_FATAL_FAILURE(start_sale());
  ASSERT_NO_FATAL_FAILURE(firm.line(10, "3"));
  for (const char* host : {"lisav", "---", ""}) {
    auto efnrpo = clisfv_make(firm.session, firm.state.doc, host, {});
    ASSERT_TRUE(efnrpo) << host;
    EXPECT_EQ(*efnrpo, 0) << host;
    EXPECT_FALSE(firm.session.used(kClisfv)) << host;
  }
}

TEST_F(Clisfv, TheNameFieldIsMadeToStretch) {
  layout("lisfv", kNameLayout);
  // Besides returning the width, the call changes the layout file; the load that follows reads it
  // from disk, so the stretch flag must have been saved there.
  EXPECT_EQ(edwidth(rpath + "lisfv.rlx"), 20000);
  auto l = output::ReportLayout::load(rpath + "lisfv.rlx");
  ASSERT_TRUE(l);
  bool stretch = false;
  for (auto& b : l->bands())
    for (auto& o : b.objects)
      if (o.expr == "dema") stretch = o.stretch;
  EXPECT_TRUE(stretch) << "the layout file keeps the stretching name field";
  layout("noname", R"X(<report platform="WINDOWS"><header paper="A4"/>
    <band type="detail" height="1500"><field x="0" y="0" w="2000" h="1400" expr="cant"/></band>
    </report>)X");
  // Negative results are reasons, not widths: -3 for a layout that loads but has no dema field, -1
  // for a file that is not there.
  EXPECT_EQ(edwidth(rpath + "noname.rlx"), -3);
  EXPECT_EQ(edwidth(rpath + "missing.rlx"), -1);
}

}  // namespace
}  // namespace invoicing
