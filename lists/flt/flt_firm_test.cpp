// Every fragment of the filter object run over the list firm: the stock rows (FLT) and the
// document lines (FLT_LC) it selects, the same on the local tables and on the test server.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "lib/values/text_helpers.h"
#include "lists/fixture/list_firm.h"
#include "lists/flt/flt.h"
#include "lists/flt/test_filter_container.h"
#include "runtime/odbc/statement.h"
#include "runtime/sql/session_source.h"
#include "testing/temp_dir.h"

namespace lists {
namespace {

using rt::Value;
using sql::ServerKind;
using Hosted = test::Hosted<Flt>;
using HostedLc = test::Hosted<FltLc>;

// What the user did to a fresh filter object (own goods, as the container starts).
using Setup = std::function<void(Flt&, test::PlainContainer&)>;

// Does what typing in a box does: the box becomes a pattern box in the given search mode, the text
// goes to the field its nev names, and tb_valid then works from both. The box needs its key from
// afterinit, since any nev but lopa or grupa falls through to dema.
void typed(Flt& o, FltBox& box, int mode, const std::string& text) {
  box.exact = false;
  static_cast<test::PlainBox&>(box).mode_ = mode;
  (box.nev == "lopa" ? o.lopa : box.nev == "grupa" ? o.den : o.dema) = text;
  o.ctbkx->tb_valid(box);
}

// Sets only the code and not the name, because an exact fragment binds the code alone (?flt_lp,
// ?flt_grup or ?flt_artnr). The code, exact and the tick are all set before chk_click, which puts
// the fragment in the condition.
void picked(Flt& o, FltBox& box, int code) {
  (box.nev == "lopa" ? o.lp : box.nev == "grupa" ? o.grup : o.artnr) = code;
  box.exact = true;
  o.ctbkx->tick(box) = 1;
  o.ctbkx->chk_click(box);
}

struct Case {
  const char* what;
  Setup setup;
  std::set<std::string> rows;  // stock: artnr@lp; lines: fetr
};

// Each setup starts from own goods, so the place-type fragment still applies in a case that only
// types or picks in a box: the place containing dep is sought among own rows. The expected rows
// depend on ListFirm::standard.
const std::vector<Case>& stock_cases() {
  static const std::vector<Case> cases = {
      {"own goods", [](Flt&, auto&) {}, {"100@1", "100@2", "101@1", "102@2", "105@3", "107@4"}},
      {"terti", [](Flt& o, auto&) { o.set_ctl(kCtlTerti); }, {"103@41"}},
      {"custodie", [](Flt& o, auto&) { o.set_ctl(kCtlCustodie); }, {"104@51"}},
      {"global",
       [](Flt& o, auto&) { o.set_ctl(kCtlGlobal); },
       {"100@1", "100@2", "101@1", "102@2", "103@41", "104@51", "105@3", "106@61", "107@4",
        "108@61", "109@61"}},
      {"exact place", [](Flt& o, auto& c) { picked(o, c.lopa, 2); }, {"100@2", "102@2"}},
      {"place containing dep",
       [](Flt& o, auto& c) { typed(o, c.lopa, 1, "dep"); },
       {"100@1", "101@1"}},
      {"place containing 50% literally",
       [](Flt& o, auto& c) { typed(o, c.lopa, 1, "50%"); },
       {"100@2", "102@2"}},
      {"place beginning with maga",
       [](Flt& o, auto& c) { typed(o, c.lopa, 2, "maga"); },
       {"100@2", "102@2", "107@4"}},
      {"place ending with central",
       [](Flt& o, auto& c) { typed(o, c.lopa, 3, "Central"); },
       {"100@1", "101@1"}},
      {"place beginning with central", [](Flt& o, auto& c) { typed(o, c.lopa, 2, "central"); }, {}},
      {"place typed empty: every row, also the place without a name",
       [](Flt& o, auto& c) { typed(o, c.lopa, 1, " "); },
       {"100@1", "100@2", "101@1", "102@2", "105@3", "107@4"}},
      {"exact group",
       [](Flt& o, auto& c) {
         o.set_ctl(kCtlGlobal);
         picked(o, c.grupa, 2);
       },
       {"100@1", "100@2", "101@1", "102@2"}},
      {"group beginning with fi",
       [](Flt& o, auto& c) {
         o.set_ctl(kCtlGlobal);
         typed(o, c.grupa, 2, "fi");
       },
       {"100@1", "100@2", "101@1", "102@2"}},
      {"group typed empty keeps the article without a group",
       [](Flt& o, auto& c) {
         // The empty text adds no fragment and global removes the place type, so the statement
         // runs without WHERE. A pattern on gr.den would lose the article without a group, whose
         // group name is null after the LEFT JOIN.
         o.set_ctl(kCtlGlobal);
         typed(o, c.grupa, 1, "");
       },
       {"100@1", "100@2", "101@1", "102@2", "103@41", "104@51", "105@3", "106@61", "107@4",
        "108@61", "109@61"}},
      {"exact article",
       [](Flt& o, auto& c) {
         // Article 104 lies at a custodie place, so under own goods this case would select
         // nothing.
         o.set_ctl(kCtlGlobal);
         picked(o, c.dema, 104);
       },
       {"104@51"}},
      {"article: two words in order",
       [](Flt& o, auto& c) {
         // The blank is bound as a wildcard, surub%m10, so other text may stand between the words.
         o.set_ctl(kCtlGlobal);
         typed(o, c.dema, 1, "surub m10");
       },
       {"101@1"}},
      {"article: the words in the other order",
       [](Flt& o, auto& c) {
         o.set_ctl(kCtlGlobal);
         typed(o, c.dema, 1, "m10 surub");
       },
       {}},
      {"article beginning with surub",
       [](Flt& o, auto& c) {
         o.set_ctl(kCtlGlobal);
         typed(o, c.dema, 2, "surub");
       },
       {"100@1", "100@2", "101@1"}},
      {"article ending with x20",
       [](Flt& o, auto& c) {
         // The end is that of cath after rtrim; padding blanks would otherwise stand behind x20.
         o.set_ctl(kCtlGlobal);
         typed(o, c.dema, 3, "x20");
       },
       {"100@1", "100@2"}},
      {"article containing 50% literally",
       [](Flt& o, auto& c) {
         o.set_ctl(kCtlGlobal);
         typed(o, c.dema, 1, "50%");
       },
       {"104@51"}},
      {"article beginning with lac_ literally",
       [](Flt& o, auto& c) {
         o.set_ctl(kCtlGlobal);
         typed(o, c.dema, 2, "lac_");
       },
       {"106@61"}},
      {"a typed condition over the joined tables",
       [](Flt& o, auto&) {
         // Set before the text is accepted, so that m.grup has the value 2 to bind.
         o.grup = 2;
         // A failing ASSERT here leaves only this lambda; the case then still runs its statement.
         ASSERT_TRUE(o.set_flt_typed("nm.grup = m.grup and (st.lp = 1 or lp.lopa = 'MAGAZIN 50%')")
                         .is_ok());
       },
       {"100@1", "100@2", "101@1", "102@2"}},
      {"article containing 2*3 literally",
       [](Flt& o, auto& c) {
         o.set_ctl(kCtlGlobal);
         typed(o, c.dema, 1, "2*3");
       },
       {"108@61"}},
      {"article containing 2?3 literally",
       [](Flt& o, auto& c) {
         o.set_ctl(kCtlGlobal);
         // The ? is no wildcard, so the article with 2*3 is not found. It sits in the bound value
         // and not in the statement, where it would mark a parameter.
         typed(o, c.dema, 1, "2?3");
       },
       {}},
      {"own goods, group fier and article m8",
       [](Flt& o, auto& c) {
         typed(o, c.grupa, 1, "fier");
         typed(o, c.dema, 1, "m8");
       },
       {"100@1", "100@2"}},
  };
  return cases;
}

// The same actions on FltLc, whose fragments compare tr. The names va and VA are different kinds,
// so the comparison has to keep letter case.
const std::vector<Case>& line_cases() {
  static const std::vector<Case> cases = {
      {"own goods", [](Flt&, auto&) {}, {"re", "va", "rer", "vr", "tro", "tri", "tp", "co", "VA"}},
      {"terti", [](Flt& o, auto&) { o.set_ctl(kCtlTerti); }, {"to"}},
      {"exact place", [](Flt& o, auto& c) { picked(o, c.lopa, 2); }, {"rer", "tri", "tp"}},
      {"exact article",
       [](Flt& o, auto& c) {
         o.set_ctl(kCtlGlobal);
         picked(o, c.dema, 100);
       },
       {"re", "vr", "tro", "tri"}},
      {"place containing dep",
       [](Flt& o, auto& c) { typed(o, c.lopa, 1, "dep"); },
       {"re", "va", "vr", "tro", "co", "VA"}},
      {"group lemn, global",
       [](Flt& o, auto& c) {
         // The only line of this group is the terti line to, which own goods would hide.
         o.set_ctl(kCtlGlobal);
         typed(o, c.grupa, 1, "lemn");
       },
       {"to"}},
  };
  return cases;
}

// Supplies the aliases the fragments name: st, nm, lp and gr. The LEFT JOINs keep stock whose
// place or group has no name, and lpk is matched on tl and lp together because a code alone could
// also match a place of another type.
const char* kStockFrom =
    "SELECT st.artnr, st.lp FROM stoc st JOIN fismat nm ON nm.artnr = st.artnr"
    " LEFT JOIN lpk lp ON lp.tl = st.tl AND lp.lp = st.lp LEFT JOIN grdic gr ON gr.cod = nm.grup";
const char* kLinesFrom =
    "SELECT tr.fetr, tr.no FROM tran tr JOIN fismat nm ON nm.artnr = tr.artnr"
    " LEFT JOIN lpk lp ON lp.tl = tr.tl AND lp.lp = tr.lp LEFT JOIN grdic gr ON gr.cod = nm.grup";

// With an empty condition the WHERE is left out, as the keyword alone would not parse.
std::string statement(const char* from, const data::SqlCondition& where) {
  return where.where.empty() ? from : std::string(from) + " WHERE " + where.where;
}

// A stock row as artnr@lp; a line by the firm's kind of its line number (the server keeps
// two letters of a kind).
std::string row_name(bool lines, const Value& a, const Value& b) {
  // Cut to two letters, tro and tri would both read tr, so the kind comes from the firm's own
  // lines by number.
  if (lines) {
    for (const auto& l : test::ListFirm::standard().lines)
      if (l.no == b.as_int()) return l.fetr;
    return "line " + std::to_string(b.as_int());
  }
  return std::to_string(a.as_int()) + "@" + std::to_string(b.as_int());
}

using Runner =
    std::function<std::set<std::string>(const std::string&, const data::SqlCondition&, bool lines)>;

// Host must fit the statement: Hosted goes with st and HostedLc with tr, and kind with the back
// end that run uses. An ASSERT that fails ends this call, so later cases of the list are not
// tried.
template <class Host>
void run_cases(ServerKind kind, const std::vector<Case>& cases, const char* from, bool lines,
               const Runner& run) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Host h(kind);
    c.setup(*h.o, h.c);
    auto where = h.o->where();
    ASSERT_TRUE(where) << where.error().message;
    EXPECT_EQ(run(statement(from, *where), *where, lines), c.rows) << h.o->flt();
  }
}

TEST(FltOnTheFirm, LocalTablesSelectTheRowsOfEveryFragment) {
  tst::TempDir dir;
  test::write_local(test::ListFirm::standard(), dir.path().string());
  rt::Session s;
  // LPK is opened under the alias lpk, the name the FROM texts use.
  for (const char* t : {"stoc", "fismat", "tran", "LPK", "grdic"}) {
    rt::UseOptions o;
    o.alias = rt::ascii_lower(t);
    o.in = 0;
    auto w = s.use(trans::test::table_path(dir.path().string(), t), o);
    ASSERT_TRUE(w) << t << ": " << w.error().message;
  }
  // The values travel beside the text as parameters. A failed statement is recorded with EXPECT,
  // because ASSERT cannot be used in a lambda that returns a value, and an empty set is returned.
  Runner run = [&](const std::string& sql, const data::SqlCondition& where, bool lines) {
    rt::sql::SessionSources sources(s);
    auto got = rt::sql::run(sql, sources, rt::sql::params_from(where.params), rt::Settings{});
    std::set<std::string> out;
    EXPECT_TRUE(got) << sql << ": " << got.error().message;
    if (got)
      for (const auto& r : got->rows) out.insert(row_name(lines, r[0], r[1]));
    return out;
  };
  run_cases<Hosted>(ServerKind::Native, stock_cases(), kStockFrom, false, run);
  run_cases<HostedLc>(ServerKind::Native, line_cases(), kLinesFrom, true, run);
}

// Runs the same case lists as the local test, so a row the two back ends select differently fails
// on one of them.
TEST(FltOnTheFirm, TheServerSelectsTheSameRows) {
  sql::test::ServerFirm db;
  test::write_server(test::ListFirm::standard(), db);
  Runner run = [&](const std::string& sql, const data::SqlCondition& where, bool lines) {
    std::set<std::string> out;
    auto st = rt::odbc::Statement::prepare(db.connection(), sql);
    EXPECT_TRUE(st) << sql << ": " << st.error().message;
    if (!st) return out;
    auto done = (*st)->execute([&](std::string_view n) -> std::optional<Value> {
      auto it = where.params.find(std::string(n));
      if (it == where.params.end()) return std::nullopt;
      return it->second;
    });
    EXPECT_TRUE(done.is_ok()) << sql << ": " << done.error().message;
    rt::odbc::ResultSet rs;
    EXPECT_TRUE((*st)->fetch_all(rs));
    for (const auto& r : rs.rows) out.insert(row_name(lines, r[0], r[1]));
    return out;
  };
  run_cases<Hosted>(ServerKind::Mysql, stock_cases(), kStockFrom, false, run);
  run_cases<HostedLc>(ServerKind::Mysql, line_cases(), kLinesFrom, true, run);
}

}  // namespace
}  // namespace lists
