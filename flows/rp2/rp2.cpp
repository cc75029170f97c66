/*
 * Turns the lines of a source document into a work table with sale prices and margins, then posts
 * its rows as lines of a new receipt. Rp2::sel fills the table, Rp2Rows edits it, and Rp2::action
 * runs the steps around the receipt: ADDFSD1 decides whether it may be made, ADDFSD2 links and
 * validates its header, URM saves the lines. The table has to be loaded before URM, which posts
 * nothing without it. Rp2Check sets a price being tried against other receipts of one article.
 * Both queries have a server and a local form, chosen by whether a link is set, with the same
 * column order.
 */
#include "flows/rp2/rp2.h"

#include <fmt/format.h>

#include <filesystem>
#include <map>

#include "data/sql/data_model/local_table.h"
#include "data/sql/data_model/table_groups.h"
#include "data/table_opening/run_tables.h"
#include "flows/autoissue/work_area_values.h"
#include "flows/linking.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "runtime/sql/engine.h"
#include "runtime/sql/session_source.h"
#include "runtime/value/ascii.h"
#include "transactions/line_writer/server_exec.h"

namespace flows::rp2 {
namespace {

using rt::Decimal;
using rt::Value;

const Decimal kHundred(100);

// A number, or the decimal text the local SQL engine hands between application functions.
Decimal number_of(const Value& v) {
  if (v.is_null()) return Decimal(0);
  if (v.is_number()) return v.number();
  // Text that does not parse counts as 0, so a malformed cell and a real zero look the same to the
  // callers.
  if (v.is_text()) return Decimal::parse(lib::trimmed(v.text())).value_or(Decimal(0));
  return Decimal(0);
}

std::string text_of(const Value& v) {
  return !v.is_null() && v.is_text() ? std::string(v.text()) : std::string();
}

// Pads on the left up to 10 characters, so "12.5" gets six leading spaces. Longer text passes
// through uncut.
std::string right10(std::string s) {
  if (s.size() < 10) s.insert(0, 10 - s.size(), ' ');
  return s;
}

// The quantity as "sel" writes it: trailing decimal zeros dropped.
std::string cantit_short(const Decimal& cant) {
  std::string s = cant.to_string();
  // Zeros are dropped only when there is a decimal point; otherwise "100" would shrink to "1".
  // "12.500" becomes "12.5", and "3.000" loses its zeros and then the bare point, giving "3".
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return right10(s);
}

// The sale price of a line: its stock key's prvp with variant "ia", else its prva.
const char* price_column(const data::StockKeyLayout& l) { return l.with_prvp ? "prvp" : "prva"; }

// Structure of the work table. The width of pretin follows the stock key layout, and lot keeps at
// least one character because a DBF character field cannot have width 0. Both pctva and pctva_
// start with the loaded price; Rp2Rows::set rewrites pctva alone, so pctva_ still holds the price
// as it was loaded.
std::vector<rt::dbf::FieldSpec> traut_fields(const data::StockKeyLayout& l) {
  const int pw = l.prun_width(), pd = l.prun_decimals();
  return {{"no", 'N', 4, 0},       {"codart", 'C', 17, 0},
          {"grupa", 'C', 35, 0},   {"denumire", 'C', 100, 0},
          {"pretin", 'N', pw, pd}, {"tvai", 'N', 2, 0},
          {"padaos", 'N', 8, 2},   {"pftva", 'N', 10, 4},
          {"tva", 'N', 2, 0},      {"pctva", 'N', 14, 4},
          {"cant", 'N', 11, 3},    {"pctva_", 'N', 14, 4},
          {"cantit", 'C', 10, 0},  {"locpas", 'C', 25, 0},
          {"artnr", 'N', 8, 0},    {"redu", 'N', 5, 1},
          {"prva", 'N', 14, 4},    {"tl", 'C', 2, 0},
          {"lp", 'N', 5, 0},       {"lot", 'C', l.lotwi > 0 ? l.lotwi : 1, 0}};
}

// The columns both source queries give, in this order.
enum SelColumn {
  // These values index the result rows directly, so a column added or moved here must change place
  // in both select lists of rp2_sel_statement too. kSelColumns is the count that Rp2::sel compares
  // with a row's size.
  kNo,
  kCodart,
  kGrupa,
  kDema,
  kCath,
  kPretin,
  kTvai,
  kPadaos,
  kPftva,
  kTva,
  kPctva,
  kCant,
  kLocpas,
  kArtnr,
  kRedu,
  kPrva,
  kTl,
  kLp,
  kLot,
  kSelColumns
};

// Positions of the columns in both forms of rp2_check_statement, under the same rule: the enum and
// the two select lists change together. padaos_ is the margin of the line's own price, padaos the
// margin of the price being checked.
enum CheckColumn {
  cData,
  cFldo,
  cNrdo,
  cCant,
  cPrun,
  cPadaos_,
  cPrvp,
  cPadaos,
  cPctva,
  cStoc,
  cFurnizor,
  kCheckColumns
};

// A local table the statement names, opened from the data folder when the session has no
// area of that alias (closed again by `opened`).
rt::Status need(rt::Session& s, data::RunTables& opened, const std::string& dpath,
                const std::string& alias, std::string_view table) {
  // An area that is already open is used as it stands and is not handed to `opened`, so it stays
  // open after the query.
  if (s.used(alias)) return rt::Status::ok();
  const sql::TableDef* def = sql::find_any_table(table);
  if (def == nullptr || dpath.empty())
    return rt::Error(rt::err::kAliasNotFound, fmt::format("Tabela {} nu este deschisa.", alias));
  const std::string file = data::with_trailing_separator(dpath) + sql::local_file_name(*def);
  return opened.open(file, alias.c_str());
}

// One statement with its named values; the result's rows.
rt::Result<std::vector<std::vector<Value>>> run_local(rt::Session& s, const std::string& sql,
                                                      std::map<std::string, Value> values) {
  rt::sql::SessionSources sources(s);
  // Makes PADAOS, PFTVA_, PCTVA and PFTVA callable from the statement's text. It is passed by
  // pointer, so it has to live until run returns.
  Rp2Functions functions;
  auto got =
      rt::sql::run(sql, sources, rt::sql::params_from(std::move(values)), s.settings(), &functions);
  if (!got) return got.error();
  return std::move(got->rows);
}

rt::Result<std::vector<std::vector<Value>>> run_server(trans::ServerLink& link,
                                                       const std::string& sql,
                                                       const std::vector<Value>& values) {
  auto r = trans::server_exec(link, sql, values);
  if (!r) return r.error();
  // A reply without a result set counts as no rows, not as an error. Of several sets, the first is
  // the one returned.
  if (r->result_sets.empty()) return std::vector<std::vector<Value>>{};
  return std::move(r->result_sets.front().rows);
}

// The header of document `doc` in `alias` (tag ffn) gets `values`.
rt::Status write_header(rt::Session& s, const std::string& alias, const Link& doc,
                        const rt::NameValues& values) {
  auto found = s.find(alias);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  // Order and record are noted before the seek moves the area, because other code may be standing
  // on a row of this table.
  const std::string order = w.order();
  const int32_t recno = w.recno();
  // Puts the area back on every return below: first the order, then the record. The record number
  // is checked against the count because an area at end of file has no record to return to.
  // `order` is held by reference, so it must stay declared before `back`, which is destroyed
  // first.
  struct Back {
    rt::WorkArea& w;
    const std::string& order;
    int32_t recno;
    ~Back() {
      (void)w.set_order(order);
      if (recno > 0 && recno <= static_cast<int32_t>(w.reccount())) (void)w.go(recno);
    }
  } back{w, order, recno};
  if (auto st = w.set_order("ffn"); !st.is_ok()) return st;
  auto hit = w.seek(Value::character(doc.key()));
  if (!hit) return hit.error();
  // A header that is not found is not an error; nothing is written and the caller gets ok.
  if (!*hit) return rt::Status::ok();
  if (auto st = w.replace(values); !st.is_ok()) return st;
  return w.flush();
}

}  // namespace

// Margin of pftva over prin in percent, to two decimals: 125 over 100 gives 25.00. A zero prin
// gives 0.00 in place of a division by zero, and rp2_padaos_sql follows the same rule.
Decimal PADAOS(const Decimal& pftva, const Decimal& prin) {
  if (prin.is_zero()) return Decimal::from_units(0, 2);
  return ((pftva - prin) * kHundred / prin).round(2);
}

// Takes the tva percentage out of a price that includes it: 119 at 19 gives 100.0000.
Decimal PFTVA_(const Decimal& pctva, const Decimal& tva) {
  return (pctva * kHundred / (kHundred + tva)).round(4);
}

// Adds the tva percentage to a price: 100 at 19 gives 119.0000. Since this and PFTVA_ both round
// to four decimals, going there and back may change the last decimal.
Decimal PCTVA(const Decimal& pftva, const Decimal& tva) {
  return (pftva * (kHundred + tva) / kHundred).round(4);
}

// Price before tva that gives the wanted margin over prin: 80 with a margin of 25 gives 100.0000.
Decimal PFTVA(const Decimal& prin, const Decimal& padaos) {
  return (prin * (kHundred + padaos) / kHundred).round(4);
}

// This object supplies functions and no variables, so any name looked up through it is refused.
// The statements get their values as parameters instead.
rt::Result<rt::Slot> Rp2Functions::bind(const rt::NameRef& ref) {
  return rt::Error(rt::err::kVariableNotFound, std::string(ref.name));
}

rt::Result<Value> Rp2Functions::value(rt::Slot) {
  return rt::Error(rt::err::kVariableNotFound, "rp2");
}

std::optional<rt::Result<Value>> Rp2Functions::call(const rt::ExternalCall& call) {
  const std::string name = rt::ascii_lower(std::string(call.name));
  using Fn = Decimal (*)(const Decimal&, const Decimal&);
  // The lookup ignores case, but the trailing underscore counts: pftva_ takes tva out of a price,
  // while pftva builds a price from a margin. An unknown name returns nullopt, which tells the
  // engine that the function is not one of these, as opposed to an error from one of them.
  Fn fn = nullptr;
  if (name == "padaos") fn = &PADAOS;
  if (name == "pftva_") fn = &PFTVA_;
  if (name == "pctva") fn = &PCTVA;
  if (name == "pftva") fn = &PFTVA;
  if (fn == nullptr) return std::nullopt;
  if (call.args.size() != 2)
    return rt::Result<Value>(rt::Error(rt::err::kFunctionArgument, name + ": doua argumente"));
  // A null (an unmatched join) counts as 0, as the window's cells do.
  return rt::Result<Value>(Value::numeric(fn(number_of(call.args[0]), number_of(call.args[1]))));
}

// SQL text of the PFTVA_ formula for the server, which does not have the functions of
// Rp2Functions. The two must be changed together, or server and local figures will differ.
// Arguments are put in parentheses, so whole expressions can be passed.
std::string rp2_pftva__sql(const std::string& pctva, const std::string& tva) {
  return fmt::format("round(({}) * 100 / (100 + ({})), 4)", pctva, tva);
}

// SQL text of the PADAOS formula, with the same zero test. The prin expression is repeated three
// times, so it should be a plain column or something equally cheap to repeat.
std::string rp2_padaos_sql(const std::string& pftva, const std::string& prin) {
  return fmt::format(
      "(case when ({1}) = 0 then 0 else round((({0}) - ({1})) * 100 / ({1}), 2) end)", pftva, prin);
}

// Builds the query for the source document's lines. The left joins keep a line whose article,
// place or group is not found; its unmatched columns come back null and are turned into 0 or empty
// text by number_of and text_of. The server form numbers its parameters and writes its table names
// out, while the local form uses named parameters and the aliases held in the services.
std::string rp2_sel_statement(const Rp2Services& s) {
  const std::string price = fmt::format("t.{}", price_column(s.layout));
  const bool server = s.link != nullptr;
  if (server) {
    const std::string pftva = rp2_pftva__sql(price, "t.`tva`");
    return fmt::format(
        "select t.`No`, m.`codart`, g.`den`, m.`dema`, m.`cath`, t.`prun`, t.`tvai`, "
        "{} as padaos, {} as pftva, t.`tva`, {} as pctva, t.`cant`, k.`lopa`, t.`artnr`, "
        "t.`redu`, t.`prva`, t.`tl`, t.`lp`, t.`lot` "
        "from `tran` t left join `fismat` m on m.`artnr` = t.`artnr` "
        "left join `lpk` k on k.`tl` = t.`tl` and k.`lp` = t.`lp` "
        "left join `grdic` g on g.`cod` = m.`grup` "
        "where t.`fetr` = ?p0 and t.`fldo` = ?p1 and t.`nrdo` = ?p2 order by t.`No`",
        rp2_padaos_sql(pftva, "t.`prun`"), pftva, price);
  }
  return fmt::format(
      "SELECT t.no, m.codart, g.den, m.dema, m.cath, t.prun, t.tvai, "
      "VAL(PADAOS(PFTVA_({0}, t.tva), t.prun)) AS padaos, VAL(PFTVA_({0}, t.tva)) AS pftva, "
      "t.tva, "
      "{0} AS pctva, t.cant, k.lopa, t.artnr, t.redu, t.prva, t.tl, t.lp, t.lot "
      "FROM {1} t LEFT JOIN {2} m ON m.artnr = t.artnr "
      "LEFT JOIN {3} k ON k.tl = t.tl AND k.lp = t.lp LEFT JOIN {4} g ON g.cod = m.grup "
      "WHERE t.fetr = ?rp2ft AND t.fldo = ?rp2fd AND t.nrdo = ?rp2nd ORDER BY t.no",
      price, s.tran, s.fismat, s.lpk, s.grdic);
}

// Builds the query for the receipts ('re') that hold an article and still have stock. Each line is
// priced twice: padaos_ uses its own sale price, padaos uses the checked price over the same prun.
// Rows come with the lowest checked margin first. The tran and fisdoc arguments matter to the
// local form; the server form spells out its table names.
std::string rp2_check_statement(const Rp2Services& s, const std::string& tran,
                                const std::string& fisdoc) {
  const data::StockKeyLayout& layout = s.layout;
  const bool server = s.link != nullptr;
  const std::string price = fmt::format("t.{}", price_column(layout));
  // A stock row belongs to a line only when all key parts of the layout agree. With both flags
  // set, the text goes on with " AND s.prvp = t.prvp AND s.lot = t.lot". Leaving out a part that
  // the layout uses would join a line to several stock rows and repeat it in the list.
  std::string stock_key = "s.artnr = t.artnr AND s.tl = t.tl AND s.lp = t.lp AND s.prun = t.prun";
  if (layout.with_prvp) stock_key += " AND s.prvp = t.prvp";
  if (layout.islot) stock_key += " AND s.lot = t.lot";
  if (server) {
    // Both spellings are five characters long, so the replacement keeps all positions, and
    // searching from at + 1 moves on to the next one.
    for (size_t at = stock_key.find(" AND "); at != std::string::npos;
         at = stock_key.find(" AND ", at + 1))
      stock_key.replace(at, 5, " and ");
    const std::string own = rp2_pftva__sql(price, "t.`tva`");
    const std::string checked = rp2_pftva__sql("?p1", "?p2");
    return fmt::format(
        "select h.`data`, h.`fldo`, h.`nrdo`, t.`cant`, t.`prun`, {} as padaos_, {} as prvp, "
        "{} as padaos, ?p3 as pctva, s.`stoc`, f.`denu` "
        "from `tran` t join `fisdoc` h on h.`fetr` = t.`fetr` and h.`fldo` = t.`fldo` "
        "and h.`nrdo` = t.`nrdo` join `stoc` s on {} left join `fur` f on f.`codi` = h.`surs` "
        "where h.`fetr` = 're' and t.`artnr` = ?p0 and s.`stoc` <> 0 "
        "order by padaos, h.`data`, h.`nrdo`, t.`No`",
        rp2_padaos_sql(own, "t.`prun`"), price, rp2_padaos_sql(checked, "t.`prun`"), stock_key);
  }
  return fmt::format(
      "SELECT h.data, h.fldo, h.nrdo, t.cant, t.prun, VAL(PADAOS(PFTVA_({0}, t.tva), t.prun)) "
      "AS padaos_, {0} AS prvp, VAL(PADAOS(PFTVA_(?rp2pctva, ?rp2tva), t.prun)) AS padaos, "
      "?rp2pctva AS pctva, s.stoc, f.denu "
      "FROM {1} t JOIN {2} h ON t.fetr = h.fetr AND t.fldo = h.fldo AND t.nrdo = h.nrdo "
      "JOIN {4} s ON {3} LEFT JOIN {5} f ON f.codi = h.surs "
      "WHERE h.fetr = 're' AND t.artnr = ?rp2artnr AND s.stoc <> 0 "
      "ORDER BY padaos, h.data, h.nrdo, t.no",
      price, tran, fisdoc, stock_key, s.stoc, s.fur);
}

// Loads the work table from the document named by the key. The rows are read in full before the
// old table is touched, so a bad key or a failed query leaves the previous contents in place. A
// document without lines gives an empty table.
rt::Status Rp2::sel(const std::string& selkey) {
  const std::optional<Link> source = parse_key(selkey);
  if (!source) return rt::Error(rt::err::kFunctionArgument, "Documentul sursa lipseste.");
  rt::KeepSelected keep(s_.session);
  rt::Result<std::vector<std::vector<Value>>> rows = std::vector<std::vector<Value>>{};
  if (s_.link) {
    // The values go by position: ?p0 is ft, ?p1 is fd and ?p2 is the number, in the order the
    // server statement expects.
    rows = run_server(*s_.link, rp2_sel_statement(s_),
                      {Value::character(source->ft), Value::character(source->fd),
                       Value::numeric(Decimal(source->nd))});
  } else {
    // Tables opened here are needed only while the query runs. `opened` ends with this block,
    // after the rows have been copied out.
    data::RunTables opened(s_.session);
    for (auto [alias, table] : {std::pair{&s_.fismat, "fismat"}, std::pair{&s_.lpk, "LPK"},
                                std::pair{&s_.grdic, "grdic"}}) {
      if (auto st = need(s_.session, opened, s_.dpath, *alias, table); !st.is_ok()) return st;
    }
    rows = run_local(s_.session, rp2_sel_statement(s_),
                     {{"rp2ft", Value::character(source->ft)},
                      {"rp2fd", Value::character(source->fd)},
                      {"rp2nd", Value::numeric(Decimal(source->nd))}});
  }
  if (!rows) return rows.error();
  // The new table takes the same alias and file, so the old one has to be closed first.
  if (s_.session.used(s_.traut)) {
    if (auto st = s_.session.close(s_.traut); !st.is_ok()) return st;
  }
  auto made = s_.session.create_table(s_.folder + "traut.dbf", traut_fields(s_.layout), s_.traut);
  if (!made) return made.error();
  rt::WorkArea& w = **made;
  for (const std::vector<Value>& r : *rows) {
    // A row shorter than the enum is skipped, which keeps the indexes below within the row.
    if (r.size() < kSelColumns) continue;
    const Decimal cant = number_of(r[kCant]);
    // tl and lot are stored untrimmed, unlike the other texts, since they are parts of the stock
    // key and URM copies them to the posted line.
    rt::NameValues v = {{"no", Value::numeric(number_of(r[kNo]))},
                        {"codart", Value::character(lib::trimmed(text_of(r[kCodart])))},
                        {"grupa", Value::character(lib::trimmed(text_of(r[kGrupa])))},
                        {"denumire", Value::character(lib::trimmed(text_of(r[kDema])) + " " +
                                                      lib::trimmed(text_of(r[kCath])))},
                        {"pretin", Value::numeric(number_of(r[kPretin]))},
                        {"tvai", Value::numeric(number_of(r[kTvai]))},
                        {"padaos", Value::numeric(number_of(r[kPadaos]))},
                        {"pftva", Value::numeric(number_of(r[kPftva]))},
                        {"tva", Value::numeric(number_of(r[kTva]))},
                        {"pctva", Value::numeric(number_of(r[kPctva]))},
                        {"cant", Value::numeric(cant)},
                        {"pctva_", Value::numeric(number_of(r[kPctva]))},
                        {"cantit", Value::character(cantit_short(cant))},
                        {"locpas", Value::character(lib::trimmed(text_of(r[kLocpas])))},
                        {"artnr", Value::numeric(number_of(r[kArtnr]))},
                        {"redu", Value::numeric(number_of(r[kRedu]))},
                        {"prva", Value::numeric(number_of(r[kPrva]))},
                        {"tl", Value::character(text_of(r[kTl]))},
                        {"lp", Value::numeric(number_of(r[kLp]))},
                        {"lot", Value::character(text_of(r[kLot]))}};
    if (auto st = w.append_blank(); !st.is_ok()) return st;
    if (auto st = w.replace(v); !st.is_ok()) return st;
  }
  (void)w.go_top();
  return rt::Status::ok();
}

// Decides whether the receipt may be made from its source. A refusal is shown here, which is why
// action returns no text for it. Without a frame there is no link to check and the answer is yes.
bool Rp2::ADDFSD1(const trans::State& state) {
  if (s_.frame) {
    Dflow& d = s_.frame->key(3);
    const Entering e{state.doc.fetr, state.doc.fldo, {state.doc.ft, state.doc.fd, 0}};
    if (!d.key.empty()) {
      if (auto f = d.fill1(d.key, e); !f) {
        s_.messages.ww(-1, f.error().message);
        return false;
      }
    }
    const bool ok = d.may_make(lib::trimmed(state.doc.fetr), lib::trimmed(state.doc.fldo), e);
    // Runs before the answer is acted on, so it follows a refusal as well as a permission.
    d.fill2(1);
    if (!ok) {
      s_.messages.ww(-1, Dflow::kUsedSource);
      return false;
    }
  }
  // The detail check accepts every work table (and is skipped once the lines page confirmed).
  return true;
}

// Runs once the receipt has its number, because the link and the header update both look it up by
// fetr, fldo and nrdo. An error on the way returns before the refresh at the end.
rt::Status Rp2::ADDFSD2(trans::State& state) {
  const Link made{lib::trimmed(state.doc.fetr), lib::trimmed(state.doc.fldo),
                  state.doc.nrdo.to_int64()};
  if (s_.frame) {
    Dflow& d = s_.frame->key(3);
    const Entering e{state.doc.fetr, state.doc.fldo, {state.doc.ft, state.doc.fd, 0}};
    Link header;
    if (auto st = link_local(d, made, header, e); !st.is_ok()) return st;
    // The link found for the header is copied into the state, so that later steps see the same
    // source document as the one link_local worked out.
    state.doc.ft = header.ft;
    state.doc.fd = header.fd;
    state.doc.nd = Decimal(header.nd);
  }
  // The receipt is validated from its creation.
  state.doc.vali = true;
  // The mark in the state is also stored: on the server when there is a link, otherwise in the
  // local header table if it is open. With neither, the state alone carries it.
  if (s_.link) {
    auto r = trans::server_exec(
        *s_.link,
        "update `fisdoc` set `vali` = 1 where `fetr` = ?p0 and `fldo` = ?p1 and `nrdo` = ?p2",
        {Value::character(made.ft), Value::character(made.fd), Value::numeric(Decimal(made.nd))});
    if (!r) return r.error();
  } else if (s_.session.used(s_.fisdoc)) {
    if (auto st = write_header(s_.session, s_.fisdoc, made, {{"vali", Value::logical(true)}});
        !st.is_ok())
      return st;
  }
  if (s_.refresh) s_.refresh();
  return rt::Status::ok();
}

std::string Rp2::title(const trans::State& state) {
  return fmt::format("DETALII {}-{} {}", lib::trimmed(state.doc.fldo), state.doc.nrdo.to_string(0),
                     lib::trimmed(state.doc.furn));
}

// Shows the details and then rewrites cantit in each row it can reach, so "12.5" from sel becomes
// "12.500", again padded to 10. The rewriting happens even when there is no details window. A row
// that cannot be reached is passed over, while a failed write stops the loop.
void Rp2::DTBROW(const trans::State& state) {
  rt::WorkArea* w = s_.session.area(s_.traut);
  if (w == nullptr) return;
  (void)w->go_top();
  if (s_.details) s_.details->show(*this, title(state));
  // The quantity with all its decimals.
  const auto count = static_cast<int32_t>(w->reccount());
  for (int32_t r = 1; r <= count; ++r) {
    if (!w->go(r).is_ok()) continue;
    const Decimal cant = number_at(*w, "cant").rescale(3);
    if (auto st = w->replace({{"cantit", Value::character(right10(cant.to_string(3)))}});
        !st.is_ok()) {
      s_.messages.ww(-1, st.error().message);
      break;
    }
  }
  (void)w->go_top();
}

// Saves each undeleted row of the work table as a line of the receipt and counts the written and
// the refused ones. A refused line does not stop the rest; the first message met is kept for the
// user.
Rp2Posted Rp2::URM(trans::AutoDocContext& ctx) {
  // The mark the header took stays with this station until here, and goes on every way out.
  struct Release {
    Rp2Services& s;
    ~Release() {
      if (s.status) (void)s.status->write(s.dpath, "");
    }
  } release{s_};
  Rp2Posted out;
  rt::WorkArea* w = s_.session.area(s_.traut);
  if (w == nullptr) return out;
  trans::State& state = ctx.state();
  const auto count = static_cast<int32_t>(w->reccount());
  if (s_.thermometer) s_.thermometer->start(kRp2Title, count);
  // The first sale price is the one the receipt updates.
  const std::string gpret = state.doc.gpret;
  state.doc.gpret = std::string(1, '0');
  for (int32_t r = 1; r <= count; ++r) {
    if (auto st = w->go(r); !st.is_ok()) {
      ++out.refused;
      if (out.message.empty()) out.message = st.error().message;
      continue;
    }
    // Rows marked with Rp2Rows::toggle_delete are left out and count neither as written nor as
    // refused.
    if (!w->deleted()) {
      trans::Line& l = state.line;
      // The line starts empty for each row, so nothing of the previous one, or of what save left
      // in it, carries over.
      l = trans::Line{};
      l.no = number_at(*w, "no");
      l.tvai = number_at(*w, "tvai");
      l.tva = number_at(*w, "tva");
      l.cant = number_at(*w, "cant");
      l.artnr = number_at(*w, "artnr");
      l.redu = number_at(*w, "redu");
      l.prva = number_at(*w, "prva");
      l.tl = text_at(*w, "tl");
      // Brought to the two characters of the key column, so that a one-character value gets its
      // trailing blank.
      l.tl.resize(2, ' ');
      l.lp = number_at(*w, "lp");
      l.lot = text_at(*w, "lot");
      l.prun = number_at(*w, "pretin");
      // Takes pctva, the price as the user may have edited it, and not the loaded price in pctva_.
      l.prvp = number_at(*w, "pctva");
      // Without the sale price in the stock key the line keeps it in prva; the article takes it.
      if (!s_.layout.with_prvp) l.prva = l.prvp;
      l.pctva = l.prvp;
      l.pftva = l.prvp;
      // `l` refers to the line inside the state, which save works on. The copy allows the line to
      // be put back as it was built, with the number save gave it, before the steps that follow.
      const trans::Line posted = l;
      const trans::LineResult saved = ctx.save(static_cast<int>(l.no.to_int64()));
      if (saved.written) {
        ++out.written;
        state.line = posted;
        state.line.no = Decimal(saved.no);
        // The revaluation moves stock between sale prices, which only a stock key that holds
        // the sale price keeps apart.
        if (s_.schpretaut && s_.spa1 && !s_.link && s_.layout.with_prvp) {
          auto n = s_.spa1->do_(state.doc.nrdo, state.line.no, posted.artnr, posted.tl, posted.lp,
                                posted.prvp, state.doc.data);
          if (!n) s_.messages.ww(-1, n.error().message);
        }
        // Comes after the line is saved, as does the revaluation above. An error in either is
        // shown, but the line stays counted as written.
        auto updated = trans::actfma(s_.session, s_.messages, state, s_.prices);
        if (!updated) s_.messages.ww(-1, updated.error().message);
      } else {
        ++out.refused;
        if (out.message.empty()) out.message = saved.message;
      }
    }
    if (s_.thermometer) s_.thermometer->advance(r);
  }
  state.doc.gpret = gpret;
  if (s_.thermometer) s_.thermometer->complete();
  s_.messages.ww(0);
  // In local mode the lines table is flushed and left on the new receipt, under the order it had
  // before.
  if (!s_.link) {
    if (rt::WorkArea* t = s_.session.area(s_.tran)) {
      (void)t->flush();
      // The receipt's first line.
      auto key = data::doc_key(state.doc.fetr, state.doc.fldo, state.doc.nrdo, 3);
      const std::string order = t->order();
      if (key && t->set_order("ffn").is_ok()) {
        rt::Settings& settings = s_.session.settings();
        const bool exact = settings.exact;
        // The key covers the document without a line number. With exact matching off, a seek by
        // the beginning of an index key is enough and stops at the first matching entry; the
        // setting is restored right after the seek because the whole session shares it.
        settings.exact = false;
        (void)t->seek(Value::character(*key));
        settings.exact = exact;
        // The record number is kept because it stays valid under any order. It lets the area
        // return to the found line once the old order is back; 0 means not found and moves
        // nothing.
        const int32_t at = t->eof() ? 0 : t->recno();
        (void)t->set_order(order);
        if (at > 0) (void)t->go(at);
      }
    }
  }
  // Set even when some lines were refused; action reports those from the counters in the result.
  ctx.ok = true;
  (void)w->go_top();
  return out;
}

// Entry point for the named steps. Case and outer blanks are ignored, an empty name means "urm",
// and an unknown name does nothing and returns the default result.
trans::AutoResult Rp2::action(std::string_view act, trans::AutoDocContext& ctx) {
  rt::KeepSelected keep(s_.session);
  const std::string a =
      lib::trimmed(act).empty() ? "urm" : rt::ascii_lower(std::string(lib::trimmed(act)));
  trans::State& state = ctx.state();
  if (a == "detalii") {
    DTBROW(state);
    return {};
  }
  if (a == "addfsd1") {
    ctx.ok = ADDFSD1(state);
    return {ctx.ok, {}, false};
  }
  if (a == "addfsd2") {
    if (auto st = ADDFSD2(state); !st.is_ok()) return {false, st.error().message, true};
    return {true, {}, true};
  }
  if (a == "urm") {
    const Rp2Posted p = URM(ctx);
    // Two refused lines with the message "x" give "2 pozitii nu s-au adaugat: x"; without a
    // message the word "refuzate" takes its place.
    if (p.refused > 0) {
      const std::string why = fmt::format("{} pozitii nu s-au adaugat: {}", p.refused,
                                          p.message.empty() ? std::string("refuzate") : p.message);
      s_.messages.ww(-1, why);
      return {false, why, false};
    }
    return {};
  }
  return {};
}

// The services are asked for anew at each pick, and the source is set before its lines are loaded.
// A key that does not parse skips set_source and then fails in Rp2::sel, whose error is shown.
void Rp2Pick::sel(int, const std::string&, const std::string& source_key) {
  Rp2Services s = services_();
  if (s.set_source) {
    if (const std::optional<Link> source = parse_key(source_key)) s.set_source(*source);
  }
  Rp2 program(s);
  if (auto st = program.sel(source_key); !st.is_ok()) s.messages.ww(-1, st.error().message);
}

// Changes one field of the current row and keeps price and margin in step, with pretin and tva as
// the fixed inputs. With pretin 100 and tva 19, typing pctva 148.75 gives pftva 125.0000 and
// padaos 25.00; typing padaos 25 gives the same figures from the other side. The typed value is
// stored as entered and not recalculated.
rt::Status Rp2Rows::set(std::string_view field, const Decimal& value) {
  const std::string f = rt::ascii_lower(std::string(field));
  auto found = session_.find(traut_);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  if (f == "pctva") {
    const Decimal pftva = PFTVA_(value, number_at(w, "tva"));
    return w.replace({{"pctva", Value::numeric(value)},
                      {"pftva", Value::numeric(pftva)},
                      {"padaos", Value::numeric(PADAOS(pftva, number_at(w, "pretin")))}});
  }
  if (f == "padaos") {
    const Decimal pftva = PFTVA(number_at(w, "pretin"), value);
    return w.replace({{"padaos", Value::numeric(value)},
                      {"pftva", Value::numeric(pftva)},
                      {"pctva", Value::numeric(PCTVA(pftva, number_at(w, "tva")))}});
  }
  // When the quantity may not be changed, the request falls through to the same refusal as an
  // unknown field.
  if (f == "cant" && may_change_quantity()) return w.replace({{"cant", Value::numeric(value)}});
  return rt::Error(rt::err::kFunctionArgument, std::string(kRp2NotAllowed));
}

// Flips the deletion mark of the current row only. The row stays in the table and can be recalled
// until URM posts the others.
rt::Status Rp2Rows::toggle_delete() {
  if (!may_delete()) return rt::Error(rt::err::kFunctionArgument, std::string(kRp2NotAllowed));
  auto found = session_.find(traut_);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  const rt::Scope one = rt::Scope::record(w.recno());
  return w.deleted() ? w.recall(one) : w.delete_records(one);
}

Rp2Check::Rp2Check(const Rp2Services& services, Decimal artnr, Decimal pctva, Decimal tva,
                   std::string alias)
    : s_(services),
      artnr_(std::move(artnr)),
      pctva_(std::move(pctva)),
      tva_(std::move(tva)),
      alias_(std::move(alias)) {}

// The cursor stays open between refreshes and belongs to this object, which closes it at the end.
Rp2Check::~Rp2Check() {
  if (s_.session.used(alias_)) (void)s_.session.close(alias_);
}

// Swaps the firm's folder for "_ARHIVA" and keeps the last folder name: "/data/firm/2020/" gives
// "/data/_ARHIVA/2020" with a trailing separator.
std::string Rp2Check::archive_path(const std::string& dpath) {
  std::filesystem::path data(dpath);
  // A path ending in a separator has an empty last part. Without this step the firm level would be
  // taken one folder too low and the data folder's name would be lost.
  if (!data.has_filename()) data = data.parent_path();
  const std::filesystem::path firm = data.parent_path();
  return data::with_trailing_separator((firm.parent_path() / "_ARHIVA" / data.filename()).string());
}

rt::Status Rp2Check::refresh() {
  rt::KeepSelected keep(s_.session);
  rt::Result<std::vector<std::vector<Value>>> got = std::vector<std::vector<Value>>{};
  if (s_.link) {
    // pctva_ is passed twice because the server statement uses it as ?p1 in the margin and again
    // as ?p3 for the pctva column.
    got = run_server(*s_.link, rp2_check_statement(s_, "tran", "fisdoc"),
                     {Value::numeric(artnr_), Value::numeric(pctva_), Value::numeric(tva_),
                      Value::numeric(pctva_)});
  } else {
    data::RunTables opened(s_.session);
    std::string tran = s_.tran, fisdoc = s_.fisdoc;
    if (s_.bravon) {
      // The earlier receipts live in the archive folder.
      const std::string apath = archive_path(s_.dpath);
      // The archive tables get aliases of their own, so they can be open beside the current tran
      // and fisdoc. Stock and suppliers still come from the aliases in the services.
      tran = "rp2atran";
      fisdoc = "rp2afisdoc";
      for (auto [alias, table] : {std::pair{&tran, "tran"}, std::pair{&fisdoc, "fisdoc"}}) {
        const sql::TableDef* def = sql::find_any_table(table);
        if (def == nullptr) return rt::Error(rt::err::kAliasNotFound, table);
        if (auto st = opened.open(apath + sql::local_file_name(*def), alias->c_str()); !st.is_ok())
          return st;
      }
    }
    if (auto st = need(s_.session, opened, s_.dpath, s_.fur, "fur"); !st.is_ok()) return st;
    got = run_local(s_.session, rp2_check_statement(s_, tran, fisdoc),
                    {{"rp2artnr", Value::numeric(artnr_)},
                     {"rp2pctva", Value::numeric(pctva_)},
                     {"rp2tva", Value::numeric(tva_)}});
  }
  if (!got) return got.error();
  // The old rows are dropped only now, so a failed query leaves the previous list as it was.
  rows_.clear();
  for (const std::vector<Value>& r : *got) {
    if (r.size() < kCheckColumns) continue;
    Rp2CheckRow row;
    // A null or a value of another type gives an empty date, since date() is asked only of a real
    // one.
    row.data =
        !r[cData].is_null() && r[cData].type() == rt::Type::Date ? r[cData].date() : rt::Date();
    row.fldo = lib::trimmed(text_of(r[cFldo]));
    row.nrdo = number_of(r[cNrdo]).to_int64();
    row.cant = number_of(r[cCant]);
    row.prun = number_of(r[cPrun]);
    row.padaos_ = number_of(r[cPadaos_]).rescale(2);
    row.prvp = number_of(r[cPrvp]);
    row.padaos = number_of(r[cPadaos]).rescale(2);
    row.pctva = pctva_;
    row.stoc = number_of(r[cStoc]);
    row.furnizor = lib::trimmed(text_of(r[cFurnizor]));
    rows_.push_back(std::move(row));
  }
  return fill_cursor();
}

// Copies rows_ to the cursor in the same order, so record 1 is rows_[0]. Both refresh and the
// typed changes end here.
rt::Status Rp2Check::fill_cursor() {
  rt::KeepSelected keep(s_.session);
  // The cursor stays the same work area while the window shows it: its rows are replaced.
  rt::WorkArea* open = s_.session.area(alias_);
  int32_t rn = 0;
  if (open != nullptr) {
    // Read before zap, which empties the area and loses the position.
    rn = open->eof() ? 0 : open->recno();
    if (auto st = open->zap(); !st.is_ok()) return st;
  } else {
    const int pw = s_.layout.prun_width(), pd = s_.layout.prun_decimals();
    auto made = s_.session.create_cursor(alias_, {{"data", 'D', 8, 0},
                                                  {"fldo", 'C', 2, 0},
                                                  {"nrdo", 'N', 7, 0},
                                                  {"cant", 'N', 11, 3},
                                                  {"prun", 'N', pw, pd},
                                                  {"padaos_", 'N', 8, 2},
                                                  {"prvp", 'N', 14, 4},
                                                  {"padaos", 'N', 8, 2},
                                                  {"pctva", 'N', 14, 4},
                                                  {"stoc", 'N', 11, 3},
                                                  {"furnizor", 'C', 40, 0}});
    if (!made) return made.error();
    open = *made;
  }
  rt::WorkArea& w = *open;
  for (const Rp2CheckRow& r : rows_) {
    if (auto st = w.append_blank(); !st.is_ok()) return st;
    if (auto st = w.replace({{"data", Value::date(r.data)},
                             {"fldo", Value::character(r.fldo)},
                             {"nrdo", Value::numeric(Decimal(r.nrdo))},
                             {"cant", Value::numeric(r.cant)},
                             {"prun", Value::numeric(r.prun)},
                             {"padaos_", Value::numeric(r.padaos_)},
                             {"prvp", Value::numeric(r.prvp)},
                             {"padaos", Value::numeric(r.padaos)},
                             {"pctva", Value::numeric(r.pctva)},
                             {"stoc", Value::numeric(r.stoc)},
                             {"furnizor", Value::character(r.furnizor)}});
        !st.is_ok())
      return st;
  }
  // The row the user stood on stays current.
  if (rn > 0 && rn <= static_cast<int32_t>(w.reccount())) return w.go(rn);
  return w.go_top();
}

// Applies a new price to all rows without running the query again: price 119 at tva 19 over a prun
// of 80 gives a margin of 25.00. pctva_ is updated as well, so a later refresh works with the
// typed price. The rows keep their order.
rt::Status Rp2Check::pctva_typed(const Decimal& price) {
  pctva_ = price;
  const Decimal pftva = PFTVA_(price, tva_);
  for (Rp2CheckRow& r : rows_) {
    r.pctva = price;
    r.padaos = PADAOS(pftva, r.prun);
  }
  return fill_cursor();
}

// A margin typed on one row is turned into a price through that row's prun, and that price then
// goes to all rows. With prun 80, margin 25 and tva 19, the price is 119.0000. `row` counts from
// 0, and the row's own margin is worked out again from the rounded price.
rt::Status Rp2Check::padaos_typed(size_t row, const Decimal& margin) {
  if (row >= rows_.size()) return rt::Error(rt::err::kFunctionArgument, "rand inexistent");
  return pctva_typed(PCTVA(PFTVA(rows_[row].prun, margin), tva_));
}

}  // namespace flows::rp2
