/*
 * Runs small XML layouts through run_report over a five-row cursor and compares printed texts,
 * page breaks, row counts and kept variables with exact expectations. The fixture rebuilds the
 * cursor before each test, so a test may edit rows, move the record pointer or add an index
 * without affecting the others. Names the cursor lacks fall through to a resolver that plays the
 * caller's scope, where tests plant variables and functions, some of which count their calls. The
 * last test calls wrap_text directly, without a session.
 */
#include "output/report_runner.h"

#include <gtest/gtest.h>

#include "runtime/expr/test_resolver.h"
#include "runtime/session/work_area.h"
#include "runtime/value/codepage.h"

namespace output {
namespace {

// Test literals are UTF-8, while the cursor is filled with Cp1250 text, where a letter such as ă
// takes one byte.
rt::Value chr(std::string_view utf8) {
  return rt::Value::character(rt::cp::from_utf8(utf8, rt::CodePage::Cp1250));
}
// The parse result is dereferenced at once, so t has to be valid decimal text.
rt::Value num(const char* t) { return rt::Value::numeric(*rt::Decimal::parse(t)); }

// ASSERT_TRUE cannot be used here because it returns void from a function that returns a value.
// The name given to the parser matters: the compile-error test looks for "test.rlx" in the
// message.
ReportLayout layout(const std::string& xml) {
  auto l = ReportLayout::parse(xml, "test.rlx");
  EXPECT_TRUE(l.is_ok()) << l.error().message;
  return *std::move(l);
}

// All texts of all pages, one string per page, "y:text" items joined by '|'.
std::vector<std::string> texts(const Pages& p) {
  std::vector<std::string> out;
  for (const Page& page : p.pages) {
    std::string s;
    for (const PageText& t : page.texts) {
      if (!s.empty()) s += '|';
      // Only the text is kept, in the order the page holds it; tests that care about position read
      // PageText directly. A page without texts still adds an empty string, so indexes here match
      // page numbers less one.
      s += t.text;
    }
    out.push_back(s);
  }
  return out;
}

// The firm's code page keeps the cedilla forms of ş and ţ, so data read back carries them.
class ReportRunnerTest : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp keeps the test body from running, so tests can rely on lin being
  // selected with its five rows. The rows are already grouped by gest (A, A, B, B, C), which the
  // group tests need because a group closes whenever its key changes.
  void SetUp() override {
    session.set_outer(&caller);
    ASSERT_TRUE(session.create_cursor("lin", "gest C(3), denu C(40), val N(10,2)").is_ok());
    const struct {
      const char* gest;
      const char* denu;
      const char* val;
    } rows[] = {{"A", "Șurub", "1.50"},
                {"A", "Piuliță", "2.25"},
                {"B", "Țeavă", "10.00"},
                {"B", "Mâner", "0.25"},
                {"C", "Îmbinare", "3.00"}};
    for (const auto& r : rows)
      ASSERT_TRUE(session.insert_into(
          "lin", {{"gest", chr(r.gest)}, {"denu", chr(r.denu)}, {"val", num(r.val)}}));
    ASSERT_TRUE(session.select("lin"));
  }

  // Declared before session, which is given a pointer to it, so that it is destroyed after
  // session.
  rt::test::MapResolver caller;
  rt::Session session;
};

// Shared by four tests, three of which edit it by searching for exact attribute text, so rewording
// or reordering those attributes breaks them. It gives twelve body lines (three group headers,
// five details, three footers, one summary), which with the page header fit its 20-line page. Only
// tot and n are marked keep, so sub never reaches the caller.
constexpr const char* kGrouped = R"X(<report platform="DOS" columns="40">
  <header height="20"/>
  <variable name="sub" value="val" calc="sum" reset="group" group="1"/>
  <variable name="tot" value="val" calc="sum" keep="true"/>
  <variable name="n" calc="count" keep="true"/>
  <band type="pageheader" height="1"><field x="0" y="0" w="10" expr="'Pag '+str(_pageno,2)"/></band>
  <band type="groupheader" height="1" expr="gest"><field x="0" y="0" w="10" expr="'G '+gest"/></band>
  <band type="detail" height="1">
    <field x="2" y="0" w="20" expr="denu"/>
    <field x="25" y="0" w="10" expr="val" type="n" picture="9999.99"/>
  </band>
  <band type="groupfooter" height="1"><field x="0" y="0" w="20" expr="'S '+gest+str(sub,6,2)"/></band>
  <band type="summary" height="1"><field x="0" y="0" w="20" expr="'T'+str(tot,6,2)"/></band>
</report>)X";

TEST_F(ReportRunnerTest, GroupsSubtotalsAndKeptTotals) {
  auto run = run_report(session, layout(kGrouped), "");
  ASSERT_TRUE(run.is_ok()) << run.error().message;
  EXPECT_EQ(run->rows, 5);
  // gest is three characters wide, so "S " + "A  " + "  3.75" puts four blanks before the
  // subtotal, whereas the padding at the end of "G A  " is not printed. The subtotals 3.75, 10.25
  // and 3.00 add up to the 17.00 of the summary.
  const std::vector<std::string> want = {
      "Pag  1|G A|Şurub|   1.50|Piuliţă|   2.25|S A    3.75|G B|Ţeavă|  10.00|Mâner|   0.25|"
      "S B   10.25|G C|Îmbinare|   3.00|S C    3.00|T 17.00"};
  EXPECT_EQ(texts(run->pages), want);
  ASSERT_EQ(run->kept.size(), 2u);
  EXPECT_EQ(run->kept[0].first, "tot");
  EXPECT_EQ(run->kept[0].second.number(), *rt::Decimal::parse("17"));
  EXPECT_EQ(run->kept[1].first, "n");
  EXPECT_EQ(run->kept[1].second.number(), rt::Decimal(5));
}

TEST_F(ReportRunnerTest, ASummaryOnlyLayoutPrintsTotalsAndNoDetailLines) {
  std::string xml = kGrouped;
  // The count 21 is the exact length of the text searched for and must change with it.
  xml.replace(xml.find("<header height=\"20\"/>"), 21, "<header height=\"20\" summary=\"true\"/>");
  auto run = run_report(session, layout(xml), "");
  ASSERT_TRUE(run.is_ok()) << run.error().message;
  // Rows are still read and counted when their detail lines are left out; otherwise the subtotals
  // and n would be wrong.
  EXPECT_EQ(run->rows, 5);
  const std::vector<std::string> want = {
      "Pag  1|G A|S A    3.75|G B|S B   10.25|G C|S C    3.00|T 17.00"};
  EXPECT_EQ(texts(run->pages), want);
  ASSERT_EQ(run->kept.size(), 2u);
  EXPECT_EQ(run->kept[1].second.number(), rt::Decimal(5));
}

TEST_F(ReportRunnerTest, NestedGroupsCloseInnermostFirstOnTheirLastRow) {
  // The first groupfooter band belongs to the inner group: between Şurub and Piuliţă only the
  // second key changes, and only F2 prints. Footers are thus listed innermost first, the reverse
  // of the headers.
  const ReportLayout l = layout(R"X(<report platform="DOS">
    <variable name="s2" value="val" calc="sum" reset="group" group="2"/>
    <band type="groupheader" height="1" expr="gest"><field w="10" expr="'G1 '+gest"/></band>
    <band type="groupheader" height="1" expr="iif(val > 2, 'M', 'm')">
      <field w="10" expr="'G2 '+iif(val > 2, 'M', 'm')"/></band>
    <band type="detail" height="1"><field w="20" expr="denu"/></band>
    <band type="groupfooter" height="1"><field w="20" expr="'F2 '+trim(denu)+str(s2,6,2)"/></band>
    <band type="groupfooter" height="1"><field w="10" expr="'F1 '+gest"/></band>
  </report>)X");
  auto run = run_report(session, l, "");
  ASSERT_TRUE(run.is_ok()) << run.error().message;
  // Piuliţă (2.25) and Ţeavă (10.00) both have the inner key M, yet the change from A to B closes
  // the inner group too. That is why s2 restarts and F2 shows 10.00 rather than 12.25.
  const std::vector<std::string> want = {
      "G1 A|G2 m|Şurub|F2 Şurub  1.50|G2 M|Piuliţă|F2 Piuliţă  2.25|F1 A|"
      "G1 B|G2 M|Ţeavă|F2 Ţeavă 10.00|G2 m|Mâner|F2 Mâner  0.25|F1 B|"
      "G1 C|G2 M|Îmbinare|F2 Îmbinare  3.00|F1 C"};
  EXPECT_EQ(texts(run->pages), want);
}

TEST_F(ReportRunnerTest, PagesBreakAndNumber) {
  // A page of 5 lines: the page header and four of the twelve body lines.
  std::string xml = kGrouped;
  // The first match is the page height in the header element, as the report element before it has
  // no height.
  xml.replace(xml.find("height=\"20\""), 11, "height=\"5\"");
  auto run = run_report(session, layout(xml), "");
  ASSERT_TRUE(run.is_ok()) << run.error().message;
  const auto t = texts(run->pages);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].substr(0, 6), "Pag  1");
  // Page one takes G A, its two details and S A, which fills its four body lines, so G B opens
  // page two. Twelve lines at four a page make three pages.
  EXPECT_EQ(t[1].substr(0, 10), "Pag  2|G B");
  EXPECT_EQ(t[2].substr(0, 6), "Pag  3");
  // Lines count from 0, so the last one on a five-line page is y = 4.
  for (const Page& p : run->pages.pages)
    for (const PageText& x : p.texts) EXPECT_LT(x.y, 5);
}

TEST_F(ReportRunnerTest, PageVariablesCountTheRowsPrintedOnTheirPage) {
  // Four rows fit a page; the fifth, read while the first page was open, starts the second
  // page's total, count and least value, and the first page's footer does not count it.
  const auto run = run_report(session, layout(R"X(<report platform="DOS" columns="40">
    <header height="5"/>
    <variable name="ps" value="val" calc="sum" reset="page"/>
    <variable name="pn" calc="count" reset="page"/>
    <variable name="pmin" value="val" calc="min" reset="page"/>
    <variable name="tot" value="val" calc="sum"/>
    <band type="detail" height="1"><field x="0" y="0" w="10" expr="denu"/></band>
    <band type="pagefooter" height="1">
      <field x="0" y="0" w="40" expr="str(ps,6,2)+str(pn,2)+str(pmin,6,2)+str(tot,6,2)"/>
    </band>
  </report>)X"),
                              "");
  ASSERT_TRUE(run.is_ok()) << run.error().message;
  const auto t = texts(run->pages);
  ASSERT_EQ(t.size(), 2u);
  // 1.50 + 2.25 + 10.00 + 0.25 = 14.00, with 0.25 the least. tot has no page reset but also stops
  // at 14.00 here, so the waiting fifth row is held back from report totals as well.
  EXPECT_EQ(t[0], "Şurub|Piuliţă|Ţeavă|Mâner| 14.00 4  0.25 14.00");
  EXPECT_EQ(t[1], "Îmbinare|  3.00 1  3.00 17.00");
}

TEST_F(ReportRunnerTest, NewPageGroupsStartOnTheirOwnPage) {
  std::string xml = kGrouped;
  xml.replace(xml.find("expr=\"gest\""), 11, "expr=\"gest\" newpage=\"true\"");
  auto run = run_report(session, layout(xml), "");
  ASSERT_TRUE(run.is_ok()) << run.error().message;
  const auto t = texts(run->pages);
  // All twelve lines would fit one 20-line page, so these breaks come from the flag alone. Three
  // pages for three groups also shows that the first group does not leave an empty page before it.
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[1].substr(0, 10), "Pag  2|G B");
  EXPECT_EQ(t[2].substr(0, 10), "Pag  3|G C");
}

TEST_F(ReportRunnerTest, RangeChoosesTheRows) {
  const ReportLayout l = layout(
      "<report platform=\"DOS\"><band type=\"detail\" height=\"1\"><field w=\"20\" "
      "expr=\"alltrim(gest)+str(val,5,2)\"/></band></report>");
  struct Case {
    const char* range;
    int start;  // record to stand on before the run
    const char* printed;
  } cases[] = {
      {"", 3, "A 1.50|A 2.25|B10.00|B 0.25|C 3.00"}, {"FOR val > 2", 5, "A 2.25|B10.00|C 3.00"},
      {"for gest = 'B'", 1, "B10.00|B 0.25"},        {"WHILE gest = 'B'", 3, "B10.00|B 0.25"},
      {"while val < 5", 1, "A 1.50|A 2.25"},         {"ALL FOR gest='C'", 1, "C 3.00"},
  };
  for (const Case& c : cases) {
    // Needed for each case, since the previous run has moved the record pointer.
    ASSERT_TRUE(session.current()->go(c.start));
    auto run = run_report(session, l, c.range);
    ASSERT_TRUE(run.is_ok()) << c.range << ": " << run.error().message;
    EXPECT_EQ(texts(run->pages)[0], c.printed) << c.range;
  }
}

TEST_F(ReportRunnerTest, ARangeOrLayoutThatDoesNotCompilePrintsNothingAndSaysWhy) {
  int calls = 0;
  caller.functions["cnt"] = [&](const rt::ExternalCall&) -> rt::Result<rt::Value> {
    ++calls;
    return rt::Value::numeric(calls);
  };
  const ReportLayout good = layout(
      "<report platform=\"DOS\"><band type=\"detail\" height=\"1\"><field w=\"20\" "
      "expr=\"cnt()\"/></band></report>");
  struct Case {
    const char* range;
    const char* says;
  } bad_ranges[] = {{"NEXT 3", "NEXT 3"},
                    {"FOR", "conditie"},
                    {"FOR val >", "domeniul"},
                    {"WHILE (x", "domeniul"}};
  for (const Case& c : bad_ranges) {
    auto run = run_report(session, good, c.range);
    ASSERT_FALSE(run.is_ok()) << c.range;
    EXPECT_NE(run.error().message.find(c.says), std::string::npos) << run.error().message;
  }
  // The first field is valid and would call cnt(); the broken one comes after it. The count stays
  // 0 only if the whole layout is compiled before the first row is evaluated.
  const ReportLayout broken = layout(
      "<report platform=\"DOS\"><band type=\"detail\" height=\"1\"><field w=\"20\" "
      "expr=\"cnt()\"/><field w=\"20\" expr=\"val *\"/></band></report>");
  auto run = run_report(session, broken, "");
  ASSERT_FALSE(run.is_ok());
  EXPECT_NE(run.error().message.find("test.rlx"), std::string::npos) << run.error().message;
  EXPECT_NE(run.error().message.find("val *"), std::string::npos) << run.error().message;
  EXPECT_EQ(calls, 0);
}

TEST_F(ReportRunnerTest, EachRowIsEvaluatedOnce) {
  // cnt() sits in the detail band, a variable and a group key; footers and page breaks
  // must not call it again.
  int calls = 0;
  caller.functions["cnt"] = [&](const rt::ExternalCall&) -> rt::Result<rt::Value> {
    ++calls;
    return rt::Value::numeric(1);
  };
  const ReportLayout l = layout(R"X(<report platform="DOS"><header height="4"/>
    <variable name="c" value="cnt()" calc="sum" keep="true"/>
    <band type="pageheader" height="1"><label>hdr</label></band>
    <band type="groupheader" height="1" expr="gest"/>
    <band type="detail" height="1"><field w="20" expr="str(cnt())"/></band>
    <band type="groupfooter" height="1"><field w="20" expr="str(c)"/></band>
  </report>)X");
  auto run = run_report(session, l, "");
  ASSERT_TRUE(run.is_ok()) << run.error().message;
  EXPECT_GT(run->pages.pages.size(), 1u);
  // Each of the five rows calls cnt() once for the variable c and once for the detail field. The
  // footer reads the stored c, so it adds no call.
  EXPECT_EQ(calls, 2 * 5);
  EXPECT_EQ(run->kept[0].second.number(), rt::Decimal(5));
}

TEST_F(ReportRunnerTest, NamesResolveVariablesThenFieldsThenCallerAndModuleFunctionsWin) {
  caller.vars["val"] = rt::Value::character("caller");     // hidden by the field
  caller.vars["titlu"] = rt::Value::character("Stocuri");  // the caller's scope
  caller.functions["fn"] = [](const rt::ExternalCall&) -> rt::Result<rt::Value> {
    return rt::Value::character("caller-fn");
  };
  const ModuleFunctions module =
      [](const rt::ExternalCall& c) -> std::optional<rt::Result<rt::Value>> {
    if (c.name == "fn" || c.name == "modfn") return rt::Value::character("module-fn");
    return std::nullopt;
  };
  // Each part of the expression tests one step of the lookup: gest is both a variable and a field,
  // val both a field and a caller variable, titlu exists only in the caller, fn in both module and
  // caller, and modfn only in the module.
  const ReportLayout l = layout(R"X(<report platform="DOS">
    <variable name="gest" value="'var'"/>
    <band type="detail" height="1">
      <field w="40" expr="gest+'/'+str(val,5,2)+'/'+titlu+'/'+fn()+'/'+modfn()"/>
    </band></report>)X");
  auto run = run_report(session, l, "FOR recno() = 1", module);
  ASSERT_TRUE(run.is_ok()) << run.error().message;
  // fn() of the running module wins over the caller's fn().
  EXPECT_EQ(texts(run->pages)[0], "var/ 1.50/Stocuri/module-fn/module-fn");
  // The module answers nullopt for this name, so the lookup has to go on to the caller's function.
  caller.functions["onlycaller"] = caller.functions["fn"];
  const ReportLayout l2 = layout(
      "<report platform=\"DOS\"><band type=\"detail\" height=\"1\"><field w=\"20\" "
      "expr=\"onlycaller()\"/></band></report>");
  auto run2 = run_report(session, l2, "FOR recno() = 1", module);
  ASSERT_TRUE(run2.is_ok()) << run2.error().message;
  EXPECT_EQ(texts(run2->pages)[0], "caller-fn");
}

TEST_F(ReportRunnerTest, StretchingFieldWrapsAndGrowsItsBand) {
  ASSERT_TRUE(session.current()->go(1));
  ASSERT_TRUE(
      session.current()->replace({{"denu", chr("Șurub autoforant cu cap înecat și șaibă")}}));
  const ReportLayout l = layout(R"X(<report platform="DOS">
    <band type="detail" height="1">
      <field x="0" y="0" w="12" h="1" expr="denu" stretch="true"/>
      <field x="14" y="0" w="6" h="1" expr="gest"/>
    </band></report>)X");
  auto run = run_report(session, l, "FOR recno() <= 2");
  ASSERT_TRUE(run.is_ok()) << run.error().message;
  const auto& t = run->pages.pages[0].texts;
  std::vector<std::pair<int, std::string>> got;
  for (const PageText& x : t) got.emplace_back(x.y, x.text);
  // The field is 12 columns wide: "autoforant cu" and "cu cap înecat" are 13 each, so both break,
  // giving five lines. The band grows from one line to five and the next row starts at y = 5,
  // while gest stays on the first line of its row.
  const std::vector<std::pair<int, std::string>> want = {
      {0, "Şurub"}, {1, "autoforant"}, {2, "cu cap"},  {3, "înecat şi"},
      {4, "şaibă"}, {0, "A"},          {5, "Piuliţă"}, {5, "A"}};
  EXPECT_EQ(got, want);
}

TEST_F(ReportRunnerTest, RowsComeInTheCurrentOrderWithTheirRelations) {
  ASSERT_TRUE(session.create_cursor("um", "um C(3)").is_ok());
  ASSERT_TRUE(session.insert_into("um", {{"um", chr("buc")}}));
  ASSERT_TRUE(session.insert_into("um", {{"um", chr("kg")}}));
  // The index, order and relation below are set on the current area, and the report runs over it,
  // so lin must be selected again after work on um.
  ASSERT_TRUE(session.select("lin"));
  rt::WorkArea& lin = *session.current();
  rt::cdx::TagSpec tag;
  tag.expression = "val";
  tag.tag = "val";
  ASSERT_TRUE(lin.index_on(tag));
  ASSERT_TRUE(lin.set_order("val"));
  // The relation expression gives a record number in um: rows of A go to record 1 (buc), the
  // others to record 2 (kg).
  ASSERT_TRUE(lin.set_relation("iif(gest = 'A', 1, 2)", "um"));
  const ReportLayout l = layout(
      "<report platform=\"DOS\"><band type=\"detail\" height=\"1\"><field w=\"20\" "
      "expr=\"str(val,5,2)+' '+um.um\"/></band></report>");
  auto run = run_report(session, l, "");
  ASSERT_TRUE(run.is_ok()) << run.error().message;
  EXPECT_EQ(texts(run->pages)[0], " 0.25 kg| 1.50 buc| 2.25 buc| 3.00 kg|10.00 kg");
}

TEST_F(ReportRunnerTest, RunFontSizeSetsEveryTextAndItsWrapping) {
  ASSERT_TRUE(session.current()->go(1));
  ASSERT_TRUE(session.current()->replace({{"denu", chr("Articol cu denumire foarte lunga")}}));
  ReportLayout l = layout(R"X(<report platform="WINDOWS"><header/>
    <band type="detail" height="1800">
      <field x="0" y="0" w="15000" h="1700" expr="denu" stretch="true" size="10"/>
      <label x="16000" y="0" w="5000" h="1700" size="12">Eticheta</label>
    </band></report>)X");
  // Captures l by reference, so the second call sees the font size set in between.
  const auto first_row = [&]() {
    auto run = run_report(session, l, "FOR recno() = 1");
    EXPECT_TRUE(run.is_ok()) << run.error().message;
    return run->pages.pages[0].texts;
  };
  const auto normal = first_row();
  l.set_run_font_size(5);
  const auto small = first_row();
  for (const PageText& t : small) EXPECT_EQ(t.font.size, 5);
  // An inch and a half holds the whole name at 5 points, not at 10.
  EXPECT_EQ(small.size(), 2u);
  EXPECT_GT(normal.size(), 2u);
}

TEST(WrapTextTest, BreaksAtBlanksWithTheFontsMetrics) {
  Font f;
  // "WWWW" is far wider than "iiii" in a proportional font.
  EXPECT_EQ(wrap_text("iiii iiii", 30, f, 10).size(), 1u);
  EXPECT_GT(wrap_text("WWWW WWWW", 30, f, 10).size(), 1u);
  // A word too long for the width is cut, never lost.
  const auto cut = wrap_text("abcdefghij", 4, f, 0);
  const std::vector<std::string> want = {"abcd", "efgh", "ij"};
  EXPECT_EQ(cut, want);
  // Empty text still gives one empty line, not an empty list.
  EXPECT_EQ(wrap_text("", 4, f, 0), std::vector<std::string>{""});
}

}  // namespace
}  // namespace output
