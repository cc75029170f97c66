/*
 * Computes margins, sale prices and discounts for the rows of traut, and writes those rows as
 * document lines. A list's columns carry check codes, and list_edit stores the typed cell and then
 * follows the code to recompute the linked cells of the same record. The program's action routes a
 * word either to write or to the list window. write gives write_rows one callback that fills the
 * state's line from a row and, for reco_ with a chain, another that links the row's source.
 */
#include "flows/traut_programs/margin_lines.h"

#include <memory>

#include "flows/traut_programs/tsts.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"
#include "transactions/auto_docs/auto_details.h"

namespace flows {

namespace {

const rt::Decimal kHundred(100);
const rt::Decimal kOne(1);

// The letter after the first underscore, lowercased: "reva_P" gives 'p'. A name with no
// underscore, or ending in it like "reva_", gives 'a'.
char list_letter(std::string_view full_name) {
  const std::string n = rt::ascii_lower(lib::trimmed(full_name));
  const size_t u = n.find('_');
  return u == std::string::npos || u + 1 >= n.size() ? 'a' : n[u + 1];
}

std::string layout_of(std::string_view full_name) {
  return "_" + rt::ascii_lower(lib::trimmed(full_name));
}

}  // namespace

rt::Decimal margin_price(const rt::Decimal& prgest, const rt::Decimal& padaos) {
  return (prgest * (kOne + padaos / kHundred)).round(2);
}

rt::Decimal price_margin(const rt::Decimal& prgest, const rt::Decimal& prva) {
  if (prgest.is_zero()) return rt::Decimal();
  // Rounding to 2 places comes after the multiplication by 100: from 3 to 4 the quotient 0.3333...
  // gives 33.33, where rounding it first would give 33.00. The zero test above keeps the division
  // from a zero divisor.
  return ((prva - prgest).divide(prgest, 12) * kHundred).round(2);
}

// A sale price above the list price gives a negative discount: 12 on a list price of 10 gives
// -20.00.
rt::Decimal list_discount(const rt::Decimal& prva, const rt::Decimal& prlistl) {
  if (prlistl.is_zero()) return rt::Decimal();
  return ((kOne - prva.divide(prlistl, 12)) * kHundred).round(2);
}

ProgramList reva_list(std::string_view full_name) {
  // The letter decides the check codes below; the ones ending in 1 are what make list_edit
  // recompute redu as well.
  const bool p = list_letter(full_name) == 'p';
  ProgramList l{std::string(trans::kApasatiEsc), layout_of(full_name), {}};
  l.columns = {
      {"dema", "Denumire", false, 10, ""},
      {"cath", "Caract", false, 10, ""},
      {"cant", "Cantitate", true, 10, ""},
      {"prgest", "PretGest", false, 10, ""},
      {"lot", "Lot", false, 10, ""},
      {"padaos", "Adaos", true, 10, p ? "ADAOSV1" : "ADAOSV"},
      {"prva", "PretVanz", true, 10, p ? "PRVAV1" : "PRVAV"},
      {"prlist", "PretLista", false, 10, ""},
      {"vvta", "Valuta", false, p ? 3 : 10, ""},
      {"prlistl", "prlistl", false, 10, ""},
  };
  if (p) {
    // These three are read-only, so in this list redu changes only through the checks on padaos
    // and prva.
    for (const char* f : {"redu", "grup", "artnr"}) l.columns.push_back({f, f, false, 10, ""});
  }
  return l;
}

ProgramList reco_list(std::string_view full_name) {
  ProgramList l{std::string(trans::kApasatiEsc), layout_of(full_name), {}};
  l.columns = {
      {"dema", "Denumire", false, 10, ""},
      {"cath", "Caract", false, 10, ""},
      {"cant", "Cantitate", true, 10, ""},
      {"prgest", "PretGest", false, 10, ""},
  };
  return l;
}

rt::Status list_edit(rt::Session& session, const std::string& traut, const ProgramList& list,
                     int32_t recno, std::string_view field, const rt::Value& value) {
  const TrautColumn* col = nullptr;
  for (const TrautColumn& c : list.columns)
    if (c.field == field) col = &c;
  // An unknown column and a read-only one get the same error, before the table is touched.
  if (!col || !col->editable)
    return rt::Error(rt::err::kFunctionArgument,
                     "Coloana " + std::string(field) + " nu poate fi modificata");
  auto a = traut_area(session, traut);
  if (!a) return a.error();
  if (auto st = (*a)->go(recno); !st) return st;
  // The typed value has to be stored before the check, because the formulas read their inputs back
  // from the record.
  if (auto st = (*a)->replace({{std::string(field), value}}); !st) return st;
  const std::string& check = col->check;
  if (check.empty()) return {};
  const rt::Decimal prgest = traut_number(**a, "prgest");
  rt::NameValues out;
  // The prefix covers ADAOSV and ADAOSV1. Any other non-empty code is handled as a sale price
  // change, so a new code needs its own branch here.
  if (check.starts_with("ADAOSV")) {
    out.emplace_back("prva", rt::Value::numeric(margin_price(prgest, traut_number(**a, "padaos"))));
  } else {
    out.emplace_back("padaos", rt::Value::numeric(price_margin(prgest, traut_number(**a, "prva"))));
  }
  if (auto st = (*a)->replace(out); !st) return st;
  // Runs after the replace above, so prva is already the new price even when the margin was typed.
  // With prgest 8, prlistl 10 and padaos 25, prva becomes 10.00 and redu 0.00. A traut without a
  // redu column skips this step.
  if (check.ends_with("1") && (*a)->field_index("redu")) {
    const rt::Decimal d = list_discount(traut_number(**a, "prva"), traut_number(**a, "prlistl"));
    if (auto st = (*a)->replace({{"redu", rt::Value::numeric(d)}}); !st) return st;
  }
  return {};
}

rt::Result<RowsWritten> MarginLinesProgram::write(trans::AutoDocContext& ctx) {
  rt::KeepSelected keep(ctx.session());
  auto a = traut_area(ctx.session(), d_.traut);
  if (!a) return a.error();
  trans::State& st = ctx.state();
  // Copied before any row is handled, because take resets the state's line and the form's lot
  // would be lost with it.
  const std::string form_lot = st.line.lot;
  const bool reco = reco_;
  auto take = [reco, form_lot](const rt::WorkArea& t, trans::State& s) -> rt::Result<bool> {
    trans::Line& l = s.line;
    // Starts each row from an empty line, so that no value of the previous row carries over.
    l = trans::Line{};
    l.artnr = traut_number(t, "artnr");
    // Pads and cuts to exactly two characters, so an empty tl becomes two spaces.
    l.tl = (traut_text(t, "tl") + "  ").substr(0, 2);
    l.lp = traut_number(t, "lp");
    l.cant = traut_number(t, "cant");
    l.tva = traut_number(t, "tva");
    l.prva = traut_number(t, "prva");
    l.lot = reco ? form_lot : traut_text(t, "lot");
    l.prun = traut_number(t, "prgest");
    l.tvai = rt::Decimal();
    return true;
  };
  // Left without a target for reva_, and for reco_ when no chain source was given; the lines are
  // then written without links.
  AfterLine link;
  if (reco_ && d_.chain) {
    link = [this, &st](const rt::WorkArea& t) -> rt::Status {
      const Link source{lib::trimmed(traut_text(t, "ft")), lib::trimmed(traut_text(t, "fd")),
                        traut_number(t, "nd").round(0).to_int64()};
      auto linked = link_chain(*d_.chain, source, st);
      if (!linked) return linked.error();
      return {};
    };
  }
  auto written = write_rows(ctx, **a, take, link);
  if (!written) return written.error();
  // Set only once write_rows has succeeded, but before the positioning, whose failure is still
  // returned as an error.
  ctx.ok = true;
  if (auto s = position_lines(ctx.session(), st, d_.line_alias, d_.line_tag); !s) return s.error();
  return written;
}

trans::AutoResult MarginLinesProgram::action(std::string_view action, trans::AutoDocContext& ctx) {
  const std::string act = rt::ascii_lower(lib::trimmed(action));
  // The word was trimmed and lowercased, so " URM" writes too.
  if (act.empty() || act == "urm") {
    auto written = write(ctx);
    if (!written) return {false, written.error().message};
    return {};
  }
  if (act == "detalii") {
    const std::string name = d_.full_name ? d_.full_name() : std::string();
    // With no full name the registered name stands in; for reva_ its missing letter selects the
    // a/r list.
    const std::string program = name.empty() ? std::string(reco_ ? kRecoName : kRevaName) : name;
    if (d_.windows) d_.windows->show(reco_ ? reco_list(program) : reva_list(program));
  }
  return {};
}

void add_text_programs(trans::AutoDocRegistry& registry, const TextProgramsDeps& deps) {
  // The factory below holds this pointer by value, so every tsts_ program made from the registry
  // shares one memory, which lives as long as the factory does.
  auto memory = std::make_shared<TstsMemory>();
  registry.add(std::string(kTstsName), [deps, memory] {
    return std::make_unique<TstsProgram>(TstsDeps{deps.chain, deps.tsts_windows, memory});
  });
  for (bool reco : {false, true}) {
    // deps is captured by copy because the factories run after this call has returned; the objects
    // its pointers name must still exist when a program uses them.
    registry.add(std::string(reco ? kRecoName : kRevaName), [deps, reco] {
      return std::make_unique<MarginLinesProgram>(
          reco, MarginDeps{deps.chain, deps.list_windows, deps.full_name});
    });
  }
}

}  // namespace flows
