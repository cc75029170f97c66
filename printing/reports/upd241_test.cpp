// The VAT-on-collection patch of invoice layouts: what it adds, where, and only once.
#include "printing/reports/upd241.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/documents/vat_on_collection.h"
#include "output/report_layout.h"
#include "output/report_runner.h"
#include "runtime/expr/test_resolver.h"
#include "testing/temp_dir.h"

namespace printing {
namespace {

// The raw content, for comparing files byte by byte; a file that cannot be opened reads as an
// empty string.
std::string bytes_of(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Compares the expression exactly, unlike the patch itself, which ignores blanks and case. The
// bool adds 1 for a match.
int count_fields(const output::ReportLayout& l, std::string_view expr) {
  int n = 0;
  for (const auto& b : l.bands())
    for (const auto& o : b.objects) n += o.kind == output::ObjectKind::Field && o.expr == expr;
  return n;
}

// The label ends at 1800 and the field at 200 + 1800 = 2000, so the lower edge comes from the
// field and not from the band's height of 2500. The left margin of 500 is there for the width
// check.
constexpr const char* kWithSummary = R"X(<report platform="WINDOWS">
  <header summary="false" paper="A4" height="0" left="500" top="0"/>
  <band type="detail" height="2000">
    <field x="1000" y="0" w="20000" h="1800" expr="denu"/>
  </band>
  <band type="summary" height="2500">
    <label x="0" y="0" w="8000" h="1800">Total</label>
    <field x="9000" y="200" w="9000" h="1800" expr="sftve" type="n"/>
  </band>
</report>)X";

// The page footer is last here, so the summary band made by the patch comes after it.
constexpr const char* kWithoutSummary = R"X(<report platform="WINDOWS">
  <band type="detail" height="2000">
    <field x="0" y="0" w="20000" h="1800" expr="denu"/>
  </band>
  <band type="pagefooter" height="1000"/>
</report>)X";

// Character mode: positions count lines, and an added field is one line high instead of 1800.
constexpr const char* kText = R"X(<report platform="DOS" columns="72">
  <band type="detail" height="1">
    <field x="0" y="0" w="30" h="1" expr="denu"/>
  </band>
  <band type="summary" height="2">
    <field x="0" y="0" w="30" h="1" expr="sftve" type="n"/>
  </band>
</report>)X";

// Already prints the outstanding VAT, written with other spacing and case.
constexpr const char* kHalfDone = R"X(<report platform="WINDOWS">
  <band type="detail" height="2000"/>
  <band type="summary" height="2000">
    <field x="0" y="0" w="20000" h="1800"
           expr="TVALAINC(supl,ct0,ctk,ctk3,sftve,svtve,sdftve,sdvtve)"/>
  </band>
</report>)X";

// Patches each layout twice: the first pass must add what is missing, the second must add nothing
// and leave identical bytes.
TEST(Upd241, TwiceLeavesTheLayoutAsOnce) {
  struct Case {
    const char* name;
    const char* xml;
    int added;
    // The lower edge of what the band held before the patch, 0 when the band is created by it.
    int bottom;  // where the added fields begin in the summary band
    int line;    // the height of one added field
  } cases[] = {{"with_summary", kWithSummary, 2, 2000, 1800},
               {"without_summary", kWithoutSummary, 2, 0, 1800},
               {"text", kText, 2, 1, 1},
               {"half_done", kHalfDone, 1, 1800, 1800}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tst::TempDir dir;
    const auto file = dir.file(std::string(c.name) + ".rlx");
    {
      // The inner block closes the stream, so the text is on disk before upd241() opens the file.
      std::ofstream out(file, std::ios::binary);
      out << c.xml;
    }
    auto first = upd241(file);
    ASSERT_TRUE(first) << first.error().message;
    EXPECT_EQ(*first, c.added);
    const std::string once = bytes_of(file);
    auto second = upd241(file);
    ASSERT_TRUE(second) << second.error().message;
    EXPECT_EQ(*second, 0);
    // Stronger than comparing layouts: even a save that only reformats the file would fail here.
    EXPECT_EQ(bytes_of(file), once);

    auto l = output::ReportLayout::load(file);
    ASSERT_TRUE(l) << l.error().message;
    EXPECT_TRUE(l->check()) << l->check().error().message;
    // Only the payment text is counted, because half_done keeps its own spelling of the other
    // expression, which an exact comparison does not find.
    EXPECT_EQ(count_fields(*l, kIncTxtField), 1);
    // Holds for all four cases: the summary band is either the last in the source or appended by
    // the patch.
    const output::Band& summary = l->bands().back();
    ASSERT_EQ(summary.type, output::BandType::Summary);
    const output::LayoutObject& inc = summary.objects.back();
    EXPECT_EQ(inc.expr, kIncTxtField);
    EXPECT_TRUE(inc.stretch);
    // The payment field is the last one added. With two added to with_summary it sits at 2000 +
    // 1800 = 3800; with one added to half_done it sits at 1800 itself.
    EXPECT_EQ(inc.y, c.bottom + (c.added - 1) * c.line);
    EXPECT_EQ(inc.h, c.line);
    EXPECT_GE(summary.height, inc.y + inc.h);
  }
}

TEST(Upd241, WhatTheLayoutHadStaysAsItWas) {
  tst::TempDir dir;
  const auto file = dir.file("lfv.rlx");
  {
    std::ofstream out(file, std::ios::binary);
    out << kWithSummary;
  }
  // Loaded before the patch, as the file is overwritten in place and the old state could not be
  // read afterwards.
  auto before = output::ReportLayout::load(file);
  ASSERT_TRUE(upd241(file));
  auto after = output::ReportLayout::load(file);
  ASSERT_TRUE(after);
  // The layout already has a summary band, so no band may be added.
  ASSERT_EQ(after->bands().size(), before->bands().size());
  const auto& was = before->bands().back().objects;
  const auto& now = after->bands().back().objects;
  ASSERT_EQ(now.size(), was.size() + 2);
  // Old objects keep their places at the front and the new ones follow, the outstanding VAT before
  // the payment text.
  EXPECT_EQ(now[0].text, "Total");
  EXPECT_EQ(now[1].expr, "sftve");
  EXPECT_EQ(now[1].y, 200);
  EXPECT_EQ(now[2].expr, kTvalaincField);
  EXPECT_EQ(now[2].x, 0);
  EXPECT_EQ(now[2].w, output::kA4Width - 500);  // the page's width inside its left margin
  EXPECT_EQ(count_fields(*after, "denu"), 1);
}

TEST(Upd241, TheRowsReportIsFoundInTheReportFolder) {
  tst::TempDir dir;
  {
    std::ofstream out(dir.file("lisfv.rlx"), std::ios::binary);
    out << kWithSummary;
  }
  // The separator is needed because upd241() joins folder and name as plain text.
  const std::string rpath = dir.path().string() + "/";
  auto added = upd241(rpath, " lisfv  ");
  ASSERT_TRUE(added) << added.error().message;
  EXPECT_EQ(*added, 2);
  // Finds nothing to add only if both spellings of the name lead to the same file.
  EXPECT_EQ(*upd241(rpath, "lisfv"), 0);
}

// The patched layout printed over an invoice header paid 269 by "OP" 15, with its totals:
// 100 at 0 %, 50 gross at 9 %, 200 gross at 19 %.
TEST(Upd241, APatchedInvoicePrintsTheOutstandingVatAndThePayment) {
  tst::TempDir dir;
  const auto file = dir.file("lisfv.rlx");
  {
    std::ofstream out(file, std::ios::binary);
    out << kText;
  }
  // The layout is patched on disk and loaded again, so what gets printed is what upd241() saved.
  ASSERT_TRUE(upd241(file));
  auto layout = output::ReportLayout::load(file);
  ASSERT_TRUE(layout);

  rt::Session session;
  rt::test::MapResolver caller;
  session.set_outer(&caller);
  auto d = [](const char* t) { return rt::Value::numeric(*rt::Decimal::parse(t)); };
  // These totals are not columns of the cursor and are found through the outer resolver. They fit
  // together: 313.94 + 36.06 = 350 gross, of which 100 is ct0 and 50 is ctk, which leaves 200 for
  // the third rate.
  for (auto [name, value] : {std::pair{"ct0", "100"},
                             {"ctk", "50"},
                             {"ctk3", "0"},
                             {"sftve", "313.94"},
                             {"svtve", "36.06"},
                             {"sdftve", "0"},
                             {"sdvtve", "0"}})
    caller.vars[name] = d(value);
  // Holds the header fields that the two added expressions name, next to `denu`, which the layout
  // printed before.
  ASSERT_TRUE(session.create_cursor("fisdoc",
                                    "denu C(20), supl N(12,2), flpl C(2), srpl C(5), nrpl N(10)"));
  ASSERT_TRUE(session.insert_into("fisdoc", {{"denu", rt::Value::character("Factura")},
                                             {"supl", d("269")},
                                             {"flpl", rt::Value::character("OP")},
                                             {"srpl", rt::Value::character("")},
                                             {"nrpl", d("15")}}));
  ASSERT_TRUE(session.select("fisdoc"));
  const data::VatRates rates{5, 9, 19};
  auto num = [](const rt::Value& v) { return v.number(); };
  // Supplies the two functions the layout calls. The argument count is checked before any index is
  // used, and an empty optional leaves other calls unanswered.
  output::ModuleFunctions functions =
      [&](const rt::ExternalCall& c) -> std::optional<rt::Result<rt::Value>> {
    const auto& a = c.args;
    if (c.name == "tvalainc" && a.size() == 8)
      return rt::Value::character(
          data::tvalainc(num(a[0]), num(a[1]), num(a[2]), num(a[3]),
                         data::VatTotals{num(a[4]), num(a[5]), num(a[6]), num(a[7])}, rates, 1));
    // The order follows kIncTxtField: two texts, then the number, the amount paid and the three
    // totals. Reordering that expression means changing the indexes here.
    if (c.name == "inc_txt" && a.size() == 7)
      return rt::Value::character(data::inc_txt(a[0].text(), a[1].text(), num(a[2]), num(a[3]),
                                                num(a[4]), num(a[5]), num(a[6]), rates, 1));
    return std::nullopt;
  };
  auto run = output::run_report(session, *layout, "", functions);
  ASSERT_TRUE(run) << run.error().message;
  std::vector<std::string> printed;
  // Gathers the texts of all pages, so the checks do not depend on where a field was placed.
  for (const auto& page : run->pages.pages)
    for (const auto& t : page.texts) printed.push_back(t.text);
  // Of 350 gross, 269 is paid and 81 is left; at 19 percent the VAT contained in 81 is 81 * 19 /
  // 119 = 12.93.
  EXPECT_NE(std::find(printed.begin(), printed.end(), "TVA LA INCASARE: 12.93"), printed.end())
      << ::testing::PrintToString(printed);
  // Looks for the parts that matter and not for the whole sentence. 23.13 is the VAT covered by
  // the payment, 36.06 - 12.93.
  const auto paid = std::find_if(printed.begin(), printed.end(), [](const std::string& t) {
    return t.rfind("incasat cu [OP", 0) == 0 && t.find("269.00 lei") != std::string::npos &&
           t.find("23.13") != std::string::npos;
  });
  EXPECT_NE(paid, printed.end()) << ::testing::PrintToString(printed);
}

// Covers two failures, a file that does not exist and one that is not a complete layout.
TEST(Upd241, ALayoutThatCannotBeReadIsNamedAndNotWritten) {
  tst::TempDir dir;
  auto missing = upd241(dir.file("lipsa.rlx"));
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().message.find("lipsa"), std::string::npos) << missing.error().message;
  const auto bad = dir.file("stricat.rlx");
  {
    std::ofstream out(bad, std::ios::binary);
    out << "<report><band type=";
  }
  EXPECT_FALSE(upd241(bad));
  // Loading fails before anything is saved, so the broken text must still be there unchanged.
  EXPECT_EQ(bytes_of(bad), "<report><band type=");
}

}  // namespace
}  // namespace printing
