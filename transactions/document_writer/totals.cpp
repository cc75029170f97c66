/*
 * Turns the saved lines of the document held in the shared State into its money totals. calcvt
 * asks lines() for them; that reads the local work areas or, once set_server has given a link, the
 * server table. Both readers deliver the same TotalLine shape, so sum_lines works without knowing
 * the source and touches no state. calcvt writes the results into the State only after the reading
 * has succeeded. The short queries at the end answer from the State, the settings and the link.
 */
#include "transactions/document_writer/totals.h"

#include <fmt/format.h>

#include <algorithm>

#include "data/documents/keys.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"
#include "transactions/document/kinds.h"
#include "transactions/document_writer/area_place.h"
#include "transactions/line_writer/server_exec.h"
#include "transactions/line_writer/table_locks.h"

namespace trans {
namespace {

using lib::trimmed;

const rt::Decimal k100(100);

// Divides at the largest scale, so that the round(2) of the caller is the rounding that decides
// the cent. The divisor must not be zero: callers pass 100, 100 plus a VAT rate, or a cost already
// tested.
rt::Decimal exact_div(const rt::Decimal& a, const rt::Decimal& b) {
  return a.divide(b, rt::Decimal::kMaxScale);
}

// The comparison is case-sensitive after trimming. The order kind ac is not in the list, so the
// readers must choose the price of ctran lines by table and not by this test.
bool sale_kind(std::string_view ft) {
  const std::string k = trimmed(ft);
  for (const char* s : {"va", "vr", "to", "cc", "cf"}) {
    if (k == s) return true;
  }
  return false;
}

// The issuing kinds a document's lines are kept under locally.
std::vector<std::string> line_kinds(std::string_view ft) {
  const std::string k = trimmed(ft);
  if (k == "ts") return {"tso", "tsk"};
  if (k == "tr") return {"tro"};
  return {k};
}

// The line tables differ in their columns, so a missing column counts as 0, like a null. A column
// of another type is an error and not a silent 0.
rt::Result<rt::Decimal> number_or_zero(rt::WorkArea& a, const char* name) {
  if (!a.table().field_index(name)) return rt::Decimal(0);
  auto v = a.value(name);
  if (!v) return v.error();
  if (v->is_null()) return rt::Decimal(0);
  if (!v->is_number())
    return rt::Error(rt::err::kDataTypeMismatch,
                     fmt::format("{}: the field {} is not a number", a.dbf(), name));
  return v->number();
}

// A server cell may arrive as text and is then parsed. Text that does not parse counts as 0, where
// number_or_zero would return an error for a wrong type.
rt::Decimal cell_number(const rt::Value& v) {
  if (v.is_null()) return rt::Decimal(0);
  if (v.is_number()) return v.number();
  if (v.is_text()) {
    auto d = rt::Decimal::parse(trimmed(v.text()));
    if (d) return *d;
  }
  return rt::Decimal(0);
}

}  // namespace

DocumentTotals sum_lines(const std::vector<TotalLine>& lines, bool vat_included,
                         const rt::Decimal& disc) {
  rt::Decimal net(0), vat(0), cost(0), cost_rounded(0);
  for (const TotalLine& l : lines) {
    // Multiplied out before the one division: 1.5 x 3.3333 less 10% is 4.499955, kept as 4.50.
    const rt::Decimal value = exact_div(l.price * l.cant * (k100 - l.redu), k100).round(2);
    if (vat_included) {
      // The net is what remains after the rounded VAT, so the two always add up to the line value:
      // 30.02 at 19% gives VAT 4.79 and net 25.23.
      const rt::Decimal v = exact_div(value * l.tva, k100 + l.tva).round(2);
      vat += v;
      net += value - v;
    } else {
      net += value;
      vat += exact_div(value * l.tva, k100).round(2);
    }
    // Two sums of the cost are kept: the unrounded one is the base of admediu, the one rounded per
    // line becomes vtbco.
    cost += l.prun * l.cant;
    cost_rounded += (l.prun * l.cant).round(2);
  }
  DocumentTotals t;
  // With a discount of 5, 34.52 becomes 32.79 and a VAT of 6.11 becomes 5.80. vtfac adds these
  // rounded amounts, 38.59, so the three figures agree on paper.
  t.vtftva = exact_div(net * (k100 - disc), k100).round(2);
  t.vttva = exact_div(vat * (k100 - disc), k100).round(2);
  t.vtfac = t.vtftva + t.vttva;
  t.vtbco = cost_rounded;
  t.admediu = cost.is_zero() ? rt::Decimal(0) : exact_div((t.vtftva - cost) * k100, cost).round(2);
  return t;
}

Totals::Totals(rt::Session& session, State& state, TotalsSettings settings)
    : session_(session), state_(state), settings_(std::move(settings)) {}

// An entry is split after its second character and both parts are compared trimmed, so "BO "
// matches form BO with a blank range type. An entry of two characters or fewer also stands for a
// blank range type.
bool Totals::vat_included() const {
  std::string form = state_.doc.fldo.substr(0, std::min<size_t>(2, state_.doc.fldo.size()));
  form.resize(2, ' ');
  const std::string tipd = trimmed(state_.doc.tipd);
  for (const std::string& d : settings_.doctvm) {
    const std::string cod = trimmed(d.substr(0, std::min<size_t>(2, d.size())));
    const std::string t = d.size() > 2 ? trimmed(d.substr(2)) : std::string();
    if (cod == trimmed(form) && t == tipd) return true;
  }
  return false;
}

// The area is shared with the rest of the session, so its record place is noted before the walk
// and restored after it.
rt::Result<std::vector<TotalLine>> Totals::local_lines(const std::string& alias) {
  rt::KeepSelected keep(session_);
  rt::WorkArea* a = session_.area(alias);
  if (!a) return rt::Error(rt::err::kNoTableInUse, fmt::format("The lines {} are not open", alias));
  KeepOrder order(*a);
  const int32_t here = place_of(*a);
  std::vector<TotalLine> out;
  const bool rx = alias == "tran_rx";
  const bool ftran = alias == "ftran";
  const bool ctran = alias == "ctran";
  // tran and ctran keep the kind in three letters, ftran and tran_rx in two.
  const int width = alias == "tran" || ctran ? 3 : 2;
  // An order line is valued at its price prva, as on the server.
  const bool by_cost = !ctran && !sale_kind(state_.doc.fetr);
  // The walk is a lambda so that an error inside it still passes through go_back below.
  rt::Status walked = [&]() -> rt::Status {
    if (auto st = a->set_order(settings_.line_tag); !st) return st;
    for (const std::string& k : line_kinds(state_.doc.fetr)) {
      auto key = data::doc_key(k, state_.doc.fldo, state_.doc.nrdo, width);
      if (!key) return key.error();
      // The loop runs to eof without comparing keys itself, so this key is what confines it to the
      // document.
      if (auto st = a->set_key(rt::Value::character(*key)); !st) return st;
      rt::Status r = [&]() -> rt::Status {
        if (auto st = a->go_top(); !st) return st;
        for (; !a->eof();) {
          if (!a->deleted()) {
            TotalLine l;
            auto cant = number_or_zero(*a, "cant");
            if (!cant) return cant.error();
            l.cant = *cant;
            // redu, tva and prun stay 0 for tran_rx, and this choice of price column must match
            // the one in server_lines.
            auto price = number_or_zero(*a, rx || ftran ? "pret" : by_cost ? "prun" : "prva");
            if (!price) return price.error();
            l.price = *price;
            if (!rx) {
              auto redu = number_or_zero(*a, "redu");
              auto tva = number_or_zero(*a, "tva");
              auto prun = number_or_zero(*a, "prun");
              if (!redu) return redu.error();
              if (!tva) return tva.error();
              if (!prun) return prun.error();
              l.redu = *redu;
              l.tva = *tva;
              l.prun = *prun;
            }
            out.push_back(l);
          }
          if (auto st = a->skip(1); !st) return st;
        }
        return {};
      }();
      // Cleared before the result is looked at, so a failed walk leaves no key filter on the area.
      a->clear_key();
      if (!r) return r;
    }
    return {};
  }();
  go_back(*a, here);
  if (!walked) return walked.error();
  return out;
}

// Each select lists five values in the order of TotalLine, with a literal 0 where a table gives
// none; a changed order would mix up the amounts. The binary comparison distinguishes case, so
// lines kept under "VA" are not read for "va".
rt::Result<std::vector<TotalLine>> Totals::server_lines(const std::string& table) {
  const bool rx = table == "tran_rx";
  const bool ftran = table == "ftran";
  const bool by_cost = !sale_kind(state_.doc.fetr);
  std::string cols;
  if (rx) {
    cols = "`cant`, `pret`, 0, 0, 0";
  } else if (ftran) {
    cols = "`cant`, `pret`, `redu`, 0, 0";
  } else if (table == "ctran") {
    cols = "`cant`, `prva`, `redu`, `tva`, 0";
  } else {
    cols = std::string("`cant`, ") + (by_cost ? "`prun`" : "`prva`") + ", `redu`, `tva`, `prun`";
  }
  auto r = server_exec(
      *server_,
      "select " + cols + " from `" + table +
          "` where binary `fetr` = ?p0 and binary `fldo` = ?p1 and `nrdo` = ?p2",
      {rt::Value::character(trimmed(state_.doc.fetr)),
       rt::Value::character(trimmed(state_.doc.fldo)), rt::Value::numeric(state_.doc.nrdo)});
  if (!r) return r.error();
  std::vector<TotalLine> out;
  for (const auto& set : r->result_sets) {
    for (const auto& row : set.rows) {
      // Cells are taken by position, so a shorter row is passed over and not read beyond its end.
      if (row.size() < 5) continue;
      out.push_back({cell_number(row[0]), cell_number(row[1]), cell_number(row[2]),
                     cell_number(row[3]), cell_number(row[4])});
    }
  }
  return out;
}

// The table name doubles as the local alias, so without a link the table must already be open
// under that name.
rt::Result<std::vector<TotalLine>> Totals::lines() {
  const std::string table = lines_table(state_.doc.fetr);
  return server_ ? server_lines(table) : local_lines(table);
}

std::vector<std::string> totals_fields() {
  return {"vtftva", "vttva", "vtfac", "vtbco", "admediu", "supl"};
}

// On a read error the old totals stay in the document. A document without lines is no error: its
// totals become 0.
rt::Status Totals::calcvt() {
  auto ls = lines();
  if (!ls) return ls.error();
  const bool rx = trimmed(state_.doc.fetr) == "rx";
  const DocumentTotals t = sum_lines(*ls, !rx && vat_included(), state_.doc.disc);
  Document& d = state_.doc;
  d.vtftva = t.vtftva;
  d.vttva = t.vttva;
  d.vtfac = t.vtfac;
  d.vtbco = t.vtbco;
  d.admediu = t.admediu;
  return {};
}

int Totals::EFNRPO(std::string_view fd, std::string_view td, bool addmem) const {
  if (server_ || !settings_.efnrpo) return 0;
  return settings_.efnrpo(fd, td, addmem);
}

// The variant is compared without regard to case and as a whole, so "A" passes and "av" does not;
// kind and form must match exactly.
bool Totals::nrbonuri() const {
  const std::string f = trimmed(state_.doc.fldo);
  return rt::ascii_lower(trimmed(settings_.variant)) == "a" && trimmed(state_.doc.fetr) == "va" &&
         (f == "MN" || f == "RF");
}

// With a link the result is that of the confirmation, which is asked for only while the summary is
// open.
bool Totals::punetaxa(GreenTax& tax) const {
  if (!server_) return tax.summary_open();
  if (!tax.summary_open()) return false;
  return tax.confirm_and_insert();
}

}  // namespace trans
