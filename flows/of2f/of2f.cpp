/*
 * Builds the lines of an automatic document in a work table and posts them, with action as the
 * entry that picks a step by name. "sel" joins the source table to its articles and groups and
 * fills the table under the alias s_.traut, with prices for the OC form; "urm" saves its live rows
 * as lines and then adds the document's fdfc record. "detalii" and "urm" find the table by that
 * alias, so without an earlier "sel" there is nothing to show or post. "addfsd1" and "addfsd2"
 * serve the header and its link to the supplier chain. With s_.link set, lines and the fdfc record
 * go to the server, otherwise to local tables.
 */
#include "flows/of2f/of2f.h"

#include <fmt/format.h>

#include <filesystem>
#include <vector>

#include "data/documents/keys.h"
#include "data/records/record_insert.h"
#include "flows/linking.h"
#include "lib/values/local_names.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "runtime/sql/session_source.h"
#include "runtime/value/ascii.h"
#include "transactions/line_writer/server_exec.h"
#include "transactions/line_writer/table_locks.h"

namespace flows::of2f {

using rt::Decimal;
using rt::Value;

namespace {

constexpr int kFlowPage = 2;  // the supplier chain's page of the flow frame

// The statement of "sel": the result table under oq, its articles and their groups. The names
// are the program's own aliases; the caller's table enters only as the alias oq.
constexpr std::string_view kSelStatement =
    "SELECT oq.*, fma.dema AS of2f_dema, fma.cath AS of2f_cath, fma.prva AS of2f_prva, "
    "grdic.ada_grup AS of2f_adag FROM oq JOIN fma ON fma.artnr = oq.artnr "
    "LEFT JOIN grdic ON grdic.cod = fma.grup ORDER BY fma.dema, fma.cath";

// The columns "sel" makes; a source column of the same name gives way to them.
const char* const kMade[] = {"denumire", "pftva", "valuta",   "pretlei", "prva",
                             "nmprva",   "adaos", "ada_grup", "cantit",  "cpalet"};

std::string lower(std::string_view s) { return rt::ascii_lower(std::string(s)); }

std::string text_of(const Value& v) {
  return !v.is_null() && v.is_text() ? lib::trimmed(v.text()) : std::string();
}

// Nullopt keeps a missing price apart from a price of 0; sel leaves such rows unpriced.
std::optional<Decimal> number_of(const Value& v) {
  if (v.is_null() || !v.is_number()) return std::nullopt;
  return v.number();
}

// Unlike number_of, a missing field, a null or a failed read all give 0 here.
Decimal number_in(rt::WorkArea& w, std::string_view name) {
  if (!w.field_index(name)) return Decimal(0);
  auto v = w.value(name);
  return v && !v->is_null() && v->is_number() ? v->number() : Decimal(0);
}

// The type, width and decimals of field `name` of an open area; `otherwise` when the area or
// field is missing.
rt::dbf::FieldSpec spec_of(rt::Session& s, const std::string& alias, std::string_view name,
                           rt::dbf::FieldSpec otherwise) {
  if (rt::WorkArea* w = s.area(alias)) {
    for (const rt::FieldInfo& f : w->afields()) {
      if (rt::ascii_iequal(f.name, name)) {
        // Just these three are taken over; the name and the nullable flag stay those of the
        // fallback, which is why sel sets them itself where they must differ.
        otherwise.type = f.type;
        otherwise.width = f.width;
        otherwise.decimals = f.decimals;
        break;
      }
    }
  }
  return otherwise;
}

// A null in the table marks a row that could not be priced, where 0 would pass for a price.
Value numeric_or_null(const std::optional<Decimal>& d) {
  if (!d) {
    Value v;
    v.set_null(rt::Type::Numeric);
    return v;
  }
  return Value::numeric(*d);
}

}  // namespace

bool Of2f::form_oc(const trans::State& state) { return lib::trimmed(state.doc.fldo) == "OC"; }

rt::Result<RunCurrency> Of2f::currency() {
  return run_currency(s_.session, s_.combo ? s_.combo() : std::nullopt, s_.valuta);
}

// A rate that cannot be read falls back to 1 and the error is dropped, whereas sel stops when
// currency() fails.
Decimal Of2f::row_rate(const std::string& code) {
  auto r = rate_of(s_.session, code, s_.valuta);
  return r ? *r : Decimal(1);
}

// Form "OC", number 125 and supplier text "ALFA" give "DETALII OC-125 ALFA"; without the furn
// callback the title ends after the blank.
std::string Of2f::details_title(const trans::State& state) const {
  return "DETALII " + lib::trimmed(state.doc.fldo) + "-" + state.doc.nrdo.to_string(0) + " " +
         (s_.furn ? lib::trimmed(s_.furn()) : std::string());
}

trans::AutoResult Of2f::action(std::string_view act, trans::AutoDocContext& ctx) {
  rt::KeepSelected keep(s_.session);
  // Step names match in any letter case, and a blank one means "urm". A name that matches no step
  // falls through to the same default result a finished step gives.
  const std::string a = lib::trimmed(act).empty() ? "urm" : lower(lib::trimmed(act));
  trans::State& state = ctx.state();
  // The currency is worked out where prices are made ("sel"): a currencies table that cannot be
  // read never stops a header or its lines.
  if (a == "addfsd1") {
    ctx.ok = addfsd1(state);
    return {ctx.ok, {}, false};
  }
  if (a == "addfsd2") {
    if (auto st = addfsd2(state); !st.is_ok()) return {false, st.error().message, false};
    return {};
  }
  if (a == "sel") {
    if (s_.oqdbf.empty()) return {};
    if (auto st = sel(state, s_.oqdbf); !st.is_ok()) return {false, st.error().message, false};
    return {};
  }
  if (a == "detalii") {
    // The work table is selected before the window is shown; keep gives the caller's area back
    // when action returns.
    if (s_.details && s_.session.area(s_.traut)) {
      (void)s_.session.select(s_.session.area(s_.traut)->number());
      s_.details->show(*this, details_title(state));
    }
    return {};
  }
  if (a == "urm") {
    const Of2fPosted p = URM(ctx);
    // One refusal makes the step fail, with the count and the first message, but the lines already
    // saved stay written.
    if (p.refused > 0)
      return {false, fmt::format("{}{}{}", p.refused, kPozitiiNeadaugate, p.message), false};
    return {};
  }
  return {};
}

// chkfirstkey runs just for an OF document whose page holds no chain, and its result is dropped:
// the answer comes from DETALIIOK alone.
bool Of2f::addfsd1(const trans::State& state) {
  if (s_.frame) {
    Dflow& d = s_.frame->key(kFlowPage);
    const bool no_chain = d.kft.empty() && d.kfd.empty() && d.knd == 0;
    if (no_chain && lib::trimmed(state.doc.fldo) == "OF")
      (void)d.chkfirstkey(state.doc.nrdo.to_int64());
  }
  return DETALIIOK();
}

rt::Status Of2f::addfsd2(trans::State& state) {
  if (!s_.frame) return rt::Status::ok();
  Dflow& d = s_.frame->key(kFlowPage);
  // A document entered without a chain stays on its own.
  if (d.key.empty() || (d.kft.empty() && d.kfd.empty() && d.knd == 0)) return rt::Status::ok();
  const Entering e{state.doc.fetr, state.doc.fldo, {state.doc.ft, state.doc.fd, 0}};
  // Trimmed because the local chain source compares this key with trimmed fields and would not
  // match a padded one.
  const Link made{lib::trimmed(state.doc.fetr), lib::trimmed(state.doc.fldo),
                  state.doc.nrdo.to_int64()};
  Link header;
  if (auto st = link_local(d, made, header, e); !st.is_ok()) return st;
  // The document takes the link after link_local succeeds, so on an error its ft, fd and nd keep
  // their former values.
  state.doc.ft = header.ft;
  state.doc.fd = header.fd;
  state.doc.nd = Decimal(header.nd);
  if (s_.refresh) s_.refresh();
  return rt::Status::ok();
}

rt::Status Of2f::sel(const trans::State& state, const std::string& oqdbf) {
  rt::KeepSelected keep(s_.session);
  auto run = currency();
  if (!run) return run.error();
  if (!s_.openers) return rt::Error(rt::err::kNoTableInUse, "of2f_: no table openers");
  const std::filesystem::path path(oqdbf);
  std::string folder = path.parent_path().string();
  // A bare file name such as "oq12.dbf" has no folder and is looked for in s_.folder, or in "."
  // when that is empty too.
  if (folder.empty()) folder = s_.folder.empty() ? std::string(".") : s_.folder;
  // The file's own name does not matter further on: the query and the checks below know the table
  // by the alias oq.
  auto opened =
      s_.openers->gcu(path.stem().string(), "oq", "", data::with_trailing_separator(folder));
  if (!opened) return opened.error();
  // Closes oq on every return below, but just when gcu answered 'u' or 'a'; with another letter it
  // stays open.
  struct CloseOq {
    rt::Session& s;
    bool mine;
    ~CloseOq() {
      if (mine) (void)s.close("oq");
    }
  } close_oq{s_.session, opened->letter == 'u' || opened->letter == 'a'};
  rt::WorkArea* oq = s_.session.area("oq");
  if (oq == nullptr) return rt::Error(rt::err::kAliasNotFound, "oq");
  // artnr carries the join and comanda the quantity. The check comes before the old work table is
  // closed, so a wrong source leaves that table as it was.
  for (const char* needed : {"artnr", "comanda"}) {
    if (!oq->field_index(needed))
      return rt::Error(rt::err::kVariableNotFound, std::string(kSursaFaraColoana) + needed);
  }
  // The statement selects oq.* first, so source[i] describes row[i], and the four of2f_ columns
  // follow at n to n + 3. Changing the select list shifts these positions.
  const std::vector<rt::FieldInfo> source = oq->afields();

  rt::sql::SessionSources sources(s_.session);
  auto got = rt::sql::run(kSelStatement, sources, rt::sql::session_params(s_.session),
                          s_.session.settings());
  if (!got) return got.error();

  const bool oc = form_oc(state);
  using Spec = rt::dbf::FieldSpec;
  std::vector<Spec> fields = {
      {"denumire", 'C', 100, 0}, {"pftva", 'N', 9, 5, true}, {"valuta", 'C', 3, 0}};
  const Spec prva_spec = spec_of(s_.session, "fma", "prva", {"prva", 'N', 13, 4, true});
  if (oc) {
    fields.push_back({"pretlei", 'N', 13, 4, true});
    fields.push_back(prva_spec);
    Spec nm = prva_spec;
    nm.name = "nmprva";
    fields.push_back(nm);
    fields.push_back({"adaos", 'N', 8, 3, true});
    fields.push_back(spec_of(s_.session, "grdic", "ada_grup", {"ada_grup", 'N', 6, 2, true}));
    fields.back().nullable = true;
  }
  // The quantity takes the shape of comanda: a source field of width 12 with 2 decimals makes
  // cantit the same. The name is set again for clarity, since spec_of keeps the fallback's.
  Spec cantit = spec_of(s_.session, "oq", "comanda", {"cantit", 'N', 10, 3});
  cantit.name = "cantit";
  fields.push_back(cantit);
  Spec cpalet = spec_of(s_.session, "oq", "xpalet", {"cpalet", 'N', 6, 1});
  cpalet.name = "cpalet";
  fields.push_back(cpalet);
  std::vector<size_t> kept;  // the source columns traut keeps, by position in the result
  for (size_t i = 0; i < source.size(); ++i) {
    const std::string name = lower(source[i].name);
    bool made = false;
    for (const char* m : kMade) made = made || name == m;
    if (made) continue;
    kept.push_back(i);
    fields.push_back({name, source[i].type, source[i].width, source[i].decimals, source[i].nullable,
                      source[i].binary});
  }

  // The alias and the file are used again for the new table, so the old one is closed first. This
  // waits until the query has succeeded.
  if (s_.session.used(s_.traut)) {
    if (auto st = s_.session.close(s_.traut); !st.is_ok()) return st;
  }
  // The folder is joined as plain text, so s_.folder must be empty or end in a separator.
  auto table = s_.session.create_table(s_.folder + "traut.dbf", fields, s_.traut);
  if (!table) return table.error();
  rt::WorkArea& w = **table;
  const size_t n = source.size();
  auto column = [&](const std::vector<Value>& row, std::string_view name) -> const Value* {
    for (size_t i = 0; i < n && i < row.size(); ++i)
      if (rt::ascii_iequal(source[i].name, name)) return &row[i];
    return nullptr;
  };
  for (const std::vector<Value>& row : got->rows) {
    if (row.size() < n + 4) continue;
    const std::string dema = text_of(row[n]), cath = text_of(row[n + 1]);
    const std::optional<Decimal> prva = number_of(row[n + 2]), ada_grup = number_of(row[n + 3]);
    const Value* comanda = column(row, "comanda");
    const Value* xpalet = column(row, "xpalet");
    const Decimal qty = comanda ? number_of(*comanda).value_or(Decimal(0)) : Decimal(0);
    rt::NameValues v = {
        {"denumire", Value::character(lib::trimmed(dema + " " + cath))},
        {"valuta", Value::character(run->code)},
        {"cantit", Value::numeric(qty)},
        {"cpalet", Value::numeric(xpalet ? number_of(*xpalet).value_or(Decimal(0)) : Decimal(0))}};
    if (oc) {
      std::optional<Decimal> pftva, pretlei, adaos;
      // Both the purchase price and the group's margin are needed. An article without a group
      // comes through the LEFT JOIN with a null ada_grup, so pftva, pretlei and adaos are null
      // while prva is still stored.
      if (prva && ada_grup) {
        pftva = PFTVA1(PRETLEI2(*prva, *ada_grup), run->rate);
        // The lei price and the margin are taken back from the rounded currency price.
        pretlei = PRETLEI1(*pftva, run->rate);
        adaos = ADAOS1(*pretlei, *prva);
      }
      v.emplace_back("pftva", numeric_or_null(pftva));
      v.emplace_back("pretlei", numeric_or_null(pretlei));
      v.emplace_back("prva", numeric_or_null(prva));
      v.emplace_back("nmprva", numeric_or_null(prva));
      v.emplace_back("adaos", numeric_or_null(adaos));
      v.emplace_back("ada_grup", numeric_or_null(ada_grup));
    } else {
      // Other forms are not priced here: the price starts at zero with the currency's decimals.
      v.emplace_back("pftva", Value::numeric(Decimal::from_units(0, kCurrencyDecimals)));
    }
    for (size_t i : kept) v.emplace_back(lower(source[i].name), row[i]);
    if (auto st = w.append_blank(); !st.is_ok()) return st;
    if (auto st = w.replace(v); !st.is_ok()) return st;
    // A row with a zero, null or non-numeric comanda is stored but marked deleted, so URM passes
    // over it. With comanda 5 the row stays live.
    if (qty.is_zero()) {
      if (auto st = w.delete_records(); !st.is_ok()) return st;
    }
  }
  (void)w.go_top();
  return rt::Status::ok();
}

// The price is always present. The page's other values come from the line_page callback, and a
// missing callback or null becomes a blank of the right type.
rt::NameValues Of2f::page_values(const Decimal& pret) const {
  rt::NameValues out = {{"pret", Value::numeric(pret)}};
  for (const char* name : {"tlivr", "tlivr1", "descr"}) {
    std::optional<Value> v = s_.line_page ? s_.line_page(name) : std::nullopt;
    // The first letter picks the type: "descr" gets an empty text, the two tlivr names an empty
    // date. A new name starting with another letter would be treated as a date.
    if (!v || v->is_null()) v = name[0] == 'd' ? Value::character("") : Value::date(rt::Date());
    out.emplace_back(name, *v);
  }
  return out;
}

rt::Status Of2f::write_page_values(const trans::State& state, int no,
                                   const rt::NameValues& values) {
  const trans::Document& d = state.doc;
  auto found = s_.session.find(s_.tran);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  auto key = data::line_key(d.fetr, d.fldo, d.nrdo, Decimal(no), 3);
  if (!key) return key.error();
  const std::string order = w.order();
  const int32_t recno = w.recno();
  // From here an error is carried in st without returning, so that the order and the record
  // pointer are put back on every path.
  rt::Status st = w.set_order(s_.tran_tag);
  bool hit = false;
  if (st.is_ok()) {
    auto seek = w.seek(Value::character(*key));
    if (!seek) {
      st = seek.status();
    } else {
      hit = *seek;
    }
  }
  if (st.is_ok() && !hit)
    st = rt::Error(rt::err::kRecordOutOfRange, fmt::format("{}: no line {}", w.dbf(), no));
  if (st.is_ok()) {
    trans::RecordLock lock(w, w.recno());
    st = lock.take();
    // Names the line table has no field for are left out, so a table without descr still gets its
    // price.
    rt::NameValues own;
    for (const auto& [name, v] : values)
      if (w.field_index(name)) own.emplace_back(name, v);
    if (st.is_ok()) st = w.replace(own);
  }
  (void)w.set_order(order);
  // The range test leaves out a pointer past the last record, such as 11 in a table of 10.
  if (recno > 0 && recno <= static_cast<int32_t>(w.reccount())) (void)w.go(recno);
  return st;
}

// Adds one fdfc record per document. An existing record is success and is left unchanged, so
// running the step again does not add a second.
rt::Status Of2f::write_fdfc(const trans::State& state) {
  const trans::Document& d = state.doc;
  const FcHeader h = s_.fc_header ? s_.fc_header() : FcHeader{};
  const std::vector<Value> key = {Value::character(lib::trimmed(d.fetr)),
                                  Value::character(lib::trimmed(d.fldo)), Value::numeric(d.nrdo)};
  if (s_.link) {
    // The binary comparison is exact by bytes, so "oc" does not count as "OC" whatever the
    // column's collation.
    auto n = trans::server_exec(
        *s_.link,
        "select count(*) from `fdfc` where binary `fetr` = ?p0 and binary `fldo` = ?p1 and "
        "`nrdo` = ?p2",
        key);
    if (!n) return n.error();
    long long count = 0;
    if (auto v = trans::first_value(*n); v) (void)v->whole_number(count);
    if (count > 0) return rt::Status::ok();
    auto r = trans::server_exec(
        *s_.link,
        "insert into `fdfc` (`fetr`, `fldo`, `nrdo`, `clivr`, `cert`, "
        "`ah`) values (?p0, ?p1, ?p2, ?p3, ?p4, 0)",
        {key[0], key[1], key[2], Value::character(h.clivr), Value::character(h.cert)});
    if (!r) return r.error();
    // The commit follows the insert; when the record already existed the function has returned
    // without one.
    return trans::server_commit(*s_.link);
  }
  rt::WorkArea* w = s_.session.area(s_.fdfc);
  // Locally the table is optional: when it is not open, nothing is written and no error is given.
  if (w == nullptr) return rt::Status::ok();
  auto k = data::doc_key(d.fetr, d.fldo, d.nrdo);
  if (!k) return k.error();
  const std::string order = w->order();
  rt::Status st = w->set_order(s_.fdfc_tag);
  bool hit = false;
  if (st.is_ok()) {
    auto seek = w->seek(Value::character(*k));
    if (!seek) {
      st = seek.status();
    } else {
      hit = *seek;
    }
  }
  (void)w->set_order(order);
  // Leaves with the error, or with success when the key was found; the append is reached just for
  // a new document.
  if (!st.is_ok() || hit) return st;
  return data::append_whole(*w, {{"fetr", key[0]},
                                 {"fldo", key[1]},
                                 {"nrdo", key[2]},
                                 {"clivr", Value::character(h.clivr)},
                                 {"cert", Value::character(h.cert)}});
}

Of2fPosted Of2f::URM(trans::AutoDocContext& ctx) {
  rt::KeepSelected keep(s_.session);
  // The network status is free again on every way out.
  struct Release {
    Of2fServices& s;
    ~Release() {
      if (s.status) (void)s.status->write(s.dpath, "");
    }
  } release{s_};
  Of2fPosted out;
  rt::WorkArea* w = s_.session.area(s_.traut);
  trans::State& state = ctx.state();
  // Without a work table nothing is posted and no fdfc record is written, yet the step counts as
  // done.
  if (w == nullptr) {
    ctx.ok = true;
    return out;
  }
  // The count is taken once and rows are reached by record number, so go(r) finds the right row
  // wherever save leaves the pointer.
  const auto count = static_cast<int32_t>(w->reccount());
  for (int32_t r = 1; r <= count; ++r) {
    if (!w->go(r).is_ok() || w->deleted()) continue;
    trans::Line& l = state.line;
    // The line starts empty for each row, so nothing from the previous article carries over into
    // this one.
    l = trans::Line{};
    l.artnr = number_in(*w, "artnr");
    l.cant = number_in(*w, "cantit");
    // Read before save, while the pointer is still on this row; a null pftva becomes a price of 0.
    const rt::NameValues extra = page_values(number_in(*w, "pftva"));
    s_.messages.ww(1, fmt::format("{:>8}/{:>8}", r, count));
    trans::LineResult saved;
    rt::Status priced;
    if (s_.link) {
      // The server's insert reads the price by name, as it reads the page's field object.
      lib::LocalNames names(state.outer());
      for (const auto& [name, v] : extra) names.set(name, v);
      // Declared after names and so destroyed before it: the former resolver is back in the state
      // before names goes away, and the state never points at a dead object.
      struct Outer {
        trans::State& s;
        rt::Resolver* was;
        ~Outer() { s.set_outer(was); }
      } outer{state, state.outer()};
      state.set_outer(&names);
      saved = ctx.save(0);
    } else {
      saved = ctx.save(0);
      // The local line gets its price and page values in a second write, found by the number save
      // gave it. It is skipped when no line was written.
      if (saved.written) priced = write_page_values(state, saved.no, extra);
    }
    // A line that was saved but whose page values failed counts as refused, though it stays in the
    // table. With 5 rows and one such failure, written is 4 and refused 1.
    if (saved.written && priced.is_ok()) {
      ++out.written;
    } else {
      ++out.refused;
      // Just the first reason is kept, taken from the second write when the line itself was saved,
      // else from save.
      if (out.message.empty()) out.message = saved.written ? priced.error().message : saved.message;
    }
  }
  // Runs even when lines were refused, and its own failure adds one: 2 refused lines and a failed
  // fdfc record give 3.
  if (auto st = write_fdfc(state); !st.is_ok()) {
    ++out.refused;
    if (out.message.empty()) out.message = st.error().message;
  }
  s_.messages.ww(0);
  // Flushing concerns the local tables; on the server write_fdfc commits after its insert.
  if (!s_.link) {
    if (rt::WorkArea* t = s_.session.area(s_.tran)) (void)t->flush();
    if (rt::WorkArea* f = s_.session.area(s_.fdfc)) (void)f->flush();
  }
  // Set even when lines were refused; the refusals reach the caller through the count, which
  // action turns into a failed result.
  ctx.ok = true;
  (void)w->go_top();
  return out;
}

}  // namespace flows::of2f
