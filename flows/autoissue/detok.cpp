/*
 * Decides whether an automatic issue may go on: one pass over the split rows and one over the
 * requested lines raise flags, and Detok::run turns the flags into questions and password prompts.
 * The two tables are joined by hostrn, the record number of the requested line that a lot serves.
 * The scanner clean-up has to come before the passes, so that the lines it deletes are noted as
 * deleted. adauga_object and CoutDetOk put the window steps around this and close the window after
 * a success.
 */
#include "flows/autoissue/detok.h"

#include <map>
#include <vector>

#include "flows/autoissue/work_area_values.h"
#include "flows/keep_place.h"
#include "lib/values/text_helpers.h"

namespace flows {
namespace {

// Values copied out of one split row, so that the pass over the requested lines needs no further
// moves in the split table.
struct LotFacts {
  rt::Decimal cant, prun, adaos;
  bool pvok = false;
  std::string stkey, lopa;
};

const rt::Decimal kZero(0);

}  // namespace

Detok::Detok(rt::Session& session, lib::Messages& messages, data::OperationPasswords& passwords,
             CoutDetFacts& facts, DetokSettings settings)
    : session_(session),
      messages_(messages),
      passwords_(passwords),
      facts_(facts),
      s_(std::move(settings)) {}

int Detok::scanner_cleanup() {
  if (s_.path != IssuePath::procedure || !s_.scanner_source) return 0;
  rt::WorkArea& w = area_or_throw(session_, s_.traut);
  KeepPlace keep(w);
  int deleted = 0;
  // Deleting marks a record and keeps its number, so the count holds for the whole loop and hostrn
  // still points at the right line afterwards.
  const auto n = static_cast<int32_t>(w.reccount());
  for (int32_t r = 1; r <= n; ++r) {
    ok_or_throw(w.go(r));
    if (w.deleted()) continue;
    const rt::Decimal artnr = number_at(w, "artnr");
    // The stock lookup stands last, so it is not made for article 0 or for a passive line.
    if (!artnr.is_zero() && !logical_at(w, "pasiv") && facts_.has_stock_row(artnr)) continue;
    ok_or_throw(w.delete_records(rt::Scope::record(r)));
    ++deleted;
  }
  return deleted;
}

DetokNotes Detok::notes(const DetokTotals& totals) {
  DetokNotes n;
  // Strict and unrounded: an average equal to the minimum passes, while 14.996 against 15 is
  // noted.
  n.global = totals.v_admediu < s_.rad_glob;
  rt::WorkArea& c = area_or_throw(session_, s_.cout);
  std::map<int32_t, std::vector<LotFacts>> lots;
  {
    KeepPlace keep(c);
    const auto count = static_cast<int32_t>(c.reccount());
    for (int32_t r = 1; r <= count; ++r) {
      ok_or_throw(c.go(r));
      if (c.deleted()) continue;
      const auto hostrn = static_cast<int32_t>(number_at(c, "hostrn").to_int64());
      // A row with hostrn 0 or below serves no requested line; Dout::safepack, for one, can write
      // -1 there.
      if (hostrn <= 0) continue;
      lots[hostrn].push_back({number_at(c, "cant"), number_at(c, "prun"), number_at(c, "adaos"),
                              logical_at(c, "pvok"), text_at(c, "stkey"), text_at(c, "lopa")});
    }
  }
  const bool procedure = s_.path == IssuePath::procedure;
  const bool offer = procedure && s_.source_kind == "cc";
  const bool receipt = procedure && s_.source_kind == "re";
  const bool negative = s_.stnegw == 2 || s_.stnegw == 3;
  rt::WorkArea& t = area_or_throw(session_, s_.traut);
  KeepPlace keep(t);
  const auto count = static_cast<int32_t>(t.reccount());
  for (int32_t r = 1; r <= count; ++r) {
    ok_or_throw(t.go(r));
    if (t.deleted()) {
      // Set before the lots are looked up, so a deleted line counts even when no lot was split for
      // it.
      n.deleted = true;
      continue;
    }
    const auto it = lots.find(r);
    if (it == lots.end()) continue;
    const rt::Decimal artnr = number_at(t, "artnr");
    const rt::Decimal pftva = number_at(t, "pftva");
    const rt::Decimal prvr = number_at(t, "prvr");
    for (const LotFacts& l : it->second) {
      if (l.cant.is_zero()) continue;
      if (offer && pftva != number_at(t, "pvofer")) n.offer = true;
      // With fixed prices a price of 6 is noted here against a reference of 5; against 7 it counts
      // as a low margin below.
      if (s_.prvfix ? pftva > prvr : pftva != prvr) n.nomenclature = true;
      if (receipt && (l.prun != number_at(t, "prre") ||
                      lib::trimmed(l.lopa) != lib::trimmed(text_at(t, "lpre"))))
        n.receipt = true;
      const bool low =
          s_.prvfix ? (l.adaos < kZero || pftva < prvr) : l.adaos < facts_.ada_grup(artnr);
      if (low && !l.pvok) n.margin = true;
      if (negative) {
        const auto stock = facts_.lot_stock(l.stkey);
        // A lot key without stock counts as 0, so any positive quantity on it is noted.
        if (l.cant > (stock ? *stock : kZero)) n.negative = true;
      }
    }
  }
  return n;
}

bool Detok::ask(std::string_view question) { return messages_.nuda(question) == lib::kNuda_Da; }

bool Detok::password(std::string_view key, std::string_view text, std::string_view value, bool save,
                     std::string_view subject, std::string_view type, std::string_view op1) {
  if (data::passw_a(passwords_, key, text, value, save, subject, type, op1)) return true;
  messages_.ww(-1, kParolaIncorecta);
  return false;
}

bool Detok::run(const DetokTotals& totals) {
  scanner_cleanup();
  const DetokNotes n = notes(totals);
  const bool object = s_.path == IssuePath::object;
  if (n.offer && !ask("Exista pozitii la care pretul de vanzare "
                      " difera de cel de pe oferta. Continuati?"))
    return false;
  if (n.nomenclature && !ask("Exista pozitii la care pretul de vanzare "
                             " difera de cel din nomenclator. Continuati?"))
    return false;
  if (n.receipt && !ask("Exista pozitii la care pretul de gestiune sau loc.pastr "
                        " difera de cel de pe receptie. Continuati?"))
    return false;
  if (n.deleted && !ask(object ? "Exista pozitii care nu sunt definite in stoc "
                                 " si care nu vor fi procesate. Continuati?"
                               : "Exista pozitii marcate la stergere "
                                 " si care nu vor fi procesate. Continuati?"))
    return false;
  // The totals are used as passed in, not recomputed here; the average goes to the prompt with two
  // decimals.
  if (n.global) {
    if (!ask("Adaos global prea mic. Continuati?")) return false;
    if (!password(object ? "detok_ag" : "adglobal",
                  object ? "Adaos global prea mic!" : "Adaos global prea mic",
                  totals.v_admediu.to_string(2), true, s_.client, "pozv",
                  totals.v_total.to_string(2)))
      return false;
  }
  if (n.margin) {
    if (!ask(std::string("Exista pozitii ") +
             (s_.prvfix ? "cu pret sub cel prestabilit." : "cu adaos prea mic.") + " Continuati?"))
      return false;
    if (!password("detok",
                  std::string(" pozitii cu ") + (s_.prvfix ? "pret prea mic" : "adaos prea mic")))
      return false;
  }
  if (n.negative) {
    if (!ask("Exista pozitii la care stocul va fi negativ! Continuati?")) return false;
    // Mode 2 is satisfied by the question alone; mode 3 needs the password as well.
    if (s_.stnegw == 3 && !password(object ? "detok_sn" : "detok",
                                    object ? "stocul va fi negativ!" : "stocul va fi negativ"))
      return false;
  }
  return true;
}

// Nothing is closed before record() has succeeded, so a refusal leaves the window and its work
// tables as they were.
bool adauga_object(CoutDetAddHost& host) {
  host.rqry();
  if (!host.record()) {
    host.redraw_transaction();
    return false;
  }
  host.hide();
  host.close_environments();
  host.trautclose();
  host.focus_listare();
  return true;
}

rt::Result<bool> CoutDetOk::adauga_ok() {
  host_.rqry();
  const DetokTotals totals = host_.c_tot();
  // A document already shown has its number in use by itself, so the number check would refuse it
  // wrongly.
  if (!host_.doccurent()) {
    auto used = numbering_.enrdo(state_.doc.fetr, state_.doc.fldo, state_.doc.nrdo);
    if (!used) return used.error();
    if (*used) {
      messages_.ww(-1, kDocumentDejaExistent);
      // An error from either numbering call is returned before the window is redrawn.
      if (auto st = numbering_.inrmx(); !st.is_ok()) return st.error();
      auto proposed = numbering_.inrdo();
      if (!proposed) return proposed.error();
      host_.redraw_transaction();
      return false;
    }
  }
  return detok_.run(totals);
}

rt::Result<bool> CoutDetOk::adauga() {
  // An error and a plain false both leave detaliiadd unset and the window open.
  auto passed = adauga_ok();
  if (!passed) return passed;
  if (*passed) {
    host_.set_detaliiadd(true);
    host_.release();
  }
  return passed;
}

}  // namespace flows
