/*
 * Decides whether a print may go on and gives a document in preparation its final form and number.
 * Both modes get a number from `ask()`, which proposes one, shows the dialog, checks the answer
 * and asks about a number outside the ranges; `finalize()` then writes it. All steps read the
 * document in entry from `env_.state.doc`, which keeps its old key until `rekey` has succeeded. An
 * answer of false means refused, cancelled or failed with a message shown, while an error result
 * comes from a read that failed.
 */
#include "printing/document_changes/chnrs.h"

#include <fmt/format.h>

#include "data/sql/statement_text/names.h"
#include "lib/values/text_helpers.h"
#include "printing/document_changes/document_rekey.h"
#include "printing/document_changes/next_number.h"
#include "runtime/value/ascii.h"
#include "transactions/line_writer/server_exec.h"

namespace printing {
namespace {

// Compares exactly, so the caller passes the form trimmed and in upper case.
bool final_number_form(std::string_view up) {
  for (std::string_view f : {"CF", "FA", "AV", "CH", "AB"}) {
    if (up == f) return true;
  }
  return false;
}

// A sale's preparation list: kind va, form fa.
bool preparation_list(const DocKey& k) {
  // The kind matches in either case but the form only in lower case: "FA" is already an invoice
  // and must not match.
  return rt::ascii_lower(lib::trimmed(k.fetr)) == "va" && lib::trimmed(k.fldo) == "fa";
}

}  // namespace

Chnrs::Chnrs(DocEnv& env, trans::Numbering& numbering, ChnrsSettings settings)
    : env_(env), numbering_(numbering), settings_(std::move(settings)) {}

rt::Result<bool> Chnrs::operator()(std::string_view mode) {
  const std::string m = rt::ascii_lower(lib::trimmed(mode));
  if (m == "nr") return nr();
  if (m == "doc") return doc();
  return true;
}

rt::Result<bool> Chnrs::nr() {
  const trans::Document& d = env_.state.doc;
  const std::string up = rt::ascii_upper(lib::trimmed(d.fldo));
  if (!final_number_form(up) || settings_.proforma ||
      rt::ascii_lower(lib::trimmed(settings_.repof)) == "lisnro1")
    return true;
  // Comes before the `windowed` and `listat` test, so the line limit holds for those prints too.
  // Three lines on two positions are refused, three on three pass.
  if (settings_.mxp) {
    auto m = settings_.mxp(up);
    if (!m) return m.error();
    if (*m > 0) {
      auto n = line_count(env_, DocKey{d.fetr, d.fldo, d.nrdo});
      if (!n) return n.error();
      if (*n > *m) {
        env_.messages.ww(-1, kPreaMultePozitii);
        return false;
      }
    }
  }
  if (!settings_.windowed || d.listat) return true;
  auto n = ask();
  if (!n) return n.error();
  if (!*n) return false;
  // A final document confirmed under its own number needs no rewrite. "fa" 5 confirmed as 5 still
  // goes on, because its form changes.
  if (lib::trimmed(d.fldo) == up && **n == d.nrdo) return true;
  return finalize(**n);
}

rt::Result<bool> Chnrs::doc() {
  auto n = ask();
  if (!n) return n.error();
  if (!*n) return false;
  return finalize(**n);
}

rt::Result<rt::Decimal> Chnrs::propose() {
  const trans::Document& d = env_.state.doc;
  const std::string up = rt::ascii_upper(lib::trimmed(d.fldo));
  // A form already in upper case is final and keeps its number.
  if (lib::trimmed(d.fldo) == up) return d.nrdo;
  return next_number(numbering_, lib::trimmed(d.fetr), up, d.tipd);
}

rt::Result<std::string> Chnrs::check(const rt::Decimal& n) {
  const trans::Document& d = env_.state.doc;
  const std::string up = rt::ascii_upper(lib::trimmed(d.fldo));
  // The document's own header would make its number look taken, so this case is answered before
  // the headers are searched.
  if (lib::trimmed(d.fldo) == up && n == d.nrdo) return std::string();
  auto taken = numbering_.enrdo(lib::trimmed(d.fetr), up, n);
  if (!taken) return taken.error();
  return *taken ? std::string(kDocumentulDejaExista) : std::string();
}

rt::Result<std::optional<rt::Decimal>> Chnrs::ask() {
  using Answer = std::optional<rt::Decimal>;
  // Without a dialog the result is the same as a cancelled one, so `nr()` stops the print and
  // `doc()` changes nothing.
  if (!dialog_) return Answer();
  const trans::Document& d = env_.state.doc;
  auto p = propose();
  if (!p) {
    env_.messages.ww(-1, kNrMaximNecitit);
    return Answer();
  }
  FinalNumberRequest req{DocKey{d.fetr, d.fldo, d.nrdo}, rt::ascii_upper(lib::trimmed(d.fldo)), *p,
                         [this](const rt::Decimal& n) { return check(n); }};
  Answer n = dialog_->ask(req);
  if (!n) return Answer();
  // Checked again here because a dialog can return a number without having called `req.check`.
  auto why = check(*n);
  if (!why) return why.error();
  if (!why->empty()) {
    env_.messages.ww(-1, *why);
    return Answer();
  }
  auto range = range_of(*n);
  if (!range) return range.error();
  if (!range->inside && env_.messages.nuda("Numarul documentului intre " + range->nr1.to_string(0) +
                                           " si " + range->nr2.to_string(0) + " " +
                                           std::string(kContinuatiCuNumarul)) != lib::kNuda_Da)
    return Answer();
  return n;
}

rt::Result<Chnrs::Range> Chnrs::range_of(const rt::Decimal& n) {
  const trans::Document& d = env_.state.doc;
  const std::string up = rt::ascii_upper(lib::trimmed(d.fldo));
  auto rows = numbering_.rows(lib::trimmed(d.fetr));
  if (!rows) return rows.error();
  Range out;
  out.tipd = d.tipd;
  const trans::KindRange* own = nullptr;
  const trans::KindRange* holding = nullptr;
  bool ranged = false;
  for (const auto& r : *rows) {
    // Rows of other forms, rows marked `aut` and rows without a positive upper limit do not count
    // as ranges.
    if (r.cdotr != up || r.aut || r.nr2 <= rt::Decimal(0)) continue;
    ranged = true;
    // `own` supplies the limits for the question: the row of the document's range type, or the
    // first usable row when none matches. `holding` prefers that type in the same way when ranges
    // overlap. With 1-999 for the blank type and 2000-2999 for "B", 2005 takes "B", while 5000
    // takes "i" and a blank-type document is asked about 1 to 999.
    if (!own || r.tipd == lib::trimmed(d.tipd)) own = &r;
    if (n >= r.nr1 && n <= r.nr2 && (!holding || r.tipd == lib::trimmed(d.tipd))) holding = &r;
  }
  if (!ranged) return out;
  if (holding) {
    out.tipd = holding->tipd.empty() ? " " : holding->tipd;
    return out;
  }
  out.inside = false;
  out.tipd = "i";
  out.nr1 = own->nr1;
  out.nr2 = own->nr2;
  return out;
}

rt::Status Chnrs::server_routine(const DocKey& from, const rt::Decimal& n) {
  std::string routine;
  if (lib::trimmed(from.fldo) == "av") {
    routine = "mg3_cngdoc";
  } else if (preparation_list(from)) {
    routine = "mg1_cngdoc";
  } else {
    return rt::Status::ok();
  }
  // Needs `env_.server`; `finalize()` calls this only when it is set.
  auto r = trans::server_exec(*env_.server, "call `" + routine + "`(?p0, ?p1)",
                              {rt::Value::numeric(from.nrdo), rt::Value::numeric(n)});
  if (!r) return rt::Error(r.error().number, routine + ": " + r.error().message);
  return rt::Status::ok();
}

rt::Result<bool> Chnrs::finalize(const rt::Decimal& n) {
  trans::Document& d = env_.state.doc;
  const DocKey from{lib::trimmed(d.fetr), lib::trimmed(d.fldo), d.nrdo};
  const DocKey to{from.fetr, rt::ascii_upper(from.fldo), n};
  if (to.fldo == from.fldo && to.nrdo == from.nrdo) return true;
  // Taken since the dialog checked it (another station's document): refused here too. On
  // local tables the check is made under the header table's lock with the header's rewrite.
  if (env_.server) {
    auto why = check(n);
    if (!why) return why.error();
    if (!why->empty()) {
      env_.messages.ww(-1, *why);
      return false;
    }
  }
  // No question is asked here: a direct call with a number outside the ranges takes the type "i"
  // at once.
  auto range = range_of(n);
  if (!range) return range.error();
  Rekey r{from, to, {}, {}};
  if (!env_.server) r.claim = [this, &n] { return check(n); };
  if (range->tipd != d.tipd) r.header.emplace_back("tipd", rt::Value::character(range->tipd));
  auto within = [&]() -> rt::Status {
    if (chain_ && preparation_list(from)) {
      if (auto st = chain_->renumbered(from, to); !st) return st;
    }
    if (env_.server && settings_.mag1) return server_routine(from, n);
    return rt::Status::ok();
  };
  if (auto st = rekey(env_, r, within); !st) {
    env_.messages.ww(-1, st.error().message);
    return false;
  }
  // Set only after the whole change succeeded, so a failure leaves the document in entry under its
  // old key.
  d.fldo = to.fldo;
  d.nrdo = to.nrdo;
  d.tipd = range->tipd;
  // The renumbering already stands at this point, so a failure here is shown but the answer stays
  // true.
  if (auto st = numbering_.actnrmx(); !st) env_.messages.ww(-1, st.error().message);
  return true;
}

}  // namespace printing
