/*
 * Runs the index filter IFILT against real tables in a temporary directory and checks the texts it
 * builds, the commands it records and the rows left visible. The fixture opens fismat with a
 * relation into stoc and registers facets that name variables, so a test switches a facet on by
 * setting its variable and then calls do_ with a mode. After each application a test reads the
 * command roles from cmx, which tell a rebuilt tag from a reused one, and the record numbers from
 * rows(). Session, variables and messages are shared by all steps of one test, so loops over cases
 * must reset them first.
 */
#include "lib/browse/index_filter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "lib/messages/scripted_messages.h"
#include "lib/values/local_names.h"
#include "runtime/value/ascii.h"
#include "testing/temp_dir.h"

namespace lib {
namespace {

rt::Value C(const char* s) { return rt::Value::character(s); }
rt::Value N(int n) { return rt::Value::numeric(rt::Decimal(n)); }
rt::Value L(bool b) { return rt::Value::logical(b); }

// Sets just the expression and the tag name; the rest of the TagSpec keeps its defaults.
rt::cdx::TagSpec tag(const char* expression, const char* name) {
  rt::cdx::TagSpec t;
  t.expression = expression;
  t.tag = name;
  return t;
}

// fismat: five articles, ordered by code; stoc: the stock row of four of them, reached
// through the relation on the article code. The window's check boxes and values are
// variables.
class IndexFilterTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    // Filter and key texts such as "grup=vgr" name variables held in vars, so the session must be
    // able to look names up there.
    s.set_outer(&vars);
    auto st = s.create_table(file("stoc.dbf"),
                             {{"cod", 'C', 5, 0}, {"tl", 'C', 1, 0}, {"lp", 'N', 5, 0}});
    ASSERT_TRUE(st.is_ok()) << st.error().message;
    // A4 is inserted before A3, so in stoc record 3 is A4 and record 4 is A3, while fismat has
    // them the other way round. A5 gets no stock row at all.
    for (auto [cod, tl, lp] :
         {std::tuple{"A1", "M", 1}, {"A2", "M", 2}, {"A4", "M", 1}, {"A3", "M", 1}})
      ASSERT_TRUE(s.insert_into("stoc", {{"cod", C(cod)}, {"tl", C(tl)}, {"lp", N(lp)}}));
    // The relation from fismat finds stock rows by article code, so stoc needs this order before
    // set_relation below.
    ASSERT_TRUE(area("stoc").index_on(tag("cod", "cod")).is_ok());
    auto fm = s.create_table(
        file("fismat.dbf"),
        {{"cod", 'C', 5, 0}, {"grup", 'N', 3, 0}, {"dema", 'C', 20, 0}, {"cath", 'C', 10, 0}});
    ASSERT_TRUE(fm.is_ok()) << fm.error().message;
    // Record numbers equal the digit of the code. Group 120 begins with the same digits as group
    // 12, and three names begin with "Cui", so a careless prefix comparison would show up as an
    // extra row.
    for (auto [cod, grup, dema] : {std::tuple{"A1", 12, "Cui"},
                                   {"A2", 12, "Surub"},
                                   {"A3", 7, "Cuie"},
                                   {"A4", 12, "Piulita"},
                                   {"A5", 120, "Cui mare"}})
      ASSERT_TRUE(s.insert_into(
          "fismat", {{"cod", C(cod)}, {"grup", N(grup)}, {"dema", C(dema)}, {"cath", C("x")}}));
    ASSERT_TRUE(area("fismat").index_on(tag("cod", "cod")).is_ok());
    ASSERT_TRUE(area("fismat").set_relation("cod", "stoc").is_ok());
    // The cursor created last is the selected area; tests compare s.alias() with "OTHER" to see
    // that applying a filter leaves the selection as it was.
    ASSERT_TRUE(s.create_cursor("other", "x N(1)").is_ok());
    // Every facet starts switched off; a test turns on the ones it needs.
    for (const char* on : {"ongr", "onlp", "ondc"}) vars.set(on, L(false));
    vars.set("vgr", N(12));
    vars.set("vtl", C("M"));
    vars.set("vlp", N(1));
    vars.set("vdc1", C("cui"));
    vars.set("vdc2", C(""));
  }
  rt::WorkArea& area(const char* alias) { return *s.area(alias); }
  // Facets receive variable names, not values, so one filter object follows later changes of vars
  // at its next do_. The order of the tadd calls is also the order in which facets are joined, as
  // in "gr_lp".
  std::unique_ptr<IFILT> filter() {
    auto f = std::make_unique<IFILT>(s, "fismat", "cod", "COD", "flt", &messages);
    f->tadd("gr", "ongr", "vgr");
    f->tadd("lp", "onlp", "vtl", "vlp");
    f->tadd("dc", "ondc", "vdc1", "vdc2");
    return f;
  }
  // Gives record numbers in the order the table currently shows them. A failure is recorded by
  // EXPECT and yields an empty list, so the error result is never dereferenced.
  std::vector<int32_t> rows() {
    auto r = area("fismat").visible_records();
    EXPECT_TRUE(r.is_ok());
    return r ? *r : std::vector<int32_t>{};
  }
  // Removes what an earlier application left on fismat. The ASSERT macros return from the
  // enclosing function without a value, so a helper that uses them has to be void.
  void reset_table() {
    ASSERT_TRUE(area("fismat").set_filter("").is_ok());
    ASSERT_TRUE(area("fismat").set_order("cod").is_ok());
  }
  // Reduces the recorded commands to their roles, in order: "itag" appears when the tag is built,
  // "sord" when an existing one is selected.
  std::vector<std::string> roles(const IFILT& f) {
    std::vector<std::string> out;
    for (const IFILT_OP& op : f.cmx) out.push_back(op.role);
    return out;
  }

  rt::Session s;
  LocalNames vars{nullptr};
  lib::ScriptedMessages messages;
};

// With vgr 12 the key text is " 12", three characters wide. Keys of group 12 begin with it, keys
// of group 120 begin with "120", so A5 stays out.
TEST_F(IndexFilterTest, GroupFacetBuildsItsTextsAndTagInModeTwo) {
  vars.set("ongr", L(true));
  auto f = filter();
  ASSERT_TRUE(f->do_().is_ok());
  EXPECT_EQ(f->filt, "grup=vgr");
  EXPECT_EQ(f->ie, "str(grup,3)+cod");
  EXPECT_EQ(f->skto, "str(vgr,3)");
  EXPECT_EQ(f->itnm, "gr");
  EXPECT_EQ(f->ftgs, 1);
  EXPECT_EQ(f->itgs, 1);
  EXPECT_EQ(roles(*f), (std::vector<std::string>{"itag", "skey"}));
  // Of the two blanks, one separates the words and the other is the padding from str(vgr,3).
  EXPECT_EQ(f->cmx.back().text, "set key to  12");
  EXPECT_EQ(f->xtag, "GR2");
  EXPECT_EQ(f->rcc, 0);
  EXPECT_EQ(rows(), (std::vector<int32_t>{1, 2, 4}));
  EXPECT_EQ(s.alias(), "OTHER");
  // The built tag is registered under its lower-case name at position 1, while xtag holds the same
  // name in upper case.
  EXPECT_EQ(f->do2s->getkey("gr2"), 1);

  // The same facets again: no rebuild, only a new key range.
  vars.set("vgr", N(7));
  ASSERT_TRUE(f->do_().is_ok());
  EXPECT_EQ(roles(*f), (std::vector<std::string>{"sord", "skey"}));
  EXPECT_EQ(rows(), (std::vector<int32_t>{3}));
}

// The expected rows of a combined case are the intersection of its facets: group 12 gives 1, 2, 4
// and the stock facet gives 1, 3, 4, so both together give 1, 4.
TEST_F(IndexFilterTest, TheThreeModesGiveTheSameRows) {
  struct Case {
    std::vector<const char*> on;
    std::string itnm;
    std::vector<int32_t> rows;
  } cases[] = {
      {{"ongr"}, "gr", {1, 2, 4}},         {{"onlp"}, "lp", {1, 3, 4}},
      {{"ongr", "onlp"}, "gr_lp", {1, 4}}, {{"ondc"}, "dc", {1, 3, 5}},
      {{"ongr", "ondc"}, "gr_dc", {1}},
  };
  for (const Case& c : cases) {
    // Variables outlive a loop pass, so the facets of the previous case must be switched off
    // first.
    for (const char* on : {"ongr", "onlp", "ondc"}) vars.set(on, L(false));
    for (const char* on : c.on) vars.set(on, L(true));
    for (int mode : {0, 1, 2}) {
      SCOPED_TRACE(c.itnm + " mode " + std::to_string(mode));
      // Without this the filter or key range of the previous mode would still hide rows and the
      // modes could not be compared.
      reset_table();
      auto f = filter();
      ASSERT_TRUE(f->do_(mode).is_ok());
      EXPECT_EQ(f->itnm, c.itnm);
      // Mode 0 keeps the default order, the tags their own: the same rows either way.
      std::vector<int32_t> got = rows();
      std::sort(got.begin(), got.end());
      EXPECT_EQ(got, c.rows);
      // The row count is checked in mode 1 alone; mode 2 leaves rcc at 0, as the group facet test
      // shows.
      if (mode == 1) {
        EXPECT_EQ(f->rcc, static_cast<long long>(c.rows.size()));
      }
      // The tag name is the facet name in upper case followed by the mode: "gr_lp" in mode 1 gives
      // "GR_LP1".
      if (mode > 0) {
        EXPECT_EQ(f->xtag, rt::ascii_upper(c.itnm) + std::to_string(mode));
      }
    }
  }
}

// Calls dotags directly, so the texts are checked without applying them. The index expression ends
// in the article code but the key text does not, which makes the key a prefix: group 12, "M" and 1
// give " 12M    1", nine characters that match every article code behind them.
TEST_F(IndexFilterTest, CombinedConditionJoinsFacetsAndBracketsTwoComparisons) {
  vars.set("ongr", L(true));
  vars.set("onlp", L(true));
  auto f = filter();
  ASSERT_TRUE(f->dotags().is_ok());
  EXPECT_EQ(f->filt, "grup=vgr and (stoc.tl=vtl and stoc.lp=vlp)");
  EXPECT_EQ(f->ie, "str(grup,3)+stoc.tl+str(stoc.lp,5)+cod");
  EXPECT_EQ(f->skto, "str(vgr,3)+vtl+str(vlp,5)");
  EXPECT_EQ(f->itnm, "gr_lp");
}

// The tag's keys contain stoc fields, so a change in stoc makes them stale although fismat itself
// was not touched. The second do_ shows the tag reused while stoc is unchanged.
TEST_F(IndexFilterTest, ATagOverStockRowsIsBuiltAgainWhenTheyChange) {
  vars.set("onlp", L(true));
  auto f = filter();
  ASSERT_TRUE(f->do_().is_ok());
  EXPECT_EQ(rows(), (std::vector<int32_t>{1, 3, 4}));
  ASSERT_TRUE(f->do_().is_ok());
  EXPECT_EQ(roles(*f), (std::vector<std::string>{"sord", "skey"}));

  // A2's stock moves to place 1: the next refresh must show it.
  ASSERT_TRUE(area("stoc").seek(C("A2")).is_ok());
  ASSERT_TRUE(area("stoc").replace({{"lp", N(1)}}).is_ok());
  ASSERT_TRUE(f->do_().is_ok());
  EXPECT_EQ(roles(*f), (std::vector<std::string>{"itag", "skey"}));
  EXPECT_EQ(rows(), (std::vector<int32_t>{1, 2, 3, 4}));
  // Building moved stoc; the relation puts it back on the current article's row.
  ASSERT_TRUE(area("fismat").go_top().is_ok());
  EXPECT_EQ(area("stoc").value("cod")->text(), area("fismat").value("cod")->text());

  // Mode 1 builds its tag at every application.
  ASSERT_TRUE(f->do_(1).is_ok());
  ASSERT_TRUE(f->do_(1).is_ok());
  EXPECT_EQ(roles(*f), (std::vector<std::string>{"ifilt"}));
  // Articles A1 to A4 now all have "M" and 1 in stock; A5 has no stock row and stays out.
  EXPECT_EQ(f->rcc, 4);
}

// Here the change comes from a second session, so the filter cannot learn of it from writes made
// through its own work area.
TEST_F(IndexFilterTest, StockChangedByAnotherStationAlsoRebuildsTheTag) {
  ASSERT_TRUE(s.close("stoc").is_ok());
  rt::UseOptions shared;
  shared.alias = "stoc";
  shared.mode = rt::dbf::OpenMode::Shared;
  shared.order = "cod";
  shared.in = 0;
  ASSERT_TRUE(s.use(file("stoc.dbf"), shared).is_ok());
  // Closing stoc ended the relation, so it is set again on the reopened table.
  ASSERT_TRUE(area("fismat").set_relation("cod", "stoc").is_ok());
  vars.set("onlp", L(true));
  auto f = filter();
  ASSERT_TRUE(f->do_().is_ok());
  EXPECT_EQ(rows(), (std::vector<int32_t>{1, 3, 4}));

  rt::Session station;
  auto other = station.use(file("stoc.dbf"), shared);
  ASSERT_TRUE(other.is_ok()) << other.error().message;
  // Record 2 of stoc is A2, whose lp goes from 2 to 1.
  ASSERT_TRUE((*other)->go(2).is_ok());
  ASSERT_TRUE((*other)->replace({{"lp", N(1)}}).is_ok());
  ASSERT_TRUE(f->do_().is_ok());
  EXPECT_EQ(roles(*f), (std::vector<std::string>{"itag", "skey"}));
  EXPECT_EQ(rows(), (std::vector<int32_t>{1, 2, 3, 4}));
}

// The stock facet reads stoc through the relation. Without one, do_ fails with a message that
// names the table, and the selected area is still the one from before the call.
TEST_F(IndexFilterTest, ARelatedFacetWithoutARelationIsAnError) {
  vars.set("onlp", L(true));
  ASSERT_TRUE(area("fismat").clear_relation("stoc").is_ok());
  auto f = filter();
  auto st = f->do_(2);
  ASSERT_FALSE(st.is_ok());
  EXPECT_NE(st.error().message.find("stoc"), std::string::npos) << st.error().message;
  EXPECT_EQ(s.alias(), "OTHER");
}

// With no facet on, each mode must undo an earlier restriction. The filter on group 7 and the key
// "A3" would each leave one row, so five visible rows prove that it was taken off.
TEST_F(IndexFilterTest, NoFacetOnClearsFilterOrKeyRange) {
  struct Case {
    int mode;
    std::vector<std::string> roles;
    long long rcc;
  } cases[] = {
      {0, {"sfilt0"}, 5},
      {1, {"sord", "skey0"}, 5},
      {2, {"sord", "skey"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Mode 0 takes off a filter, the others a key range.
    if (c.mode == 0) {
      ASSERT_TRUE(area("fismat").set_filter("grup = 7").is_ok());
    } else {
      ASSERT_TRUE(area("fismat").set_key(C("A3")).is_ok());
    }
    auto f = filter();
    ASSERT_TRUE(f->do_(c.mode).is_ok());
    EXPECT_EQ(roles(*f), c.roles);
    EXPECT_EQ(f->rcc, c.rcc);
    EXPECT_EQ(f->itnm, "");
    if (c.mode > 0) {
      EXPECT_EQ(area("fismat").order(), "COD");
    }
    EXPECT_EQ(rows().size(), 5u);
  }
}

// With the fourth facet argument true, non-character fields are converted to text at the field's
// own width and decimals, and character or missing fields give no text. With it false, the bare
// field and value come back. ie(false) gives the index side and ie(true) the value side.
TEST_F(IndexFilterTest, ConditionTextsByFieldType) {
  ASSERT_TRUE(s.create_cursor("t", "n N(14,4), i N(3), d D, ok L, c C(4)").is_ok());
  struct Case {
    const char* fld;
    bool trs;
    std::optional<std::string> index, key;
  } cases[] = {
      {"n", true, "str(t.n,14,4)", "str(v,14,4)"},
      {"i", true, "str(t.i,3)", "str(v,3)"},
      {"d", true, "dtos(t.d)", "dtos(v)"},
      {"ok", true, "tran(t.ok)", "tran(v)"},
      {"c", true, std::nullopt, std::nullopt},
      {"nosuch", true, std::nullopt, std::nullopt},
      {"c", false, "t.c", "v"},
  };
  for (const Case& c : cases) {
    IFILT_COND cond(s, "t", c.fld, "v", c.trs);
    EXPECT_EQ(cond.ie(false), c.index) << c.fld;
    EXPECT_EQ(cond.ie(true), c.key) << c.fld;
  }
  // A one-letter field of the filtered table itself: only the field becomes the value.
  ASSERT_TRUE(s.select("t").is_ok());
  // Replacing every "d" by "v" would also damage the name dtos.
  EXPECT_EQ(IFILT_COND(s, "", "d", "v", true).ie(true), "dtos(v)");
  EXPECT_EQ(IFILT_COND(s, "stoc", "tl", "'M'", false, "=", true).filt(), "(stoc.tl='M')");
  EXPECT_EQ(IFILT_COND(s, "", "grup", "5", false, ">=").filt(), "grup>=5");
}

// The form set prefix is recognised in any letter case and replaced by the public name. A second
// facet with an existing name is not added, and the first keeps its expressions.
TEST_F(IndexFilterTest, ExpressionsOfTheFormSetAreStoredUnderItsPublicName) {
  IFILT f(s, "fismat", "cod", "cod");
  f.formset = "frm_stoc";
  f.tadd("gr", "ThisFormSet.ongr", "thisformset.vgr");
  f.tadd("gr", "other", "other");
  ASSERT_EQ(f.tags.size(), 1u);
  EXPECT_EQ(f.tags[0].cnt, "frm_stoc.ongr");
  EXPECT_EQ(f.tags[0].cv1, "frm_stoc.vgr");
  // A facet of another table has no conditions.
  EXPECT_TRUE(IFILT_TAG(s, "gr", "ongr", "stoc", "vgr", "").conditions.empty());
}

}  // namespace
}  // namespace lib
