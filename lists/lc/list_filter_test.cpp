/*
 * Pins the statement texts, column lists, periods and re-query counts of the list filter by
 * comparing strings and values. December supplies an object whose kind and period fragments are
 * already on, and the tests that need the behaviour after boot set booted by hand. Order matters
 * in them: quick filters reach the server text only when booted is set first, and the partner text
 * must be in place before set_extf reads it. Expected texts are written out in full where the
 * order of columns and joins counts.
 */
#include "lists/lc/list_filter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/sql/data_model/test_profiles.h"
#include "data/sql/routines/test_server_firm.h"
#include "lists/flt/test_filter_container.h"

namespace lists {
namespace {

using sql::ServerKind;

// The result is dereferenced unchecked, so only real calendar dates may be passed.
rt::Date day(int y, int m, int d) { return *rt::Date::from_ymd(y, m, d); }

// A filter object of the host with the kind and the period of December 2026.
struct December : ListFilter {
  // The setters run before boot, so they switch the fragments on without a re-query. start_kind()
  // makes the kind tso for ts on Native.
  December(const char* host, ServerKind kind) : ListFilter(host, kind) {
    set_fetr(start_kind());
    set_dat1(day(2026, 12, 1));
    set_dat2(day(2026, 12, 31));
  }
};

// Dropping the expressions means that comparisons through this helper check only the names and
// their order.
std::vector<std::string> names(const std::vector<std::pair<std::string, std::string>>& cols) {
  std::vector<std::string> out;
  for (const auto& c : cols) out.push_back(c.first);
  return out;
}

TEST(ListStatements, SalesOnTheServerWithAQuickFilter) {
  December o("va", ServerKind::Mysql);
  // This must come before the quick filter is set, because rebuild adds the HAVING part only to a
  // booted object.
  o.booted = true;
  o.set_quick_filters({{"client", "=", rt::Value::character("BETA COM")}});
  EXPECT_EQ(
      o.scmd(1, ListFilter::grby(2), o.odby(2)),
      "SELECT fd.data AS data, fd.fetr AS fetr, fd.fldo AS fldo, fd.nrdo AS nrdo, fd.tipd AS "
      "tipd, nm.dema AS dema, nm.cath AS cath, nm.cutie AS cutie, tr.lot AS lot, tr.prun AS "
      "prun, lp.lopa AS lopa, tr.prva AS prva, tr.cant AS cant, nm.unma AS unma, tr.artnr AS "
      "artnr, tr.redu AS redu, tr.tva AS tva, nm.codbar AS codbar, cl.denu AS client, fd.nota "
      "AS nota, fd.docuser AS docuser, do.tvam AS tvam, fd.disc AS disc, fd.dplp AS dplp "
      "FROM fisdoc fd JOIN tran tr ON tr.fetr = fd.fetr AND tr.fldo = fd.fldo AND tr.nrdo = "
      "fd.nrdo JOIN fismat nm ON nm.artnr = tr.artnr LEFT JOIN lpk lp ON lp.tl = tr.tl AND "
      "lp.lp = tr.lp LEFT JOIN grdic gr ON gr.cod = nm.grup LEFT JOIN cli cl ON cl.codi = "
      "fd.dest LEFT JOIN doc do ON do.tipd = fd.tipd AND do.cod = fd.fldo WHERE tr.fetr = "
      "?lc_fetr and fd.data BETWEEN ?lc_dat1 AND ?lc_dat2 HAVING client = ?lc_q1 ORDER BY "
      "client,fd.data, fd.fldo DESC, fd.nrdo");
  // The client filter already sits in the detail statement, so on a server this one has neither
  // WHERE nor HAVING. The fixed sort columns follow the comma that odby(2) brings.
  EXPECT_EQ(o.scmd(2, ListFilter::grby(2), o.odby(2), "_frmglc2"),
            "SELECT data, fetr, fldo, nrdo, tipd, ROUND(SUM(prun * cant), 2) AS vgest, "
            "ROUND(SUM(iif(tvam, prva / (1 + tva / 100), prva) * cant), 2) AS ftva, client, nota, "
            "docuser, tvam, disc, dplp FROM _frmglc2 GROUP BY fetr,fldo,nrdo ORDER BY "
            "client,fldo, data, nrdo");
  // The values appear in neither text; they are found only here, under the names the texts use.
  auto c = o.condition();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->params.at("lc_q1").text(), "BETA COM");
  EXPECT_EQ(c->params.at("lc_fetr").text(), "va");
  EXPECT_EQ(c->params.at("lc_dat2").date(), day(2026, 12, 31));
}

TEST(ListStatements, TransfersLocallyBeforeBoot) {
  December o("ts", ServerKind::Native);
  EXPECT_EQ(o.fetr(), "tso");
  // The kind and period fragments are on, but before boot 1 = 0 stands in their place. Both name
  // tables are joined on fd.dest, and iif picks between them.
  EXPECT_EQ(o.scmd(1, ListFilter::grby(3), o.odby(3)),
            "SELECT fd.data AS data, fd.fetr AS fetr, fd.fldo AS fldo, fd.nrdo AS nrdo, fd.td AS "
            "td, fd.tipd AS tipd, nm.dema AS dema, nm.cath AS cath, nm.cutie AS cutie, tr.lot AS "
            "lot, tr.prun AS prun, lp.lopa AS lopa, tr.prva AS prva, tr.cant AS cant, nm.unma AS "
            "unma, tr.artnr AS artnr, tr.redu AS redu, tr.tva AS tva, nm.codbar AS codbar, "
            "iif(fd.td = 'c', cl.denu, ld.lopa) AS la, fd.nota AS nota, fd.docuser AS docuser, "
            "do.tvam AS tvam, fd.disc AS disc FROM fisdoc fd JOIN tran tr ON tr.fetr = fd.fetr AND "
            "tr.fldo = fd.fldo AND tr.nrdo = fd.nrdo JOIN fismat nm ON nm.artnr = tr.artnr LEFT "
            "JOIN lpk lp ON lp.tl = tr.tl AND lp.lp = tr.lp LEFT JOIN grdic gr ON gr.cod = nm.grup "
            "LEFT JOIN lopa ld ON ld.lp = fd.dest LEFT JOIN cli cl ON cl.dcod = fd.dest LEFT JOIN "
            "doc do ON do.tipd = fd.tipd AND do.cod = fd.fldo WHERE 1 = 0 ORDER BY la,fd.data, "
            "fd.fldo DESC, fd.nrdo");
  // The first 24 characters end just after fldo, so this checks the start of the column list and
  // nothing behind it.
  EXPECT_EQ(o.scmd(2, ListFilter::grby(3), o.odby(3), "_frmglc3").substr(0, 24),
            "SELECT data, fetr, fldo,");
  // The same host starts with another kind once there is a server.
  EXPECT_EQ(ListFilter("ts", ServerKind::Mysql).start_kind(), "ts");
}

TEST(ListStatements, ColumnsPerHost) {
  struct Case {
    const char* host;
    ListSettings settings;
    std::vector<std::string> head, lines, tail, totals;
  };
  // The full list in its order of writing; va, to and ts use it unchanged.
  const std::vector<std::string> all_lines = {"dema", "cath", "cutie", "lot",  "prun",
                                              "lopa", "prva", "cant",  "unma", "artnr",
                                              "redu", "tva",  "codbar"};
  // Extras go to the end, as line_columns() appends them, so the order of the second argument
  // counts.
  auto with = [&](std::vector<std::string> v, std::vector<std::string> more) {
    v.insert(v.end(), more.begin(), more.end());
    return v;
  };
  // Removal keeps the order of what is left, which the vector comparison below relies on.
  auto without = [](std::vector<std::string> v, std::vector<std::string> gone) {
    for (const auto& g : gone) std::erase(v, g);
    return v;
  };
  // The three re and rean cases separate the values of pvar: blank keeps prva and tva, exactly "i"
  // drops both, and "ia" keeps them and puts prvp before tvai. For co and mco, tva is taken out
  // and added again because it moves to the end. The mco case also switches on datacreat, which
  // adds its two columns after docuser.
  const std::vector<Case> cases = {
      {"va",
       {},
       {"data", "fetr", "fldo", "nrdo", "tipd"},
       all_lines,
       {"client", "nota", "docuser", "tvam", "disc", "dplp"},
       {"vgest", "ftva"}},
      {"cc",
       {},
       {"data", "fetr", "fldo", "nrdo", "tipd"},
       without(all_lines, {"lot", "prun", "lopa"}),
       {"client", "nota", "docuser", "tvam", "disc", "dplp"},
       {"vgest", "ftva"}},
      {"re",
       {},
       {"data", "fetr", "fldo", "nrdo", "nrdp", "dtdp"},
       with(without(all_lines, {"redu"}), {"tvai"}),
       {"furn", "nota", "docuser"},
       {"vgest"}},
      {"re",
       {.pvar = "i"},
       {"data", "fetr", "fldo", "nrdo", "nrdp", "dtdp"},
       with(without(all_lines, {"redu", "prva", "tva"}), {"tvai"}),
       {"furn", "nota", "docuser"},
       {"vgest"}},
      {"rean",
       {.pvar = "ia"},
       {"data", "fetr", "fldo", "nrdo", "nrdp", "dtdp"},
       with(without(all_lines, {"redu"}), {"prvp", "tvai"}),
       {"furn", "nota", "docuser"},
       {"vgest"}},
      {"co",
       {},
       {"data", "fetr", "fldo", "nrdo"},
       with(without(all_lines, {"redu", "prva", "tva"}), {"tva"}),
       {"la", "nota", "docuser"},
       {"vgest"}},
      {"mco",
       {.datacreat = true},
       {"data", "fetr", "fldo", "nrdo"},
       with(without(all_lines, {"redu", "prva", "tva"}), {"tva"}),
       {"la", "nota", "docuser", "datacreat", "datamodif"},
       {"vgest"}},
      {"ti",
       {},
       {"data", "fetr", "fldo", "nrdo", "td", "tipd"},
       with(all_lines, {"tvai"}),
       {"dela", "nota", "docuser", "tvam"},
       {"vgest", "ftva"}},
      {"to",
       {},
       {"data", "fetr", "fldo", "nrdo", "td", "tipd"},
       all_lines,
       {"la", "nota", "docuser", "tvam"},
       {"vgest", "ftva"}},
      {"ts",
       {},
       {"data", "fetr", "fldo", "nrdo", "td", "tipd"},
       all_lines,
       {"la", "nota", "docuser", "tvam", "disc"},
       {"vgest", "ftva"}},
  };
  for (const Case& c : cases) {
    // Some hosts occur more than once, so the trace needs pvar as well to tell the cases apart.
    SCOPED_TRACE(std::string(c.host) + " " + c.settings.pvar);
    ListFilter o(c.host, ServerKind::Mysql, c.settings);
    EXPECT_EQ(names(o.header_columns()), c.head);
    EXPECT_EQ(names(o.line_columns()), c.lines);
    EXPECT_EQ(names(o.trailing_columns()), c.tail);
    EXPECT_EQ(names(o.total_columns()), c.totals);
  }
  // Client orders have no storage place to join.
  EXPECT_EQ(December("cc", ServerKind::Mysql).scmd(1, "", "").find("lpk"), std::string::npos);
}

TEST(ListStatements, TheCursorSchemaFromTheCatalogue) {
  auto vztru = sql::Vztru::create({.profile = sql::test::server_profile(),
                                   .macros = sql::test::macros_for(sql::test::server_profile())});
  // The catalogue is dereferenced below, so a failed create must stop the test here.
  ASSERT_TRUE(vztru) << vztru.error().message;
  December o("va", ServerKind::Mysql);
  std::string detail, grid;
  // Only the schema is of interest, so the returned text is dropped. Mode 1 fills it only when a
  // catalogue is passed too.
  o.scmd(1, "", o.odby(1), "_frmglc1", &detail, &*vztru);
  // Mode 2 gets no catalogue: it gives the totals a fixed type and lists the other columns by name
  // alone.
  o.scmd(2, ListFilter::grby(1), o.odby(1), "_frmglc1", &grid);
  EXPECT_NE(detail.find("DATA D(8,0),FETR C(2,0),FLDO C(2,0),NRDO N(7,0),"), std::string::npos)
      << detail;
  // CLIENT reads C(40) without a decimals part because scmd writes that item itself, while its
  // neighbours have the catalogue's form.
  EXPECT_NE(detail.find(",CODBAR C(17,0),CLIENT C(40),NOTA C(69,0),"), std::string::npos) << detail;
  EXPECT_NE(detail.find(",TVAM L(0),"), std::string::npos) << detail;
  EXPECT_NE(grid.find("vgest N(11,2), ftva N(11,2)"), std::string::npos) << grid;
}

TEST(ListPeriod, FromTheDocumentsOfTheKind) {
  struct Case {
    const char* what;
    rt::Date first, last, today;
    bool full;
    rt::Date from, to;
  };
  // The start is the 1st of the month that holds the day before the end. For an end on 1 January
  // 2027 that day is 31 December 2026, so the year changes as well. The full case skips both this
  // step and the cut at today.
  const Case cases[] = {
      {"an end on the 1st takes the previous month", day(2025, 1, 4), day(2026, 12, 1),
       day(2027, 1, 1), false, day(2026, 11, 1), day(2026, 12, 1)},
      {"an end on the 15th starts on the 1st", day(2025, 1, 4), day(2026, 12, 15), day(2027, 1, 1),
       false, day(2026, 12, 1), day(2026, 12, 15)},
      {"a latest document in the future ends today", day(2025, 1, 4), day(2027, 3, 9),
       day(2026, 12, 20), false, day(2026, 12, 1), day(2026, 12, 20)},
      {"an end on the 1st of January", day(2025, 1, 4), day(2027, 1, 1), day(2027, 1, 1), false,
       day(2026, 12, 1), day(2027, 1, 1)},
      {"the whole period", day(2025, 1, 4), day(2027, 3, 9), day(2026, 12, 20), true,
       day(2025, 1, 4), day(2027, 3, 9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto p = ListFilter::period(c.first, c.last, c.today, c.full);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->first, c.from);
    EXPECT_EQ(p->second, c.to);
  }
  // A kind without documents leaves the period as it was.
  December o("va", ServerKind::Native);
  // Missing dates and empty dates are both turned away before full is looked at, so the period set
  // by December must survive both calls.
  o.d12(std::nullopt, std::nullopt, false, day(2027, 1, 1));
  o.d12(rt::Date(), rt::Date(), true, day(2027, 1, 1));
  EXPECT_EQ(o.dat1(), day(2026, 12, 1));
  EXPECT_EQ(o.dat2(), day(2026, 12, 31));
}

TEST(ListAssignments, ASecondPickUnderTheSameConditionRunsTheListAgain) {
  ListFilter o("va", ServerKind::Native);
  lists::test::PlainContainer c;
  lists::afterinit(o, c);
  o.booted = true;
  const lists::test::TwoPicks t = lists::test::pick_two_groups(o, c);
  // Without a pick the texts and counts below would mean nothing, so the test stops here.
  ASSERT_TRUE(t.picked);
  // The first pick turns the typed form exact: a new text, which re-queries.
  EXPECT_GE(t.first_requeries, 1);
  // The second keeps the text: only the list's refresh reads the new value.
  EXPECT_EQ(t.second_text, t.first_text);
  // The group is a bound value, so it can change while the text stays equal. Exactly one more
  // re-query is expected, which rules out both a stale list and a double run.
  EXPECT_EQ(o.grup, 2);
  EXPECT_EQ(t.second_requeries, t.first_requeries + 1);
}

TEST(ListAssignments, BeforeBootOnlyStoreAfterBootRequery) {
  December o("va", ServerKind::Mysql);
  int requeries = 0;
  std::vector<int> shown;
  // Counting the calls shows not only that a re-query happened but also that it was not repeated.
  o.on_hrefr = [&] { ++requeries; };
  o.on_show = [&](int n) { shown.push_back(n); };
  o.set_lstip(1);
  EXPECT_EQ(o.cform, "FRMGLC1");
  // A changed criterion before boot must stay as quiet as the window number above.
  o.set_ctl(kCtlPropriu);
  EXPECT_EQ(requeries, 0);
  EXPECT_TRUE(shown.empty());

  o.booted = true;
  // After boot one call gives one re-query and one shown window; the earlier window 1 is not made
  // up for.
  o.set_lstip(2);
  EXPECT_EQ(o.cform, "FRMGLC2");
  EXPECT_EQ(requeries, 1);
  EXPECT_EQ(shown, std::vector<int>{2});
  // A new period keeps the text: the user presses OK.
  o.set_dat1(day(2026, 11, 1));
  EXPECT_EQ(requeries, 1);
  EXPECT_EQ(o.dat1(), day(2026, 11, 1));
  // A new partner condition re-queries once.
  o.client = "alfa";
  // One switch touches the filter text several times inside flx_check; the count rises by only one
  // because booted is off until the final text is set.
  o.set_extf(true);
  EXPECT_EQ(requeries, 2);
  EXPECT_NE(o.flt().find("cl.denu"), std::string::npos) << o.flt();
}

TEST(ListAssignments, AQuickFilterShowsAsHavingAndGoesWithIt) {
  December o("va", ServerKind::Mysql);
  o.booted = true;
  const std::string before = o.flt();
  // One filter of each sort: fldo is a detail column and goes into the filter text, vgest is a
  // total and waits for the local statement. vgest keeps number 2 although it is the only filter
  // there.
  o.set_quick_filters(
      {{"fldo", "=", rt::Value::character("FA")}, {"vgest", ">", rt::Value::numeric(5)}});
  EXPECT_EQ(o.flt(), before + " HAVING fldo = ?lc_q1");
  EXPECT_EQ(o.local_having(), "vgest > ?lc_q2");
  // An empty list must bring back the very same text, with no HAVING left behind.
  o.set_quick_filters({});
  EXPECT_EQ(o.flt(), before);
  EXPECT_EQ(o.local_having(), "");

  // Locally they narrow the detail cursor in the window's statement.
  December l("va", ServerKind::Native);
  l.booted = true;
  l.set_quick_filters({{"fldo", "=", rt::Value::character("FA")}});
  // The text saved from the server object serves here too, since the kind and period fragments
  // read the same on both back ends.
  EXPECT_EQ(l.flt(), before);
  // WHERE stands before GROUP BY, so the lines are narrowed before they are summed and the totals
  // count only the matching ones.
  EXPECT_NE(l.scmd(2, ListFilter::grby(1), "", "_frmglc1").find("WHERE fldo = ?lc_q1 GROUP BY"),
            std::string::npos);
}

TEST(ListAssignments, PartnerConditionPerHost) {
  struct Case {
    const char* host;
    ServerKind kind;
    int mode;
    std::string text, td;
    std::string fragment;
    std::string bound;
  };
  // The cases cover the three match modes, concat against + for joining the pattern, and trimming
  // of the text. They also cover the escaped percent sign, the added kind test of ti, and a blank
  // text that must leave no fragment.
  const Case cases[] = {
      {"va", ServerKind::Mysql, 1, " alfa ", "",
       "lower(rtrim(cl.denu)) LIKE lower(concat('%', ?lc_et, '%')) ESCAPE '!'", "alfa"},
      {"va", ServerKind::Native, 2, "alfa", "",
       "lower(rtrim(cl.denu)) LIKE lower(?lc_et + '%') ESCAPE '!'", "alfa"},
      {"re", ServerKind::Mysql, 3, "50%", "",
       "lower(rtrim(fu.denu)) LIKE lower(concat('%', ?lc_et)) ESCAPE '!'", "50!%"},
      {"ti", ServerKind::Mysql, 1, "x", "f",
       "(lower(rtrim(iif(fd.td = 'f', fu.denu, le.lopa))) LIKE lower(concat('%', ?lc_et, '%')) "
       "ESCAPE '!' AND fd.td = ?lc_td)",
       "x"},
      {"co", ServerKind::Native, 1, "sec", "",
       "lower(rtrim(sc.denu)) LIKE lower('%' + ?lc_et + '%') ESCAPE '!'", "sec"},
      {"va", ServerKind::Mysql, 1, "   ", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.host) + " '" + c.text + "'");
    December o(c.host, c.kind);
    // Writing through partner_text() fills the field that belongs to the host, such as furn for
    // re, so the loop needs no choice of its own.
    o.partner_text() = c.text;
    o.td = c.td;
    o.ext_mode = c.mode;
    const std::string before = o.flt();
    o.set_extf(true);
    EXPECT_TRUE(o.extf());
    auto cond = o.condition();
    ASSERT_TRUE(cond);
    // Here extf() is true although nothing was added to the filter text.
    if (c.fragment.empty()) {
      EXPECT_EQ(o.flt(), before);
    } else {
      EXPECT_EQ(o.flt(), before + " and " + c.fragment);
      EXPECT_EQ(cond->params.at("lc_et").text(), c.bound);
    }
    // Switching off must remove exactly what was added, and change nothing where the text was
    // blank.
    o.set_extf(false);
    EXPECT_EQ(o.flt(), before);
  }
}

}  // namespace
}  // namespace lists
