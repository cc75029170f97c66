/*
 * Works out, stores and proposes document numbers. inrmx takes the highest number in use from the
 * headers, in the local table or by a query on the server, and stores it as `trmx` in the kind
 * rows; inrdo proposes the stored value plus one, so it is only as fresh as the last inrmx.
 * next_free runs both and then steps over numbers that enrdo reports as taken. nrdov settles
 * whether the number of the state is a new document or an existing one, while dotrv and detrv
 * start a new document on a cleared state. The methods meet in the document held by `state_`,
 * whose kind, form and, for some forms, type pick the kind row.
 */
#include "transactions/document_writer/numbering.h"

#include <fmt/format.h>

#include <algorithm>

#include "data/documents/keys.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"
#include "transactions/document_writer/area_place.h"
#include "transactions/line_writer/server_exec.h"
#include "transactions/line_writer/table_locks.h"

namespace trans {
namespace {

using lib::trimmed;

// A null or a field of another type reads as empty text; only a field that cannot be read is an
// error.
rt::Result<std::string> text_at(rt::WorkArea& a, const char* name) {
  auto v = a.value(name);
  if (!v) return v.error();
  return v->is_text() ? v->text() : std::string();
}

// Stricter than text_at: null counts as 0, but a field of another type is an error, since a wrong
// number here would end up in a document's number.
rt::Result<rt::Decimal> number_at(rt::WorkArea& a, const char* name) {
  auto v = a.value(name);
  if (!v) return v.error();
  if (v->is_null()) return rt::Decimal(0);
  if (!v->is_number())
    return rt::Error(rt::err::kDataTypeMismatch,
                     fmt::format("{}: the field {} is not a number", a.dbf(), name));
  return v->number();
}

rt::Result<bool> logical_at(rt::WorkArea& a, const char* name) {
  auto v = a.value(name);
  if (!v) return v.error();
  return !v->is_null() && v->type() == rt::Type::Logical && v->logical();
}

// Cuts or fills to exactly `n` characters, so that a one-letter kind "a" becomes "a " and the
// parts of a document key keep their places.
std::string padded(std::string_view s, size_t n) {
  std::string out(s.substr(0, std::min(s.size(), n)));
  out.resize(n, ' ');
  return out;
}

// The form "FA" of a sale or a sale return numbers per range type.
bool per_range_form(std::string_view ft, std::string_view fldo) {
  const std::string k = trimmed(ft);
  return (k == "va" || k == "vr") && trimmed(fldo) == "FA";
}

// Top of the key range when a row sets no upper number, and the last number next_free may give
// out.
const rt::Decimal kNoUpper(9999999);

}  // namespace

// Lists the kinds whose headers count towards one series. For "va" with form "FA" the numbers of
// "va" and "vr" are taken together, so va 7 and vr 9 give 9. "tr" looks at three kinds, while "to"
// asked for by itself looks only at "to".
std::vector<std::string> numbering_kinds(std::string_view ft, std::string_view fldo) {
  const std::string k = trimmed(ft);
  if (per_range_form(k, fldo)) return {"va", "vr"};
  if (k == "tr") return {"to", "ts", "tr"};
  return {k};
}

Numbering::Numbering(rt::Session& session, lib::Messages& messages, State& state,
                     NumberingTables tables)
    : session_(session), messages_(messages), state_(state), tables_(std::move(tables)) {}

// Goes through the table by record number, so the rows come in the order of their records; row_of
// and detrv rely on this when they take the first that fits. `recno` is kept because write_trmx
// goes back to the record by it.
rt::Result<std::vector<KindRange>> Numbering::rows(std::string_view ft) {
  rt::WorkArea* a = session_.area(tables_.kinds_alias);
  if (!a)
    return rt::Error(rt::err::kNoTableInUse,
                     fmt::format("The kind table {} is not open", tables_.kinds_alias));
  const int32_t here = place_of(*a);
  std::vector<KindRange> out;
  const std::string want = trimmed(ft);
  const uint32_t n = a->reccount();
  for (uint32_t r = 1; r <= n; ++r) {
    if (auto st = a->go(static_cast<int32_t>(r)); !st) return st.error();
    if (a->deleted()) continue;
    auto k = text_at(*a, "cdetr");
    if (!k) return k.error();
    if (trimmed(*k) != want) continue;
    KindRange row;
    row.recno = static_cast<int32_t>(r);
    row.cdetr = want;
    auto f = text_at(*a, "cdotr");
    auto t = text_at(*a, "tipd");
    auto n1 = number_at(*a, "nr1");
    auto n2 = number_at(*a, "nr2");
    auto mx = number_at(*a, "trmx");
    auto au = logical_at(*a, "aut");
    auto ta = logical_at(*a, "tampon");
    // All the fields are read first and the first error in this list is returned, so the results
    // below are opened only when each of them holds a value.
    for (const rt::Error* e :
         {f ? nullptr : &f.error(), t ? nullptr : &t.error(), n1 ? nullptr : &n1.error(),
          n2 ? nullptr : &n2.error(), mx ? nullptr : &mx.error(), au ? nullptr : &au.error(),
          ta ? nullptr : &ta.error()}) {
      if (e) return *e;
    }
    row.cdotr = trimmed(*f);
    row.tipd = trimmed(*t);
    row.nr1 = *n1;
    row.nr2 = *n2;
    row.trmx = *mx;
    row.aut = *au;
    row.tampon = *ta;
    out.push_back(std::move(row));
  }
  go_back(*a, here);
  return out;
}

// Within one kind and form the key order is the number order, so walking back from the end of the
// key range meets the highest number first. Each kind therefore needs only its first header that
// counts, and the best of the kinds is the answer; 0 when there is none.
rt::Result<rt::Decimal> Numbering::local_highest(const std::vector<std::string>& kinds,
                                                 std::string_view fldo, const KindRange& row,
                                                 bool per_range) {
  rt::WorkArea* a = session_.area(tables_.header_alias);
  if (!a)
    return rt::Error(rt::err::kNoTableInUse,
                     fmt::format("The headers {} are not open", tables_.header_alias));
  KeepOrder keep(*a);
  const int32_t here = place_of(*a);
  rt::Decimal best(0);
  // The walk sits in a lambda so that each of its exits, errors included, passes through go_back
  // below.
  rt::Status walked = [&]() -> rt::Status {
    if (auto st = a->set_order(tables_.header_tag); !st) return st;
    // A range type's documents lie in its range; the whole key space of kind and form
    // otherwise.
    const bool bounded = per_range && row.nr2 > rt::Decimal(0);
    // A range of 100 to 199 searches only those keys. With `nr2` at 0 the row counts as unbounded
    // and `nr1` is not used as a lower end either.
    const rt::Decimal lo = bounded ? row.nr1 : rt::Decimal(0);
    const rt::Decimal hi = bounded ? row.nr2 : kNoUpper;
    for (const std::string& k : kinds) {
      auto lo_key = data::doc_key(padded(k, 2), padded(fldo, 2), lo);
      auto hi_key = data::doc_key(padded(k, 2), padded(fldo, 2), hi);
      if (!lo_key) return lo_key.error();
      if (!hi_key) return hi_key.error();
      if (auto st = a->set_key_range(rt::Value::character(*lo_key), rt::Value::character(*hi_key));
          !st)
        return st;
      rt::Status r = [&]() -> rt::Status {
        if (auto st = a->go_bottom(); !st) return st;
        while (!a->eof() && !a->bof()) {
          bool counts = !a->deleted();
          if (counts) {
            auto t = text_at(*a, "tipd");
            if (!t) return t.error();
            const std::string tipd = trimmed(*t);
            // A per-range row counts only headers of its own type. The other forms leave out type
            // "i", so such a header may hold a number above the one found here; next_free deals
            // with that.
            counts = per_range ? tipd == row.tipd : tipd != "i";
          }
          if (counts) {
            auto n = number_at(*a, "nrdo");
            if (!n) return n.error();
            if (best < *n) best = *n;
            break;
          }
          if (auto st = a->skip(-1); !st) return st;
        }
        return {};
      }();
      // Cleared before the result is looked at, otherwise a failed walk would leave the table
      // limited to this key range.
      a->clear_key();
      if (!r) return r;
    }
    return {};
  }();
  go_back(*a, here);
  if (!walked) return walked.error();
  return best;
}

rt::Result<rt::Decimal> Numbering::server_highest(const std::vector<std::string>& kinds,
                                                  std::string_view fldo, const KindRange& row,
                                                  bool per_range) {
  // Each placeholder number is the position of its value in this list, so text and values must
  // grow together. For "va" and "vr" with a type the kinds are ?p0 and ?p1, the form ?p2 and the
  // type ?p3.
  std::vector<rt::Value> values;
  std::string in;
  for (const std::string& k : kinds) {
    in += fmt::format("{}?p{}", in.empty() ? "" : ", ", values.size());
    values.push_back(rt::Value::character(k));
  }
  std::string sql =
      "select cast(max(`nrdo`) as decimal(10,0)) from `fisdoc` where binary `fetr` in (" + in +
      fmt::format(") and binary `fldo` = ?p{}", values.size());
  values.push_back(rt::Value::character(trimmed(fldo)));
  if (per_range) {
    sql += fmt::format(" and trim(`tipd`) = ?p{}", values.size());
    values.push_back(rt::Value::character(row.tipd));
  } else {
    sql += " and `tipd` <> 'i'";
  }
  auto r = server_exec(*server_, sql, values);
  if (!r) return r.error();
  auto v = first_value(*r);
  // The maximum over no rows is null, which means no number used yet. A maximum that arrives as
  // text is parsed, and text that is no number also counts as 0.
  if (!v || v->is_null()) return rt::Decimal(0);
  if (v->is_number()) return v->number();
  auto parsed = rt::Decimal::parse(trimmed(v->is_text() ? v->text() : std::string()));
  if (!parsed) return rt::Decimal(0);
  return *parsed;
}

// The form comes from the row and not from the state, because inrmx calls this for each row of the
// kind, whatever form the current document has.
rt::Result<rt::Decimal> Numbering::highest(std::string_view ft, const KindRange& row) {
  const bool per_range = per_range_form(ft, row.cdotr);
  const auto kinds = numbering_kinds(ft, row.cdotr);
  auto mx = server_ ? server_highest(kinds, row.cdotr, row, per_range)
                    : local_highest(kinds, row.cdotr, row, per_range);
  if (!mx) return mx.error();
  return mx->round(0);
}

// `row` must come from a recent rows() call, since its record number is what finds the record. The
// record is locked before the value is replaced, and a lock that cannot be had is returned as an
// error with nothing written.
rt::Status Numbering::write_trmx(const KindRange& row, const rt::Decimal& trmx) {
  rt::WorkArea* a = session_.area(tables_.kinds_alias);
  if (!a)
    return rt::Error(rt::err::kNoTableInUse,
                     fmt::format("The kind table {} is not open", tables_.kinds_alias));
  if (auto st = a->go(row.recno); !st) return st;
  RecordLock lock(*a, row.recno);
  if (auto st = lock.take(); !st) return st;
  return a->replace({{"trmx", rt::Value::numeric(trmx)}});
}

rt::Status Numbering::inrmx() {
  rt::KeepSelected keep(session_);
  messages_.ww(1, kCautareNrMaxim);
  auto kind_rows = rows(state_.doc.fetr);
  if (!kind_rows) return kind_rows.error();
  for (const KindRange& row : *kind_rows) {
    auto mx = highest(state_.doc.fetr, row);
    if (!mx) return mx.error();
    rt::Decimal trmx = *mx;
    // With no header found, the value is set one below the start of the range, so that inrdo's
    // plus one lands on it: `nr1` 100 stores 99 and proposes 100. Without a start it stores 0 and
    // proposes 1.
    if (trmx.is_zero()) trmx = row.nr1 > rt::Decimal(0) ? row.nr1 - rt::Decimal(1) : rt::Decimal(0);
    // An unchanged value costs no lock and no write. The comparison goes both ways, so the stored
    // number also falls when the highest headers are gone.
    if (trmx != row.trmx) {
      if (auto st = write_trmx(row, trmx); !st) return st;
    }
  }
  messages_.ww(0);
  return {};
}

// An empty optional means that no row fits, which the callers treat apart from an error. The type
// is compared only for the per-range forms; for the others the first row of the form is taken.
rt::Result<std::optional<KindRange>> Numbering::row_of(std::string_view ft, std::string_view fldo,
                                                       std::string_view tipd) {
  auto kind_rows = rows(ft);
  if (!kind_rows) return kind_rows.error();
  const bool per_range = per_range_form(ft, fldo);
  const std::string f = trimmed(fldo);
  const std::string t = trimmed(tipd);
  for (const KindRange& row : *kind_rows) {
    if (row.cdotr != f) continue;
    if (per_range && row.tipd != t) continue;
    return std::optional<KindRange>(row);
  }
  return std::optional<KindRange>();
}

rt::Result<bool> Numbering::inrdo(std::string_view mode) {
  rt::KeepSelected keep(session_);
  auto row = row_of(state_.doc.fetr, state_.doc.fldo, state_.doc.tipd);
  if (!row) return row.error();
  if (!*row) {
    messages_.ww(-1, kNrMaximNecitit);
    return false;
  }
  // Built from the stored `trmx` without looking at the headers, so the number may be taken; enrdo
  // is the check for that.
  state_.doc.nrdo = (*row)->trmx + rt::Decimal(1);
  // In this mode only the number changes: the document is not marked as new and the refresh
  // callback is not run.
  if (rt::ascii_lower(mode) == "calconly") return true;
  state_.doc.first = true;
  if (refresh_) refresh_();
  return true;
}

rt::Status Numbering::actnrmx() {
  rt::KeepSelected keep(session_);
  auto row = row_of(state_.doc.fetr, state_.doc.fldo, state_.doc.tipd);
  if (!row) return row.error();
  if (!*row) return {};
  // The stored number is only ever raised here: with `trmx` 7, document 5 changes nothing and
  // document 8 stores 8.
  if (state_.doc.nrdo <= (*row)->trmx) return {};
  return write_trmx(**row, state_.doc.nrdo);
}

rt::Result<bool> Numbering::enrdo(std::string_view fetr, std::string_view fldo,
                                  const rt::Decimal& nrdo) {
  if (server_) {
    auto r = server_exec(*server_, "call enrdo(?p0, ?p1, ?p2)",
                         {rt::Value::character(trimmed(fetr)), rt::Value::character(trimmed(fldo)),
                          rt::Value::numeric(nrdo)});
    if (!r) return r.error();
    auto v = first_value(*r);
    // The procedure answers with text: anything but blanks means the number is taken, while null,
    // blank or no value means it is free.
    return v && !v->is_null() && v->is_text() && !trimmed(v->text()).empty();
  }
  rt::KeepSelected keep(session_);
  rt::WorkArea* a = session_.area(tables_.header_alias);
  if (!a)
    return rt::Error(rt::err::kNoTableInUse,
                     fmt::format("The headers {} are not open", tables_.header_alias));
  KeepOrder order(*a);
  const int32_t here = place_of(*a);
  auto key = data::doc_key(padded(fetr, 2), padded(fldo, 2), nrdo);
  if (!key) return key.error();
  // As in local_highest, the lambda brings each exit past go_back, so the caller's place in the
  // headers returns even after a failed seek.
  rt::Result<bool> found = [&]() -> rt::Result<bool> {
    if (auto st = a->set_order(tables_.header_tag); !st) return st.error();
    auto hit = a->seek(rt::Value::character(*key));
    if (!hit) return hit.error();
    // A header marked deleted does not hold its number.
    while (*hit && !a->eof() && a->deleted()) {
      // Headers with the same key lie side by side in this order, so the search for a live one
      // ends at the first other key.
      if (auto st = a->skip(1); !st) return st.error();
      if (a->eof()) return false;
      auto k = text_at(*a, "fetr");
      auto f = text_at(*a, "fldo");
      auto n = number_at(*a, "nrdo");
      if (!k || !f || !n) return false;
      auto here_key = data::doc_key(*k, *f, *n);
      if (!here_key || *here_key != *key) return false;
    }
    return *hit;
  }();
  go_back(*a, here);
  return found;
}

// The state's number is changed on the way to highest plus one, while the result may be higher.
// With 7 as the highest and a type "i" header on 8, the state holds 8 and 9 is returned; nrdonext
// then stores the result.
rt::Result<rt::Decimal> Numbering::next_free() {
  if (auto st = inrmx(); !st) return st.error();
  auto proposed = inrdo("calconly");
  if (!proposed) return proposed.error();
  if (!*proposed) return rt::Error(rt::err::kRecordOutOfRange, std::string(kNrMaximNecitit));
  rt::Decimal next = state_.doc.nrdo;
  // A number above the highest one is taken only by a header of type "i"; those are few.
  for (;;) {
    auto taken = enrdo(state_.doc.fetr, state_.doc.fldo, next);
    if (!taken) return taken.error();
    if (!*taken) break;
    next = next + rt::Decimal(1);
    if (next > kNoUpper) return rt::Error(rt::err::kRecordOutOfRange, std::string(kNrMaximNecitit));
  }
  return next;
}

rt::Result<bool> Numbering::nrdonext(bool nrdoauto) {
  if (!nrdoauto) return false;
  auto next = next_free();
  if (!next) return next.error();
  state_.doc.nrdo = *next;
  return true;
}

// A step that is not set is skipped, and one that answers false ends the check with false.
rt::Result<bool> Numbering::nrdov(const NrdovSteps& steps) {
  if (steps.chknrdo) {
    auto ok = steps.chknrdo();
    if (!ok) return ok.error();
    if (!*ok) return false;
  }
  auto exists = enrdo(state_.doc.fetr, state_.doc.fldo, state_.doc.nrdo);
  if (!exists) return exists.error();
  if (!*exists) {
    state_.doc.first = true;
    return true;
  }
  if (steps.open) {
    auto opened = steps.open();
    if (!opened) return opened.error();
    if (!*opened) return false;
  }
  // Set only after `open` has agreed, so a refusal leaves the mark as it was. `calcvt` follows
  // because it runs for a document that has been opened.
  state_.doc.first = false;
  if (steps.calcvt) {
    if (auto st = steps.calcvt(); !st) return st.error();
  }
  return true;
}

rt::Result<bool> Numbering::dotrv(FlowFrames* frames) {
  // Looked up before anything is cleared, so a missing row leaves the current document untouched.
  auto row = row_of(state_.doc.fetr, state_.doc.fldo, state_.doc.tipd);
  if (!row) return row.error();
  if (!*row) {
    messages_.ww(-1, kNrMaximNecitit);
    return false;
  }
  // Copied because LMCLEAR empties the state; these four values are what the new document takes
  // over from the last one.
  const std::string fetr = state_.doc.fetr, fldo = state_.doc.fldo, tipd = state_.doc.tipd;
  const rt::Date data = state_.doc.data;
  state_.LMCLEAR();
  state_.doc.fetr = fetr;
  state_.doc.fldo = fldo;
  state_.doc.tipd = tipd.empty() ? std::string(" ") : tipd;
  state_.doc.data = data;
  state_.setfex(fetr, KindRow{(*row)->aut, (*row)->tampon});
  // Must run before inrdo, which reads the stored number that this call brings up to date.
  if (auto st = inrmx(); !st) return st.error();
  auto numbered = inrdo();
  if (!numbered) return numbered.error();
  if (!*numbered) return false;
  // The frame is called last, when the new document already has its number.
  if (frames) frames->MEMVINI1();
  return true;
}

rt::Result<bool> Numbering::detrv(FlowFrames* frames) {
  auto kind_rows = rows(state_.doc.fetr);
  if (!kind_rows) return kind_rows.error();
  if (kind_rows->empty()) {
    messages_.ww(-1, kNrMaximNecitit);
    return false;
  }
  const std::string form = trimmed(state_.doc.fldo);
  const bool has_form = std::any_of(kind_rows->begin(), kind_rows->end(),
                                    [&](const KindRange& r) { return r.cdotr == form; });
  // A form the kind does not have is replaced by that of its first row, together with that row's
  // type, since the two pick the kind row in dotrv. When the form is known the type stays as it
  // is.
  if (!has_form) {
    state_.doc.fldo = kind_rows->front().cdotr;
    state_.doc.tipd = kind_rows->front().tipd.empty() ? " " : kind_rows->front().tipd;
  }
  return dotrv(frames);
}

}  // namespace trans
