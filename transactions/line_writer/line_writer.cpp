/*
 * Saves, changes and deletes a document's lines together with the stock they move. On local tables
 * a step goes in a fixed order: the refusals, the intent with the old state, the stock moves, the
 * line records, the header's totals, and last the end of the intent. A failure on the way takes
 * the journalled stock moves back at once; a station that dies leaves its intent, and
 * repair_step() undoes it from another station. With a server set, the same entry points work
 * inside a ServerSave transaction instead. The document and line being worked on travel in the
 * shared State, so several methods set its fields for a while and put them back.
 */
#include "transactions/line_writer/line_writer.h"

#include <fmt/format.h>

#include <filesystem>

#include "data/documents/keys.h"
#include "data/network/network_mark.h"
#include "data/records/line_insert.h"
#include "data/records/record_insert.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"
#include "transactions/line_writer/server_exec.h"
#include "transactions/line_writer/table_locks.h"

namespace trans {
namespace {

// The limit itself is accepted, since cantv() refuses a quantity strictly above it.
const rt::Decimal kMaxCant = *rt::Decimal::parse("9999999.999");

// A value that is not text reads as an empty string, so callers can compare kinds and forms
// without checking the type first.
std::string text_of(const rt::Value& v) { return v.is_text() ? v.text() : std::string(); }

}  // namespace

// `index` is the line's place in the caller's list: if the third of three lines is refused,
// `refusals` gets (2, message) and `written` ends at 2.
void WriteResult::add(size_t index, const LineResult& r) {
  if (r.written) {
    ++written;
  } else {
    ++refused;
    refusals.emplace_back(index, r.message);
  }
}

LineWriter::LineWriter(rt::Session& session, lib::Messages& messages, State& state, Stock& stock,
                       data::NetworkStatus* status, WriterSettings settings)
    : session_(session),
      messages_(messages),
      state_(state),
      stock_(stock),
      status_(status),
      settings_(std::move(settings)) {}

// The stock holds a plain pointer to the intent, so it is cleared before intent_ is freed. The
// stock must therefore outlive the writer.
LineWriter::~LineWriter() {
  if (intent_) stock_.set_intent(nullptr);
}

// Opened at the first need and then kept. The side file lies beside the line table and takes its
// name in lower case, so a table TRAN.DBF gives tran.itl. The stock is given the same object, so
// that its row moves are noted in the step this writer began.
rt::Result<LineIntent*> LineWriter::intent() {
  if (intent_) return intent_.get();
  auto found = session_.find(settings_.line_alias);
  if (!found) return found.error();
  const std::filesystem::path table((*found)->dbf());
  const std::string path =
      (table.parent_path() / (rt::ascii_lower(table.stem().string()) + ".itl")).string();
  intent_ = std::make_unique<LineIntent>(
      path, [this](LineStep& step, const std::function<rt::Status()>& note) {
        return repair_step(step, note);
      });
  stock_.set_intent(intent_.get());
  return intent_.get();
}

rt::Status LineWriter::settle() {
  auto i = intent();
  if (!i) return i.error();
  return (*i)->settle();
}

// Writes down what a repair would need, and so must run before the first stock move. `halves` is
// null for a save, which has no old records; a change or a delete passes the records it is about
// to alter. With intents switched off it succeeds without noting anything.
rt::Status LineWriter::begin_step(char op, const std::vector<Half>* halves) {
  if (!settings_.intents) return rt::Status::ok();
  auto i = intent();
  if (!i) return i.error();
  auto found = session_.find(settings_.line_alias);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  LineStep step;
  step.op = op;
  step.fetr = state_.line.fetr;
  step.fldo = lib::trimmed(state_.doc.fldo);
  step.nrdo = state_.doc.nrdo;
  if (halves) {
    for (const Half& h : *halves) {
      rt::dbf::Record rec;
      if (auto st = w.table().read(static_cast<uint32_t>(h.recno), rec); !st.is_ok()) return st;
      step.old_lines.emplace_back(h.recno, std::move(rec.bytes));
    }
  } else {
    // Other stations append to this table too, so the count is refreshed first. If it is 40, a
    // repair looks for the save's records from 41 on and tells them from other documents' lines by
    // the document key.
    auto count = w.table().refresh_count();
    if (!count) return count.status();
    step.lines_before = *count;
    // The receiving kind comes from record_values(), which append_receiving() also uses, so the
    // step names the kind that the second record will really carry.
    if (transfer_halves(state_.doc.fetr, false)) {
      auto values = record_values(state_.line, true);
      if (!values) return values.error();
      for (const auto& [name, v] : *values)
        if (name == "fetr") step.fetr2 = lib::trimmed(text_of(v));
    }
  }
  // A document may have no header to rewrite. The step's header_recno then stays 0, and
  // restore_header() returns without touching anything.
  auto header = hooks_->step_header(state_);
  if (!header) return header.error();
  if (*header) {
    auto area = session_.find((*header)->alias);
    if (!area) return area.error();
    rt::dbf::Record rec;
    if (auto st = (*area)->table().read(static_cast<uint32_t>((*header)->recno), rec); !st.is_ok())
      return st;
    step.header_alias = (*header)->alias;
    step.header_recno = (*header)->recno;
    step.header_before = std::move(rec.bytes);
    step.header_fields = std::move((*header)->fields);
  }
  return (*i)->begin(std::move(step));
}

// Does nothing when no intent was opened. After a successful step it is reached twice, from
// recorded() and again from the EndStep object of the caller.
void LineWriter::end_step() {
  if (intent_) (void)intent_->end();
}

// Takes one stock move back in three stages: note the row's present quantity, write the row, mark
// it Done. Say a move of -2 took a row from 5 to 3: the repair notes 3, then writes 3 - (-2) = 5.
// If it is killed after the write, the next repair finds 5 where 3 was noted and just marks the
// move Done; if it finds 3, the write is still owed.
rt::Status LineWriter::undo_move(IntentMove& m, const std::function<rt::Status()>& note) {
  if (m.back == IntentMove::Back::Done) return rt::Status::ok();
  auto found = session_.find(m.sa);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  KeepOrder keep(w);
  const int32_t here = w.recno();
  // Puts the record pointer back on every return. It is declared after `keep`, so the pointer is
  // restored first and the index order after it.
  struct Back {
    rt::WorkArea& w;
    int32_t here;
    ~Back() {
      if (here > 0) (void)w.go(here);
    }
  } back{w, here};
  // No move of any station runs while a repair does, nor did while an earlier repair of this
  // step ran: a row is as the last writer of the step left it.
  auto nothing_to_take_back = [&] {
    m.back = IntentMove::Back::Done;
    return note();
  };
  // An earlier repair has already found the row, even an appended one, so its record number is
  // used and the search by key is skipped.
  int32_t recno = m.back == IntentMove::Back::Noted ? m.back_recno : m.recno;
  bool happened = m.done;
  if (recno == 0) {
    // A row the move appended: it is there exactly when the append happened.
    if (auto st = w.set_order(stock_.settings().stock_tag); !st.is_ok()) return st;
    auto hit = w.seek(rt::Value::character(m.ks));
    if (!hit) return hit.error();
    if (!*hit) return nothing_to_take_back();
    recno = w.recno();
    happened = true;
  }
  // The quantity is read under the record lock, since the decision below and the new value both
  // rest on it.
  RecordLock lock(w, recno);
  if (auto st = lock.take(); !st.is_ok()) return st;
  if (auto st = w.go(recno); !st.is_ok()) return st;
  auto now = w.value("stoc");
  if (!now) return now.error();
  if (m.back == IntentMove::Back::Noted) {
    // Noted by a repair that was stopped: the row moved from the quantity noted exactly when
    // its take-back was written.
    if (now->number() != m.back_before) return nothing_to_take_back();
  } else {
    // An unfinished move left the row either as it found it or as it meant to.
    if (!happened) happened = now->number() != m.before;
    if (!happened) return nothing_to_take_back();
    m.back = IntentMove::Back::Noted;
    m.back_recno = recno;
    m.back_before = now->number();
    // This must reach the slot before the row is written. Otherwise a kill after the write would
    // leave no sign of it, and the next repair would take the move back again.
    if (auto st = note(); !st.is_ok()) return st;
  }
  // The change is taken off the present quantity. A row appended with 4 stays in the table and
  // ends at 4 - 4 = 0.
  if (auto st = w.replace({{"stoc", rt::Value::numeric(now->number() - m.delta)}}); !st.is_ok())
    return st;
  // Flushed before Done is noted, so that Done does not stand for a row still waiting to be
  // written. A kill between the two leaves Noted, which the quantity resolves.
  if (auto st = w.flush(); !st.is_ok()) return st;
  LineIntent::at("taken back");
  m.back = IntentMove::Back::Done;
  return note();
}

// Moves are undone newest first, because a change can move the same row twice and each note holds
// the quantity at its own moment. Changing a receipt from 5 to 2 on a row of 12 goes 12, 7, 9;
// going back gives 9 - 2 = 7, then 7 + 5 = 12. Line records follow, then the header. An error
// stops the repair and is returned.
rt::Status LineWriter::repair_step(LineStep& step, const std::function<rt::Status()>& note) {
  for (auto it = step.moves.rbegin(); it != step.moves.rend(); ++it)
    if (auto st = undo_move(*it, note); !st.is_ok()) return st;
  // The line records go back as they were, which a repair stopped half-way may do again.
  auto found = session_.find(settings_.line_alias);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  const int32_t here = w.recno();
  rt::Status s = rt::Status::ok();
  if (step.op == 's') {
    // The save's records lie past the count it began at: they go as a refused line's do.
    auto count = w.table().refresh_count();
    if (!count) return count.status();
    const auto fi = w.table().field_index("fetr");
    const auto fo = w.table().field_index("fldo");
    const auto fn = w.table().field_index("nrdo");
    if (!fi || !fo || !fn)
      return rt::Error(rt::err::kFieldNotFound,
                       fmt::format("{}: the line table has no document key", w.dbf()));
    // Record numbers start at 1, so the first record past the old count is lines_before + 1.
    for (uint32_t r = step.lines_before + 1; r <= *count && s.is_ok(); ++r) {
      rt::dbf::Record rec;
      // A read error also passes through `continue`; the loop's own condition then ends it. A
      // record already marked deleted needs nothing more, for instance when an earlier repair
      // removed it.
      if (s = w.table().read(r, rec); !s.is_ok() || rec.deleted()) continue;
      auto kind = w.table().value(rec, *fi);
      auto fldo = w.table().value(rec, *fo);
      auto nrdo = w.table().value(rec, *fn);
      if (!kind || !fldo || !nrdo) continue;
      // In capitals: a removal stopped between the kind and the delete mark.
      const std::string k = rt::ascii_lower(lib::trimmed(text_of(*kind)));
      if ((k != step.fetr && k != step.fetr2) || lib::trimmed(text_of(*fldo)) != step.fldo ||
          nrdo->number() != step.nrdo)
        continue;
      Half h;
      h.recno = static_cast<int32_t>(r);
      // The kind is kept in lower case, as mark_removed() derives the removed form from it.
      h.line.fetr = k;
      if (s = mark_removed(h); s.is_ok()) LineIntent::at("line back");
    }
  } else {
    // A change or a delete is put back by writing the whole saved record over the present one. The
    // result is the same however often it is done, so these records need no progress notes.
    for (const auto& [recno, bytes] : step.old_lines) {
      RecordLock lock(w, recno);
      if (s = lock.take(); !s.is_ok()) break;
      rt::dbf::Record rec;
      rec.recno = static_cast<uint32_t>(recno);
      rec.bytes = bytes;
      if (s = w.table().write(rec); !s.is_ok()) break;
      LineIntent::at("line back");
    }
  }
  // The pointer goes back even after a failure, but the header is touched only when the line
  // records are all back.
  if (here > 0) (void)w.go(here);
  if (!s.is_ok()) return s;
  return restore_header(step);
}

// Puts back the totals and leaves the header's other fields as they are now, since those may have
// been edited after the step began. A record whose length differs from the saved one is left alone
// with success, because the saved offsets would no longer fit it.
rt::Status LineWriter::restore_header(const LineStep& step) {
  if (step.header_recno <= 0) return rt::Status::ok();
  auto found = session_.find(step.header_alias);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  rt::dbf::Table& t = w.table();
  RecordLock lock(w, step.header_recno);
  if (auto st = lock.take(); !st.is_ok()) return st;
  rt::dbf::Record rec;
  if (auto st = t.read(static_cast<uint32_t>(step.header_recno), rec); !st.is_ok()) return st;
  if (rec.bytes.size() != step.header_before.size()) return rt::Status::ok();
  // Compares the raw field bytes of the present record with the saved ones. A field the table
  // lacks counts as different, so the header is then left as it is.
  auto same = [&](const char* name) {
    auto i = t.field_index(name);
    if (!i) return false;
    const auto& f = t.field(*i);
    return rec.bytes.compare(f.offset, f.width, step.header_before, f.offset, f.width) == 0;
  };
  // Only while the record is still the document's live header (not removed meanwhile).
  if (rec.deleted() || !same("fetr") || !same("fldo") || !same("nrdo")) return rt::Status::ok();
  std::string bytes = rec.bytes;
  for (const std::string& name : step.header_fields) {
    auto i = t.field_index(name);
    if (!i) continue;
    const auto& f = t.field(*i);
    bytes.replace(f.offset, f.width, step.header_before, f.offset, f.width);
  }
  // Nothing differs when the station died before it rewrote the totals, or when an earlier repair
  // has already restored them.
  if (bytes == rec.bytes) return rt::Status::ok();
  rec.bytes = std::move(bytes);
  if (auto st = t.write(rec); !st.is_ok()) return st;
  LineIntent::at("line back");
  return rt::Status::ok();
}

LineResult LineWriter::refuse(std::string message) {
  LineResult r;
  r.message = std::move(message);
  return r;
}

// The kind written to the line is the document's own in lower case, except for a transfer, whose
// first record takes the issuing half's kind. The tspret flag counts for kind "ts" alone.
std::string LineWriter::line_kind() const {
  const std::string k = rt::ascii_lower(lib::trimmed(state_.doc.fetr));
  if (auto halves = transfer_halves(k, state_.doc.tspret && k == "ts")) return halves->issuing;
  return k;
}

// True when another station's mark in `folder` blocks work, with `text` filled for the user. A
// mark by this same station and screen does not block; the same station name with another screen
// number does. Without a status object, a folder or a readable mark the answer is false.
bool LineWriter::blocked_by_other(const std::string& folder, std::string& text) {
  if (!status_ || folder.empty()) return false;
  if (!status_->read(folder)) return false;
  const data::StatusRecord& r = status_->last();
  if (!data::NetworkStatus::blocks(r)) return false;
  const data::StationId& me = status_->me();
  if (rt::ascii_iequal(lib::trimmed(r.statie), lib::trimmed(me.statie)) && r.ecran == me.usno)
    return false;
  text = data::NetworkStatus::blocked_text(r);
  return true;
}

// True means that the operation must not go on, and the user has already been told. The second
// folder is looked at only for the "ik" variant with recipes online.
bool LineWriter::USTS() {
  std::string text;
  if (blocked_by_other(settings_.dpath, text)) {
    messages_.ww(-1, text);
    return true;
  }
  const std::string variant = rt::ascii_lower(lib::trimmed(stock_.settings().pvar));
  if (variant == "ik" && settings_.recipes_online && blocked_by_other(settings_.mpath, text)) {
    messages_.ww(-1, text);
    messages_.ww(-1, kOperatiaNu);
    return true;
  }
  return false;
}

// False means that the line is refused. For kinds rer, vr and tr a quantity of zero or more leaves
// the decision to the vstm hook; a negative one goes on like any other kind.
bool LineWriter::cantv() {
  Line& l = state_.line;
  if (kMaxCant < l.cant) {
    messages_.ww(-1, kCantitatePreaMare);
    return false;
  }
  const std::string k = rt::ascii_lower(lib::trimmed(state_.doc.fetr));
  if ((k == "rer" || k == "vr" || k == "tr") && !(l.cant < rt::Decimal(0))) {
    l.cver = true;
    return hooks_->vstm(state_);
  }
  if (!state_.doc.kor) {
    messages_.ww(
        1, fmt::format("Cost estimat: {}  Adaos: {}%", l.prun.to_string(4), l.adaos.to_string(2)));
  }
  l.cver = true;
  return true;
}

// True when the line would take from a stock row that does not exist, so that save_steps() asks
// before going on. The kinds listed are exempt. An error while looking up the row counts as false,
// so no question is asked because of it.
bool LineWriter::needs_qmatnou() {
  const std::string k = rt::ascii_lower(lib::trimmed(state_.doc.fetr));
  for (const char* x : {"re", "rp", "ti", "vr", "tr", "cc", "cf", "cf_", "fc", "rx"}) {
    if (k == x) return false;
  }
  if (!state_.doc.first && k == "rer") return false;
  if (state_.doc.first && state_.flags.fetraut) return false;
  if (server_) {
    auto has = server_has_row();
    return has && !*has;
  }
  auto ks = stock_.line_key();
  if (!ks) return false;  // the stock step reports a key that cannot be made
  auto has = stock_.has_row(*ks);
  return has && !*has;
}

// Collects a field value for each column whose name the state knows. "no" is left out on purpose:
// append_receiving() adds it for a new record, and a change thereby keeps the number the record
// has. "fetr" is added at the end, since a receiving record needs another kind than the line's.
rt::Result<rt::NameValues> LineWriter::record_values(const Line& l, bool receiving) const {
  auto found = session_.find(settings_.line_alias);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  // The record's fields from the state's values of their names, the line given standing in
  // for the state's line.
  State& s = state_;
  const Line saved = s.line;
  // The state's lookup reads its own line, so `l` is put there for the loop and the saved one goes
  // back right after. A return added between the two would leave the wrong line in the state.
  s.line = l;
  rt::NameValues out;
  for (size_t i = 0; i < w.fcount(); ++i) {
    const std::string name = rt::ascii_lower(w.field(i));
    if (name == "no" || name == "fetr" || name == "dflag") continue;
    if (std::optional<rt::Value> v = s.get(name)) out.emplace_back(name, *v);
  }
  s.line = saved;
  const bool has_prvp = w.field_index("prvp").has_value();
  std::string kind = l.fetr;
  // The receiving record mirrors the issuing one but belongs to the destination. A transfer from
  // place 1 to a document whose dest is 3 gives an issuing record with lp 1 and a receiving record
  // with lp 3.
  if (receiving) {
    auto halves = transfer_halves(state_.doc.fetr, state_.doc.tspret);
    if (kind == "tso" || kind == "tsk" || kind == "tro") {
      kind = kind == "tso" ? "tsi" : (kind == "tsk" ? "tsb" : "tri");
    } else if (halves) {
      kind = halves->receiving;
    }
    const bool to_client = rt::ascii_lower(lib::trimmed(state_.doc.td)) == "c";
    for (auto& [name, v] : out) {
      if (name == "tl") v = rt::Value::character(to_client ? "c " : "  ");
      if (name == "lp") v = rt::Value::numeric(state_.doc.dest);
      if (name == "prvp" && has_prvp && state_.doc.tspret && kind == "tsb")
        v = rt::Value::numeric(l.tsp);
    }
  }
  out.emplace_back("fetr", rt::Value::character(kind));
  return out;
}

// Writes a transfer's second record under the same line number as the first. halves_at() finds the
// pair by that shared number, so the two must not differ.
rt::Status LineWriter::append_receiving(int no) {
  auto found = session_.find(settings_.line_alias);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  auto values = record_values(state_.line, true);
  if (!values) return values.error();
  values->emplace_back("no", rt::Value::numeric(no));
  // Checked before the blank record is appended, so that values which do not fit leave no empty
  // record behind.
  if (auto st = data::check_new_record(w, *values); !st.is_ok()) return st;
  rt::KeepSelected keep(session_);
  if (auto st = session_.select(w.number()); !st.is_ok()) return st;
  AppendLock lock(w);
  if (auto st = lock.take(); !st.is_ok()) return st;
  if (auto st = w.append_blank(); !st.is_ok()) return st;
  if (auto st = w.replace(*values); !st.is_ok()) return st;
  return w.flush();
}

// Reads the line's record and, for an issuing half, the receiving record that shares its form,
// document and line number. The record asked for comes first in the result, which change() and
// remove() rely on. The locks go into the caller's vector, so they outlast this call. If no
// receiving record is found, the one record is returned alone.
rt::Result<std::vector<LineWriter::Half>> LineWriter::halves_at(
    int32_t recno, std::vector<std::unique_ptr<RecordLock>>& locks) {
  auto found = session_.find(settings_.line_alias);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  std::vector<Half> out;
  auto read = [&](int32_t r) -> rt::Status {
    // The count known here may be behind when another station has just appended, so it is
    // refreshed before the record is refused.
    if (r < 1 || static_cast<uint32_t>(r) > w.reccount()) {
      if (auto count = w.table().refresh_count(); !count || static_cast<uint32_t>(r) > *count)
        return rt::Error(rt::err::kRecordOutOfRange,
                         fmt::format("{}: there is no line record {}", w.dbf(), r));
    }
    locks.push_back(std::make_unique<RecordLock>(w, r));
    if (auto st = locks.back()->take(); !st.is_ok()) return st;
    if (auto st = w.go(r); !st.is_ok()) return st;
    Half h;
    h.recno = r;
    auto get = [&](const char* name) -> rt::Value {
      auto v = w.value(name);
      return v ? *v : rt::Value::numeric(0);
    };
    h.line.fetr = lib::trimmed(text_of(get("fetr")));
    h.line.artnr = get("artnr").number();
    h.line.cant = get("cant").number();
    h.line.prun = get("prun").number();
    if (w.field_index("prvp")) h.line.prvp = get("prvp").number();
    h.line.lot = text_of(get("lot"));
    h.line.tl = text_of(get("tl"));
    h.line.lp = get("lp").number();
    h.line.no = get("no").number();
    // A kind with capitals marks a removed record even without the delete mark, because
    // mark_removed() changes the kind first.
    if (w.deleted() || h.line.fetr != rt::ascii_lower(h.line.fetr)) {
      return rt::Error(rt::err::kRecordOutOfRange,
                       fmt::format("{}: line record {} is deleted", w.dbf(), r));
    }
    out.push_back(std::move(h));
    return rt::Status::ok();
  };
  if (auto st = read(recno); !st.is_ok()) return st.error();
  // Copied, not referenced: the second read() appends to `out`, which may move its elements.
  const std::string kind = out.front().line.fetr;
  if (kind == "tso" || kind == "tsk" || kind == "tro") {
    const std::string rk = kind == "tso" ? "tsi" : (kind == "tsk" ? "tsb" : "tri");
    auto fldo = w.value("fldo");
    auto nrdo = w.value("nrdo");
    if (!fldo || !nrdo) return fldo ? nrdo.error() : fldo.error();
    auto key = data::line_key(rk, fldo->text(), nrdo->number(), out.front().line.no, 3);
    if (!key) return key.error();
    KeepOrder keep(w);
    if (auto st = w.set_order(settings_.line_tag); !st.is_ok()) return st.error();
    auto hit = w.seek(rt::Value::character(*key));
    if (!hit) return hit.error();
    if (*hit) {
      if (auto st = read(w.recno()); !st.is_ok()) return st.error();
    }
  }
  return out;
}

// Like halves_at(), but a dead station's step is repaired before the result is trusted. If that
// station had changed a line from 5 to 2, the first read sees 2 and the repair puts back 5;
// reversing the stale 2 would leave the stock wrong by 3. The second read happens only when
// something was repaired.
rt::Result<std::vector<LineWriter::Half>> LineWriter::settled_halves(
    int32_t recno, std::vector<std::unique_ptr<RecordLock>>& locks) {
  auto halves = halves_at(recno, locks);
  if (!halves || !settings_.intents) return halves;
  // A step left by a station that is gone may name these records (a line it was saving or
  // changing): repaired now, under their locks, they are read again as it left them.
  auto i = intent();
  if (!i) return i.error();
  bool repaired = false;
  if (auto g = (*i)->guard(&repaired); !g) return g.error();
  if (!repaired) return halves;
  return halves_at(recno, locks);
}

// Undoes what the old records did to the stock: for kinds with a positive fttip() the quantity is
// taken off, for negative ones it is added, and 0 moves nothing. The key is built from the stored
// record and not from the state's line, so changing the article gives the quantity back to the old
// article's row. On an error, moves already made stay in `journal` for the caller to undo.
rt::Result<bool> LineWriter::reverse(const std::vector<Half>& halves, StockJournal& journal) {
  for (const Half& h : halves) {
    const int m = fttip(h.line.fetr);
    if (m == 0) continue;
    data::StockKeyParts p{h.line.artnr, h.line.tl, h.line.lp, h.line.prun, h.line.prvp, h.line.lot};
    auto ks = data::stock_key(stock_.settings().layout, p);
    if (!ks) return ks.error();
    const rt::Decimal delta = m > 0 ? -h.line.cant : h.line.cant;
    if (auto st = stock_.adjust(*ks, delta, &journal); !st.is_ok()) return st.error();
  }
  return true;
}

rt::Status LineWriter::rewrite(const Half& h, const rt::NameValues& values) {
  auto found = session_.find(settings_.line_alias);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  RecordLock lock(w, h.recno);
  if (auto st = lock.take(); !st.is_ok()) return st;
  if (auto st = w.go(h.recno); !st.is_ok()) return st;
  if (auto st = w.replace(values); !st.is_ok()) return st;
  return w.flush();
}

// The kind is written before the delete mark. A station stopped between the two leaves a record in
// capitals, which halves_at() refuses and repair_step() still recognises and finishes.
rt::Status LineWriter::mark_removed(const Half& h) {
  auto found = session_.find(settings_.line_alias);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  RecordLock lock(w, h.recno);
  if (auto st = lock.take(); !st.is_ok()) return st;
  if (auto st = w.go(h.recno); !st.is_ok()) return st;
  if (auto st = w.replace({{"fetr", rt::Value::character(removed_kind(h.line.fetr))}}); !st.is_ok())
    return st;
  if (auto st = w.delete_records(); !st.is_ok()) return st;
  return w.flush();
}

// The common end of a local save, change or delete. The line counts as written from here on: if
// the totals' hook fails, its message is passed on but nothing is undone.
LineResult LineWriter::recorded(LineResult r, int no, Recorded what) {
  r.written = true;
  r.no = no;
  r.added = what == Recorded::Saved;
  LineIntent::at("recorded");
  // The totals are written while the step is still active. Were it ended first, a kill between the
  // two would leave old totals with no step to repair them from.
  auto after = hooks_->after_line(state_);
  if (!after) r.message = after.error().message;
  // The line's records and the header's totals are written: the step stands.
  LineIntent::at("written");
  end_step();
  if (what == Recorded::Removed) return r;
  after_record();
  if (what == Recorded::Saved) {
    // The next line saved joins this document and does not ask for a new number.
    state_.doc.first = false;
    state_.RESMAFTU();
  }
  return r;
}

// Both spellings are tried because a case-sensitive file system treats them as two files. Errors
// are dropped, as a missing file is the usual case.
void LineWriter::after_record() {
  if (settings_.kind_row.tampon && !settings_.dpath.empty()) {
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(settings_.dpath) / "tamponok.mem", ec);
    std::filesystem::remove(std::filesystem::path(settings_.dpath) / "TAMPONOK.MEM", ec);
  }
}

LineResult LineWriter::save() {
  // A wished line number holds for one save, so it is cleared however this one ends.
  struct Once {
    int& no;
    ~Once() { no = 0; }
  } once{wanted_no_};
  if (!server_) return save_steps(nullptr);
  // save_steps() alters both while it works; the copies let the entry be given back as the user
  // left it if the connection is lost.
  const Document doc = state_.doc;
  const Line line = state_.line;
  LineResult r;
  {
    ServerSave tx(*server_);
    if (auto st = tx.begin(); !st.is_ok())
      r = refuse(st.error().message);
    else
      r = save_steps(&tx, &doc, &line);
  }
  // Called after the block above has destroyed the transaction, so the connection is judged in its
  // final state.
  return lost_on_server(std::move(r), doc, line);
}

// Restores the document and line only when nothing was written and the connection is gone. Any
// other refusal returns unchanged. The notice of the lost link comes first, with the original
// message on the next line.
LineResult LineWriter::lost_on_server(LineResult r, const Document& doc, const Line& line) {
  if (r.written) return r;
  const rt::odbc::Connection* c = server_->sqs.connection();
  if (!c || c->connected()) return r;
  state_.doc = doc;
  state_.line = line;
  r.message = std::string(kLegaturaServerPierduta) + (r.message.empty() ? "" : "\n" + r.message);
  return r;
}

// Runs the refusals from the general to the particular before anything is numbered or written.
// `tx` is null for local tables; with a transaction, `doc` and `line` must be given too, as they
// are dereferenced for committed().
LineResult LineWriter::save_steps(ServerSave* tx, const Document* doc, const Line* line) {
  state_.line.fetr = line_kind();
  std::string blocked;
  // USTS() shows the message but returns only a flag, so the text is read again for the result.
  // When that finds none, as when the recipes folder was the one blocked, the general text is
  // used.
  if (USTS()) {
    (void)blocked_by_other(settings_.dpath, blocked);
    return refuse(blocked.empty() ? std::string(kOperatiaNu) : blocked);
  }
  if (!cantv()) return refuse(std::string(kCantitatePreaMare));
  if (needs_qmatnou() && !hooks_->qmatnou(state_, 0)) {
    messages_.ww(-1, kNuSaInregistrat);
    return refuse(std::string(kNuSaInregistrat));
  }
  // The mark of a new document's first line, released on every path out.
  data::NetworkMark mark(status_, settings_.dpath);
  if (state_.doc.first) {
    // The number is asked for after the mark is taken, and the mark is held until the first line
    // has been saved or refused.
    if (!mark.take(kAdaugareDocumentNou)) return refuse(std::string(kOperatiaNu));
    auto numbered = hooks_->new_document(state_);
    if (!numbered) return refuse(numbered.error().message);
    if (!*numbered) return refuse(std::string(kNuSaInregistrat));
    // The new document's header stands only with its first line, removed inside the mark.
    LineResult first = save_recorded();
    if (!first.written) hooks_->first_line_refused(state_);
    // On the server the header and its first line stand together, committed inside the mark.
    if (tx) return committed(std::move(first), *tx, *doc, *line);
    return first;
  }
  if (tx) return committed(save_recorded(), *tx, *doc, *line);
  return save_recorded();
}

// The part of a save that writes. The server path branches off before the intent, which serves
// local tables only.
LineResult LineWriter::save_recorded() {
  LineResult r;
  auto before = hooks_->before_stock(state_);
  if (!before) return refuse(before.error().message);
  if (!*before) return refuse(std::string(kNuSaInregistrat));
  if (server_) return record_on_server(std::move(r));
  if (auto st = begin_step('s', nullptr); !st.is_ok()) {
    hooks_->line_not_recorded(state_);
    return refuse(st.error().message);
  }
  // Ends the step on every way out. Since `fail` takes the stock moves back before the function
  // returns, the step is still active during that undo, and a kill in the middle of it can still
  // be repaired.
  struct EndStep {
    LineWriter* w;
    ~EndStep() { w->end_step(); }
  } end_step_on_exit{this};
  auto moved = stock_.actstoc(&r.moved);
  if (!moved || !*moved) hooks_->line_not_recorded(state_);
  if (!moved) return refuse(moved.error().message);
  if (!*moved) return refuse(std::string(kNuSaInregistrat));

  // A transfer's two records are written under the line table's file lock: no station sees
  // the issuing half without its receiving half, or changes or deletes the one alone.
  std::optional<AppendLock> halves_lock;
  // Used for failures after the stock has moved: it tells the hooks, drops the settlement and
  // takes the journalled moves back, in that order.
  auto fail = [&](const rt::Error& e) {
    halves_lock.reset();  // the stock's moves taken back wait for no lock of ours
    hooks_->line_not_recorded(state_);
    stock_.settlement().abandon(state_);
    (void)stock_.undo(r.moved);
    return refuse(e.message);
  };
  auto key = data::doc_key(state_.line.fetr, state_.doc.fldo, state_.doc.nrdo, 3);
  if (!key) return fail(key.error());
  auto values = record_values(state_.line, false);
  if (!values) return fail(values.error());
  if (transfer_halves(state_.doc.fetr, false)) {
    auto found = session_.find(settings_.line_alias);
    if (!found) return fail(found.error());
    halves_lock.emplace(**found);
    if (auto st = halves_lock->take(); !st.is_ok()) return fail(st.error());
  }
  // The wished number is passed along, but the number returned is the one that counts and goes
  // into the line and the receiving half.
  auto no = data::ifmu(session_, settings_.line_alias, *key, settings_.line_tag, *values,
                       settings_.lock_wait, wanted_no_);
  if (!no) return fail(no.error());
  state_.line.no = *no;
  // The issuing record is already written, so a failure here becomes a message on a line that
  // still counts as written.
  if (auto st = stock_.settlement().recorded(state_, *no); !st.is_ok())
    r.message = st.error().message;
  if (transfer_halves(state_.doc.fetr, false)) {
    if (auto st = append_receiving(*no); !st.is_ok()) {
      // The issuing half stands alone: it goes as a removed record.
      auto found = session_.find(settings_.line_alias);
      if (found) {
        // Only the line's number is known here, not its record, so the issuing half is looked up
        // again by its full key.
        auto k = data::line_key(state_.line.fetr, state_.doc.fldo, state_.doc.nrdo, *no, 3);
        rt::WorkArea& w = **found;
        KeepOrder keep(w);
        if (k && w.set_order(settings_.line_tag).is_ok()) {
          auto hit = w.seek(rt::Value::character(*k));
          if (hit && *hit) {
            Half h;
            h.recno = w.recno();
            h.line.fetr = state_.line.fetr;
            (void)mark_removed(h);
          }
        }
      }
      return fail(st.error());
    }
  }
  // Released before the totals are written, so other stations do not wait on the line table for
  // that.
  halves_lock.reset();
  return recorded(std::move(r), *no, Recorded::Saved);
}

// Gives the old line's stock back, moves the new line's, then rewrites the records in place. A
// receipt changed from 5 to 2 on a row of 12 goes to 7 and then to 9. The state must already hold
// the new line, as load() or the caller left it.
LineResult LineWriter::change(int32_t recno) {
  if (server_) {
    const Document doc = state_.doc;
    const Line line = state_.line;
    ServerSave tx(*server_);
    if (auto st = tx.begin(); !st.is_ok()) return refuse(st.error().message);
    return committed(change_on_server(recno), tx, doc, line);
  }
  // Declared first and so released last: the records stay locked until the step has ended.
  std::vector<std::unique_ptr<RecordLock>> locks;
  auto halves = settled_halves(recno, locks);
  if (!halves) return refuse(halves.error().message);
  if (USTS()) return refuse(std::string(kOperatiaNu));
  if (!cantv()) return refuse(std::string(kCantitatePreaMare));
  // A change is a correction: the old line's stock comes back first, so it never warns.
  const bool kor = state_.doc.kor;
  state_.doc.kor = true;
  struct Restore {
    State& s;
    bool kor;
    ~Restore() { s.doc.kor = kor; }
  } restore{state_, kor};
  state_.line.fetr = line_kind();
  LineResult r;
  auto unsettled = stock_.settlement().unsettle(state_, halves->front().line);
  if (!unsettled) return refuse(unsettled.error().message);
  if (!*unsettled) return refuse(std::string(kNuSaInregistrat));
  // The settlement was undone just above, so a step that cannot begin must have that unwound
  // before the refusal.
  if (auto st = begin_step('c', &*halves); !st.is_ok()) {
    stock_.settlement().unwound(state_);
    return refuse(st.error().message);
  }
  struct EndStep {
    LineWriter* w;
    ~EndStep() { w->end_step(); }
  } end_step_on_exit{this};
  // Any failure after the step has begun comes through here, because the journal may by then hold
  // moves of both the old line and the new.
  auto fail = [&](std::string message) {
    stock_.settlement().abandon(state_);
    stock_.settlement().unwound(state_);
    (void)stock_.undo(r.moved);
    r.moved.clear();
    return refuse(std::move(message));
  };
  auto back = reverse(*halves, r.moved);
  if (!back) return fail(back.error().message);
  auto moved = stock_.actstoc(&r.moved);
  if (!moved) return fail(moved.error().message);
  if (!*moved) return fail(std::string(kNuSaInregistrat));

  auto found = session_.find(settings_.line_alias);
  if (!found) return fail(found.error().message);
  rt::WorkArea& w = **found;
  // Both records are read before either is rewritten, so that a failure on the second can put the
  // first back.
  std::vector<rt::NameValues> old;
  for (const Half& h : *halves) {
    if (auto st = w.go(h.recno); !st.is_ok()) return fail(st.error().message);
    auto values = w.scatter();
    if (!values) return fail(values.error().message);
    old.push_back(std::move(*values));
  }
  for (size_t i = 0; i < halves->size(); ++i) {
    // The first record gets the line's own values, the second of a transfer the receiving side's.
    auto values = record_values(state_.line, i > 0);
    rt::Status st = values ? rewrite((*halves)[i], *values) : rt::Status(values.error());
    if (!st.is_ok()) {
      for (size_t j = 0; j < i; ++j) (void)rewrite((*halves)[j], old[j]);
      return fail(st.error().message);
    }
  }
  // The number comes from the stored record, not from the state: a change keeps the line's place
  // in the document.
  const int changed_no = static_cast<int>(halves->front().line.no.to_int64());
  if (auto st = stock_.settlement().recorded(state_, changed_no); !st.is_ok())
    r.message = st.error().message;
  return recorded(std::move(r), changed_no, Recorded::Changed);
}

// A delete is the first half of a change: the old stock effect is reversed, and the records are
// then marked removed instead of rewritten. The state's line plays no part in the quantities,
// which come from the stored records.
LineResult LineWriter::remove(int32_t recno) {
  if (server_) {
    const Document doc = state_.doc;
    const Line line = state_.line;
    ServerSave tx(*server_);
    if (auto st = tx.begin(); !st.is_ok()) return refuse(st.error().message);
    return committed(remove_on_server(recno), tx, doc, line);
  }
  std::vector<std::unique_ptr<RecordLock>> locks;
  auto halves = settled_halves(recno, locks);
  if (!halves) return refuse(halves.error().message);
  if (USTS()) return refuse(std::string(kOperatiaNu));
  auto unsettled = stock_.settlement().unsettle(state_, halves->front().line);
  if (!unsettled) return refuse(unsettled.error().message);
  if (!*unsettled) return refuse(std::string(kNuSaInregistrat));
  if (auto st = begin_step('r', &*halves); !st.is_ok()) {
    stock_.settlement().unwound(state_);
    return refuse(st.error().message);
  }
  struct EndStep {
    LineWriter* w;
    ~EndStep() { w->end_step(); }
  } end_step_on_exit{this};
  LineResult r;
  auto back = reverse(*halves, r.moved);
  if (!back) {
    stock_.settlement().unwound(state_);
    (void)stock_.undo(r.moved);
    return refuse(back.error().message);
  }
  for (size_t i = 0; i < halves->size(); ++i) {
    if (auto st = mark_removed((*halves)[i]); !st.is_ok()) {
      auto found = session_.find(settings_.line_alias);
      // The earlier half of a transfer was already removed, so it is recalled and given its
      // lower-case kind again; otherwise the transfer would be left with one record.
      for (size_t j = 0; j < i && found; ++j) {
        rt::WorkArea& w = **found;
        if (w.go((*halves)[j].recno).is_ok()) {
          (void)w.recall();
          (void)w.replace({{"fetr", rt::Value::character((*halves)[j].line.fetr)}});
        }
      }
      stock_.settlement().unwound(state_);
      (void)stock_.undo(r.moved);
      return refuse(st.error().message);
    }
  }
  return recorded(std::move(r), static_cast<int>(halves->front().line.no.to_int64()),
                  Recorded::Removed);
}

// Removes a line by its number within the document, not by its record. Local tables need the
// record, so it is found by key first; with a server the number is handed to remove() as it is.
// The hook is told only when the removal was written.
LineResult LineWriter::take_back(int no) {
  int32_t recno = no;
  if (!server_) {
    auto found = session_.find(settings_.line_alias);
    if (!found) return refuse(found.error().message);
    rt::WorkArea& w = **found;
    KeepOrder keep(w);
    auto k = data::line_key(line_kind(), state_.doc.fldo, state_.doc.nrdo, no, 3);
    if (!k) return refuse(k.error().message);
    if (auto st = w.set_order(settings_.line_tag); !st.is_ok()) return refuse(st.error().message);
    auto hit = w.seek(rt::Value::character(*k));
    if (!hit) return refuse(hit.error().message);
    if (!*hit) return refuse(fmt::format("{}: there is no line {}", w.dbf(), *k));
    recno = w.recno();
  }
  LineResult r = remove(recno);
  if (r.written) hooks_->line_not_recorded(state_);
  return r;
}

// Fills the state's line from a record by matching column names to the state's names. The form and
// document number are skipped, so the caller must have set the document already. A null column
// keeps the default of an empty line. If a value cannot be read or set, the former line is put
// back.
rt::Status LineWriter::load(int32_t recno) {
  auto found = session_.find(settings_.line_alias);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  if (auto st = w.go(recno); !st.is_ok()) return st;
  Line l;
  const Line saved = state_.line;
  state_.line = Line{};
  for (size_t i = 0; i < w.fcount(); ++i) {
    const std::string name = rt::ascii_lower(w.field(i));
    if (name == "fldo" || name == "nrdo" || !state_.get(name)) continue;
    auto v = w.value(i);
    if (!v) {
      state_.line = saved;
      return v.error();
    }
    if (v->is_null()) continue;
    if (name == "fetr") {
      l.fetr = lib::trimmed(v->text());
      continue;
    }
    // Integer columns are turned into numerics before they are handed to the state.
    rt::Value value = v->type() == rt::Type::Integer ? rt::Value::numeric(v->as_int()) : *v;
    if (auto st = state_.set(name, value); !st.is_ok()) {
      state_.line = saved;
      return rt::Error(st.error().number,
                       fmt::format("{} record {}: {}", w.dbf(), recno, st.error().message));
    }
  }
  state_.line.fetr = l.fetr;
  return rt::Status::ok();
}

// The other fields are loaded from the record, so that change() rewrites them with the values they
// had. The state's line is replaced even when the change is then refused.
LineResult LineWriter::edit_quantity(int32_t recno, const rt::Decimal& cant) {
  if (auto st = load(recno); !st.is_ok()) return refuse(st.error().message);
  state_.line.cant = cant;
  return change(recno);
}

// Each line is a save of its own: a refused one is counted with its message, and the lines after
// it are still tried. Lines saved earlier stay.
WriteResult LineWriter::save_all(const std::vector<Line>& lines) {
  WriteResult out;
  for (size_t i = 0; i < lines.size(); ++i) {
    state_.line = lines[i];
    out.add(i, save());
  }
  return out;
}

}  // namespace trans
