/*
 * Moves a `va` document whose stored flags `tampon`, `vali` and `valii` are all set to a new key
 * of kind `to` and form `BF`. The call operator takes the network mark, reads the stored header,
 * finds the place, draws the number and rekeys the document. Only after that succeeds does it
 * update the document in entry. A document the step does not apply to answers true, so the caller
 * can go on; a refusal answers false.
 */
#include "printing/document_changes/totampon.h"

#include <fmt/format.h>

#include "data/network/network_mark.h"
#include "lib/values/text_helpers.h"
#include "printing/document_changes/change_messages.h"
#include "printing/document_changes/document_rekey.h"
#include "printing/document_changes/next_number.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"
#include "transactions/line_writer/table_locks.h"
#include "transactions/tracked_fields/header_marks.h"

namespace printing {
namespace {

std::string number_text(const rt::Decimal& n) { return n.to_string(0); }

// A flag as stored: a logical locally, a number on the server.
bool flag_of(const rt::Value& v) {
  if (v.is_null()) return false;
  if (v.is_number()) return v.number() != rt::Decimal(0);
  // Only the first character of a text counts: "1" is true, while "0", a blank or an empty text is
  // false.
  if (v.is_text()) return !v.text().empty() && v.text()[0] != '0' && v.text()[0] != ' ';
  return v.logical();
}

}  // namespace

Totampon::Totampon(DocEnv& env, trans::Numbering& numbering, data::NetworkStatus& status,
                   TamponSettings settings)
    : env_(env), numbering_(numbering), status_(status), settings_(std::move(settings)) {}

// Form FA, number 7, `flpl` AV and `nrpl` 3 give "CF. FA 7 AV 3/", then the date in the session's
// format and `bene`. An empty `flpl` or "NA" leaves that pair out: "CF. FA 7/".
std::string Totampon::nota(const trans::Document& d, const rt::Settings& s) {
  std::string out = "CF. " + lib::trimmed(d.fldo) + " " + number_text(d.nrdo);
  const std::string flpl = lib::trimmed(d.flpl);
  if (!flpl.empty() && flpl != "NA") out += " " + flpl + " " + number_text(d.nrpl);
  out += "/" + d.data.dtoc(s) + " " + lib::trimmed(d.bene);
  return out;
}

// Answers empty as soon as one of the three flags has no stored value. The remaining fields are
// optional: one that is missing or of another type keeps its default, and only a failed read is an
// error.
rt::Result<std::optional<Totampon::Stored>> Totampon::stored() {
  const trans::Document& d = env_.state.doc;
  trans::HeaderMarks marks(env_.session, env_.header_alias, env_.tag);
  marks.set_server(env_.server);
  Stored s;
  const std::string fetr = lib::trimmed(d.fetr), fldo = lib::trimmed(d.fldo);
  auto get = [&](std::string_view name) -> rt::Result<std::optional<rt::Value>> {
    return marks.stored(fetr, fldo, d.nrdo, name);
  };
  struct Flag {
    const char* name;
    bool* into;
  };
  for (Flag f : {Flag{"tampon", &s.tampon}, Flag{"vali", &s.vali}, Flag{"valii", &s.valii}}) {
    auto v = get(f.name);
    if (!v) return v.error();
    if (!*v) return std::optional<Stored>();
    *f.into = flag_of(**v);
  }
  struct Text {
    const char* name;
    std::string* into;
  };
  for (Text t : {Text{"tipd", &s.tipd}, Text{"flpl", &s.flpl}, Text{"nota", &s.nota}}) {
    auto v = get(t.name);
    if (!v) return v.error();
    if (*v && (*v)->is_text()) *t.into = lib::trimmed((*v)->text());
  }
  for (auto [name, into] : {std::pair{"nrpl", &s.nrpl}, std::pair{"dest", &s.dest}}) {
    auto v = get(name);
    if (!v) return v.error();
    if (*v && (*v)->is_number()) *into = (*v)->number();
  }
  auto date = get("data");
  if (!date) return date.error();
  if (*date && !(*date)->is_null()) s.data = (*date)->date();
  return std::optional<Stored>(std::move(s));
}

// The settings and the kind are tested before the header is read, so other documents cost no
// reading. The kind is compared without regard to case.
rt::Result<bool> Totampon::applies() {
  if (!settings_.hastampon || settings_.buffer_session || settings_.proforma) return false;
  if (rt::ascii_lower(lib::trimmed(env_.state.doc.fetr)) != "va") return false;
  auto s = stored();
  if (!s) return s.error();
  return *s && (*s)->tampon && (*s)->vali && (*s)->valii;
}

// Finds the `lp` of the first live row whose `tampon` code equals the document's `tipd`. Rows with
// a blank code are passed over, so an empty `tipd` finds no place.
rt::Result<std::optional<rt::Decimal>> Totampon::buffer_place(std::string_view tipd) {
  using Place = std::optional<rt::Decimal>;
  rt::KeepSelected keep(env_.session);
  rt::WorkArea* a = env_.session.area(settings_.places);
  if (!a)
    return rt::Error(rt::err::kNoTableInUse,
                     fmt::format("The table {} is not open", settings_.places));
  // At the end of the table there is no record to go back to; 0 marks that case, and the pointer
  // is then left alone after the scan.
  const int32_t here = a->eof() ? 0 : a->recno();
  auto count = a->table().refresh_count();
  if (!count) return count.error();
  Place found;
  for (uint32_t r = 1; r <= *count && !found; ++r) {
    if (auto st = a->go(static_cast<int32_t>(r)); !st) return st.error();
    if (a->deleted()) continue;
    auto code = a->value("tampon");
    if (!code) return code.error();
    if (!code->is_text() || lib::trimmed(code->text()).empty()) continue;
    if (lib::trimmed(code->text()) != lib::trimmed(tipd)) continue;
    auto lp = a->value("lp");
    if (!lp) return lp.error();
    found = lp->number();
  }
  if (here > 0) (void)a->go(here);
  return found;
}

rt::Result<bool> Totampon::operator()() {
  auto yes = applies();
  if (!yes) return yes.error();
  if (!*yes) return true;
  // Taken before the stored values are read and the number is drawn, so a station that does not
  // get the mark has changed nothing.
  data::NetworkMark mark(status_, env_.dpath);
  if (!mark.take(kSchDocTampon)) return false;

  // applies() passes on only a yes or no, so the values themselves are read here, now that the
  // mark has been taken.
  auto s = stored();
  if (!s) return s.error();
  if (!*s) return true;
  const Stored& st = **s;
  auto place = buffer_place(st.tipd);
  if (!place) return place.error();
  if (!*place) {
    env_.messages.ww(-1, std::string(kFaraLocTampon) + st.tipd);
    return false;
  }
  // Asked for only once the place is known, so a document without a place requests no number.
  auto n = next_number(numbering_, "to", "BF");
  if (!n) {
    env_.messages.ww(-1, n.error().message);
    return false;
  }
  trans::Document& d = env_.state.doc;
  // The note is worded on a copy with the stored `flpl`, `nrpl` and date, while form, number and
  // `bene` come from the document in entry. That document must stay unchanged until the rekey has
  // succeeded.
  trans::Document text_of = d;
  text_of.flpl = st.flpl;
  text_of.nrpl = st.nrpl;
  text_of.data = st.data;
  const std::string new_nota = nota(text_of, env_.session.settings());
  const DocKey from{lib::trimmed(d.fetr), lib::trimmed(d.fldo), d.nrdo};
  const DocKey to{"to", "BF", *n};
  // The old key goes to `ft`, `fd` and `nd`, the old `dest` to `surs` and the old note to `notam`.
  // For example, va FA 7 with `dest` 7 and place 3 gets `ft` va, `fd` FA, `nd` 7, `surs` 7 and
  // `dest` 3.
  Rekey r{from,
          to,
          "to",
          {{"ft", rt::Value::character(from.fetr)},
           {"fd", rt::Value::character(from.fldo)},
           {"nd", rt::Value::numeric(from.nrdo)},
           {"surs", rt::Value::numeric(st.dest)},
           {"dest", rt::Value::numeric(**place)},
           {"td", rt::Value::character("  ")},
           {"notam", rt::Value::memo(st.nota)},
           {"nota", rt::Value::character(new_nota)}}};
  if (auto done = rekey(env_, r); !done) {
    env_.messages.ww(-1, done.error().message);
    return false;
  }
  // Repeats in memory what the rekey wrote, so a field added to the list above needs its line here
  // too. On a failure this point is not reached, and the document in entry keeps its old key.
  d.ft = from.fetr;
  d.fd = from.fldo;
  d.nd = from.nrdo;
  d.surs = st.dest;
  d.dest = **place;
  d.td = "  ";
  d.notam = st.nota;
  d.nota = new_nota;
  d.fetr = to.fetr;
  d.fldo = to.fldo;
  d.nrdo = to.nrdo;
  return true;
}

}  // namespace printing
