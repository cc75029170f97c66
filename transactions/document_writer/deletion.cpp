/*
 * Removes, cancels or corrects the document named by the shared state, in local work tables or,
 * once a server link is set, by SQL. A removal asks line_ids() for the lines, loads each one into
 * the state's line, and only then lets the reversal steps and the line writer act on it, since
 * they work from that state. The ids are record numbers locally and `No` values on the server, so
 * they must not outlive a switch between the two. The header comes last, so a local run that stops
 * early leaves it in place. Removal and cancelling answer with an error for a failure, false for a
 * refusal and true when done.
 */
#include "transactions/document_writer/deletion.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "data/documents/keys.h"
#include "data/sql/statement_text/names.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"
#include "transactions/document/kind_set.h"
#include "transactions/document/kinds.h"
#include "transactions/document_writer/area_place.h"
#include "transactions/document_writer/live_header.h"
#include "transactions/document_writer/server_document_open.h"
#include "transactions/line_writer/server_exec.h"
#include "transactions/line_writer/table_locks.h"

namespace trans {
namespace {

using lib::trimmed;

// The kinds a document's issuing lines are kept under locally.
std::vector<std::string> issuing_kinds(std::string_view ft) {
  const std::string k = trimmed(ft);
  // The match is on the exact lower-case kind: "ts" is looked up as "tso" and "tsk", "tr" as
  // "tro", while a kind such as "re" comes back as itself.
  if (k == "ts") return {"tso", "tsk"};
  if (k == "tr") return {"tro"};
  return {k};
}

// One ASCII capital is enough to answer true, which is how a removed document is recognised:
// mark_header_removed() turns "va" into "VA".
bool has_capitals(std::string_view ft) {
  return std::any_of(ft.begin(), ft.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The order is fixed by the statements below, which bind kind, `fldo` and number as ?p0, ?p1 and
// ?p2. The two texts are trimmed because a `binary` comparison also counts trailing spaces.
std::vector<rt::Value> doc_values(const Document& d) {
  return {rt::Value::character(trimmed(d.fetr)), rt::Value::character(trimmed(d.fldo)),
          rt::Value::numeric(d.nrdo)};
}

}  // namespace

// The session, messages, state and line writer are kept by reference, so they must outlive this
// object; only the settings are its own.
DocumentRemoval::DocumentRemoval(rt::Session& session, lib::Messages& messages, State& state,
                                 LineWriter& lines, RemovalSettings settings)
    : session_(session),
      messages_(messages),
      state_(state),
      lines_(lines),
      settings_(std::move(settings)) {}

rt::Result<std::vector<int32_t>> DocumentRemoval::line_ids() {
  return server_ ? server_ids() : local_ids();
}

// Walks the line table once per issuing kind with the key filter set to this document, skipping
// deleted records. That skip lets an interrupted removal run again over just the lines that
// remain. The failures inside are collected in `walked`, so the table's position is put back
// before any of them is returned.
rt::Result<std::vector<int32_t>> DocumentRemoval::local_ids() {
  rt::KeepSelected keep(session_);
  rt::WorkArea* a = session_.area(settings_.line_alias);
  if (!a)
    return rt::Error(rt::err::kNoTableInUse,
                     fmt::format("The lines {} are not open", settings_.line_alias));
  KeepOrder order(*a);
  const int32_t here = place_of(*a);
  std::vector<std::pair<int, int32_t>> found;  // line number, record
  rt::Status walked = [&]() -> rt::Status {
    if (auto st = a->set_order(settings_.line_tag); !st) return st;
    for (const std::string& k : issuing_kinds(state_.doc.fetr)) {
      auto key = data::doc_key(k, state_.doc.fldo, state_.doc.nrdo, 3);
      if (!key) return key.error();
      if (auto st = a->set_key(rt::Value::character(*key)); !st) return st;
      rt::Status r = [&]() -> rt::Status {
        if (auto st = a->go_top(); !st) return st;
        while (!a->eof()) {
          if (!a->deleted()) {
            auto no = a->value("no");
            if (!no) return no.error();
            found.emplace_back(no->as_int(), a->recno());
          }
          if (auto st = a->skip(1); !st) return st;
        }
        return {};
      }();
      // Cleared before the result is looked at, so that a failed walk does not leave the table
      // filtered to one document.
      a->clear_key();
      if (!r) return r;
    }
    return {};
  }();
  go_back(*a, here);
  if (!walked) return walked.error();
  // A transfer's lines were gathered kind by kind, so they are put in line order here; equal line
  // numbers fall back to the record number.
  std::sort(found.begin(), found.end());
  std::vector<int32_t> out;
  for (const auto& [no, recno] : found) out.push_back(recno);
  return out;
}

// `binary` makes the comparison case-sensitive, so kinds "re" and "RE" are different documents
// here. A first cell that is not a whole number is passed over without an error.
rt::Result<std::vector<int32_t>> DocumentRemoval::server_ids() {
  auto table = sql::backquoted(lines_.server_lines());
  if (!table) return table.error();
  auto r = server_exec(*server_,
                       "select `No` from " + *table +
                           " where binary `fetr` = ?p0 and binary `fldo` = ?p1 "
                           "and `nrdo` = ?p2 order by `No`",
                       doc_values(state_.doc));
  if (!r) return r.error();
  std::vector<int32_t> out;
  for (const auto& set : r->result_sets) {
    for (const auto& row : set.rows) {
      long long no = 0;
      if (!row.empty() && row[0].whole_number(no)) out.push_back(static_cast<int32_t>(no));
    }
  }
  return out;
}

rt::Result<bool> DocumentRemoval::remove() {
  // On the server the whole document goes in one transaction: every line with its stock and
  // settlement, and the header; a refusal, an error or a lost connection half-way leaves it
  // whole.
  std::optional<ServerSave> tx;
  if (server_) {
    tx.emplace(*server_);
    if (auto st = tx->begin(); !st) return st.error();
  }
  auto ids = line_ids();
  if (!ids) return ids.error();
  for (int32_t id : *ids) {
    if (auto st = load(id); !st) return st.error();
    // On the server the id already is the line number. Locally it is a record number, so the
    // number is taken from the line that load() has just read; for that reason the load must come
    // first.
    auto reversed =
        steps_->reverse_line(state_, server_ ? id : static_cast<int>(state_.line.no.to_int64()));
    if (!reversed) return reversed.error();
    if (!*reversed) return false;
    LineResult r = lines_.remove(id);
    if (!r.written) {
      if (!r.message.empty()) messages_.ww(-1, r.message);
      return false;
    }
  }
  if (server_) {
    auto table = sql::backquoted(lines_.server_lines());
    if (!table) return table.error();
    auto r = server_exec(*server_,
                         "delete from `fisdoc` where binary `fetr` = ?p0 and binary `fldo` = ?p1 "
                         "and `nrdo` = ?p2 and not exists (select 1 from " +
                             *table +
                             " t where "
                             "t.`fetr` = ?p0 and t.`fldo` = ?p1 and t.`nrdo` = ?p2)",
                         doc_values(state_.doc));
    if (!r) return r.error();
    // No deleted row has two possible reasons: lines are still there, or there was no header at
    // all. The count tells them apart: 1 refuses the removal, 0 lets it go on to the commit.
    if (r->affected_rows == 0) {
      // The header stays when another station added a line meanwhile: nothing of the
      // removal is kept (the transaction rolls back), and the clerk is told.
      auto left = server_exec(*server_,
                              "select count(*) from `fisdoc` where binary `fetr` = ?p0 and "
                              "binary `fldo` = ?p1 and `nrdo` = ?p2",
                              doc_values(state_.doc));
      if (!left) return left.error();
      long long n = 0;
      if (auto v = first_value(*left); v && v->whole_number(n) && n > 0) {
        messages_.ww(-1, kRemovalOverlapped);
        return false;
      }
    }
    if (auto c = server_commit(*server_); !c) return c.error();
    if (tx)
      if (auto c = tx->commit(); !c) return c.error();
    return true;
  }
  // Reached only when every local line is gone, so a refusal or error above leaves the header live
  // for another run.
  if (auto st = mark_header_removed(); !st) return st.error();
  if (settings_.compact) {
    auto n = settings_.compact();
    if (!n) return n.error();
  }
  return true;
}

// A header that is not found counts as success, since nothing is left to mark. The record lock is
// taken before the first write, and the capitals are written before the deletion, so a failed
// replace leaves the record undeleted.
rt::Status DocumentRemoval::mark_header_removed() {
  LiveHeader header(session_);
  auto found = header.seek(settings_.header_alias, settings_.header_tag, state_.doc.fetr,
                           state_.doc.fldo, state_.doc.nrdo);
  if (!found) return found.error();
  if (!*found) return {};
  rt::WorkArea* a = &header.area();
  RecordLock lock(*a, a->recno());
  if (auto st = lock.take(); !st) return st;
  rt::NameValues values = {{"fetr", rt::Value::character(rt::ascii_upper(state_.doc.fetr))}};
  // `ft` is optional in the header table and is put in capitals only when it holds text.
  if (a->table().field_index("ft")) {
    auto ft = a->value("ft");
    if (!ft) return ft.error();
    if (ft->is_text()) values.emplace_back("ft", rt::Value::character(rt::ascii_upper(ft->text())));
  }
  if (auto st = a->replace(values); !st) return st;
  return a->delete_records();
}

rt::Result<bool> DocumentRemoval::cancel() {
  if (server_) {
    auto r = server_exec(*server_, "call anuldoc1(?p0, ?p1, ?p2)", doc_values(state_.doc));
    if (!r) return r.error();
    if (auto c = server_commit(*server_); !c) return c.error();
  } else {
    auto ids = line_ids();
    if (!ids) return ids.error();
    // It finishes or leaves the lines as they were: the lines zeroed so far are written back
    // as they were read when a later line or the header cannot be written.
    std::vector<std::pair<int32_t, Line>> done;
    // Works backwards through the lines already zeroed, writing each saved copy through the line
    // writer. If the third line fails, the second is restored and then the first. A line that
    // cannot be restored gives a message and the others are still tried. The state's line ends up
    // empty.
    auto put_back = [&] {
      for (auto it = done.rbegin(); it != done.rend(); ++it) {
        state_.line = it->second;
        LineResult back = lines_.change(it->first);
        if (!back.written && !back.message.empty()) messages_.ww(-1, back.message);
      }
      state_.line = Line{};
    };
    for (int32_t id : *ids) {
      if (auto st = lines_.load(id); !st) {
        put_back();
        return st.error();
      }
      // The copy is taken before the quantity is zeroed, because it is the only source put_back()
      // has for the old value.
      const Line before = state_.line;
      state_.line.cant = rt::Decimal(0);
      LineResult r = lines_.change(id);
      if (!r.written) {
        if (!r.message.empty()) messages_.ww(-1, r.message);
        put_back();
        return false;
      }
      // Noted only after a successful write, so put_back() does not touch the line that failed.
      done.emplace_back(id, before);
    }
    if (auto st = set_cancelled_local(); !st) {
      put_back();
      return st.error();
    }
  }
  // The state is marked only after the tables were written, so a failed cancelling leaves its
  // `nota` and `codem` as they were.
  state_.doc.nota = std::string(kAnulat);
  state_.doc.codem = std::string(kAnl);
  return true;
}

// Both fields go in a single replace under the record lock; `codem` is left out when the table has
// no such field. A missing header is not an error, and the zeroed lines then stand.
rt::Status DocumentRemoval::set_cancelled_local() {
  LiveHeader header(session_);
  auto found = header.seek(settings_.header_alias, settings_.header_tag, state_.doc.fetr,
                           state_.doc.fldo, state_.doc.nrdo);
  if (!found) return found.error();
  if (!*found) return {};
  rt::WorkArea* a = &header.area();
  RecordLock lock(*a, a->recno());
  if (auto st = lock.take(); !st) return st;
  rt::NameValues values = {{"nota", rt::Value::character(std::string(kAnulat))}};
  if (a->table().field_index("codem")) {
    values.emplace_back("codem", rt::Value::character(std::string(kAnl)));
  }
  return a->replace(values);
}

// An id without a row on the server is an error and not an empty line, so a caller does not go on
// with the values of the line loaded before.
rt::Status DocumentRemoval::load(int32_t id) {
  if (!server_) return lines_.load(id);
  auto table = sql::backquoted(lines_.server_lines());
  if (!table) return table.error();
  auto r = server_exec(*server_, "select * from " + *table + " where `No` = ?p0",
                       {rt::Value::numeric(id)});
  if (!r) return r.error();
  if (r->result_sets.empty() || r->result_sets[0].rows.empty())
    return rt::Error(rt::err::kRecordOutOfRange,
                     fmt::format("{}: no line {}", lines_.server_lines(), id));
  const auto& set = r->result_sets[0];
  return into_line(state_, set.columns, set.rows[0]);
}

// `kor` is switched on only after the line was read, so a failed load does not open a correction.
rt::Status DocumentRemoval::begin_correction(int32_t id) {
  if (auto st = load(id); !st) return st;
  state_.doc.kor = true;
  return {};
}

// Sets `kor` itself, so it does not depend on begin_correction() having left it on, and clears it
// whether or not the line was written.
LineResult DocumentRemoval::correct(int32_t id) {
  state_.doc.kor = true;
  LineResult r = lines_.change(id);
  state_.doc.kor = false;
  return r;
}

ButtonResult DocumentRemoval::trpb1v(int button) {
  ButtonResult out;
  const Document& d = state_.doc;
  if (button == 1) {
    const bool to_client =
        ft_tip_cl(d.fetr) || ft_tip_cl1(d.fetr, d.td) || (is_kind(d.fetr, {"to", "ts"}) && d.tsc1);
    const bool for_stock = is_kind(d.fetr, {"cc"}) && d.ptstoc;
    // Both `ccod` and `dest` must be zero for a refusal; either one filled is enough. A "cc" with
    // `ptstoc` set passes with both at zero.
    if (to_client && !for_stock && d.ccod.is_zero() && d.dest.is_zero()) {
      out.message = std::string(kAlegetiClientul);
      messages_.ww(-1, out.message);
      return out;
    }
    // An automatic kind with no recorder set falls through and is saved as an ordinary line.
    if (state_.flags.fetraut && settings_.record_automatic) {
      out.done = settings_.record_automatic(state_);
      return out;
    }
    out.line = lines_.save();
    out.done = out.line.written;
    out.message = out.line.message;
    return out;
  }
  if (button == 2) {
    if (has_capitals(d.fetr)) return out;
    // Without a hub `done` stays false, but the focus is still chosen below.
    out.done = hub_ && hub_->print(state_);
    if (is_kind(d.fetr, {"cf", "fc", "rx"})) {
      out.focus = "furn";
    } else if (is_kind(d.fetr, {"cc", "va", "vr"})) {
      out.focus = "bene";
    } else {
      out.focus = "nrdo";
    }
    return out;
  }
  return out;
}

}  // namespace trans
