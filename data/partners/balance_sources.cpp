/*
 * Reads client balances from an outside invoice database into local cursors: invoices with their
 * collected and open sums, a detail list by collection, and totals per client. A source is
 * classified by its path, and only the "mssql" kind is queried; for the others the query methods
 * return ok and touch no cursor. For one client the invoice numbers come first from the firm's own
 * server and are written into the outside statement, while lists of all clients get their client
 * code afterwards from vexa_firme. The source list must be set up before its queries run, clsd_d
 * must run before clsd_dg, which groups its cursor, and the detail windows must be made after the
 * sources they are tied to.
 */
#include "data/partners/balance_sources.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

#include "lib/values/local_names.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace data {
namespace {

constexpr int kBalanceQuery = rt::err::kOdbc;

// Brings back the caller's selected work area on every way out of a scope, early error returns
// included. A failed select is ignored, as a destructor cannot report it.
struct SelectBack {
  rt::Session& s;
  int n;
  explicit SelectBack(rt::Session& session) : s(session), n(session.selected()) {}
  ~SelectBack() { (void)s.select(n); }
};

const char* kRange = "f.nrfact between 5000000 and 6999999";

// The sum of the collections of an invoice collected up to now.
const char* kCollected =
    "coalesce(sum(case when i.dataextras <= current_timestamp then fi.suma else 0 end), 0)";

// The left joins keep an invoice without collections as one row with nulls, which the coalesce
// calls turn into 0. An invoice with two collections gives two rows, so the statements that sum
// collections must group by invoice.
const char* kJoins =
    " from facturic f left join factincasat fi on fi.nrintfact = f.nrintfact"
    " left join incasari i on i.nrintincasare = fi.nrintincasare";

rt::Status fail(std::string_view what, const sql::SqcmdResult& res) {
  std::string detail;
  // The detail stays empty when the command or its server object was never made; the message still
  // names the cursor that was not read.
  if (res.command && res.command->server) detail = res.command->server->aerr(0, true);
  return rt::Error{kBalanceQuery, "Soldurile clientilor: " + std::string(what) + " nu s-a citit",
                   detail};
}

// A query of the outside database into `alias` with the fixed schema.
rt::Status outside(sql::SqcmdEnv& env, BPI& b, const std::string& statement,
                   const std::string& schema, const std::string& alias) {
  // Stored before the query runs, so the source keeps its last statement and schema even when the
  // query fails.
  b.cm = statement;
  b.schema = schema;
  SelectBack back(env.session);
  sql::SqcmdResult res = sql::sqcmd(env, statement, "{" + schema + "}(1)[" + alias + "]/noerrors");
  // The open alias is tested as well as the command: callers take the work area after an ok status
  // and use it without a null check.
  if (!res.command || !res.command->ok() || !env.session.used(alias)) return fail(alias, res);
  return rt::Status::ok();
}

// A query of the firm's own server with ?bpcc bound to the client code.
rt::Status firm(sql::SqcmdEnv& env, const std::string& statement, const std::string& alias,
                int64_t cc) {
  SelectBack back(env.session);
  lib::LocalNames names(env.session.outer());
  names.set("bpcc", rt::Value::numeric(rt::Decimal(static_cast<long long>(cc))));
  rt::Resolver* outer = env.session.outer();
  env.session.set_outer(&names);
  sql::SqcmdResult res = sql::sqcmd(env, statement, "[" + alias + "]/noerrors");
  // Must run before any return: `names` is a local object, and the session would otherwise keep a
  // pointer to it after it is gone.
  env.session.set_outer(outer);
  if (!res.command || !res.command->ok() || !env.session.used(alias)) return fail(alias, res);
  return rt::Status::ok();
}

// Every row of `alias` in its order, the first column's value each.
rt::Result<std::vector<rt::Value>> column(rt::Session& s, std::string_view alias) {
  rt::WorkArea* a = s.area(alias);
  if (!a) return rt::Error{rt::err::kNoTableInUse, std::string(alias) + " is not open"};
  std::vector<rt::Value> out;
  // The values are copied out, so the callers can close the cursor before they work through the
  // list.
  if (auto st = a->go_top(); !st) return st.error();
  while (!a->eof()) {
    auto v = a->value(size_t{0});
    if (!v) return v.error();
    out.push_back(*v);
    if (auto st = a->skip(); !st) return st.error();
  }
  return out;
}

// A whole number of a decimal's text; 0 when it does not fit.
int64_t whole(const rt::Decimal& d) {
  const std::string t = d.to_string(0);
  int64_t out = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
  // The whole text must be consumed. 9223372036854775808 is one more than int64_t holds and gives
  // 0.
  return ec == std::errc() && end == t.data() + t.size() ? out : 0;
}

// Text such as "42" padded with blanks gives 42. Unreadable text and values that are neither
// number nor text give 0, so a caller cannot tell them from a real 0.
int64_t as_int(const rt::Value& v) {
  if (v.is_number()) return whole(v.number());
  if (v.is_text()) {
    auto d = rt::Decimal::parse(rt::trim_blanks(v.text()));
    if (d) return whole(*d);
  }
  return 0;
}

// codfirma -> codi of the mirror table vexa_firme (the first codi of a firm code).
rt::Result<std::map<std::string, int64_t>> firm_codes(sql::SqcmdEnv& env) {
  if (auto st =
          firm(env, "select codfirma, codi from vexa_firme order by codfirma, codi", "bp_firme", 0);
      !st)
    return st.error();
  std::map<std::string, int64_t> out;
  rt::WorkArea* a = env.session.area("bp_firme");
  if (auto st = a->go_top(); !st) return st.error();
  while (!a->eof()) {
    auto f = a->value(size_t{0});
    auto c = a->value(size_t{1});
    if (!f) return f.error();
    if (!c) return c.error();
    // The key must have the same form as text_key gives, trimmed and without decimals, or the
    // lookup in fill_codi would miss it.
    const std::string key(rt::trim_blanks(f->is_text() ? f->text() : f->number().to_string(0)));
    // emplace does not replace an existing key. The query orders by codi within a firm code, so
    // rows (A, 5) and (A, 9) leave A with 5.
    out.emplace(key, as_int(*c));
    if (auto st = a->skip(); !st) return st.error();
  }
  (void)env.session.close("bp_firme");
  return out;
}

// Character columns may be padded, so "A12" and "A12   " must become the same key. A value that is
// neither text nor number gives the empty key.
std::string text_key(const rt::Value& v) {
  if (v.is_text()) return std::string(rt::trim_blanks(v.text()));
  if (v.is_number()) return v.number().to_string(0);
  return {};
}

// Sets `codi` of every row of `alias` from the firm code in `by`.
rt::Status fill_codi(sql::SqcmdEnv& env, std::string_view alias, std::string_view by) {
  // The whole mirror table is loaded once, so the walk below needs no query per row.
  auto codes = firm_codes(env);
  if (!codes) return codes.error();
  rt::WorkArea* a = env.session.area(alias);
  if (!a) return rt::Error{rt::err::kNoTableInUse, std::string(alias) + " is not open"};
  if (auto st = a->go_top(); !st) return st;
  while (!a->eof()) {
    auto key = a->value(by);
    if (!key) return key.error();
    auto it = codes->find(text_key(*key));
    // A row whose firm code is unknown keeps the codi it had.
    if (it != codes->end()) {
      if (auto st = a->replace(
              {{"codi", rt::Value::numeric(rt::Decimal(static_cast<long long>(it->second)))}});
          !st)
        return st;
    }
    if (auto st = a->skip(); !st) return st;
  }
  return a->go_top();
}

}  // namespace

void BPI::init(std::string_view bp, bool is_slave, std::string_view balmark) {
  balpath = std::string(bp);
  slave = is_slave;
  // Both the path and the marker are compared in lower case: "DSN=Bal1" with the marker "bal1" is
  // mssql, with another marker mysql. The test for an empty marker is needed because an empty
  // string is found in every path.
  const std::string l = rt::ascii_lower(bp);
  if (l.find("dsn=") == std::string::npos) {
    stype = "native";
  } else if (!balmark.empty() && l.find(rt::ascii_lower(balmark)) != std::string::npos) {
    stype = "mssql";
  } else {
    stype = "mysql";
  }
}

rt::Status BPI::rdcclst(sql::SqcmdEnv& env, int64_t cc) {
  // Emptied before anything can fail, so neither a failed query nor client 0 leaves the codes of
  // an earlier client behind.
  acc.clear();
  cclst.clear();
  if (cc == 0) return rt::Status::ok();
  if (auto st = firm(env,
                     "select distinct trim(v.codclient) as cc from vexa_facturi v join fisdoc h"
                     " on h.nrdo = v.nrfact where h.fetr = 'va' and h.fldo = 'FA'"
                     " and h.dest = ?bpcc order by 1",
                     "bp_cc", cc);
      !st)
    return st;
  auto codes = column(env.session, "bp_cc");
  (void)env.session.close("bp_cc");
  if (!codes) return codes.error();
  for (const auto& v : *codes) {
    std::string code = text_key(v);
    // A code between single quotes: a quote inside is doubled.
    std::string quoted = "'";
    // The codes A and O'X give the list 'A','O''X'; acc keeps them unquoted in the same order.
    for (char ch : code) quoted += ch == '\'' ? std::string("''") : std::string(1, ch);
    quoted += "'";
    cclst += (cclst.empty() ? "" : ",") + quoted;
    acc.push_back(std::move(code));
  }
  return rt::Status::ok();
}

// Collects the invoice numbers of every codi that shares the client's firm code. If codi 12 and 40
// both have firm code X, asking for 12 returns the invoices of both.
rt::Status BPI::rdnrlst(sql::SqcmdEnv& env, int64_t cc) {
  anr.clear();
  nrlst.clear();
  if (cc == 0) return rt::Status::ok();
  if (auto st = firm(env,
                     "select distinct f.nrfact from vexa_facturi f join vexa_firme b on b.codi ="
                     " f.codi join vexa_firme a on a.codfirma = b.codfirma where a.codi = ?bpcc"
                     " order by 1",
                     "bp_nr", cc);
      !st)
    return st;
  auto numbers = column(env.session, "bp_nr");
  (void)env.session.close("bp_nr");
  if (!numbers) return numbers.error();
  for (const auto& v : *numbers) {
    // An unreadable number becomes 0, which lies outside kRange and so matches no invoice.
    const int64_t n = as_int(v);
    anr.push_back(n);
    nrlst += (nrlst.empty() ? "" : ",") + std::to_string(n);
  }
  return rt::Status::ok();
}

rt::Status BPI::clsd_d1(sql::SqcmdEnv& env, int64_t cc) {
  if (stype != "mssql") return rt::Status::ok();
  if (auto st = rdnrlst(env, cc); !st) return st;
  // An empty "in ()" is not valid SQL, so an empty list becomes a false condition: the query still
  // runs and makes the cursor with no rows. Client 0 takes this way too, unlike in clsg_dd.
  const std::string which = nrlst.empty() ? " and 1 = 0" : " and f.nrfact in (" + nrlst + ")";
  // Grouping brings the collection rows back to one row per invoice. With total 100, tva 19, 50
  // collected and 20 dated in the future, inca is 50 and sold is 69.
  const std::string statement =
      "select " + std::to_string(cc) +
      " as codi, f.datafact as dtdo, 'FA' as dcmt, f.nrfact as nrdo, f.total + f.tva as total, " +
      kCollected + " as inca, f.total + f.tva - " + kCollected +
      " as sold, f.scadenta as scadent, f.codclient as client" + kJoins + " where " + kRange +
      which +
      " group by f.nrintfact, f.datafact, f.nrfact, f.total, f.tva, f.scadenta, f.codclient"
      " order by f.datafact, f.nrfact";
  return outside(env, *this, statement,
                 "codi I, dtdo D, dcmt C(2), nrdo N(7), total N(14,2), inca N(14,2), "
                 "sold N(14,2), scadent D, client C(40)",
                 "clsd_d1");
}

// Gives one row per collection, so total, t_inca and sold repeat on all rows of an invoice and
// must not be added up over rows. An invoice of 119 with past collections of 50 and 20 has two
// rows, each with t_inca 70 and sold 49. A future collection has its row but is not in t_inca.
rt::Status BPI::clsg_dd(sql::SqcmdEnv& env, int64_t cc) {
  if (stype != "mssql") return rt::Status::ok();
  toti = cc == 0;
  if (auto st = rdnrlst(env, cc); !st) return st;
  // Both sources read into the same alias, so the second one first closes the cursor it is about
  // to replace.
  if (slave) (void)env.session.close("clsg_dd");
  std::string which;
  // Client 0 means all clients here and adds no condition; for a real client an empty list must
  // select nothing rather than everything.
  if (!toti) which = nrlst.empty() ? " and 1 = 0" : " and f.nrfact in (" + nrlst + ")";
  const std::string statement =
      "select " + std::to_string(cc) +
      " as codi, f.datafact as dtdo, 'FA' as dcmt, f.nrfact as nrdo, f.total + f.tva as total,"
      " (select coalesce(sum(x.suma), 0) from factincasat x join incasari y on"
      " y.nrintincasare = x.nrintincasare where x.nrintfact = f.nrintfact and y.dataextras <="
      " current_timestamp) as t_inca, 0 as sold, i.dataextras as data,"
      " substring(i.tipdocincasare, 1, 10) as fldo, i.nrdocincasare as nrip,"
      " coalesce(fi.suma, 0) as inca, f.scadenta as dplp, f.codclient as client" +
      std::string(kJoins) + " where " + kRange + which +
      " order by f.datafact, f.nrfact, i.dataextras";
  if (auto st = outside(env, *this, statement,
                        "codi I, dtdo D, dcmt C(2), nrdo N(7), total N(14,2), t_inca N(14,2), "
                        "sold N(14,2), data D, fldo C(5), nrip I, inca N(14,2), dplp D, "
                        "client C(40)",
                        "clsg_dd");
      !st)
    return st;
  rt::WorkArea* a = env.session.area("clsg_dd");
  // Every row's balance first, then the filter that reads it.
  if (auto st = a->replace_expr({{"sold", "total - t_inca"}}, rt::Scope::all()); !st) return st;
  if (isflt) {
    // "#" means not equal. A collection from 2012 is hidden when its invoice is settled and stays
    // when the invoice still has a balance.
    if (auto st = a->set_filter("year(data) > 2014 or sold # 0"); !st) return st;
  }
  if (toti) {
    // With all clients the query put 0 into codi on every row; for one client the rows already
    // carry its code.
    if (auto st = fill_codi(env, "clsg_dd", "client"); !st) return st;
  }
  if (auto st = a->go_top(); !st) return st;
  // The window takes the client code of the first row; without rows it keeps the one it had.
  if (frm && !a->eof()) {
    auto c = a->value(std::string_view("client"));
    if (c) frm->outside_client = text_key(*c);
  }
  return rt::Status::ok();
}

void BPX::restoremode() {
  auto d = rt::Decimal::parse(rt::trim_blanks(tag));
  // Text that is not a number leaves mode as it was, and so does a number such as 3000000000 that
  // does not fit an int.
  if (!d) return;
  const int64_t m = whole(*d);
  if (m >= INT32_MIN && m <= INT32_MAX) mode = static_cast<int>(m);
}

void BPX::init(const BalanceSettings& s) {
  // The old sources go away together with their window pointers, so addfrmd has to run again after
  // this.
  items.clear();
  auto add = [&](const std::string& bp, bool slave) {
    auto b = std::make_unique<BPI>();
    b->init(bp, slave, s.balmark);
    items.push_back(std::move(b));
  };
  // The sign of 2 decides which path leads: 2 puts balpath first with balpat1 as slave, -2 the
  // other way round. An unlisted value leaves no source.
  switch (s.balpatx) {
    case 0:
      add(s.balpath, false);
      break;
    case 1:
      add(s.balpat1, false);
      break;
    case 2:
      add(s.balpath, false);
      add(s.balpat1, true);
      break;
    case -2:
      add(s.balpat1, false);
      add(s.balpath, true);
      break;
    default:
      break;
  }
}

// Reads the first source only, and only clients whose code is in firme_prim. Its codi is a
// constant 0; clsd_dg looks up the real one for its totals.
rt::Status BPX::clsd_d(sql::SqcmdEnv& env) {
  BPI* b = first();
  if (!b || b->stype != "mssql") return rt::Status::ok();
  const std::string statement =
      "select 0 as codi, f.codclient as codclient, f.datafact as dtdo, 'FA' as dcmt,"
      " f.nrfact as nrdo, f.total + f.tva as total, " +
      std::string(kCollected) + " as inca, f.total + f.tva - " + kCollected +
      " as sold, f.scadenta as scadent" + kJoins + " where " + kRange +
      " and f.codclient in (select p.codfirma from firme_prim p)"
      " group by f.nrintfact, f.datafact, f.nrfact, f.total, f.tva, f.scadenta, f.codclient"
      " order by f.datafact, f.nrfact";
  return outside(env, *b, statement,
                 "codi N(8), codclient C(15), dtdo D, dcmt C(2), nrdo N(7), total N(14,2), "
                 "inca N(14,2), sold N(14,2), scadent D",
                 "clsd_d");
}

rt::Status BPX::clsd_dg(sql::SqcmdEnv& env) {
  BPI* b = first();
  if (!b || b->stype != "mssql") return rt::Status::ok();
  rt::Session& s = env.session;
  SelectBack back(s);
  rt::WorkArea* d = s.area("clsd_d");
  if (!d) return rt::Error{rt::err::kNoTableInUse, "clsd_d is not open"};
  struct Group {
    rt::Date uscadent;
    rt::Decimal t_doc{0}, t_inca{0}, t_sold{0};
  };
  // A start value later than real due dates, so the first open invoice replaces it. A client with
  // nothing open keeps 9999-12-31.
  const rt::Date never = *rt::Date::from_ymd(9999, 12, 31);
  std::map<std::string, Group> groups;
  // Keeps the clients in the order they first appear in clsd_d; the map alone would sort them by
  // code.
  std::vector<std::string> order;
  if (auto st = d->go_top(); !st) return st;
  while (!d->eof()) {
    auto code = d->value(std::string_view("codclient"));
    auto dtdo = d->value(std::string_view("dtdo"));
    auto total = d->value(std::string_view("total"));
    auto inca = d->value(std::string_view("inca"));
    auto sold = d->value(std::string_view("sold"));
    auto due = d->value(std::string_view("scadent"));
    // All six reads are checked before any value is used below.
    for (auto* v : {&code, &dtdo, &total, &inca, &sold, &due})
      if (!*v) return v->error();
    const std::string key = text_key(*code);
    auto [it, added] = groups.try_emplace(key, Group{never});
    if (added) order.push_back(key);
    Group& g = it->second;
    g.t_doc = g.t_doc + total->number();
    g.t_inca = g.t_inca + inca->number();
    g.t_sold = g.t_sold + sold->number();
    rt::Date when = never;
    // Only invoices with a positive balance count for the date, and a missing due date falls back
    // to the invoice date. Take balance 0 due 1 March, 69 due 10 May, and 20 without a due date
    // issued on 2 April: uscadent is 2 April and t_sold 89.
    if (sold->number() > rt::Decimal(0)) {
      when = due->is_null() || due->date().is_empty() ? dtdo->date() : due->date();
    }
    if (when.julian() < g.uscadent.julian()) g.uscadent = when;
    if (auto st = d->skip(); !st) return st;
  }
  (void)s.close("clsd_dg");
  auto c = s.create_cursor("clsd_dg",
                           "codclient C(15), uscadent D, t_doc N(14,2), "
                           "t_inca N(14,2), t_sold N(14,2), codi N(8)");
  if (!c) return c.error();
  for (const auto& key : order) {
    const Group& g = groups[key];
    if (auto st = s.insert_into("clsd_dg", {{"codclient", rt::Value::character(key)},
                                            {"uscadent", rt::Value::date(g.uscadent)},
                                            {"t_doc", rt::Value::numeric(g.t_doc)},
                                            {"t_inca", rt::Value::numeric(g.t_inca)},
                                            {"t_sold", rt::Value::numeric(g.t_sold)}});
        !st)
      return st;
  }
  rt::cdx::TagSpec tag;
  tag.expression = "codclient";
  tag.tag = "codclient";
  if (auto st = (*c)->index_on(tag); !st) return st;
  // codi is not part of the index expression, so writing it during the walk cannot move a row
  // within the index.
  return fill_codi(env, "clsd_dg", "codclient");
}

// Mode 0 runs the step once per source, with i counting from 1, and stops at the first failure
// with i still at that source. Another mode runs it once: mode 2 sets i to 2.
rt::Status BPX::clsd_ddg_a(const std::function<rt::Status(BPX&)>& step) {
  if (mode == 0) {
    for (size_t n = 1; n <= items.size(); ++n) {
      i = static_cast<int>(n);
      if (auto st = step(*this); !st) return st;
    }
    return rt::Status::ok();
  }
  i = mode;
  return step(*this);
}

void BPX::addfrmd(int width) {
  // Destroys the windows that the sources' frm pointers refer to; the loop below gives each source
  // a new one.
  windows.clear();
  for (size_t n = 0; n < items.size(); ++n) {
    auto w = std::make_unique<DetailWindow>();
    // The first window has no number and the second is frmdetsold2.
    w->name = n == 0 ? "frmdetsold" : "frmdetsold" + std::to_string(n + 1);
    w->slave = items[n]->slave;
    w->stype = items[n]->stype;
    w->width = width;
    // A slave window stands 8 to the right of the first one: left 10 and width 400 give 418.
    if (w->slave && !windows.empty()) w->left = windows.front()->left + windows.front()->width + 8;
    // The source only borrows the window, which `windows` owns. Moving the unique_ptr into the
    // list does not change the object's address, so the pointer stays valid.
    items[n]->frm = w.get();
    windows.push_back(std::move(w));
  }
}

void BPX::show_detsold(int64_t cc, const std::function<void(DetailWindow&)>& refresh) {
  BPI* b = first();
  // Without a source, or before addfrmd has given it a window, nothing is shown and nothing is
  // reported.
  if (!b || !b->frm) return;
  b->frm->visible = true;
  b->frm->client = cc;
  // Called last, so the callback finds the new client already set in the window; it may be empty.
  if (refresh) refresh(*b->frm);
}

}  // namespace data
