// The stock card's movements on the benchmark firm (firm_fixture.h: a million lines): the
// cards of a thousand articles one after another, each selecting the article's lines by one key
// range of the lines' stock-key tag, walking them from the initial stock and giving the totals
// (the card's own path, read_key_range and walk_card), against the same lines and running sum by
// one query on native SQLite (a window SUM over the article's lines in date order, on the
// indexed stock key) in the same run. "ratio_to_native" is our time over SQLite's.
// With a server (scripts/bench-server build/benchmarks/stockcard_bench) the same firm is loaded
// into the test MariaDB and the same cards are taken there:
//   BM_CardsServerDirect  the lines view's statement of each article sent by the MariaDB
//                         client, every row fetched
//   BM_CardsServer        the card's whole path on the server: every view of the movements
//                         side re-queried for each article (places, partners, accounts,
//                         headers and lines), then the same walk and totals as locally
//   BM_CardsServerLines   only the card's lines view (TRAN02 under "tran", the alias the card
//                         walks) re-queried for each article through the same opener call the
//                         card makes for it, then the same walk and totals
// where "ratio_to_native" is each one's time over the direct statements'.
//   build/benchmarks/stockcard_bench        (FIRM_BENCH_LINES to change the size)
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <cstdlib>
#include <stdexcept>

#include "bench_timing.h"
#include "data/sql/data_model/table_groups.h"
#include "data/sql/routines/test_server_firm.h"
#include "data/sql/views/firm_views.h"
#include "data/table_opening/table_sets_fixture.h"
#include "data/table_opening/view_openers.h"
#include "firm_fixture.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/expr/test_resolver.h"
#include "stockreports/card_environment/card_server_environment.h"
#include "stockreports/card_movements/card_walk.h"
#include "stockreports/card_views/card_views.h"
#include "testing/temp_dir.h"

namespace {

namespace firm = bench::card_firm;

constexpr int kCards = 1'000;
// Every tenth article: each card has its hundred lines spread over the year.
int carded(int k) { return k * (firm::kArticles / kCards) + 1; }

firm::Firm& files() {
  static firm::Firm f;
  return f;
}

struct Native {
  sqlite3* db = nullptr;
  sqlite3_stmt* card = nullptr;
  Native() {
    sqlite3_open(":memory:", &db);
    files().to_sqlite(db);
    const char* sql =
        "SELECT f.data, t.fetr, t.fldo, t.nrdo, t.cant, t.prun, ?2 + SUM(CASE WHEN t.fetr = 're' "
        "THEN t.cant ELSE -t.cant END) OVER (ORDER BY f.data, t.rowid) FROM tran t JOIN fisdoc f "
        "ON f.fetr = t.fetr AND f.fldo = t.fldo AND f.nrdo = t.nrdo WHERE t.artnr = ?1 "
        "ORDER BY f.data, t.rowid";
    if (sqlite3_prepare_v2(db, sql, -1, &card, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db));
  }
  ~Native() {
    sqlite3_finalize(card);
    sqlite3_close(db);
  }
  // The rows of one card; the last balance into `final`.
  size_t run(int artnr, double& final) {
    sqlite3_bind_int(card, 1, artnr);
    sqlite3_bind_int(card, 2, firm::kInitial * firm::kPlaces);
    size_t n = 0;
    while (sqlite3_step(card) == SQLITE_ROW) {
      final = sqlite3_column_double(card, 6);
      ++n;
    }
    sqlite3_reset(card);
    return n;
  }
};

Native& native() {
  static Native n;
  return n;
}

double native_seconds = 0;

void BM_CardsNativeSqlite(benchmark::State& state) {
  Native& n = native();
  size_t rows = 0;
  double final = 0;
  native_seconds = bench::mean_seconds(state, [&] {
    rows = 0;
    for (int k = 0; k < kCards; ++k) rows += n.run(carded(k), final);
  });
  state.counters["lines"] = static_cast<double>(rows);
  state.counters["last_final"] = final;
}
BENCHMARK(BM_CardsNativeSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

// The lines and the headers open as the card has them: the lines in their stock-key order, the
// headers in their document-key order.
struct Card {
  rt::Session s;
  std::string nk;
  Card() {
    const sql::Profile p;
    const sql::MacroLookup m = sql::test::macros_for(p);
    nk = m("nk");
    const struct {
      const char* table;
      std::string order;
    } opened[] = {{"fisdoc", m("tnk")}, {"tran", nk}};
    for (const auto& o : opened) {
      rt::UseOptions u;
      u.alias = o.table;
      u.in = 0;
      u.order = o.order;
      u.mode = rt::dbf::OpenMode::Shared;
      auto w = s.use(files().folder + o.table + ".dbf", u);
      if (!w) throw std::runtime_error(std::string(o.table) + ": " + w.error().message);
    }
  }
};

// What the cards of every carded article read: their lines and the last card's final stock.
struct CardsRun {
  size_t rows = 0;
  rt::Decimal final;
  void count(benchmark::State& state) const {
    state.counters["lines"] = static_cast<double>(rows);
    state.counters["last_final"] = final.to_double();
  }
};

// The card of every carded article in turn: `before` readies the article's lines, then they are
// read by their stock-key range and walked.
template <class Before>
CardsRun walk_cards(rt::Session& s, const std::string& nk, Before before) {
  CardsRun run;
  for (int k = 0; k < kCards; ++k) {
    before(carded(k));
    auto lines =
        stock::read_key_range(s, "tran", nk, rt::Value::character(fmt::format("{:>8}", carded(k))));
    if (!lines) throw std::runtime_error(lines.error().message);
    const stock::CardTotals t =
        stock::walk_card(*lines, rt::Decimal(firm::kInitial * firm::kPlaces));
    run.rows += lines->size();
    run.final = t.stocfinal;
  }
  return run;
}

void BM_CardsLocalMode0(benchmark::State& state) {
  Card card;
  CardsRun run;
  const double mine =
      bench::mean_seconds(state, [&] { run = walk_cards(card.s, card.nk, [](int) {}); });
  run.count(state);
  bench::ratio_to_native(state, mine, native_seconds);
}
BENCHMARK(BM_CardsLocalMode0)->Unit(benchmark::kMillisecond)->Iterations(3);

// The firm's headers, lines and place names on the test server, loaded once when the
// environment names a server. The server numbers the lines through the table (its line number is
// unique), where the local lines count within their document.
struct ServerCards : sql::test::ServerFirm {
  ServerCards() : sql::test::ServerFirm(sql::test::server_profile(), false, false) {
    exec("SET SESSION sql_mode = ''");
    const firm::Firm& f = files();
    auto batches = [this](const std::string& head, int n, auto row) {
      for (int from = 0; from < n; from += 1000) {
        std::string sql = head;
        for (int i = from; i < std::min(n, from + 1000); ++i)
          sql += (i == from ? "" : ",") + row(i);
        exec(sql);
      }
    };
    batches("insert into fisdoc (data, fetr, fldo, nrdo) values ",
            f.lines / firm::kLinesPerDocument, [](int d) {
              const rt::Date day = firm::first_day().plus_days(d % 366);
              return fmt::format("('{:04d}-{:02d}-{:02d}', '{}', '{}', {})", day.year(),
                                 day.month(), day.day(), firm::kind_of(d), firm::form_of(d), d + 1);
            });
    batches("insert into tran (fetr, fldo, nrdo, no, artnr, tl, lp, cant, prun, prva) values ",
            f.lines, [](int i) {
              const int d = i / firm::kLinesPerDocument;
              const int a = firm::article(i);
              return fmt::format("('{}', '{}', {}, {}, {}, ' ', {}, {}, {}, {})", firm::kind_of(d),
                                 firm::form_of(d), d + 1, i + 1, a, firm::place(i), firm::qty(i),
                                 firm::price(a), firm::price(a) * 2);
            });
    batches("insert into lpk (tl, lp, lopa) values ", firm::kPlaces,
            [](int l) { return fmt::format("(' ', {}, 'GESTIUNE {}')", l + 1, l + 1); });
  }
};

ServerCards* server() {
  static std::unique_ptr<ServerCards> db = [] {
    std::unique_ptr<ServerCards> out;
    if (std::getenv("TARVEL_TEST_ODBC")) out = std::make_unique<ServerCards>();
    return out;
  }();
  return db.get();
}

double direct_seconds = 0;

void BM_CardsServerDirect(benchmark::State& state) {
  if (!server()) {
    state.SkipWithError("no server: run under scripts/bench-server");
    return;
  }
  const sql::Profile p = sql::test::server_profile();
  const sql::Vztru vztru = *sql::Vztru::create({.profile = p, .macros = sql::test::macros_for(p)});
  auto text = stock::card_view_sql("TRAN02", vztru);
  if (!text) throw std::runtime_error(text.error().message);
  auto st = rt::odbc::Statement::prepare(server()->connection(), *text);
  if (!st) throw std::runtime_error(st.error().message);
  stock::CardViewParameters v;
  size_t rows = 0;
  direct_seconds = bench::mean_seconds(state, [&] {
    rows = 0;
    for (int k = 0; k < kCards; ++k) {
      v.artnr = carded(k);
      auto done = (*st)->execute(v.lookup());
      if (!done) throw std::runtime_error(done.error().message);
      rt::odbc::ResultSet rs;
      (void)(*st)->fetch_all(rs);
      rows += rs.rows.size();
    }
  });
  state.counters["lines"] = static_cast<double>(rows);
}
BENCHMARK(BM_CardsServerDirect)->Unit(benchmark::kMillisecond)->Iterations(3);

// The card's tables on the server as the card window has them: the views of the firm's data
// tables in its container, the card's own views over them, the firm-folder tables local.
struct ServerCard {
  sql::Profile profile = sql::test::server_profile();
  std::string root = bench::folder("firm_fixture").string() + "/server/";
  sql::Vztru vztru =
      *sql::Vztru::create({.profile = profile, .macros = sql::test::macros_for(profile)});
  sql::Handles handles;
  lib::ScriptedMessages messages;
  rt::test::MapResolver vars;
  rt::Session session;
  sql::SQS sqs{
      handles, messages, {server()->db().connection_string(), server()->db().name()}, true};
  sql::FirmViews views{session, sqs, root + "vz.dbc"};
  data::ViewOpeners view_openers{
      session, views,
      data::ViewCatalogue{
          [](std::string_view t) -> std::optional<bool> {
            const sql::TableDef* def = sql::find_any_table(t);
            if (!def) return std::nullopt;
            return def->small;
          },
          [this](std::string_view t) { return sql::test::model_tags(t, profile); }}};
  data::FolderRoles folders;
  data::TableOpeners openers{session, folders, messages};
  stock::CardSwitches sw;
  stock::CardViewParameters parameters;
  std::unique_ptr<stock::CardServerEnvironment> env;

  ServerCard() {
    data::make_local_firm(root, profile);
    const sql::MacroLookup macros = sql::test::macros_for(profile);
    for (const sql::TableDef* t : sql::test::all_tables()) {
      if (t->local_only || t->folder != 'd' || !sql::present(*t, profile)) continue;
      auto vt = sql::view_table(*t, profile, macros);
      if (!vt) throw std::runtime_error(std::string(t->name) + ": " + vt.error().message);
      if (auto made = views.create_view(*vt); !made)
        throw std::runtime_error(std::string(t->name) + ": " + made.error().message);
    }
    folders.set(data::FolderRole::dpath, root + "date");
    folders.set(data::FolderRole::ppath, root + "firma");
    folders.set(data::FolderRole::vzroot, root);
    openers.set_views(&view_openers);
    session.set_outer(&vars);
    vars.vars["dcualldata"] = rt::Value::logical(false);
    for (const char* n : {"codi", "artnr", "lp", "prun", "nrdo"})
      vars.vars[n] = rt::Value::numeric(0);
    for (const char* n : {"tl", "lot", "fetr", "fldo"}) vars.vars[n] = rt::Value::character("");
    vars.vars["data"] = rt::Value::date(rt::Date());
    const data::TableSetSwitches t = data::switches_for(profile);
    sw.issqs = true;
    sw.tk = t.tk;
    sw.tnk = t.tnk;
    sw.k = t.k;
    sw.nk = t.nk;
    sw.k1 = t.k1;
    env = std::make_unique<stock::CardServerEnvironment>(session, openers, view_openers, messages,
                                                         sw, vztru, server()->connection(),
                                                         root + "vz.dbc", parameters);
    if (auto s = env->env(); !s) throw std::runtime_error(s.error().message);
  }
  ~ServerCard() {
    env.reset();
    openers.cld();
  }
};

void BM_CardsServer(benchmark::State& state) {
  if (!server()) {
    state.SkipWithError("no server: run under scripts/bench-server");
    return;
  }
  ServerCard card;
  CardsRun run;
  const double mine = bench::mean_seconds(state, [&] {
    run = walk_cards(card.session, card.sw.nk, [&card](int artnr) {
      // The lines view asked again for the article, as the card does on a change of article.
      card.parameters.artnr = artnr;
      if (auto done = card.env->rqry(2); !done) throw std::runtime_error(done.error().message);
    });
  });
  run.count(state);
  bench::ratio_to_native(state, mine, direct_seconds);
}
BENCHMARK(BM_CardsServer)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CardsServerLines(benchmark::State& state) {
  if (!server()) {
    state.SkipWithError("no server: run under scripts/bench-server");
    return;
  }
  ServerCard card;
  const stock::CardItem* lines = card.env->catalogue().get("tran");
  if (!lines) throw std::runtime_error("the card has no lines alias");
  CardsRun run;
  const double mine = bench::mean_seconds(state, [&] {
    run = walk_cards(card.session, card.sw.nk, [&](int artnr) {
      card.parameters.artnr = artnr;
      if (auto done = card.env->requery(*lines); !done)
        throw std::runtime_error(done.error().message);
    });
  });
  run.count(state);
  bench::ratio_to_native(state, mine, direct_seconds);
}
BENCHMARK(BM_CardsServerLines)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
