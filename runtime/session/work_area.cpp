/*
 * Moves one record pointer over a table's rows and runs LOCATE, SCAN, COUNT, filters and relations
 * on top of those moves. The sign of a record number tells where a row lives: positive on disk,
 * negative appended in the buffer, 0 for none. step() takes a raw neighbour from next_in_order(),
 * makes it current with load() and judges it with visible(), until one passes. Moves such as
 * skip() commit a buffered row while the old pointer still stands, and re-position related areas
 * once the new one is set. load() and set_eof() report through record_changed(), which makes
 * decoded fields stale.
 */
#include "runtime/session/work_area.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <utility>

#include "runtime/session/session.h"
#include "runtime/value/ascii.h"

namespace rt {

namespace {

// The counter is shared by the whole process and atomic, so areas opened by sessions on different
// threads still get different numbers. The first one given is 1.
uint64_t next_opening() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

}  // namespace

// The area keeps the address of the session's mark for its number as long as it lives, so that
// entry must not move in memory. remark() comes first: record_changed(), reached through
// set_eof(), compares the table's layout with the one remark() stored.
WorkArea::WorkArea(Session& session, int number, std::string alias,
                   std::shared_ptr<OpenTable> table)
    : session_(session),
      number_(number),
      opening_(next_opening()),
      alias_(std::move(alias)),
      open_(std::move(table)),
      mark_(&session.area_marks_[number]) {
  remark();
  set_eof();
}

WorkArea::~WorkArea() {
  // Another area may have taken this number and written its own mark by now; clearing that one
  // would invalidate places that are still good.
  if (*mark_ == own_mark_) *mark_ = 0;
  for (int32_t r : buffer_.order()) {
    const BufferedRow* row = buffer_.find(r);
    // Only locks the buffer took itself are given back. Appended rows have negative numbers and no
    // disk record to unlock.
    if (row && row->locked_by_us && r > 0) table().unlock_record(static_cast<uint32_t>(r));
  }
}

std::string WorkArea::dbf() const { return open_->path; }
bool WorkArea::is_cursor() const { return open_->cursor; }

dbf::Table& WorkArea::table() { return *open_->table; }
const dbf::Table& WorkArea::table() const { return *open_->table; }

Status WorkArea::note(Status s) { return session_.note(std::move(s)); }

// ---- fields

size_t WorkArea::fcount() const { return table().field_count(); }

std::string WorkArea::field(size_t i) const {
  // The index counts from 0, and one past the last field gives an empty string, not an error.
  return i < fcount() ? ascii_upper(table().field(i).name) : std::string();
}

std::optional<size_t> WorkArea::field_index(std::string_view name) const {
  return table().field_index(name);
}

std::vector<FieldInfo> WorkArea::afields() const {
  std::vector<FieldInfo> out;
  for (size_t i = 0; i < fcount(); ++i) {
    const dbf::Field& f = table().field(i);
    out.push_back({ascii_upper(f.name), f.type, f.width, f.decimals, f.nullable(), f.binary(),
                   f.autoinc() ? f.autoinc_next : 0u, f.autoinc() ? int(f.autoinc_step) : 0});
  }
  return out;
}

Result<Value> WorkArea::value(size_t i) const {
  if (i >= fcount())
    return Error(err::kFieldNotFound,
                 fmt::format("Field {} of '{}' does not exist", i + 1, alias_));
  // A memo changed in a buffered row waits in the buffer and is not in the record's bytes, so it
  // has to be asked for first.
  if (const Value* m = pending_memo(i)) return *m;
  return table().value(rec_, i);
}

Result<Value> WorkArea::value(std::string_view name) const {
  auto i = field_index(name);
  if (!i)
    return Error(err::kFieldNotFound,
                 fmt::format("Variable '{}' is not found in '{}'", ascii_upper(name), alias_));
  return value(*i);
}

// The pointer leads into decoded_ or the buffer, so it must not be kept across a move: the next
// record's value of the same field is decoded into the same slot.
const Value* WorkArea::peek(size_t i) {
  if (i >= fcount()) return nullptr;
  if (const Value* m = pending_memo(i)) return m;
  // Slots start with stamp 0 while record_stamp_ starts at 1, so a fresh slot always counts as not
  // yet decoded.
  if (decoded_.size() != fcount()) {
    decoded_.assign(fcount(), Value());
    decoded_stamp_.assign(fcount(), 0);
  }
  // A move raises record_stamp_ and touches no slot. Of 50 fields, an expression that reads two
  // decodes just those two for each record.
  if (decoded_stamp_[i] != record_stamp_) {
    if (!table().value_into(rec_.bytes, i, decoded_[i])) return nullptr;
    // Stamped only after decoding succeeded, so a failed field is tried again at the next call.
    decoded_stamp_[i] = record_stamp_;
  }
  return &decoded_[i];
}

bool WorkArea::text_in_place(size_t i, std::string_view& out) const {
  // A pending memo has no bytes in the record to point at; the caller has to take the value
  // through peek() or value().
  if (i >= fcount() || pending_memo(i)) return false;
  return table().text_in_place(rec_.bytes, i, out);
}

void WorkArea::remark() {
  // Marks are never 0, which a closed area leaves, and never given twice in the process.
  static std::atomic<uint64_t> last{0};
  // Relaxed order is enough because only the uniqueness of the number matters; no other data is
  // handed over with it.
  own_mark_ = last.fetch_add(1, std::memory_order_relaxed) + 1;
  *mark_ = own_mark_;
  marked_layout_ = table().layout_stamp();
}

// Gives a bound expression the place of a field, so it can read the bytes without a call per
// record. The holder compares *layout with stamp: when they differ, the place is out of date.
bool WorkArea::field_in_place(size_t i, FieldInPlace& out) {
  if (i >= fcount()) return false;
  const dbf::Field& f = table().field(i);
  const size_t size = table().structure().record_size;
  // The width check keeps the place inside the record: offset 10 with width 20 needs a record of
  // at least 30 bytes.
  if (f.type != 'C' || f.nullable() || size_t(f.offset) + f.width > size) return false;
  // The mark is renewed when the table was rebuilt or another area wrote its own under this
  // number; otherwise the place would be stale from the start.
  if (table().layout_stamp() != marked_layout_ || *mark_ != own_mark_) remark();
  out = FieldInPlace{};
  out.bytes = &rec_.bytes;
  out.layout = mark_;
  out.stamp = own_mark_;
  out.record_size = size;
  out.offset = f.offset;
  out.width = f.width;
  return true;
}

// ---- positions

int32_t WorkArea::recno() const {
  // recno_ is 0 at EOF, but the platform reports one past the last record: 11 for a table of 10.
  // Appended buffered rows report their negative number.
  if (eof_) return static_cast<int32_t>(reccount()) + 1;
  return recno_;
}

uint32_t WorkArea::reccount() const { return table().record_count(); }

// Leaves bof_ and found_ alone; callers set those to suit the move they made.
void WorkArea::set_eof() {
  table().blank_into(rec_);
  record_changed();
  recno_ = 0;
  eof_ = true;
}

// A buffered row wins over the disk, so the area sees its own changes. recno_ and eof_ change only
// after the record was obtained, so a failed load does not move the pointer.
Status WorkArea::load(int32_t recno) {
  if (const BufferedRow* row = buffer_.find(recno)) {
    rec_ = row->now;
    // An appended row has no disk number, and its negative one does not fit the unsigned field, so
    // the record carries 0.
    rec_.recno = recno > 0 ? static_cast<uint32_t>(recno) : 0;
  } else if (recno > 0) {
    if (Status s = read_disk(static_cast<uint32_t>(recno)); !s) return s;
  } else {
    return Error(err::kRecordOutOfRange,
                 fmt::format("Record {} is out of range in '{}'", recno, alias_));
  }
  // Cleared here as well for rows that came from the buffer, which read_disk() never saw; a later
  // load must not take an old landing for a new one.
  order_landed_ = 0;
  recno_ = recno;
  eof_ = false;
  record_changed();
  return Status::ok();
}

// Picks the cheapest source: the record the order has just read, then the block of a running scan,
// then a single read of the table.
Status WorkArea::read_disk(uint32_t recno) {
  if (order_) {
    const bool landed = order_landed_ == static_cast<int32_t>(recno);
    // Reset before use, so a landing serves one load only and a second load of the same record
    // reads the table again.
    order_landed_ = 0;
    if (landed && order_->take_record(recno, rec_)) return Status::ok();
    return table().read(recno, rec_);
  }
  if (!scanning_) return table().read(recno, rec_);
  // A write through any area of this process changes open_->writes and so drops the block.
  // Otherwise the scan could show a row as it was before its own body replaced it.
  if (block_generation_ != open_->writes || recno < block_first_ ||
      recno >= block_first_ + block_count_) {
    // About 256 KB a read: few reads and guards, and the block still fits in the cache.
    constexpr size_t kBlockBytes = 256 * 1024;
    const size_t size = table().structure().record_size;
    // Records of 100 bytes give 2621 a block. Records of 20000 bytes would give 13, so the minimum
    // of 16 applies.
    const auto records = static_cast<uint32_t>(std::max<size_t>(16, kBlockBytes / size));
    auto n = table().read_block(recno, records, block_);
    if (!n) return n.status();
    // An empty block is not judged here; the single read decides whether the record can be had.
    if (*n == 0) return table().read(recno, rec_);
    block_first_ = recno;
    block_count_ = *n;
    block_generation_ = open_->writes;
  }
  const size_t size = table().structure().record_size;
  // With block_first_ 101 and 50-byte records, record 103 starts at (103 - 101) * 50 = 100.
  rec_.bytes.assign(block_, static_cast<size_t>(recno - block_first_) * size, size);
  rec_.recno = recno;
  return Status::ok();
}

Result<BoundExpression> WorkArea::bind(std::string_view text) {
  auto e = Expression::compile(text, session_.settings());
  if (!e) return e.status();
  // While the scope lives, bare names in the text mean this area's fields, whichever area the
  // session has selected.
  Session::BindScope scope(session_, number_);
  return e->bind(session_);
}

Result<bool> WorkArea::condition(const std::optional<BoundExpression>& e) {
  // A condition that was not given counts as true, so callers need no test of their own.
  if (!e) return true;
  Session::BindScope scope(session_, number_);
  return e->condition(session_.settings());
}

// The cheap tests come first: the deletion mark, then the key range, and only then the filter,
// which may move other areas.
Result<bool> WorkArea::visible(bool in_key_range) {
  if (session_.settings().deleted && rec_.deleted()) return false;
  if (key_lo_ && !in_key_range) {
    auto side = key_side();
    if (!side) return side.status();
    if (*side != 0) return false;
  }
  if (!filter_) return true;
  // A filter may read a child's fields through a relation: they follow for it, also while
  // they are held.
  if (!relations_.empty()) {
    // follow_relations() does nothing while the count is above 0, so it is set to 0 for this one
    // call and put back before a failure is returned.
    const int held = std::exchange(relations_held_, 0);
    const Status s = follow_relations();
    relations_held_ = held;
    if (!s) return s;
  }
  return condition(filter_);
}

// Appended rows come after those on disk. With disk records 1 to 3 and appended rows -1 and -2,
// added in that order, forward starts at 1 and backward at -2. 0 means there is no row at all.
Result<int32_t> WorkArea::first_in_order(int dir) {
  const std::vector<int32_t> rows = buffer_.order();
  int32_t last_appended = 0;
  int32_t first_appended = 0;
  for (int32_t r : rows) {
    if (r < 0) {
      if (first_appended == 0) first_appended = r;
      last_appended = r;
    }
  }
  if (dir > 0) {
    if (order_) {
      auto r = order_->first();
      if (!r) return r.status();
      order_landed_ = static_cast<int32_t>(*r);
      if (*r != 0) return static_cast<int32_t>(*r);
    } else {
      // The count is read anew so that records other processes appended are seen.
      if (auto c = table().refresh_count(); !c) return c.status();
      if (reccount() > 0) return 1;
    }
    return first_appended;
  }
  if (last_appended != 0) return last_appended;
  if (order_) {
    auto r = order_->last();
    if (!r) return r.status();
    order_landed_ = static_cast<int32_t>(*r);
    return static_cast<int32_t>(*r);
  }
  if (auto c = table().refresh_count(); !c) return c.status();
  return static_cast<int32_t>(reccount());
}

Result<int32_t> WorkArea::next_in_order(int32_t from, int dir) {
  if (from < 0) {
    // Appended rows of the buffer, in the order they were added.
    const std::vector<int32_t> rows = buffer_.order();
    int32_t prev = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i] != from) {
        if (rows[i] < 0) prev = rows[i];
        continue;
      }
      if (dir > 0) return i + 1 < rows.size() ? rows[i + 1] : 0;
      if (prev != 0) return prev;
      break;
    }
    if (dir > 0) return 0;
    // Before the first appended row comes the last row on disk.
    if (order_) {
      auto r = order_->last();
      if (!r) return r.status();
      return static_cast<int32_t>(*r);
    }
    return static_cast<int32_t>(reccount());
  }
  if (order_) {
    dbf::Record disk;
    const dbf::Record* at = &rec_;
    // A buffered image may hold a changed key, and rec_ may be another record; stepping from
    // either would start at the wrong place in the index.
    if (buffer_.find(from) != nullptr || rec_.recno != static_cast<uint32_t>(from)) {
      // The tree holds the key as on disk.
      if (Status s = table().read(static_cast<uint32_t>(from), disk); !s) return s;
      at = &disk;
    }
    auto r = dir > 0 ? order_->next(*at) : order_->prev(*at);
    if (!r) return r.status();
    order_landed_ = static_cast<int32_t>(*r);
    if (*r != 0) return static_cast<int32_t>(*r);
  } else if (dir < 0) {
    // Record 1 gives 0, which is the sign for the end.
    return from - 1;
  } else {
    // The count is refreshed only at the last known record, so the steps before it do without a
    // refresh.
    if (static_cast<uint32_t>(from) < reccount()) return from + 1;
    if (auto c = table().refresh_count(); !c) return c.status();
    if (static_cast<uint32_t>(from) < reccount()) return from + 1;
  }
  if (dir < 0) return 0;
  // After the last disk row the walk goes on with the first row appended in the buffer.
  for (int32_t r : buffer_.order())
    if (r < 0) return r;
  return 0;
}

// On false the area may stand on a record that is not visible, because each candidate was loaded
// to be judged. Callers must then go to EOF or load the record they came from.
Result<bool> WorkArea::step(int dir) {
  int32_t at = recno_;
  for (;;) {
    auto next = next_in_order(at, dir);
    if (!next) return next.status();
    if (*next == 0) return false;
    at = *next;
    if (Status s = load(at); !s) return s;
    bool in_range = false;
    if (key_lo_ && at > 0) {
      // Past the end of the key range in the walking direction nothing more can match.
      auto side = key_side();
      if (!side) return side.status();
      // In a descending order, forward means towards lower keys. For the range 10 to 20, key 25 is
      // still before the range and is passed over, while key 9 has side -1, equal to ahead, and
      // ends the walk.
      const int ahead = order_->descending() ? -dir : dir;
      if (*side == ahead) return false;
      if (*side != 0) continue;
      in_range = true;
    }
    auto v = visible(in_range);
    if (!v) return v.status();
    if (*v) return true;
  }
}

// Must run before the pointer changes, since it commits the row at recno_. When the commit fails,
// the caller returns and the pointer stays on the row.
Status WorkArea::commit_if_row_left() {
  if (keep_row_ || !is_row_buffering(buffering_) || eof_ || buffer_.find(recno_) == nullptr)
    return Status::ok();
  return commit_row(recno_, false);
}

Status WorkArea::go_top() {
  if (Status s = commit_if_row_left(); !s) return note(s);
  bof_ = false;
  // An ascending order can seek the start of the range; a descending one walks from its first
  // record and lets step() pass over the keys before the range.
  if (key_lo_ && order_ && !order_->descending()) {
    if (Status s = key_top(); !s) return note(s);
    return note(follow_relations());
  }
  auto first = first_in_order(+1);
  if (!first) return note(first.status());
  // With nothing to show, both EOF and BOF are true. The same holds below when rows exist but none
  // is visible.
  if (*first == 0) {
    set_eof();
    bof_ = true;
    return note(follow_relations());
  }
  if (Status s = load(*first); !s) return note(s);
  auto v = visible();
  if (!v) return note(v.status());
  if (!*v) {
    auto more = step(+1);
    if (!more) return note(more.status());
    if (!*more) {
      set_eof();
      bof_ = true;
    }
  }
  return note(follow_relations());
}

Status WorkArea::go_bottom() {
  if (Status s = commit_if_row_left(); !s) return note(s);
  bof_ = false;
  if (key_lo_ && order_ && !order_->descending()) {
    if (Status s = key_bottom(); !s) return note(s);
    return note(follow_relations());
  }
  auto last = first_in_order(-1);
  if (!last) return note(last.status());
  if (*last == 0) {
    set_eof();
    bof_ = true;
    return note(follow_relations());
  }
  if (Status s = load(*last); !s) return note(s);
  auto v = visible();
  if (!v) return note(v.status());
  if (!*v) {
    // The last raw row may be hidden by the filter, the key range or SET DELETED, so the walk goes
    // backward to the nearest visible one.
    auto more = step(-1);
    if (!more) return note(more.status());
    if (!*more) {
      set_eof();
      bof_ = true;
    }
  }
  return note(follow_relations());
}

Result<std::vector<int32_t>> WorkArea::visible_records() {
  return visible_records(0, 1, std::numeric_limits<size_t>::max());
}

Result<std::vector<int32_t>> WorkArea::visible_records(int32_t from, int dir, size_t at_most,
                                                       std::vector<std::string>* images) {
  const int32_t here = recno_;
  const bool at_eof = eof_, at_bof = bof_, was_found = found_;
  // Makes commit_if_row_left() do nothing, so that merely listing records does not write a
  // buffered row. Release resets it on each way out.
  keep_row_ = true;
  struct Release {
    bool& flag;
    ~Release() { flag = false; }
  } release{keep_row_};
  std::vector<int32_t> out;
  Status walked = Status::ok();
  {
    const RelationsHeld held(*this);  // followed once, below, for the record put back
    // The order reads the stretch in one batch where it can.
    struct Expect {
      Order* order;
      ~Expect() {
        if (order) order->expect_steps(0);
      }
    } expect{order_.get()};
    // The loop still makes one move after the last record it keeps, hence at_most + 1. A walk
    // without a limit passes 0, the value that also ends the expectation.
    if (order_)
      order_->expect_steps(at_most == std::numeric_limits<size_t>::max() ? 0 : at_most + 1);
    // A stretch of known length reads the index under one lock; a walk of every record does
    // not keep others from writing all along.
    std::unique_ptr<Order::WalkHold> hold;
    if (order_ && at_most != std::numeric_limits<size_t>::max()) hold = order_->hold_for_walk();
    const int32_t step = dir < 0 ? -1 : 1;
    if (from == 0) {
      walked = step > 0 ? go_top() : go_bottom();
    } else {
      // The walk starts on `from` and steps off it at once, so that record is left out of the
      // result.
      walked = go(from);
      if (walked) walked = skip(step);
    }
    const auto keep = [&](int32_t recno, std::string_view bytes) {
      if (images) {
        if (out.size() < images->size())
          (*images)[out.size()].assign(bytes);
        else
          images->emplace_back(bytes);
      }
      out.push_back(recno);
    };
    // Where only the order and its key range decide what is shown (no filter or buffered
    // row), the records it already read ahead are taken at once instead of one step each: a
    // run under a key range ends where the range does, and the steps go on from there.
    const bool runs = order_ && !filter_ && buffer_.empty();
    std::vector<uint32_t> run;
    std::string run_images;
    const size_t size = table().structure().record_size;
    // A backward walk ends with bof_ set while the pointer stays on the first record; without this
    // test that record would be kept a second time.
    while (walked && !eof_ && !(step < 0 && bof_) && out.size() < at_most) {
      keep(recno_,
           buffer_.find(recno_) == nullptr ? std::string_view(rec_.bytes) : std::string_view());
      if (runs && out.size() < at_most) {
        run.clear();
        run_images.clear();
        const size_t taken =
            order_->take_run(step, at_most - out.size(), run, run_images, key_lo_.has_value());
        for (size_t k = 0; k < taken; ++k) {
          const std::string_view bytes(run_images.data() + k * size, size);
          // The run comes straight from the order and still holds deleted records. They do not
          // count towards at_most, so the loop goes on until enough are kept or the walk ends.
          if (session_.settings().deleted && dbf::marked_deleted(bytes)) continue;
          keep(static_cast<int32_t>(run[k]), bytes);
        }
        if (taken > 0) {
          // The area stands on the last one taken, as the steps would have left it.
          order_landed_ = static_cast<int32_t>(run.back());
          // order_landed_ names this record, so load() can take it from the order instead of
          // reading the table.
          walked = load(order_landed_);
          if (!walked) break;
        }
      }
      walked = skip(step);
    }
  }
  // Runs after the block above has ended, so the relations are no longer held when they are
  // followed for the record put back. An error of the walk is returned only after that.
  Status back = at_eof ? Status::ok() : load(here);
  if (at_eof) set_eof();
  bof_ = at_bof;
  found_ = was_found;
  if (Status s = follow_relations(); !s) return note(s);
  if (!walked) return walked.error();
  if (!back) return note(back);
  return out;
}

Status WorkArea::go_eof() {
  if (Status s = commit_if_row_left(); !s) return note(s);
  set_eof();
  bof_ = false;
  return note(follow_relations());
}

Status WorkArea::go(int32_t recno) {
  const bool exists = recno > 0 ? static_cast<uint32_t>(recno) <= reccount() ||
                                      (table().refresh_count().is_ok() &&
                                       static_cast<uint32_t>(recno) <= reccount())
                                : buffer_.find(recno) != nullptr;
  // Tested before the commit, so a number out of range neither writes the buffered row nor moves
  // the pointer.
  if (!exists)
    return note(Error(err::kRecordOutOfRange,
                      fmt::format("Record {} is out of range in '{}'", recno, alias_)));
  if (Status s = commit_if_row_left(); !s) return note(s);
  if (Status s = load(recno); !s) return note(s);
  bof_ = false;
  return note(follow_relations());
}

Status WorkArea::skip(int32_t n) {
  if (Status s = commit_if_row_left(); !s) return note(s);
  if (n == 0) {
    // SKIP 0 loads the current record again, which shows what others wrote to it unless the row is
    // buffered.
    if (!eof_) {
      if (Status s = load(recno_); !s) return note(s);
    }
    return note(follow_relations());
  }
  if (n > 0) {
    if (eof_)
      return note(Error(err::kEndOfFile, fmt::format("End of file encountered in '{}'", alias_)));
    bof_ = false;
    for (int32_t i = 0; i < n; ++i) {
      auto more = step(+1);
      if (!more) return note(more.status());
      if (!*more) {
        set_eof();
        break;
      }
    }
    return note(follow_relations());
  }
  if (bof_) return note(Error(38, fmt::format("Beginning of file encountered in '{}'", alias_)));
  int32_t todo = -n;
  if (eof_) {
    // SKIP -1 from EOF lands on the last visible record.
    if (Status s = go_bottom(); !s) return s;
    // go_bottom() counts as the first step: skip(-3) at EOF of ten visible records lands on 10,
    // then 9, then 8. Its errors are already noted, so they are returned as they are.
    if (eof_) return Status::ok();
    --todo;
  }
  for (int32_t i = 0; i < todo; ++i) {
    const int32_t here = recno_;
    auto more = step(-1);
    if (!more) return note(more.status());
    if (!*more) {
      // step() may have ended on a hidden record; the last visible one is loaded again before BOF
      // is set.
      if (Status s = load(here); !s) return note(s);
      bof_ = true;
      break;
    }
  }
  return note(follow_relations());
}

// ---- LOCATE, SCAN, COUNT

Status WorkArea::for_each(const Scope& scope, bool default_all,
                          const std::function<Result<bool>()>& body) {
  std::optional<BoundExpression> for_e, while_e;
  if (!scope.for_cond.empty()) {
    auto b = bind(scope.for_cond);
    if (!b) return note(b.status());
    for_e = std::move(*b);
  }
  if (!scope.while_cond.empty()) {
    auto b = bind(scope.while_cond);
    if (!b) return note(b.status());
    while_e = std::move(*b);
  }
  Scope::Kind kind = scope.kind;
  if (kind == Scope::Kind::Default)
    kind = (default_all || for_e) ? Scope::Kind::All : Scope::Kind::Next;
  // -1 means no limit. NEXT without a count of its own, the default for commands on the current
  // record, is limited to 1.
  int32_t limit =
      kind == Scope::Kind::Next ? (scope.kind == Scope::Kind::Default ? 1 : scope.count) : -1;
  // Records ahead are read in blocks for the length of the walk only, so a later command
  // still sees what other processes wrote since.
  struct Scanning {
    WorkArea& a;
    bool saved;
    // A scan started inside another's body finds the flag already set and leaves flag and block to
    // the outer one; only the outermost drops the block.
    explicit Scanning(WorkArea& w) : a(w), saved(w.scanning_) { w.scanning_ = true; }
    ~Scanning() {
      a.scanning_ = saved;
      if (!saved) a.block_count_ = 0;
    }
  } scanning(*this);
  if (kind == Scope::Kind::All) {
    if (Status s = go_top(); !s) return s;
  } else if (kind == Scope::Kind::Record) {
    if (Status s = go(scope.count); !s) return s;
    limit = 1;
  }
  while (!eof_ && limit != 0) {
    if (limit > 0) --limit;
    // WHILE is judged before FOR, and the first record that fails it ends the walk with the
    // pointer on it.
    if (while_e) {
      auto w = condition(while_e);
      if (!w) return note(w.status());
      if (!*w) return Status::ok();
    }
    auto f = condition(for_e);
    if (!f) return note(f.status());
    if (*f) {
      auto go_on = body();
      if (!go_on) return note(go_on.status());
      if (!*go_on) return Status::ok();
    }
    // Stops before moving, so NEXT 3 from record 5 ends on record 7 and not on 8.
    if (limit == 0) break;
    if (Status s = scan_next(); !s) return s;
  }
  return Status::ok();
}

Status WorkArea::scan_next() {
  // What skip(1) does, without its general steps, for the usual walk: record order over the
  // table's own rows, nothing buffered, no relations or key range.
  if (order_ || eof_ || recno_ <= 0 || key_lo_ || !relations_.empty() || !buffer_.empty())
    return skip(1);
  bof_ = false;
  const bool hide_deleted = session_.settings().deleted;
  dbf::Table& t = table();
  const size_t size = t.structure().record_size;
  for (uint32_t r = static_cast<uint32_t>(recno_) + 1;; ++r) {
    if (r > t.record_count()) {
      if (auto c = t.refresh_count(); !c) return note(c.status());
      if (r > t.record_count()) {
        set_eof();
        return Status::ok();
      }
    }
    // The same validity test as in read_disk(). Because the sizes match, the bytes are copied over
    // the old ones without allocating.
    if (block_generation_ == open_->writes && r >= block_first_ &&
        r < block_first_ + block_count_ && rec_.bytes.size() == size) {
      std::memcpy(rec_.bytes.data(), block_.data() + static_cast<size_t>(r - block_first_) * size,
                  size);
      rec_.recno = r;
    } else if (Status s = read_disk(r); !s) {
      return note(s);
    }
    recno_ = static_cast<int32_t>(r);
    eof_ = false;
    record_changed();
    // Relations and a key range were ruled out above, so the deletion mark and the filter are all
    // that is left of visible().
    if (hide_deleted && rec_.deleted()) continue;
    if (!filter_) return Status::ok();
    auto v = condition(filter_);
    if (!v) return note(v.status());
    if (*v) return Status::ok();
  }
}

Status WorkArea::locate(std::string_view for_cond, Scope scope) {
  found_ = false;
  locate_for_.reset();
  locate_while_.reset();
  auto f = bind(for_cond);
  if (!f) return note(f.status());
  // Kept beyond this call for continue_locate(); for_each() binds its own copy from the scope's
  // text.
  locate_for_ = std::move(*f);
  if (!scope.while_cond.empty()) {
    auto w = bind(scope.while_cond);
    if (!w) return note(w.status());
    locate_while_ = std::move(*w);
  }
  scope.for_cond = std::string(for_cond);
  Status s = for_each(scope, true, [&]() -> Result<bool> {
    found_ = true;
    return false;
  });
  if (!s) return s;
  // A NEXT or RECORD scope without a match leaves the pointer where the walk ended.
  if (!found_ && !eof_ &&
      (scope.kind == Scope::Kind::All || scope.kind == Scope::Kind::Rest ||
       scope.kind == Scope::Kind::Default))
    set_eof();
  return Status::ok();
}

Status WorkArea::continue_locate() {
  if (!locate_for_) return note(Error(42, fmt::format("CONTINUE without LOCATE in '{}'", alias_)));
  found_ = false;
  if (eof_) return Status::ok();
  // Leaves the earlier match first; otherwise CONTINUE would find the same record again.
  if (Status s = skip(1); !s) return s;
  while (!eof_) {
    auto w = condition(locate_while_);
    if (!w) return note(w.status());
    if (!*w) return Status::ok();
    auto f = condition(locate_for_);
    if (!f) return note(f.status());
    if (*f) {
      found_ = true;
      return Status::ok();
    }
    if (Status s = skip(1); !s) return s;
  }
  return Status::ok();
}

Status WorkArea::scan(const Scope& scope, const std::function<Result<bool>()>& body) {
  return for_each(scope, true, body);
}

// The count moves the pointer as a scan does: over all records it ends at EOF.
Result<uint32_t> WorkArea::count(const Scope& scope) {
  uint32_t n = 0;
  Status s = for_each(scope, true, [&]() -> Result<bool> {
    ++n;
    return true;
  });
  if (!s) return s;
  return n;
}

// ---- filter, relations

Status WorkArea::set_filter(std::string_view cond) {
  if (cond.empty()) {
    filter_.reset();
    filter_text_.clear();
    return Status::ok();
  }
  auto b = bind(cond);
  // A condition that does not bind leaves the old filter in force. Setting one does not move the
  // pointer, so the current record may fail it until the next move.
  if (!b) return note(b.status());
  filter_ = std::move(*b);
  filter_text_ = std::string(cond);
  return Status::ok();
}

uint64_t WorkArea::write_generation() const { return open_->writes; }

std::optional<uint64_t> WorkArea::others_stamp() const {
  return open_->orders ? open_->orders->others_stamp() : std::nullopt;
}

Status WorkArea::set_relation(std::string_view expr, std::string_view target, bool additive) {
  if (!additive) clear_relations();
  auto child = session_.find(target);
  if (!child) return note(child.status());
  if (*child == this)
    return note(Error(err::kAliasInUse,
                      fmt::format("A relation of '{}' cannot point into itself", alias_)));
  auto b = bind(expr);
  if (!b) return note(b.status());
  relations_.push_back({std::string(expr), ascii_lower((*child)->alias())});
  relation_exprs_.push_back(std::move(*b));
  return follow_relations();
}

Status WorkArea::clear_relation(std::string_view target) {
  for (size_t i = 0; i < relations_.size();) {
    if (ascii_iequal(relations_[i].target, target)) {
      // follow_relations() pairs the two vectors by position, so both lose the same index. i
      // stays, because the next relation has moved into its place.
      relations_.erase(relations_.begin() + static_cast<long>(i));
      relation_exprs_.erase(relation_exprs_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  return Status::ok();
}

Status WorkArea::follow_relations() {
  if (relations_held_ > 0) return Status::ok();
  for (size_t i = 0; i < relations_.size(); ++i) {
    // The child is looked up by alias at each move, and a relation whose area is not found is
    // passed over.
    WorkArea* child = session_.area(relations_[i].target);
    if (child == nullptr) continue;
    Result<Value> v = Value();
    {
      // The scope covers only the evaluation of the parent's expression and is over before the
      // child moves.
      Session::BindScope scope(session_, number_);
      v = relation_exprs_[i].eval(session_.settings());
    }
    if (!v) return v.status();
    if (child->order_) {
      auto hit = child->seek(*v);
      if (!hit) return hit.status();
      continue;
    }
    // A child without an order is positioned by record number.
    if (!v->is_number())
      return Error(err::kDataTypeMismatch,
                   fmt::format("Relation '{}' into '{}' needs a record number or an order",
                               relations_[i].expression, child->alias()));
    const long long r = v->number().to_int64();
    // For a child of 10 records, 0 or 12 puts it at EOF. A record in range that the child's own
    // filter or SET DELETED hides does the same.
    if (r >= 1 && static_cast<uint64_t>(r) <= child->reccount()) {
      if (Status s = child->load(static_cast<int32_t>(r)); !s) return s;
      child->bof_ = false;
      auto vis = child->visible();
      if (!vis) return vis.status();
      if (!*vis) child->set_eof();
    } else {
      child->set_eof();
    }
    child->found_ = !child->eof_;
    // The child may be a parent itself, so the move is passed on down the chain.
    if (Status s = child->follow_relations(); !s) return s;
  }
  return Status::ok();
}

}  // namespace rt
