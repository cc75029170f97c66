// Record changes of a work area: APPEND BLANK, REPLACE, DELETE / RECALL, BLANK, SCATTER /
// GATHER, PACK / ZAP and ALTER TABLE; each goes to the buffer or straight to the table.
#include <fmt/format.h>

#include "runtime/session/session.h"
#include "runtime/session/work_area.h"
#include "runtime/value/ascii.h"

namespace rt {

namespace {

// These two errors mean that the lock was refused; rlock and flock turn them into a plain false,
// while any other error is returned as an error.
bool lock_refused(const Error& e) {
  return e.number == err::kRecordInUse || e.number == err::kLockFailed;
}

}  // namespace

// The change always runs on a copy. Without buffering, the record is read, changed and written
// back at once; with buffering only the row's `now` image is updated and the table waits for
// commit_row.
Status WorkArea::edit_current(const std::function<Status(dbf::Record&)>& change) {
  // The platform ignores a change at EOF.
  if (eof_) return Status::ok();
  if (buffering_ == Buffering::None) {
    dbf::Record rec;
    const uint32_t r = static_cast<uint32_t>(recno_);
    // A lock is taken only where neither the record nor the whole file is locked already, so the
    // unlock after the write never drops a lock the user had before.
    const bool took = table().mode() == dbf::OpenMode::Shared && !table().holds_record_lock(r) &&
                      !table().holds_file_lock();
    if (took) {
      if (Status s = table().lock_record(r); !s) return note(s);
    }
    // The change applies to the record as it is now, so that another user's change of
    // other fields is kept.
    Status s = table().read(r, rec);
    // Each step runs only if the one before it succeeded, so a failed change writes nothing, yet
    // control still reaches the unlock below.
    if (s) s = change(rec);
    if (s) s = table().write(rec);
    if (took) table().unlock_record(r);
    ++open_->writes;
    if (!s) return note(s);
    // The area's own copy is replaced only after a successful write; on failure rec_ stays as it
    // was.
    rec_ = rec;
    record_changed();
    return Status::ok();
  }
  BufferedRow* row = buffer_.find(recno_);
  if (row == nullptr) {
    bool locked = false;
    // Pessimistic modes lock at the first edit of a row. Appended rows have negative numbers and
    // no record in the table yet, so there is nothing to lock for them.
    if (is_pessimistic(buffering_) && recno_ > 0) {
      const uint32_t r = static_cast<uint32_t>(recno_);
      if (!table().holds_record_lock(r)) {
        if (Status s = table().lock_record(r); !s) return note(s);
        locked = true;
      }
      // Under the lock the record is read again: that is what the commit compares with.
      if (Status s = table().read(r, rec_); !s) {
        if (locked) table().unlock_record(r);
        return note(s);
      }
      record_changed();
    }
    // The row is started from rec_, so the fresh read under the lock has to come first. `locked`
    // stays false for a lock that was already held, and commit_row then leaves that lock in place.
    row = &buffer_.touch(recno_, rec_);
    row->locked_by_us = locked;
  }
  dbf::Record edited = row->now;
  if (Status s = change(edited); !s) return note(s);
  row->now = std::move(edited);
  rec_ = row->now;
  record_changed();
  return Status::ok();
}

Status WorkArea::append_blank() { return append_record(table().blank()); }

Status WorkArea::append_record(dbf::Record rec) {
  // The append moves the area to another row, so the row being left is dealt with first; if that
  // fails, nothing is appended.
  if (Status s = commit_if_row_left(); !s) return note(s);
  if (buffering_ == Buffering::None) {
    ++open_->writes;
    if (Status s = table().append(rec); !s) return note(s);
    rec_ = rec;
    recno_ = static_cast<int32_t>(rec.recno);
  } else {
    // A buffered row gets a temporary number from the buffer. commit_row swaps it for the real
    // record number once the table has appended the row.
    BufferedRow& row = buffer_.append(rec);
    rec_ = row.now;
    recno_ = row.recno;
  }
  record_changed();
  // The new row is now the current one. With eof_ still set, edit_current would ignore the changes
  // that follow.
  eof_ = bof_ = false;
  return note(follow_relations());
}

namespace {}  // namespace

// While a row is buffered, memo text is kept in the row's `memos` by field index, and commit_row
// passes it to the table later. Other fields, and memos without a buffered row, go through the
// table into `rec`.
Status WorkArea::set_field(dbf::Record& rec, size_t i, const Value& v) {
  if (buffering_ != Buffering::None && table().field(i).is_memo()) {
    if (BufferedRow* row = buffer_.find(recno_)) {
      // The type is checked here because the table doesn't see the value until the commit; a
      // number for a memo field is thus reported at the change itself.
      if (!v.is_null() && !v.is_text())
        return Error(err::kDataTypeMismatch, fmt::format("Memo field '{}' of '{}' takes text",
                                                         table().field(i).name, alias_));
      row->memos[i] = v.is_null() ? v : Value::memo(v.text());
      record_changed();
      return Status::ok();
    }
  }
  return table().set(rec, i, v);
}

// The pointer leads into the buffered row. It must not be kept across a commit or revert, since
// both erase the row.
const Value* WorkArea::pending_memo(size_t i) const {
  if (buffer_.empty() || eof_) return nullptr;
  const BufferedRow* row = buffer_.find(recno_);
  if (row == nullptr) return nullptr;
  auto it = row->memos.find(i);
  return it == row->memos.end() ? nullptr : &it->second;
}

Status WorkArea::replace(const NameValues& values, const Scope& scope) {
  // All names are checked before the first record is touched, so an unknown name can't leave a
  // scope half replaced. This also lets the lambda below use the field index without checking it
  // again.
  for (const auto& [name, v] : values)
    if (!field_index(name))
      return note(Error(err::kFieldNotFound,
                        fmt::format("Field '{}' is not found in '{}'", ascii_upper(name), alias_)));
  return for_each(scope, false, [&]() -> Result<bool> {
    Status s = edit_current([&](dbf::Record& rec) -> Status {
      for (const auto& [name, v] : values)
        if (Status e = set_field(rec, *field_index(name), v); !e) return e;
      return Status::ok();
    });
    if (!s) return s;
    return true;
  });
}

Status WorkArea::replace_expr(const std::vector<std::pair<std::string, std::string>>& assigns,
                              const Scope& scope) {
  // Names and expressions are resolved once, ahead of the loop; one that can't be bound ends the
  // command with no record changed.
  std::vector<std::pair<size_t, BoundExpression>> bound;
  for (const auto& [name, text] : assigns) {
    auto i = field_index(name);
    if (!i)
      return note(Error(err::kFieldNotFound,
                        fmt::format("Field '{}' is not found in '{}'", ascii_upper(name), alias_)));
    auto b = bind(text);
    if (!b) return note(b.status());
    bound.emplace_back(*i, std::move(*b));
  }
  return for_each(scope, false, [&]() -> Result<bool> {
    // Every expression sees the record as it was before this REPLACE changed it.
    std::vector<Value> vals;
    // With a = 1 and b = 2, replacing a with b and b with a gives vals {2, 1} and so a = 2, b = 1.
    // Evaluating and storing in one pass would leave both at 2.
    for (auto& [i, e] : bound) {
      Session::BindScope sc(session_, number_);
      auto v = e.eval(session_.settings());
      if (!v) return v.status();
      vals.push_back(std::move(*v));
    }
    Status s = edit_current([&](dbf::Record& rec) -> Status {
      for (size_t k = 0; k < bound.size(); ++k)
        if (Status e = set_field(rec, bound[k].first, vals[k]); !e) return e;
      return Status::ok();
    });
    if (!s) return s;
    return true;
  });
}

// Deleting only sets the mark in the record's first byte: '*' is deleted, a space is not. The
// field data stays, which is what lets recall undo it.
Status WorkArea::delete_records(const Scope& scope) {
  return for_each(scope, false, [&]() -> Result<bool> {
    Status s = edit_current([](dbf::Record& rec) {
      rec.bytes[0] = '*';
      return Status::ok();
    });
    if (!s) return s;
    return true;
  });
}

Status WorkArea::recall(const Scope& scope) {
  return for_each(scope, false, [&]() -> Result<bool> {
    Status s = edit_current([](dbf::Record& rec) {
      rec.bytes[0] = ' ';
      return Status::ok();
    });
    if (!s) return s;
    return true;
  });
}

Status WorkArea::blank() {
  return edit_current([&](dbf::Record& rec) {
    // The blank record brings its own mark and number, so both are saved and put back: a deleted
    // record stays deleted, and the result still belongs to the same record.
    const char mark = rec.bytes[0];
    const uint32_t r = rec.recno;
    rec = table().blank();
    rec.bytes[0] = mark;
    rec.recno = r;
    return Status::ok();
  });
}

// With `blank` the values come from an empty record and the current one isn't consulted. Names are
// returned in lower case, in field order or in the order of the list given.
Result<NameValues> WorkArea::scatter(const std::vector<std::string>& fields, bool memo,
                                     bool blank) const {
  const dbf::Record empty = blank ? table().blank() : dbf::Record();
  const dbf::Record& src = blank ? empty : rec_;
  NameValues out;
  auto add = [&](size_t i) -> Status {
    auto v = blank ? table().value(src, i) : value(i);
    if (!v) return v.status();
    out.emplace_back(ascii_lower(table().field(i).name), std::move(*v));
    return Status::ok();
  };
  if (fields.empty()) {
    for (size_t i = 0; i < fcount(); ++i) {
      if (table().field(i).is_memo() && !memo) continue;
      if (Status s = add(i); !s) return s;
    }
    return out;
  }
  // The `memo` flag counts only when no list is given; a memo field named here is returned
  // whatever the flag says.
  for (const std::string& f : fields) {
    auto i = field_index(f);
    if (!i)
      return Error(err::kFieldNotFound,
                   fmt::format("Field '{}' is not found in '{}'", ascii_upper(f), alias_));
    if (Status s = add(*i); !s) return s;
  }
  return out;
}

// Names that aren't fields are skipped without an error, unlike in replace, so the values may hold
// more than the table does. All fields go through one edit_current call and so one write.
Status WorkArea::gather(const NameValues& values, bool memo) {
  return edit_current([&](dbf::Record& rec) -> Status {
    for (const auto& [name, v] : values) {
      auto i = field_index(name);
      if (!i) continue;
      if (table().field(*i).is_memo() && !memo) continue;
      if (Status s = set_field(rec, *i, v); !s) return s;
    }
    return Status::ok();
  });
}

Status WorkArea::pack() {
  // Packing renumbers the records, while buffered rows are found by record number, so none may be
  // pending.
  if (!buffer_.empty())
    return note(Error(err::kPendingChanges,
                      fmt::format("Table buffer for '{}' contains uncommitted changes", alias_)));
  ++open_->writes;
  if (Status s = table().pack(); !s) return note(s);
  return go_top();
}

Status WorkArea::zap() {
  if (!buffer_.empty())
    return note(Error(err::kPendingChanges,
                      fmt::format("Table buffer for '{}' contains uncommitted changes", alias_)));
  ++open_->writes;
  if (Status s = table().zap(); !s) return note(s);
  return go_top();
}

Status WorkArea::refill(const std::function<Status()>& fill) {
  if (!buffer_.empty())
    return note(Error(err::kPendingChanges,
                      fmt::format("Table buffer for '{}' contains uncommitted changes", alias_)));
  ++open_->writes;
  dbf::Table& t = table();
  // The hooks are held before the zap and released after the fill, whether or not those two
  // succeeded; a return between the calls would leave them held.
  if (Status s = t.hold_hooks(); !s) return note(s);
  Status filled = t.zap();
  const bool emptied = static_cast<bool>(filled);
  if (emptied) filled = fill();
  const Status tagged = t.release_hooks();
  // A failed zap is reported first, then a failed release. An error from `fill` comes last, after
  // go_top, so that the area is positioned on the rows that did get in.
  if (!emptied) return note(filled);
  if (!tagged) return note(tagged);
  if (Status s = go_top(); !s) return s;
  return filled;
}

Status WorkArea::add_column(const dbf::FieldSpec& spec) {
  ++open_->writes;
  if (Status s = table().add_column(spec); !s) return note(s);
  // rec_ was read with the old field layout, so the area is moved to a freshly loaded record. The
  // other two column changes end the same way.
  return go_top();
}

Status WorkArea::alter_column(std::string_view name, const dbf::FieldSpec& spec) {
  ++open_->writes;
  if (Status s = table().alter_column(name, spec); !s) return note(s);
  return go_top();
}

Status WorkArea::drop_column(std::string_view name) {
  ++open_->writes;
  if (Status s = table().drop_column(name); !s) return note(s);
  return go_top();
}

// ---- buffering

Status WorkArea::set_buffering(Buffering mode) {
  if (mode == buffering_) return Status::ok();
  if (mode != Buffering::None && !session_.settings().multilocks)
    return note(Error(err::kBufferingNeedsMultilocks,
                      fmt::format("Buffering of '{}' needs SET MULTILOCKS ON", alias_)));
  // Pending rows were made under the rules of the old mode, so they must be committed or reverted
  // before the mode changes.
  if (!buffer_.empty())
    return note(Error(err::kPendingChanges,
                      fmt::format("Table buffer for '{}' contains uncommitted changes", alias_)));
  buffering_ = mode;
  return Status::ok();
}

// Field numbers start at 1 and 0 asks for the deletion mark, so n = 3 reads the field with index
// 2. At EOF or on an unbuffered record the state is worked out from a null row.
Result<int> WorkArea::getfldstate(int n) const {
  const BufferedRow* row = eof_ ? nullptr : buffer_.find(recno_);
  if (n == 0) return deletion_state(row);
  if (n < 0 || static_cast<size_t>(n) > fcount())
    return Error(err::kFunctionArgument,
                 fmt::format("GETFLDSTATE({}): '{}' has {} fields", n, alias_, fcount()));
  return field_state(table(), row, static_cast<size_t>(n - 1));
}

Result<int> WorkArea::getfldstate(std::string_view field) const {
  auto i = field_index(field);
  if (!i)
    return Error(err::kFieldNotFound,
                 fmt::format("Field '{}' is not found in '{}'", ascii_upper(field), alias_));
  return getfldstate(static_cast<int>(*i) + 1);
}

// One digit for the deletion mark comes first, then one per field: a table of three fields gives
// four characters.
std::string WorkArea::getfldstate_all() const {
  const BufferedRow* row = eof_ ? nullptr : buffer_.find(recno_);
  std::string out;
  out += static_cast<char>('0' + deletion_state(row));
  for (size_t i = 0; i < fcount(); ++i)
    out += static_cast<char>('0' + field_state(table(), row, i));
  return out;
}

Result<Value> WorkArea::oldval(std::string_view field) const {
  auto i = field_index(field);
  if (!i)
    return Error(err::kFieldNotFound,
                 fmt::format("Field '{}' is not found in '{}'", ascii_upper(field), alias_));
  const BufferedRow* row = eof_ ? nullptr : buffer_.find(recno_);
  // `old` is the image the row had when it was first buffered, the same one commit_row uses to
  // detect a conflict. An unbuffered record has no pending change, so its loaded values serve.
  return table().value(row ? row->old : rec_, *i);
}

Result<Value> WorkArea::curval(std::string_view field) const {
  auto i = field_index(field);
  if (!i)
    return Error(err::kFieldNotFound,
                 fmt::format("Field '{}' is not found in '{}'", ascii_upper(field), alias_));
  // An appended row has no record on disk to read, and neither has EOF, so the values in memory
  // are returned.
  if (eof_ || recno_ < 0) return table().value(rec_, *i);
  dbf::Record disk;
  if (Status s = table().read(static_cast<uint32_t>(recno_), disk); !s) return s;
  return table().value(disk, *i);
}

// A row with no pending change counts as committed. On failure the row stays in the buffer, so the
// caller can try again or revert it.
Status WorkArea::commit_row(int32_t recno, bool force) {
  BufferedRow* row = buffer_.find(recno);
  if (row == nullptr) return Status::ok();
  if (commit_target_) {
    if (Status s = commit_target_->commit_row(*this, *row, force); !s) return s;
    // The target has the row now; the cursor only follows it.
    force = true;
  }
  if (row->appended()) {
    // Memos are set in a copy, so a failure leaves the buffered row unchanged.
    dbf::Record rec = row->now;
    for (const auto& [i, v] : row->memos)
      if (Status s = table().set(rec, i, v); !s) return s;
    ++open_->writes;
    if (Status s = table().append(rec); !s) return s;
    buffer_.erase(recno);
    // If the area stands on this row, it must take over the real number, because the temporary one
    // has just left the buffer.
    if (recno_ == recno) {
      recno_ = static_cast<int32_t>(rec.recno);
      rec_ = rec;
      record_changed();
    }
    return Status::ok();
  }
  const uint32_t r = static_cast<uint32_t>(recno);
  const bool shared = table().mode() == dbf::OpenMode::Shared;
  const bool took = shared && !table().holds_record_lock(r) && !table().holds_file_lock();
  if (took) {
    if (Status s = table().lock_record(r); !s) return s;
  }
  // Used only on success, and before the erase, as it reads `row`. The failure paths release just
  // the lock taken here, so a pessimistic lock stays with the row that is still pending.
  auto release = [&] {
    if (took || row->locked_by_us) table().unlock_record(r);
  };
  if (!force) {
    // The comparison is made with the lock held, so in a shared table nobody can change the record
    // between this check and the write.
    auto changed = table().changed_since(row->old);
    if (!changed) {
      if (took) table().unlock_record(r);
      return changed.status();
    }
    if (*changed) {
      if (took) table().unlock_record(r);
      return Error(err::kUpdateConflict,
                   fmt::format("Update conflict in '{}': record {} was changed by another user",
                               alias_, recno));
    }
  }
  // A row edited back to its old bytes, with no memo pending, is not written; it only leaves the
  // buffer.
  if (row->now.bytes != row->old.bytes || !row->memos.empty()) {
    dbf::Record rec = row->now;
    rec.recno = r;
    for (const auto& [i, v] : row->memos) {
      if (Status s = table().set(rec, i, v); !s) {
        if (took) table().unlock_record(r);
        return s;
      }
    }
    ++open_->writes;
    if (Status s = table().write(rec); !s) {
      if (took) table().unlock_record(r);
      return s;
    }
  }
  release();
  buffer_.erase(recno);
  return Status::ok();
}

// Errors of single rows are noted in the session and make the result false. With rows 3, 5 and 8
// buffered and 5 failing, rows = 1 commits 3 and stops, while rows = 2 commits 3 and 8; `failed`
// gets 5 in both cases.
Result<bool> WorkArea::tableupdate(int rows, bool force, std::vector<int32_t>* failed) {
  session_.clear_errors();
  std::vector<int32_t> targets;
  if (rows == 0) {
    if (!eof_ && buffer_.find(recno_) != nullptr) targets.push_back(recno_);
  } else {
    targets = buffer_.order();
  }
  bool all_ok = true;
  for (int32_t r : targets) {
    Status s = commit_row(r, force);
    if (s) continue;
    session_.note_error(s.error());
    all_ok = false;
    if (failed) failed->push_back(r);
    if (rows != 2) break;
  }
  if (buffer_.empty()) buffer_.clear();
  return all_ok;
}

int WorkArea::tablerevert(bool all) {
  std::vector<int32_t> targets;
  if (all) {
    targets = buffer_.order();
  } else if (!eof_ && buffer_.find(recno_) != nullptr) {
    targets.push_back(recno_);
  }
  for (int32_t r : targets) {
    const BufferedRow* row = buffer_.find(r);
    if (row->locked_by_us && r > 0) table().unlock_record(static_cast<uint32_t>(r));
    buffer_.erase(r);
  }
  if (buffer_.empty()) buffer_.clear();
  if (!eof_) {
    // A reverted append no longer exists anywhere, so the area goes to EOF. Any other row is
    // loaded again, which replaces the edited values in rec_.
    if (recno_ < 0 && buffer_.find(recno_) == nullptr) {
      set_eof();
    } else if (Status s = load(recno_); !s) {
      (void)note(s);
    }
  }
  return static_cast<int>(targets.size());
}

// ---- locks

Result<bool> WorkArea::rlock() {
  if (eof_ || recno_ < 0) return true;
  return rlock(recno_);
}

Result<bool> WorkArea::rlock(int32_t recno) {
  if (recno <= 0) return true;
  Status s = table().lock_record(static_cast<uint32_t>(recno));
  if (s) return true;
  (void)note(s);
  // A refusal is noted in the session as well, though the caller only sees false.
  if (lock_refused(s.error())) return false;
  return s.error();
}

Result<bool> WorkArea::flock() {
  Status s = table().lock_file();
  if (s) return true;
  (void)note(s);
  if (lock_refused(s.error())) return false;
  return s.error();
}

void WorkArea::unlock() {
  table().unlock_all();
  // The flags must be cleared along with the locks; otherwise commit_row or tablerevert would
  // later release a lock taken anew by the user.
  for (int32_t r : buffer_.order())
    if (BufferedRow* row = buffer_.find(r)) row->locked_by_us = false;
}

void WorkArea::unlock_record(int32_t recno) {
  if (recno <= 0) return;
  table().unlock_record(static_cast<uint32_t>(recno));
  if (BufferedRow* row = buffer_.find(recno)) row->locked_by_us = false;
}

Status WorkArea::flush() { return note(table().flush()); }

}  // namespace rt
