/*
 * Picks the lot rows worth writing out of their work area as plain structs, then prices each one
 * and turns it into a document line. issue_lots moves the record pointers of both areas and leaves
 * them there, so a caller positions them again before reading.
 */
#include "flows/autoissue/issue_lots.h"

#include <set>

namespace flows {
namespace {

// A missing column, a null and a value of another type all read as 0, so callers need no checks of
// their own.
rt::Decimal number_of(rt::WorkArea& w, std::string_view name) {
  if (!w.field_index(name)) return rt::Decimal(0);
  auto v = w.value(name);
  return v && !v->is_null() && v->is_number() ? v->number() : rt::Decimal(0);
}

std::string text_of(rt::WorkArea& w, std::string_view name) {
  if (!w.field_index(name)) return {};
  auto v = w.value(name);
  return v && !v->is_null() && v->is_text() ? std::string(v->text()) : std::string();
}

}  // namespace

rt::Result<std::vector<IssueLot>> issue_lots(rt::Session& session, const std::string& cout,
                                             const std::string& traut) {
  std::vector<IssueLot> lots;
  rt::WorkArea* c = session.area(cout);
  rt::WorkArea* t = session.area(traut);
  if (c == nullptr || t == nullptr) return lots;
  // Deleted requested lines are gathered once, so checking a lot is a lookup and does not move the
  // pointer of traut.
  std::set<int32_t> deleted;
  const auto rows = static_cast<int32_t>(t->reccount());
  for (int32_t r = 1; r <= rows; ++r) {
    if (auto st = t->go(r); !st.is_ok()) return st.error();
    if (t->deleted()) deleted.insert(r);
  }
  const auto count = static_cast<int32_t>(c->reccount());
  for (int32_t r = 1; r <= count; ++r) {
    if (auto st = c->go(r); !st.is_ok()) return st.error();
    if (c->deleted()) continue;
    IssueLot l;
    l.cant = number_of(*c, "cant");
    l.hostrn = static_cast<int32_t>(number_of(*c, "hostrn").to_int64());
    if (l.cant.is_zero() || l.hostrn <= 0 || l.hostrn > rows || deleted.contains(l.hostrn))
      continue;
    l.recno = r;
    l.artnr = number_of(*c, "artnr");
    l.lp = number_of(*c, "lp");
    l.prun = number_of(*c, "prun");
    l.prvp = number_of(*c, "prvp");
    l.tva = number_of(*c, "tva");
    l.tl = text_of(*c, "tl");
    // Exactly two characters: "A" becomes "A ", empty text becomes two blanks, longer text is cut.
    l.tl.resize(2, ' ');
    l.lot = text_of(*c, "lot");
    lots.push_back(std::move(l));
  }
  return lots;
}

rt::Decimal issue_price(const IssuePrice& p, const rt::Decimal& pftva, const rt::Decimal& tva) {
  const rt::Decimal one(1), hundred(100);
  const bool procedure = p.path == IssuePath::procedure;
  const rt::Decimal d = procedure && p.bo ? p.discount : rt::Decimal(0);
  if (p.with_vat) {
    // Rounded once, at the end: pftva 100, tva 19 and a discount of 10 on a receipt give 100 x
    // 1.19 x 0.9 = 107.10.
    rt::Decimal v = pftva * (one + tva / hundred);
    if (procedure) v = v * (one - d / hundred);
    return v.round(p.bo ? 2 : 4);
  }
  if (!procedure) return pftva;
  return (pftva * (one - d / hundred)).round(4);
}

void issue_line(trans::Line& l, const IssueLot& lot, const IssuePrice& p, const rt::Decimal& pftva,
                const rt::Decimal& redu) {
  // Starts from a blank line so that nothing of the previous lot stays in it.
  l = trans::Line{};
  l.artnr = lot.artnr;
  l.tl = lot.tl;
  l.lp = lot.lp;
  l.prun = lot.prun;
  l.prvp = lot.prvp;
  l.lot = lot.lot;
  l.cant = lot.cant;
  l.tva = lot.tva;
  l.redu = redu;
  l.pftva = pftva;
  l.prva = issue_price(p, pftva, lot.tva);
}

}  // namespace flows
