/*
 * Moves a document's header and lines to a new key, and counts a document's lines, by a local or a
 * server route depending on whether env.server is set. The local route first gathers record
 * numbers, then rewrites the header and the lines one record at a time, keeping the former values
 * so that a later failure can put them back. The server route does the same with two update
 * statements between begin and commit. Both find the document by its old key and run `within`
 * last.
 */
#include "printing/document_changes/document_rekey.h"

#include <fmt/format.h>

#include <memory>
#include <vector>

#include "data/documents/keys.h"
#include "data/sql/statement_text/names.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"
#include "transactions/document_writer/live_header.h"
#include "transactions/line_writer/server_exec.h"
#include "transactions/line_writer/table_locks.h"

namespace printing {
namespace {

// A null answer comes with `error` filled, which the callers return at once; on success `error` is
// left untouched.
rt::WorkArea* area_of(DocEnv& env, const std::string& alias, rt::Error& error) {
  rt::WorkArea* a = env.session.area(alias);
  if (!a) error = rt::Error(rt::err::kNoTableInUse, fmt::format("The table {} is not open", alias));
  return a;
}

rt::Error missing(const DocKey& k) {
  return rt::Error(rt::err::kEndOfFile, fmt::format("Documentul {} nu exista", key_text(k)));
}

// The kinds of a document's line records locally, issuing ones first: a transfer's line is
// two records, its issuing and its receiving half.
struct LineKinds {
  std::vector<std::string> issuing, receiving;
};
// The kind is trimmed before comparing. A kind other than ts and tr, such as va, is its own single
// issuing kind and has no receiving one.
LineKinds line_kinds(std::string_view header_kind) {
  const std::string k = lib::trimmed(header_kind);
  if (k == "ts") return {{"tso", "tsk"}, {"tsi", "tsb"}};
  if (k == "tr") return {{"tro"}, {"tri"}};
  return {{k}, {}};
}

// The records of the live lines of `k` with line kind `kind`, in key order.
rt::Status local_lines_of(rt::WorkArea& a, const std::string& tag, const DocKey& k,
                          const std::string& kind, std::vector<int32_t>& out) {
  trans::KeepOrder order(a);
  if (auto st = a.set_order(tag); !st) return st;
  auto key = data::doc_key(kind, k.fldo, k.nrdo, 3);
  if (!key) return key.error();
  if (auto st = a.set_key(rt::Value::character(*key)); !st) return st;
  // The walk sits in a lambda so that the key set above is cleared on its error paths too; a key
  // left on the area would narrow later reads of the table.
  rt::Status walked = [&]() -> rt::Status {
    if (auto st = a.go_top(); !st) return st;
    while (!a.eof()) {
      // Only record numbers are gathered here. Rewriting a key field during the walk would move
      // the record within the active order and make the next skip land elsewhere.
      if (!a.deleted()) out.push_back(a.recno());
      if (auto st = a.skip(1); !st) return st;
    }
    return rt::Status::ok();
  }();
  a.clear_key();
  return walked;
}

// The records of the document's lines: the issuing ones only, or both halves.
rt::Result<std::vector<int32_t>> local_lines(rt::WorkArea& a, const std::string& tag,
                                             const DocKey& k, bool both_halves) {
  const LineKinds kinds = line_kinds(k.fetr);
  std::vector<int32_t> out;
  for (const std::string& kind : kinds.issuing) {
    if (auto st = local_lines_of(a, tag, k, kind, out); !st) return st.error();
  }
  if (both_halves) {
    for (const std::string& kind : kinds.receiving) {
      if (auto st = local_lines_of(a, tag, k, kind, out); !st) return st.error();
    }
  }
  return out;
}

// One record rewritten under its lock; its former values of the same fields go to `old`.
rt::Status rewrite(rt::WorkArea& a, int32_t recno, const rt::NameValues& values,
                   std::vector<std::pair<int32_t, rt::NameValues>>& old) {
  // The lock comes before the read, so the values saved for the undo are the ones this write
  // replaces.
  trans::RecordLock lock(a, recno);
  if (auto st = lock.take(); !st) return st;
  if (auto st = a.go(recno); !st) return st;
  std::vector<std::string> names;
  for (const auto& [n, v] : values) names.push_back(n);
  auto before = a.scatter(names, true);
  if (!before) return before.error();
  if (auto st = a.replace(values); !st) return st;
  // Saved once the replace has succeeded but before the flush, so a record whose flush fails is
  // also put back by take_back.
  old.emplace_back(recno, std::move(*before));
  return a.flush();
}

// Restores the saved records from last to first, each under its own lock. A record that cannot be
// locked or reached is passed over and the rest are still tried; errors are dropped because the
// caller returns the one that started the undo.
void take_back(rt::WorkArea& a, std::vector<std::pair<int32_t, rt::NameValues>>& old) {
  for (auto it = old.rbegin(); it != old.rend(); ++it) {
    trans::RecordLock lock(a, it->first);
    if (!lock.take() || !a.go(it->first)) continue;
    (void)a.replace(it->second);
    (void)a.flush();
  }
  old.clear();
}

rt::NameValues header_key(const DocKey& k, std::string_view fetr) {
  return {{"fetr", rt::Value::character(std::string(fetr))},
          {"fldo", rt::Value::character(k.fldo)},
          {"nrdo", rt::Value::numeric(k.nrdo)}};
}

rt::Status rekey_local(DocEnv& env, const Rekey& r, const std::function<rt::Status()>& within) {
  rt::KeepSelected keep(env.session);
  rt::Error error;
  rt::WorkArea* h = area_of(env, env.header_alias, error);
  if (!h) return error;
  rt::WorkArea* l = area_of(env, env.line_alias, error);
  if (!l) return error;
  int32_t header_rec = 0;
  {
    trans::KeepOrder order(*h);
    if (auto st = h->set_order(env.tag); !st) return st;
    auto key = data::doc_key(r.from.fetr, r.from.fldo, r.from.nrdo);
    if (!key) return key.error();
    auto found = trans::seek_live(*h, *key);
    if (!found) return found.error();
    if (!*found) return missing(r.from);
    // The record number is kept because the header is found by its old key here but rewritten
    // later, by number.
    header_rec = h->recno();
  }
  // Both halves are asked for, as each record carries the document's form and number: a tr
  // document of two lines gives four records, two tro and two tri. They are collected before the
  // first write.
  auto lines = local_lines(*l, env.tag, r.from, true);
  if (!lines) return lines.error();

  std::vector<std::pair<int32_t, rt::NameValues>> old_header, old_lines;
  // Undoes in the reverse order of the writes, lines before header, and hands the status back so
  // that a failing step can return it directly.
  auto undo = [&](rt::Status st) {
    take_back(*l, old_lines);
    take_back(*h, old_header);
    return st;
  };
  rt::NameValues hv = header_key(r.to, r.to.fetr);
  for (const auto& nv : r.header) hv.push_back(nv);
  {
    // Checked and taken in one step: a new header of another station waits for the lock.
    trans::AppendLock claimed(*h);
    // Without a claim the append lock is not taken, and the header is rewritten under its record
    // lock alone.
    if (r.claim) {
      if (auto st = claimed.take(); !st) return st;
      auto why = r.claim();
      // A claim can say no in two ways, by an error or by a non-empty text. Both return without
      // undo, since no record has been written yet.
      if (!why) return why.error();
      if (!why->empty()) return rt::Error(rt::err::kUniquenessViolated, *why);
    }
    if (auto st = rewrite(*h, header_rec, hv, old_header); !st) return undo(st);
  }
  // Each line keeps its own kind (a transfer's halves theirs) unless the lines get a new one.
  rt::NameValues lv = {{"fldo", rt::Value::character(r.to.fldo)},
                       {"nrdo", rt::Value::numeric(r.to.nrdo)}};
  if (!r.line_fetr.empty()) lv.emplace_back("fetr", rt::Value::character(r.line_fetr));
  for (int32_t rec : *lines) {
    // When the third line fails, old_lines holds the first two; they are restored, then the
    // header. A line that failed in its flush is in old_lines as well.
    if (auto st = rewrite(*l, rec, lv, old_lines); !st) return undo(st);
  }
  if (within) {
    if (auto st = within(); !st) return undo(st);
  }
  return rt::Status::ok();
}

rt::Status rekey_server(DocEnv& env, const Rekey& r, const std::function<rt::Status()>& within) {
  // Both table names are quoted before the transaction begins, so a name that is refused returns
  // without opening one.
  auto header = sql::backquoted(env.header_alias);
  if (!header) return header.error();
  auto lines = sql::backquoted(env.line_alias);
  if (!lines) return lines.error();
  // Shared by both updates. Placeholders p0 to p2 are the old key, so the value lists hv and lvals
  // must each start with the old kind, form and number in that order.
  const std::string where = "`fetr` = ?p0 and `fldo` = ?p1 and `nrdo` = ?p2";

  trans::ServerSave tx(*env.server);
  if (auto st = tx.begin(); !st) return st;
  std::vector<rt::Value> hv = {rt::Value::character(r.from.fetr), rt::Value::character(r.from.fldo),
                               rt::Value::numeric(r.from.nrdo)};
  std::string set;
  auto add = [&](const std::string& name, const rt::Value& v) -> rt::Status {
    auto col = sql::backquoted(name);
    if (!col) return col.error();
    // The placeholder number is the size of hv before the value is pushed, so text and values stay
    // in step: the new kind gets p3, the form p4, the number p5 and the first further header field
    // p6. Pushing first would shift each by one.
    set += fmt::format("{}{} = ?p{}", set.empty() ? "" : ", ", *col, hv.size());
    hv.push_back(v);
    return rt::Status::ok();
  };
  for (const auto& [n, v] : header_key(r.to, r.to.fetr)) {
    if (auto st = add(n, v); !st) return st;
  }
  for (const auto& [n, v] : r.header) {
    if (auto st = add(n, v); !st) return st;
  }
  auto hu =
      trans::server_exec(*env.server, "update " + *header + " set " + set + " where " + where, hv);
  if (!hu) return hu.error();
  // With no header under the old key the function ends here, before the lines are touched.
  if (hu->affected_rows < 1) return missing(r.from);
  // The server keeps a transfer's line once, with the header's kind; its receiving half
  // follows it through the triggers.
  std::vector<rt::Value> lvals = {rt::Value::character(r.from.fetr),
                                  rt::Value::character(r.from.fldo),
                                  rt::Value::numeric(r.from.nrdo), rt::Value::character(r.to.fldo),
                                  rt::Value::numeric(r.to.nrdo)};
  std::string lset = "`fldo` = ?p3, `nrdo` = ?p4";
  // The new kind is the sixth value, hence p5; without it the list stays at five and the kind
  // column is left out of the update.
  if (!r.line_fetr.empty()) {
    lset += ", `fetr` = ?p5";
    lvals.push_back(rt::Value::character(r.line_fetr));
  }
  auto lu = trans::server_exec(*env.server, "update " + *lines + " set " + lset + " where " + where,
                               lvals);
  // Only an error stops the move; the number of changed lines is not checked, so a document
  // without lines is moved too.
  if (!lu) return lu.error();
  if (within) {
    if (auto st = within(); !st) return st;
  }
  return tx.commit();
}

}  // namespace

std::string key_text(const DocKey& k) {
  return fmt::format("{} {} {}", lib::trimmed(k.fetr), lib::trimmed(k.fldo), k.nrdo.to_string(0));
}

// The server link alone picks the route. `claim` is consulted only by the local one.
rt::Status rekey(DocEnv& env, const Rekey& r, const std::function<rt::Status()>& within) {
  return env.server ? rekey_server(env, r, within) : rekey_local(env, r, within);
}

rt::Result<int> line_count(DocEnv& env, const DocKey& k) {
  if (env.server) {
    auto lines = sql::backquoted(env.line_alias);
    if (!lines) return lines.error();
    auto n = trans::server_exec(
        *env.server,
        "select count(*) from " + *lines + " where `fetr` = ?p0 and `fldo` = ?p1 and `nrdo` = ?p2",
        {rt::Value::character(k.fetr), rt::Value::character(k.fldo), rt::Value::numeric(k.nrdo)});
    if (!n) return n.error();
    // Starts at zero, so a reply without a value counts as no lines.
    long long count = 0;
    if (auto v = trans::first_value(*n)) (void)v->whole_number(count);
    return static_cast<int>(count);
  }
  rt::KeepSelected keep(env.session);
  rt::Error error;
  rt::WorkArea* l = area_of(env, env.line_alias, error);
  if (!l) return error;
  // Only issuing records are counted: a tr document with two tro and two tri records answers 2.
  auto recs = local_lines(*l, env.tag, k, false);
  if (!recs) return recs.error();
  return static_cast<int>(recs->size());
}

}  // namespace printing
