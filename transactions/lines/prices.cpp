/*
 * Computes a line's margin and prices, its discount percentage, the minimum-margin decision and
 * the article's new sale price. The functions on a line work in place and in order: the price
 * without VAT is set first, then `pctva` derives the price with VAT from it. Discounts are read
 * through `DiscountRows`, whose local version seeks in open tables and reports a missing row as an
 * empty value, not as an error. `actfma` is the one that writes to tables: it decides, locks,
 * rereads, compares, asks if needed, and then writes.
 */
#include "transactions/lines/prices.h"

#include <fmt/format.h>

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"
#include "transactions/line_writer/server_exec.h"
#include "transactions/line_writer/table_locks.h"

namespace trans {

namespace {

const rt::Decimal kHundred(100);

rt::Decimal price(const rt::Decimal& d) { return d.round(4); }

// Drops the fraction and pads on the left with blanks, as STR does in the index key: 44 at width 5
// and 3 at width 3 join to "   44  3".
std::string padded_number(const rt::Decimal& n, int width) {
  std::string s = n.trunc().to_string();
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
  return s;
}

// A price as the article list shows it: no trailing zeros after the point.
std::string shown(const rt::Decimal& d) {
  std::string s = d.to_string();
  // Zeros go only after a point, so "20.5000" becomes "20.5" and "20.00" becomes "20", while "100"
  // is left whole.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

}  // namespace

rt::Decimal adaos(const rt::Decimal& pftva, const rt::Decimal& redu, const rt::Decimal& prun) {
  // The cost is the divisor below, so 0 has to be answered first. Otherwise 15.625 less 20% is
  // 12.5, which over a cost of 10 gives 25.
  if (prun.is_zero()) return rt::Decimal(0);
  const rt::Decimal net = pftva * (kHundred - redu) / kHundred;
  return (kHundred * (net - prun) / prun).round(2);
}

rt::Decimal adaos(Line& line, lib::Messages* messages) {
  line.adaos = adaos(line.pftva, line.redu, line.prun);
  if (messages) messages->ww(1, fmt::format("Adaos: {}%", line.adaos.to_string(2)));
  return line.adaos;
}

void pctva(Line& line) {
  const rt::Decimal rate = line.tva / kHundred;
  if (lib::trimmed(line.tl) == "fc") {
    line.pctva = price(line.pftva + (line.pftva - line.prun) * rate);
  } else {
    line.pctva = price(line.pftva * (rt::Decimal(1) + rate));
  }
}

bool adaosv(Line& line) {
  const rt::Decimal left = kHundred - line.redu;
  // Tested before anything is written, so a refused line keeps both prices, and the division by
  // `left` cannot meet 0. With cost 10, margin 25 and discount 20, net is 12.5 and the price 12.5
  // x 100 / 80 = 15.625.
  if (!(rt::Decimal(0) < left)) return false;
  const rt::Decimal net = line.prun * (kHundred + line.adaos) / kHundred;
  line.pftva = price(net * kHundred / left);
  pctva(line);
  return true;
}

void radaos(Line& line) {
  line.adaos = line.prin.is_zero() ? rt::Decimal(0)
                                   : (kHundred * (line.prun - line.prin) / line.prin).round(2);
  line.pftva = price(line.prun);
  pctva(line);
}

// Keeps three outcomes apart: an error from the table, no value when the alias is not open or the
// key is absent, and the row's `pred`.
rt::Result<std::optional<rt::Decimal>> LocalDiscountRows::seek(const std::string& alias,
                                                               const char* tag,
                                                               const rt::Value& key) {
  rt::WorkArea* w = session_.area(alias);
  if (!w) return std::optional<rt::Decimal>();
  KeepOrder keep(*w);
  if (auto st = w->set_order(tag); !st.is_ok()) return st.error();
  auto hit = w->seek(key);
  if (!hit) return hit.error();
  if (!*hit) return std::optional<rt::Decimal>();
  auto v = w->value("pred");
  if (!v) return v.error();
  return std::optional<rt::Decimal>(v->number());
}

rt::Result<std::optional<rt::Decimal>> LocalDiscountRows::group_pred(const rt::Decimal& grup) {
  return seek(grdic_, "cod", rt::Value::numeric(grup));
}

rt::Result<std::optional<rt::Decimal>> LocalDiscountRows::client_pred(const rt::Decimal& codi,
                                                                      const rt::Decimal& grup) {
  return seek(pred_, "cg", rt::Value::character(padded_number(codi, 5) + padded_number(grup, 3)));
}

// A missing row, or a type other than N or S, counts as 0. The document's discount is added on
// top, not compounded: 12.5 from the client's row and 2 from the document give 14.5.
rt::Result<rt::Decimal> pred(DiscountRows& rows, const DiscountContext& c,
                             const rt::Decimal& grup) {
  rt::Decimal p(0);
  const std::string type = rt::ascii_upper(lib::trimmed(c.tred));
  if (type == "N") {
    auto g = rows.group_pred(grup);
    if (!g) return g.error();
    if (*g) p = **g;
  } else if (type == "S") {
    auto r = rows.client_pred(c.ccod, grup);
    if (!r) return r.error();
    if (*r) p = **r;
  }
  if (c.dsc_i) p += c.disc;
  return p;
}

bool prvcheck(const Line& line, const MarginCheck& c, const PasswordCheck& passw_a,
              lib::Messages& messages) {
  if (c.prvfix || !c.rad_rad) return true;
  const rt::Decimal minimum =
      lib::trimmed(c.gpret).empty() || lib::trimmed(c.gpret) == "0" ? c.ada_grup : c.ada_gr1;
  // A margin equal to the minimum passes. `line.adaos` is taken as it stands, so it must be
  // computed before this call. Without a password check, a low margin is refused.
  if (!(line.adaos < minimum)) return true;
  if (passw_a && passw_a("TRPB1V/1", kAdaosPreaMic, line.adaos.to_string(2))) return true;
  messages.ww(-1, kAdaosPreaMicRefuz);
  return false;
}

rt::Result<bool> actfma(rt::Session& session, lib::Messages& messages, const State& state,
                        const ArticlePriceSettings& s) {
  const std::string kind =
      rt::ascii_lower(lib::trimmed(state.line.fetr.empty() ? state.doc.fetr : state.line.fetr));
  if (kind != "re" && kind != "rp") return true;
  const std::string pvar = rt::ascii_lower(lib::trimmed(s.pvar));
  if (pvar.empty() || pvar[0] != 'i') return true;
  // This route needs the variant to be exactly "i" and does not depend on `prvre`; the other
  // variants beginning with "i" go on only with `prvre`.
  const bool from_purchase = pvar == "i" && s.pv_pi;
  if (!from_purchase && !s.prvre) return true;

  auto found = session.find(s.article_alias);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  KeepOrder keep(w);
  if (auto st = w.set_order(s.article_tag); !st.is_ok()) return st.error();
  auto hit = w.seek(rt::Value::numeric(state.line.artnr));
  if (!hit) return hit.error();
  if (!*hit) {
    messages.ww(-1, fmt::format("Nu s-a actualizat nomenclatorul, cod {} nedefinit!",
                                state.line.artnr.to_string()));
    return false;
  }
  RecordLock lock(w, w.recno());
  if (auto st = lock.take(); !st.is_ok()) return st.error();
  // Going to the same record again reads it under the lock, so the prices compared below include a
  // change made before the lock was had.
  if (auto st = w.go(w.recno()); !st.is_ok()) return st.error();

  std::string field;
  rt::Decimal wanted;
  if (from_purchase) {
    auto pcua = w.value("pcua");
    if (!pcua) return pcua.error();
    field = "prva";
    wanted = price(pcua->number() * (kHundred + s.group_margin) / kHundred);
  } else {
    const std::string gpret = lib::trimmed(state.doc.gpret);
    const bool first = gpret.empty() || gpret == "0";
    // Price group 0 or blank writes `prva`, group 1 writes `prv1`, and other groups have no column
    // here. A currency set for that price leaves it alone.
    if (!first && gpret != "1") return true;
    auto currency = w.value(first ? "vvta" : "v1vta");
    if (!currency) return currency.error();
    if (!lib::trimmed(currency->text()).empty()) return true;
    field = first ? "prva" : "prv1";
    wanted = price(state.line.pftva);
  }
  auto old = w.value(field);
  if (!old) return old.error();
  // An unchanged price ends here, with no question, no local write and no server update.
  if (old->number() == wanted) return true;
  if (wanted < old->number() && s.ask_lowering) {
    const std::string q = fmt::format("Se micsoreaza pretul de vanzare {} => {} confirmati?",
                                      shown(old->number()), shown(wanted));
    if (messages.nuda(q) != 2) {
      messages.ww(-1, kPretNemodificat);
      return true;
    }
  }
  if (auto st = w.replace({{field, rt::Value::numeric(wanted)}}); !st.is_ok()) return st.error();
  if (auto st = w.flush(); !st.is_ok()) return st.error();
  if (s.server) {
    // `field` is one of the two price columns named above, never outside input.
    auto sent = server_exec(*s.server, "update fismat set " + field + " = ?p0 where artnr = ?p1",
                            {rt::Value::numeric(wanted), rt::Value::numeric(state.line.artnr)});
    if (!sent) return sent.error();
    if (auto st = server_commit(*s.server); !st) return st.error();
  }
  return true;
}

void ptstocv(Document& doc, bool ticked, const std::function<void(Document&)>& reread) {
  if (ticked) {
    doc.td = "s ";
    doc.ccod = 0;
    doc.dest = 0;
    doc.bene = std::string(kPentruStoc);
    return;
  }
  // The fields are blanked before `reread`, which may then fill them. `ccod` and `dest` stay as
  // they are unless it sets them.
  doc.td = "  ";
  doc.bene.clear();
  if (reread) reread(doc);
}

}  // namespace trans
