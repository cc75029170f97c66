/*
 * Lets the document's fields be read and written by name. Each entry pairs a lower-case name with
 * a getter and a setter over one field of line, doc, flags or State itself, and build() fills the
 * table from the constructor. get and set look a name up directly, while bind turns it into a slot
 * that value() reads later. Names without an entry, arrays and external calls go to the outer
 * resolver when there is one. LMCLEAR, RESMAFTU and setfex assign the same fields in place, so
 * later reads see the new values.
 */
#include "transactions/document/document_state.h"

#include <fmt/format.h>

#include "runtime/value/ascii.h"

namespace trans {
namespace {

// A null value is reported as type X, since its own type letter would not explain the refusal.
rt::Status type_error(std::string_view name, const rt::Value& v) {
  return rt::Error(rt::err::kDataTypeMismatch,
                   fmt::format("variable {}: a value of type {} does not go into it", name,
                               v.is_null() ? 'X' : v.type_letter()));
}

// The two lambdas hold a reference to the field, not a copy, so the field must stay where it is
// for as long as the entry is used. Whole-struct assignments such as doc = Document{} keep that
// true. The other add_ helpers work the same way.
template <class F>
void add_number(std::vector<F>& out, std::string name, rt::Decimal& d, int decimals = 0) {
  // Read with at least the decimals of the lines table's field, so that a box over it keeps
  // the decimals a user types (a price of 5.5 over a whole 0 is no 6).
  out.push_back({name,
                 [&d, decimals] {
                   // Only a smaller scale is raised: with decimals 4 a whole 0 reads as 0.0000,
                   // while a value that already has more decimals is returned as it is. The field
                   // itself is not changed.
                   return rt::Value::numeric(d.scale() < decimals ? d.rescale(decimals) : d);
                 },
                 [&d, name](const rt::Value& v) -> rt::Status {
                   // Null is refused as well as a wrong type, so after an error the field still
                   // has its old value.
                   if (!v.is_number() || v.is_null()) return type_error(name, v);
                   d = v.number();
                   return rt::Status::ok();
                 }});
}

template <class F>
void add_text(std::vector<F>& out, std::string name, std::string& s) {
  out.push_back({name, [&s] { return rt::Value::character(s); },
                 [&s, name](const rt::Value& v) -> rt::Status {
                   if (!v.is_text() || v.is_null()) return type_error(name, v);
                   s = v.text();
                   return rt::Status::ok();
                 }});
}

template <class F>
void add_logical(std::vector<F>& out, std::string name, bool& b) {
  out.push_back({name, [&b] { return rt::Value::logical(b); },
                 [&b, name](const rt::Value& v) -> rt::Status {
                   // The type must be Logical; a number is not converted.
                   if (v.type() != rt::Type::Logical || v.is_null()) return type_error(name, v);
                   b = v.logical();
                   return rt::Status::ok();
                 }});
}

template <class F>
void add_date(std::vector<F>& out, std::string name, rt::Date& d) {
  out.push_back({name, [&d] { return rt::Value::date(d); },
                 [&d, name](const rt::Value& v) -> rt::Status {
                   if (v.type() != rt::Type::Date || v.is_null()) return type_error(name, v);
                   d = v.date();
                   return rt::Status::ok();
                 }});
}

}  // namespace

State::State(rt::Resolver* outer) : outer_(outer) { build(); }

// The position of an entry is also its slot number, and both find and bind stop at the first
// match. Names must be written in lower case, because find lowers only the name it is asked for.
void State::build() {
  auto& e = entries_;
  Line& l = line;
  Document& d = doc;
  // Line.
  add_text(e, "fetr", d.fetr);
  // Like fetr above, these names read the document and not the line, so they keep their values
  // when RESMAFTU replaces the line.
  add_text(e, "fldo", d.fldo);
  add_number(e, "nrdo", d.nrdo);
  add_date(e, "data", d.data);
  add_number(e, "artnr", l.artnr);
  // Quantity is read with at least 3 decimals and the prices below with 4; a number added without
  // a count is read at whatever scale it holds.
  add_number(e, "cant", l.cant, 3);
  add_number(e, "prun", l.prun, 4);
  add_number(e, "pftva", l.pftva, 4);
  add_number(e, "pctva", l.pctva, 4);
  add_number(e, "prva", l.prva, 4);
  add_number(e, "prvp", l.prvp, 4);
  add_number(e, "prin", l.prin, 4);
  add_number(e, "adaos", l.adaos);
  add_number(e, "redu", l.redu);
  add_number(e, "comi", l.comi);
  add_number(e, "sold", l.sold);
  add_number(e, "tva", l.tva);
  add_number(e, "tvai", l.tvai);
  add_number(e, "lp", l.lp);
  add_number(e, "no", l.no);
  add_number(e, "tverde", l.tverde);
  add_number(e, "sdrn", l.sdrn);
  add_number(e, "tsp", l.tsp);
  add_text(e, "tl", l.tl);
  add_text(e, "lot", l.lot);
  add_text(e, "lopa", l.lopa);
  add_text(e, "dema", l.dema);
  add_text(e, "unma", l.unma);
  add_text(e, "codbar", l.codbar);
  add_text(e, "ogm", l.ogm);
  add_text(e, "bshtitle", l.bshtitle);
  add_logical(e, "ix", l.ix);
  add_logical(e, "fst", l.fst);
  add_logical(e, "cver", l.cver);
  add_logical(e, "prel", l.prel);
  add_logical(e, "dflag", l.dflag);
  // Header.
  add_logical(e, "first", d.first);
  add_logical(e, "kor", d.kor);
  add_text(e, "bene", d.bene);
  add_text(e, "furn", d.furn);
  add_text(e, "lopad", d.lopad);
  add_text(e, "lopae", d.lopae);
  add_text(e, "cdenu", d.cdenu);
  add_number(e, "dest", d.dest);
  add_number(e, "surs", d.surs);
  add_number(e, "ccod", d.ccod);
  add_text(e, "td", d.td);
  add_text(e, "codcv", d.codcv);
  add_text(e, "dencv", d.dencv);
  add_text(e, "codem", d.codem);
  add_text(e, "denem", d.denem);
  add_text(e, "nota", d.nota);
  add_text(e, "notam", d.notam);
  add_text(e, "txt2", d.txt2);
  add_text(e, "gpret", d.gpret);
  add_number(e, "stvai", d.stvai);
  add_number(e, "partva", d.partva);
  add_number(e, "nrdp", d.nrdp);
  add_number(e, "nr_bonuri", d.nr_bonuri);
  add_date(e, "dtdp", d.dtdp);
  add_date(e, "uscadent", d.uscadent);
  add_logical(e, "cli_blocat", d.cli_blocat);
  add_logical(e, "ptstoc", d.ptstoc);
  add_logical(e, "tsc1", d.tsc1);
  add_logical(e, "tsc2", d.tsc2);
  add_logical(e, "tsf", d.tsf);
  add_number(e, "t_doc", d.t_doc);
  add_number(e, "t_inca", d.t_inca);
  add_number(e, "t_sold", d.t_sold);
  add_number(e, "ntrsfrt", d.ntrsfrt);
  add_number(e, "soldl", d.soldl);
  add_number(e, "vtftva", d.vtftva);
  add_number(e, "vttva", d.vttva);
  add_number(e, "vtfac", d.vtfac);
  // A second name for the same field as vtfac: a value set through one is read through the other.
  add_number(e, "v_fac", d.vtfac);
  add_number(e, "vtbco", d.vtbco);
  add_number(e, "vfclsd", d.vfclsd);
  add_number(e, "admediu", d.admediu);
  add_logical(e, "tspret", d.tspret);
  add_text(e, "tipd", d.tipd);
  add_number(e, "disc", d.disc);
  add_text(e, "flpl", d.flpl);
  add_text(e, "srpl", d.srpl);
  add_text(e, "tipi", d.tipi);
  add_number(e, "nrpl", d.nrpl);
  add_number(e, "supl", d.supl);
  add_number(e, "acod", d.acod);
  add_number(e, "nd", d.nd);
  add_number(e, "tvat", d.tvat);
  add_number(e, "dcurs", d.dcurs);
  add_date(e, "dtpl", d.dtpl);
  add_date(e, "dplp", d.dplp);
  add_date(e, "datacreat", d.datacreat);
  add_text(e, "ft", d.ft);
  add_text(e, "fd", d.fd);
  add_text(e, "ndel", d.ndel);
  add_text(e, "tdel", d.tdel);
  add_text(e, "srdo", d.srdo);
  add_text(e, "dvta", d.dvta);
  add_text(e, "docuser", d.docuser);
  add_logical(e, "vali", d.vali);
  add_logical(e, "valii", d.valii);
  add_logical(e, "listat", d.listat);
  add_text(e, "tred", d.tred);
  add_number(e, "tplata", d.tplata);
  add_number(e, "disci", d.disci);
  add_number(e, "stva", d.stva);
  // This one belongs to State itself, outside doc and line, which is why LMCLEAR has to reset it
  // separately.
  add_logical(e, "tran_esimplu", tran_esimplu);
  // The kind flags.
  add_logical(e, "fere", flags.fere);
  add_logical(e, "ferp", flags.ferp);
  add_logical(e, "ferer", flags.ferer);
  add_logical(e, "fedr", flags.fedr);
  add_logical(e, "feti", flags.feti);
  add_logical(e, "feto", flags.feto);
  add_logical(e, "feva", flags.feva);
  add_logical(e, "fevr", flags.fevr);
  add_logical(e, "fecc", flags.fecc);
  add_logical(e, "fecf", flags.fecf);
  add_logical(e, "fefc", flags.fefc);
  add_logical(e, "ferx", flags.ferx);
  add_logical(e, "feac", flags.feac);
  add_logical(e, "fets", flags.fets);
  add_logical(e, "fetsr", flags.fetsr);
  add_logical(e, "feco", flags.feco);
  add_logical(e, "fetraut", flags.fetraut);
}

// Returns null for an unknown name, and each caller turns that into its own answer. The search is
// linear and ignores ASCII case in the name asked for.
const State::Entry* State::find(std::string_view name) const {
  const std::string n = rt::ascii_lower(name);
  for (const Entry& e : entries_) {
    if (e.name == n) return &e;
  }
  return nullptr;
}

// Replaces all the flags at once from the kind passed in. doc.fetr is not touched, so a caller
// that changes the kind sets both.
void State::setfex(std::string_view ft, const std::optional<KindRow>& row) {
  // The trans:: is needed: without it the name would resolve to this member and not to the free
  // function.
  flags = trans::setfex(ft, row);
}

// Empties the document and the line but keeps the kind and fldo, which are copied out first
// because the assignment to doc wipes them. The flags stay as they were. The hook runs last and so
// finds the state already cleared.
void State::LMCLEAR() {
  const std::string fetr = doc.fetr, fldo = doc.fldo;
  doc = Document{};
  doc.fetr = fetr;
  doc.fldo = fldo;
  line = Line{};
  line.fetr = fetr;
  tran_esimplu = false;
  if (hooks_) hooks_->LMCLEAR();
}

// Clears the line alone and takes its kind from the document again; the header fields stay for the
// next line. As in LMCLEAR, the hook comes after the reset.
void State::RESMAFTU() {
  line = Line{};
  line.fetr = doc.fetr;
  if (hooks_) hooks_->RESMAFTU();
}

// An empty optional means that the name has no entry here; the outer resolver is not asked.
std::optional<rt::Value> State::get(std::string_view name) const {
  const Entry* e = find(name);
  if (!e) return std::nullopt;
  return e->get();
}

// Writes reach only the state's own entries. An unknown name is an error, and a value of the wrong
// type comes back as the error of the entry's setter.
rt::Status State::set(std::string_view name, const rt::Value& value) {
  const Entry* e = find(name);
  if (!e) {
    return rt::Error(rt::err::kVariableNotFound,
                     fmt::format("variable {} is not part of the document's state", name));
  }
  return e->set(value);
}

namespace {
// Slots of the outer resolver are kept shifted past this, so the two never meet.
constexpr rt::Slot kOuter = rt::Slot{1} << 40;
}  // namespace

// A name without an alias is looked for here first, so an entry hides an outer variable of the
// same name; a name with an alias goes straight to the outer resolver. Unlike in find, ref.name is
// compared as it stands, so it has to arrive in lower case to match.
rt::Result<rt::Slot> State::bind(const rt::NameRef& ref) {
  if (ref.alias.empty()) {
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].name == ref.name) return static_cast<rt::Slot>(i);
    }
  }
  if (!outer_) {
    return rt::Error(rt::err::kVariableNotFound,
                     fmt::format("variable '{}' is not found", ref.name));
  }
  auto s = outer_->bind(ref);
  if (!s) return s.error();
  // Outer slot 3 is handed out as 1099511627779, and value() subtracts the same amount before
  // passing it back.
  return *s + kOuter;
}

// An own slot is simply the entry's index and calls the getter each time, so a slot bound once
// keeps giving the field's current value.
rt::Result<rt::Value> State::value(rt::Slot slot) {
  if (slot >= 0 && slot < static_cast<rt::Slot>(entries_.size())) {
    return entries_[static_cast<size_t>(slot)].get();
  }
  if (!outer_) return rt::Error(rt::err::kVariableNotFound, "variable slot is not known");
  return outer_->value(slot - kOuter);
}

// State holds no arrays of its own; without an outer resolver no name is an array.
bool State::is_array(std::string_view name) { return outer_ && outer_->is_array(name); }

rt::Result<rt::Value> State::array_element(std::string_view name, int row, int col) {
  if (!outer_) return rt::Error(rt::err::kVariableNotFound, fmt::format("array {}", name));
  return outer_->array_element(name, row, col);
}

// Null without an outer resolver, where array_element and declare_array answer with an error.
rt::Array* State::array(std::string_view name) { return outer_ ? outer_->array(name) : nullptr; }

rt::Result<rt::Array*> State::declare_array(std::string_view name) {
  if (!outer_) return rt::Error(rt::err::kVariableNotFound, fmt::format("array {}", name));
  return outer_->declare_array(name);
}

// Without an outer resolver the empty optional is returned, which is not the same as a call that
// ran and failed.
std::optional<rt::Result<rt::Value>> State::call(const rt::ExternalCall& call) {
  return outer_ ? outer_->call(call) : std::nullopt;
}

// True when none of the sixteen names gives a filled value. The caller supplies the lookup, so the
// test does not depend on where the fields are stored.
bool esimplu(const std::function<std::optional<rt::Value>(std::string_view)>& field) {
  for (const char* name : {"dema1", "prva", "vvta", "cmin", "tverde", "gr1", "prv1", "v1vta",
                           "masa", "volum", "gr2", "pcua", "avta", "cutie", "bax", "palet"}) {
    const std::optional<rt::Value> v = field(name);
    // A missing field, a null and an empty value count alike; a prva of 2.5, for example, ends the
    // search with false at the second name.
    if (v && !v->is_null() && !v->empty()) return false;
  }
  return true;
}

}  // namespace trans
