/*
 * Checks which picker routine the callback rows reach for the names the document window passes.
 * Facts are built from a document kind, adjusted with the client and supplier flags, and sent
 * through host_route; the row that comes back is flattened to a short text that a case table can
 * compare. Two tests walk such tables for the positioning, closing and show steps, one checks the
 * stock flags of the article boxes, and the last two go through all rows for the ordering and
 * spelling rules that the lookup relies on.
 */
#include "transactions/lookups/comtranz_host_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "runtime/value/ascii.h"

namespace trans {
namespace {

// The flags are derived from the same kind code that goes into fetr, so conditions reading either
// one agree. The default place is two blanks; a custody place is passed as "f " with its padding,
// so the match has to cope with the trailing blank.
HostFacts facts(std::string ft, std::string tl = "  ") {
  HostFacts f;
  f.fetr = ft;
  f.flags = setfex(ft);
  f.tl = std::move(tl);
  return f;
}

// Sets all three partner flags on a copy, so their order at the call matters: with(facts("to"),
// true, false, false) is a hand-over to a client, and the last flag alone marks an internal
// receipt from a supplier.
HostFacts with(HostFacts f, bool tsc1, bool tsc2, bool tsf) {
  f.tsc1 = tsc1;
  f.tsc2 = tsc2;
  f.tsf = tsf;
  return f;
}

// Turns the row into one comparable text: no row gives "-", a zero arg is left out and another is
// put in brackets, so bksoabl2 with arg 1 reads "bksoabl2(1)". A case therefore checks routine and
// arg together.
std::string route(HostPhase phase, std::string_view name, const HostFacts& f) {
  const HostRow* row = host_route(phase, name, f);
  if (!row) return "-";
  std::string out(row->routine);
  if (row->arg != 0) out += "(" + std::to_string(row->arg) + ")";
  return out;
}

struct Case {
  HostPhase phase;
  const char* name;  // as the window passes it
  HostFacts facts;
  const char* routine;
};

TEST(ComtranzHostTables, EveryBoxOfTheWindowReachesItsPositioningStep) {
  using enum HostPhase;
  // The names keep the window's mixed case, so these cases also cover the lower-casing. Boxes
  // repeated with other facts pin the order of the rows: on "ti", "ctbkFurn.Tb1" must reach
  // fksoabl1 while the bare "ctbkFurn" reaches fksoabl4, which prefix matching gives only if the
  // longer name is tried first.
  const std::vector<Case> cases = {
      {position, "txtDetr7", facts("va"), "feksoabl"},
      {position, "txtDotr8", facts("re"), "flksoabl"},
      {position, "txtFurn19", facts("re"), "fksoabl1"},
      {position, "txtFurn19", facts("re", "f "), "dfksoabl1"},
      {position, "ctbkFurn.Tb1", facts("re"), "fksoabl1"},
      {position, "ctbkFurn.Tb1", facts("re", "f "), "dfksoabl1"},
      {position, "ctbkFurn.Tb1", facts("ti"), "fksoabl1"},  // the whole box name wins
      {position, "ctbkCodfisc.Tb1", facts("re"), "fksoabl1(1)"},
      {position, "ctbkCodfisc.Tb1", facts("ti"), "fksoabl1(1)"},
      {position, "ctbkCodfisc.Tb1", facts("re", "f "), "dfksoabl1(1)"},
      {position, "ctbkCodfisc.Tb1", facts("va"), "bksoabl2(1)"},
      {position, "ctbkCodfisc.Tb1", facts("cc"), "bksoabl2(1)"},
      {position, "ctbkFurn", facts("ti"), "fksoabl4"},
      {position, "ctbkFurn", facts("ti", "f "), "dfksoabl1"},
      {position, "ctbkFurn", facts("va"), "-"},
      {position, "txtLopaei", with(facts("ti"), false, false, true), "fksoabl4"},
      {position, "txtLopaei", facts("ti"), "leksoabl"},
      {position, "txtLopae5", with(facts("to"), true, false, false), "bksoabl1"},
      {position, "txtLopae5", facts("to"), "leksoabl"},
      {position, "txtLopad6", with(facts("ts"), false, true, false), "dbksoabl"},
      {position, "txtLopad6", facts("ts"), "ltsksoabl"},
      {position, "ctbkLopad", with(facts("ts"), false, true, false), "dbksoabl"},
      {position, "ctbkLopad.Tb1", facts("ts"), "ltsksoabl"},
      {position, "txtClient", facts("va"), "bksoabl2"},
      {position, "txtclient2", facts("va"), "bksoabl2"},
      {position, "ctbkCli.Tb1", facts("cc"), "bksoabl2"},
      {position, "ctbkLopae.Tb1", with(facts("to"), true, false, false), "bksoabl2"},
      {position, "ctbkLopae.Tb1", facts("to"), "-"},  // an outside place: nothing to position
      {position, "txtCdenu4", facts("co"), "coksoabl"},
      {position, "txtLopa85", facts("va"), "lksoabl"},
      {position, "ctbkLopa.Tb1", facts("re"), "lksoabl"},
      {position, "txtDen89", facts("re"), "grksoabl"},
      {position, "ctbkDen.Tb1", facts("re"), "grksoabl"},
      {position, "txtDema91", facts("va"), "ksoabl(1)"},
      {position, "ctbkDema.Tb1", facts("va"), "ksoabl(1)"},
      {position, "ctbkBarcod.Tb1", facts("va"), "ksoabl(4)"},
      {position, "ctbkCodart.Tb1", facts("va"), "ksoabl(3)"},
      {position, "txtCath92", facts("va"), "ksoabl(2)"},
      {position, "ctbkCath.Tb1", facts("va"), "ksoabl(2)"},
      {position, "txtNota", facts("va"), "-"},
      {position, "txtCodcv15", facts("va"), "-"},  // the shared procedures' box
  };
  for (const Case& c : cases) {
    EXPECT_EQ(route(c.phase, c.name, c.facts), c.routine) << c.name << " on " << c.facts.fetr;
  }
}

TEST(ComtranzHostTables, EveryLookupFormReachesItsClosingAndShowSteps) {
  using enum HostPhase;
  // Differs from facts("va") only in the bar-code type, to show that FRMGKDCT then closes with
  // ksoabl(2) instead of ksoabl(1).
  HostFacts cnt = facts("va");
  cnt.codbar_type = "cnt";
  // The close and show rows do not mirror each other: for "ts", frmgkcl closes through dbksoabl
  // but no show row applies, and frmgkdca closes through ksoabl(1) while its show step gives "-".
  const std::vector<Case> cases = {
      {close, "Frmgkfe", facts("va"), "feksoabl"},   {close, "Frmgkfl", facts("va"), "flksoabl"},
      {close, "Frmgkfu", facts("re"), "fksoabl1"},   {close, "Frmgkfu", facts("ti"), "fksoabl4"},
      {close, "frmgkfux", facts("cf"), "fksoabl1"},  {close, "frmgkfux", facts("ti"), "fksoabl4"},
      {close, "Frmgkdfu", facts("re"), "dfksoabl1"}, {close, "frmgkcl", facts("va"), "bksoabl2"},
      {close, "frmgkcl", facts("vr"), "bksoabl2"},   {close, "frmgkcl", facts("cc"), "bksoabl2"},
      {close, "frmgkcl", facts("to"), "bksoabl1"},   {close, "frmgkcl", facts("ts"), "dbksoabl"},
      {close, "frmgkcl", facts("re"), "-"},          {close, "frmgkclx", facts("va"), "bksoabl2"},
      {close, "frmgkclx", facts("to"), "bksoabl1"},  {close, "frmgkclxd", facts("ts"), "dbksoabl"},
      {close, "frmgkclxD", facts("ts"), "dbksoabl"}, {close, "Frmgkdcl", facts("ts"), "dbksoabl"},
      {close, "Frmgkco", facts("co"), "coksoabl"},   {close, "Frmgkle", facts("ti"), "leksoabl"},
      {close, "Frmgklp", facts("ts"), "ltsksoabl"},  {close, "Frmgklp", facts("va"), "lksoabl"},
      {close, "frmgkgr", facts("re"), "grksoabl"},   {close, "frmgkde", facts("va"), "ksoabl(1)"},
      {close, "frmgkdca", facts("va"), "ksoabl(1)"}, {close, "frmgkdbc", facts("va"), "ksoabl(1)"},
      {close, "frmgkdda", facts("va"), "ksoabl(1)"}, {close, "FRMGKDCT", facts("va"), "ksoabl(1)"},
      {close, "FRMGKDCT", cnt, "ksoabl(2)"},         {close, "frmgkdd1", facts("va"), "ksoabl(1)"},
      {close, "FRMGKDEX", facts("va"), "ksoabl(1)"}, {show, "FRMGKDEX", facts("va"), "ksoabl(1)"},
      {close, "frmgkclivr", facts("fc"), "-"},  // binds its own callbacks
      {close, "frmgkclz", facts("va"), "-"},    // form names are whole
      {show, "Frmgkfe", facts("va"), "feksoabl"},    {show, "Frmgkfl", facts("va"), "flksoabl"},
      {show, "Frmgkfu", facts("re"), "fksoabl1"},    {show, "Frmgkfu", facts("ti"), "fksoabl4"},
      {show, "Frmgkdfu", facts("re"), "dfksoabl1"},  {show, "Frmgkcl", facts("va"), "bksoabl2"},
      {show, "Frmgkcl", facts("vr"), "bksoabl2"},    {show, "Frmgkcl", facts("cc"), "bksoabl2"},
      {show, "Frmgkcl", facts("to"), "bksoabl1"},    {show, "Frmgkcl", facts("ts"), "-"},
      {show, "frmgkclx", facts("va"), "bksoabl2"},   {show, "Frmgkdcl", facts("ts"), "dbksoabl"},
      {show, "Frmgkco", facts("co"), "coksoabl"},    {show, "Frmgkle", facts("to"), "leksoabl"},
      {show, "Frmgklp", facts("ts"), "ltsksoabl"},   {show, "Frmgklp", facts("re"), "lksoabl"},
      {show, "Frmgkgr", facts("re"), "grksoabl"},    {show, "Frmgkde", facts("va"), "ksoabl(1)"},
      {show, "frmgkdca", facts("va"), "-"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(route(c.phase, c.name, c.facts), c.routine)
        << c.name << " on " << c.facts.fetr << " phase " << int(c.phase);
  }
}

TEST(ComtranzHostTables, ArticleBoxesApplyTheZeroStockFilterContainersOnlyOverATable) {
  const HostFacts va = facts("va");
  struct Row {
    const char* box;
    bool zero_stock, table_only;
  };
  // The plain article boxes want the filter whatever the lookup shows, the container boxes carry
  // both flags, and the last two entries are not article boxes and must carry neither.
  for (const Row& r : std::vector<Row>{{"txtDema91", true, false},
                                       {"txtCath92", true, false},
                                       {"ctbkDema.Tb1", true, true},
                                       {"ctbkBarcod.Tb1", true, true},
                                       {"ctbkCodart.Tb1", true, true},
                                       {"ctbkCath.Tb1", true, true},
                                       {"txtClient", false, false},
                                       {"ctbkLopa.Tb1", false, false}}) {
    const HostRow* row = host_route(HostPhase::position, r.box, va);
    ASSERT_NE(row, nullptr) << r.box;
    EXPECT_EQ(row->zero_stock, r.zero_stock) << r.box;
    EXPECT_EQ(row->table_only, r.table_only) << r.box;
  }
}

// A special case listed after a plainer row of a prefix of its name could never be reached.
TEST(ComtranzHostTables, NoRowIsShadowedByAnEarlierUnconditionalRow) {
  const auto rows = comtranz_host_rows();
  for (size_t i = 0; i < rows.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      // Only an earlier row of the same phase without a condition is sure to hide a later one; a
      // conditional row may fail and let the search go on.
      if (rows[j].phase != rows[i].phase || rows[j].when != HostWhen::always) continue;
      // Follows the way names are compared: in the position phase an unconditional "txtclient"
      // ahead of "txtclient2" would cover it, while frmgkcl and frmgkclx stay distinct forms
      // because they are compared whole.
      const bool covers = rows[i].phase == HostPhase::position
                              ? rows[i].name.starts_with(rows[j].name)
                              : rows[i].name == rows[j].name;
      EXPECT_FALSE(covers) << rows[i].name << " after " << rows[j].name;
    }
  }
}

TEST(ComtranzHostTables, NamesAreLowerCaseAndRoutinesAreTheKnownPickers) {
  const std::set<std::string_view> pickers = {
      "ksoabl",   "fksoabl1",  "fksoabl4", "dfksoabl1", "lksoabl",  "bksoabl1", "bksoabl2",
      "dbksoabl", "ltsksoabl", "leksoabl", "coksoabl",  "grksoabl", "feksoabl", "flksoabl"};
  for (const HostRow& row : comtranz_host_rows()) {
    // Box names are lower-cased before the prefix test, so a capital in a position row would keep
    // it from matching.
    EXPECT_EQ(std::string(row.name), rt::ascii_lower(row.name));
    EXPECT_TRUE(pickers.count(row.routine)) << row.routine;
    if (row.routine == "ksoabl") {
      // For ksoabl the arg picks the search key, so 0 counts as a missing value here, though it is
      // normal for other routines.
      EXPECT_TRUE(row.arg >= 1 && row.arg <= 4) << row.name;
    }
  }
}

}  // namespace
}  // namespace trans
