#include "runtime/cdx/order.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace rt::cdx {

Order::Order(std::shared_ptr<TableIndexes> indexes, std::string tag)
    : ix_(std::move(indexes)), tag_(std::move(tag)) {}

namespace {

// Entries a batch starts with after a jump (top, bottom, a new place) and holds at most: a
// short walk reads little ahead, a long one few times.
constexpr size_t kFirstBatch = 16;
constexpr size_t kMaxBatch = 2048;
// Times a move asks without the index's lock whether only appends happened, and reads of
// the table's count it watches a writer inside a change with before it asks again.
constexpr int kUnlockedTries = 4;
constexpr int kPollsForWriter = 64;

}  // namespace

void Order::set_reading(bool on) {
  reading_ = on;
  forget_ahead();
}

const dbf::Record* Order::record() const {
  return reading_ && landed_ && at_.placed && record_.recno == at_.record ? &record_ : nullptr;
}

const std::string* Order::landed_key(uint32_t recno, std::string_view bytes) const {
  const dbf::Record* r = record();
  return r != nullptr && r->recno == recno && r->bytes == bytes ? &at_.key : nullptr;
}

void Order::forget_ahead() {
  ahead_.valid = false;
  landed_ = false;
}

Result<std::optional<Order::Step>> Order::move_ahead(Dir d) {
  Ahead& a = ahead_;
  if (!a.valid || !at_.placed) return std::optional<Step>();
  const size_t i = d == Dir::Forward ? a.at + 1 : a.at - 1;
  if ((d == Dir::Forward && i >= a.entries.size()) || (d == Dir::Backward && a.at == 0))
    return std::optional<Step>();
  return take_ahead(i, true);
}

Result<std::optional<Order::Step>> Order::from_edge(Dir d) {
  Ahead& a = ahead_;
  if (!a.valid || !a.edge || *a.edge != d) return std::optional<Step>();
  // A walk expected to go further than the batch reaches reads the rest of its stretch at
  // once, on from the batch; where that cannot be done, its whole stretch from the end.
  if (expect_ > a.entries.size() && !extend_edge(d, expect_ - a.entries.size()))
    return std::optional<Step>();
  // A record appended since may have its key beyond that end: only an unchanged counter
  // tells that the end is still where it was.
  return take_ahead(d == Dir::Forward ? 0 : a.entries.size() - 1, false);
}

bool Order::extend_edge(Dir d, size_t more) {
  Ahead& a = ahead_;
  if (a.positions_stale || a.entries.empty()) return false;
  TableIndexes::Section section(*ix_, false);
  if (!section.status()) return false;
  auto access = ix_->access(tag_);
  // Under the lock the counter tells whether the batch is still what the file holds.
  if (!access || access->file != a.file || access->generation != a.generation ||
      ix_->layout() != a.layout || access->file->version() != a.version)
    return false;
  BTree& tree = *access->tree;
  dbf::Table& t = ix_->table();
  const auto in_table = [&](uint32_t recno) {
    if (recno >= 1 && recno <= t.record_count()) return true;
    auto count = t.refresh_count();
    return count && recno >= 1 && recno <= *count;
  };
  // The batch is in tree order: a walk from the bottom goes on before its first entry.
  BTree::Position p = d == Dir::Forward ? a.positions.back() : a.positions.front();
  std::vector<Entry> got;
  std::vector<BTree::Position> places;
  while (got.size() < more) {
    auto n = d == Dir::Forward ? tree.next(p) : tree.prev(p);
    if (!n || n->at_end()) break;
    auto e = tree.at(*n);
    if (!e || !in_table(e->record)) break;
    p = *n;
    got.push_back(std::move(*e));
    places.push_back(p);
  }
  if (got.empty()) return true;
  if (d == Dir::Backward) {
    std::reverse(got.begin(), got.end());
    std::reverse(places.begin(), places.end());
  }
  std::string records;
  if (reading_) {
    std::vector<uint32_t> recnos;
    recnos.reserve(got.size());
    for (const Entry& e : got) recnos.push_back(e.record);
    if (Status s = t.read_records(recnos, records); !s) return false;
  }
  const size_t n = got.size();
  if (d == Dir::Forward) {
    a.entries.insert(a.entries.end(), std::make_move_iterator(got.begin()),
                     std::make_move_iterator(got.end()));
    a.positions.insert(a.positions.end(), places.begin(), places.end());
    a.records.append(records);
  } else {
    a.entries.insert(a.entries.begin(), std::make_move_iterator(got.begin()),
                     std::make_move_iterator(got.end()));
    a.positions.insert(a.positions.begin(), places.begin(), places.end());
    a.records.insert(0, records);
    a.at += n;
  }
  return true;
}

Result<std::optional<Order::Step>> Order::take_ahead(size_t i, bool after_appends) {
  Ahead& a = ahead_;
  const size_t size = ix_->table().structure().record_size;
  if (reading_ && a.records.size() < (i + 1) * size) return std::optional<Step>();
  if (a.layout != ix_->layout()) {
    forget_ahead();
    return std::optional<Step>();
  }
  // Inside a Section the counter seen under its lock is the file's: nobody can change it.
  std::optional<uint32_t> now;
  if (a.file->generation() == a.generation)
    now = ix_->in_section() ? std::optional<uint32_t>(a.file->version()) : a.file->version_now();
  if ((!now || *now != a.version) && (!after_appends || !holds_after_appends(now))) {
    forget_ahead();
    return std::optional<Step>();
  }
  const Entry& e = a.entries[i];
  if (reading_) {
    // The counter has not moved: no record was written since the batch was read.
    record_.recno = e.record;
    if (record_.bytes.size() == size)
      std::memcpy(record_.bytes.data(), a.records.data() + i * size, size);
    else
      record_.bytes.assign(a.records, i * size, size);
    landed_ = true;
  }
  a.at = i;
  at_.key = e.key;
  at_.record = e.record;
  at_.pos = a.positions[i];
  at_.generation = a.positions_stale ? ~0ull : a.generation;
  at_.placed = true;
  return std::optional<Step>(Step{false, e.record});
}

bool Order::KeySpan::holds(std::string_view key) const {
  const auto side = [&](std::string_view bound) {
    return (prefix ? key.substr(0, bound.size()) : key).compare(bound);
  };
  return side(low) >= 0 && side(high) <= 0;
}

size_t Order::take_run(bool forward, size_t n, std::vector<uint32_t>& recnos, std::string& images,
                       const KeySpan* within) {
  Ahead& a = ahead_;
  if (!reading_ || skip_deleted_ || !a.valid || !at_.placed || !landed_ || n == 0) return 0;
  const Dir d = forward != reversed_ ? Dir::Forward : Dir::Backward;
  const size_t from = a.at;
  const size_t room = d == Dir::Forward ? a.entries.size() - 1 - from : from;
  size_t k = std::min(n, room);
  if (within != nullptr) {
    // The batch's keys are those its entries had when it was read; whether it still holds is
    // asked below of the farthest entry taken, as for any run.
    for (size_t j = 1; j <= k; ++j) {
      if (!within->holds(a.entries[d == Dir::Forward ? from + j : from - j].key)) {
        k = j - 1;
        break;
      }
    }
  }
  if (k == 0) return 0;
  // The farthest entry is taken as a move takes it: that asks whether the batch holds.
  auto last = take_ahead(d == Dir::Forward ? from + k : from - k, true);
  if (!last || !*last) return 0;
  const size_t size = ix_->table().structure().record_size;
  images.reserve(images.size() + k * size);
  for (size_t j = 1; j <= k; ++j) {
    const size_t i = d == Dir::Forward ? from + j : from - j;
    recnos.push_back(a.entries[i].record);
    images.append(a.records, i * size, size);
  }
  return k;
}

bool Order::new_keys_outside(const BTree& tree, std::string_view records, uint32_t first,
                             uint32_t n) {
  const size_t size = ix_->table().structure().record_size;
  const Entry& lo = ahead_.entries.front();
  const Entry& hi = ahead_.entries.back();
  for (uint32_t k = 0; k < n; ++k) {
    const uint32_t recno = first + k;
    auto key = ix_->key_of(tag_, records.substr(k * size, size), recno);
    if (!key) return false;
    if (!*key) continue;  // the tag's FOR condition leaves it out
    if (tree.compare(**key, recno, lo.key, lo.record) > 0 &&
        tree.compare(**key, recno, hi.key, hi.record) < 0)
      return false;
  }
  return true;
}

Order::Judged Order::judge_appends_unlocked(uint32_t now) {
  Ahead& a = ahead_;
  dbf::Table& t = ix_->table();
  auto count = t.refresh_count();
  if (!count || *count < *a.count || *count - *a.count > kMaxBatch + 1) return Judged::Unknown;
  const uint32_t grown = *count - *a.count;
  if (grown > 0) {
    // No guard: a writer at these records would be inside a change, which the test below
    // sees, and what it read is then dropped.
    auto got = t.read_block_unguarded(*a.count + 1, grown, added_);
    if (!got || *got != grown) return Judged::Unknown;
  }
  const std::optional<bool> changing = a.file->changing();
  if (!changing || a.file->version_now() != now) return Judged::Unknown;
  const uint32_t counted = now - a.version;
  // With nobody inside a change, the count and the records are those of the changes counted:
  // only appends when the table grew by as many. With a writer inside one, which no other can
  // be, the count may hold its record already: then only appends were counted when the table
  // grew by one more, and the writer's record, not yet in the tree, waits for its count.
  if (*changing ? grown == 0 || counted != grown - 1 : counted != grown)
    return *changing ? Judged::WriterInside : Judged::Unknown;
  if (!new_keys_outside(*a.tree, added_, *a.count + 1, counted)) return Judged::Fails;
  a.positions_stale = a.positions_stale || counted > 0;
  a.version = now;
  a.count = *a.count + counted;
  return Judged::Holds;
}

bool Order::holds_after_appends(std::optional<uint32_t> now) {
  Ahead& a = ahead_;
  if (!a.count || a.entries.size() < 2) return false;
  // A writer inside a change leaves the question open for the few moments it takes: asking
  // again once it counted its change costs less than waiting for the lock, which a process
  // that appends all along takes again at once.
  for (int tries = 0; now && tries < kUnlockedTries; ++tries) {
    const Judged j = judge_appends_unlocked(*now);
    if (j == Judged::Holds || j == Judged::Fails) return j == Judged::Holds;
    if (j == Judged::Unknown) break;
    // Its count, once written, may settle the question while it is still inside.
    dbf::Table& t = ix_->table();
    const uint32_t count = t.record_count();
    for (int polls = 0; polls < kPollsForWriter; ++polls) {
      auto c = t.refresh_count();
      if (!c || *c != count) break;
    }
    now = a.file->version_now();
  }
  TableIndexes::Section section(*ix_, false);
  if (!section.status()) return false;  // the move that reads the tree reports it
  auto access = ix_->access(tag_);
  if (!access || access->file != a.file || ix_->layout() != a.layout) return false;
  dbf::Table& t = ix_->table();
  auto count = t.refresh_count();
  if (!count || *count < *a.count) return false;
  const uint32_t added = *count - *a.count;
  if (access->file->version() - a.version != added || added > kMaxBatch) return false;
  if (added > 0) {
    auto got = t.read_block(*a.count + 1, added, added_);
    if (!got || *got != added) return false;
    if (!new_keys_outside(*access->tree, added_, *a.count + 1, added)) return false;
  }
  // Positions taken before the file was read again (or grew) are found again by key.
  a.positions_stale = a.positions_stale || added > 0 || access->generation != a.generation;
  a.version = access->file->version();
  a.generation = access->generation;
  a.tree = access->tree;
  a.count = *count;
  return true;
}

Result<Order::Step> Order::move(Dir d, bool from_end) {
  {
    // A batch read from this end of the tag still starts at the same entry while it holds.
    auto fast = from_end ? from_edge(d) : move_ahead(d);
    if (!fast) return fast.error();
    if (*fast) return **fast;
  }
  const bool went_on = !from_end && ahead_.valid;
  const bool at_edge = from_end || !at_.placed;
  forget_ahead();
  batch_ = from_end || !went_on ? std::clamp(expect_, kFirstBatch, kMaxBatch)
                                : std::min(kMaxBatch, batch_ * 2);
  TableIndexes::Section section(*ix_, false);
  if (!section.status()) return section.status().error();
  auto access = ix_->access(tag_);
  if (!access) return access.error();
  BTree& tree = *access->tree;
  Result<BTree::Position> pos = BTree::Position{};
  if (from_end || !at_.placed) {
    pos = d == Dir::Forward ? tree.first() : tree.last();
  } else if (at_.generation == access->generation) {
    pos = d == Dir::Forward ? tree.next(at_.pos) : tree.prev(at_.pos);
  } else {
    // The index changed since the last move: find our place again. When our entry is gone,
    // lower_bound already gives the one after it.
    pos = tree.lower_bound(at_.key, at_.record);
    if (pos && !pos->at_end()) {
      auto e = tree.at(*pos);
      if (!e) return e.error();
      const bool same = e->key == at_.key && e->record == at_.record;
      if (d == Dir::Forward && same) pos = tree.next(*pos);
      if (d == Dir::Backward) pos = tree.prev(*pos);
    } else if (pos && d == Dir::Backward) {
      pos = tree.last();
    }
  }
  if (!pos) return pos.error();
  at_.generation = access->generation;
  auto step = land(tree, *pos);
  if (!step) return step.error();
  if (!step->end) {
    if (Status s = fill(tree, *access, *pos, d); !s) return s.error();
    ahead_.edge = at_edge ? std::optional<Dir>(d) : std::nullopt;
  }
  return step;
}

Status Order::fill(BTree& tree, const TableIndexes::TagAccess& access, const BTree::Position& pos,
                   Dir d) {
  dbf::Table& t = ix_->table();
  // An entry past the table's end is reported when the walk gets there, not before.
  const auto in_table = [&](uint32_t recno) {
    if (recno >= 1 && recno <= t.record_count()) return true;
    auto count = t.refresh_count();
    return count && recno >= 1 && recno <= *count;
  };
  Ahead& a = ahead_;
  a.entries.clear();
  a.positions.clear();
  if (!in_table(at_.record)) return Status::ok();
  a.entries.push_back(Entry{at_.key, at_.record, 0});
  a.positions.push_back(pos);
  BTree::Position p = pos;
  while (a.entries.size() < batch_) {
    // A page that cannot be read ends the batch; the move that gets there reports it.
    auto n = d == Dir::Forward ? tree.next(p) : tree.prev(p);
    if (!n || n->at_end()) break;
    auto e = tree.at(*n);
    if (!e || !in_table(e->record)) break;
    p = *n;
    a.entries.push_back(std::move(*e));
    a.positions.push_back(p);
  }
  if (d == Dir::Backward) {
    std::reverse(a.entries.begin(), a.entries.end());
    std::reverse(a.positions.begin(), a.positions.end());
  }
  a.at = d == Dir::Forward ? 0 : a.entries.size() - 1;
  if (reading_) {
    std::vector<uint32_t> recnos;
    recnos.reserve(a.entries.size());
    for (const Entry& e : a.entries) recnos.push_back(e.record);
    // A record that cannot be read is left to the reader of the landed one to report.
    if (Status s = t.read_records(recnos, a.records); !s) return Status::ok();
    const size_t size = t.structure().record_size;
    record_.recno = at_.record;
    record_.bytes.assign(a.records, a.at * size, size);
    landed_ = true;
  }
  a.file = access.file;
  a.tree = access.tree;
  a.layout = ix_->layout();
  a.generation = access.generation;
  a.version = access.file->version();
  a.count.reset();
  if (auto count = t.refresh_count()) a.count = *count;
  a.positions_stale = false;
  a.valid = true;
  return Status::ok();
}

Result<Order::Step> Order::land(BTree& tree, const BTree::Position& pos) {
  Step step;
  landed_ = false;
  if (pos.at_end()) {
    at_.placed = false;
    return step;
  }
  auto e = tree.at(pos);
  if (!e) return e.error();
  at_.pos = pos;
  at_.key = std::move(e->key);
  at_.record = e->record;
  at_.placed = true;
  step.end = false;
  step.record = at_.record;
  return step;
}

Status Order::check_record(uint32_t recno) {
  dbf::Table& t = ix_->table();
  if (recno >= 1 && recno <= t.record_count()) return Status::ok();
  auto count = t.refresh_count();
  if (!count) return count.status();
  if (recno >= 1 && recno <= *count) return Status::ok();
  return Error(err::kIndexDoesNotMatch,
               fmt::format("index tag {} of table {} points to record {}, past the table's end; "
                           "REINDEX rebuilds it",
                           tag_, std::filesystem::path(t.path()).filename().string(), recno));
}

Result<bool> Order::visible(uint32_t recno) {
  if (Status s = check_record(recno); !s) return s.error();
  if (!skip_deleted_) return true;
  if (const dbf::Record* landed = record(); landed && landed->recno == recno)
    return !landed->deleted();
  dbf::Record rec;
  if (Status s = ix_->table().read(recno, rec); !s) return s.error();
  return !rec.deleted();
}

Result<uint32_t> Order::walk(Dir d, bool from_end) {
  for (bool first = from_end;; first = false) {
    auto step = move(d, first);
    if (!step) return step.error();
    if (step->end) return 0u;
    auto ok = visible(step->record);
    if (!ok) return ok.error();
    if (*ok) return step->record;
  }
}

Result<uint32_t> Order::top() { return walk(reversed_ ? Dir::Backward : Dir::Forward, true); }
Result<uint32_t> Order::bottom() { return walk(reversed_ ? Dir::Forward : Dir::Backward, true); }
Result<uint32_t> Order::next() {
  return walk(reversed_ ? Dir::Backward : Dir::Forward, !at_.placed);
}
Result<uint32_t> Order::prev() {
  return walk(reversed_ ? Dir::Forward : Dir::Backward, !at_.placed);
}

Result<bool> Order::go_record(uint32_t recno) {
  if (Status s = check_record(recno); !s) return s.error();
  dbf::Record rec;
  if (Status s = ix_->table().read(recno, rec); !s) return s.error();
  auto key = ix_->key_of(tag_, rec.bytes, recno);
  if (!key) return key.error();
  if (!*key) {
    at_.placed = false;
    return false;
  }
  // Placed by key: the next move finds the entry through lower_bound.
  forget_ahead();
  at_.key = std::move(**key);
  at_.record = recno;
  at_.placed = true;
  at_.generation = ~0ull;
  return true;
}

Result<std::optional<double>> Order::fraction(std::string_view record, uint32_t recno) {
  auto key = ix_->key_of(tag_, record, recno);
  if (!key) return key.error();
  if (!*key) return std::optional<double>();
  TableIndexes::Section section(*ix_, false);
  if (!section.status()) return section.status().error();
  auto access = ix_->access(tag_);
  if (!access) return access.error();
  auto f = access->tree->fraction(**key, recno);
  if (!f) return f.error();
  return std::optional<double>(reversed_ ? 1.0 - *f : *f);
}

Result<Order::Step> Order::lookup(const Value& v, std::string& key, bool& prefix) {
  TableIndexes::Section section(*ix_, false);
  if (!section.status()) return section.status().error();
  auto access = ix_->access(tag_);
  if (!access) return access.error();
  auto k = seek_key(v, access->format, ix_->settings().exact);
  if (!k) return k.error();
  key = std::move(*k);
  prefix = access->format.kind == KeyKind::Text;
  BTree& tree = *access->tree;
  auto pos = tree.lower_bound(key, 0, prefix);
  if (!pos) return pos.error();
  forget_ahead();
  at_.generation = access->generation;
  auto step = land(tree, *pos);
  if (!step || step->end || !reading_) return step;
  if (expect_ > 0 && !reversed_) {
    // A walk of known length follows (a key range walked from its top): the entries from the
    // one it lands on are read ahead with their records under this lock, as the walk's first
    // step would read them, so that step does not open the index again; as many as the walk
    // expects (a lookup of one row reads little). A lone seek reads only the record it lands
    // on.
    batch_ = std::clamp<size_t>(expect_, 2, kMaxBatch);
    if (Status s = fill(tree, *access, *pos, Dir::Forward); !s) return s.error();
    ahead_.edge = std::nullopt;
    return step;
  }
  // The record is read with the entry it lands on, under the same lock: whoever checks its
  // key right after takes the entry's key instead of making it again from the record. One
  // that cannot be read is left to the reader of the record to report.
  if (!check_record(at_.record)) return step;
  if (Status s = ix_->table().read_records({at_.record}, record_.bytes); !s) return step;
  record_.recno = at_.record;
  landed_ = true;
  return step;
}

Result<std::optional<size_t>> Order::entries_of(const Value& v, size_t n,
                                                std::vector<uint32_t>& recnos,
                                                std::string& images) {
  recnos.clear();
  TableIndexes::Section section(*ix_, false);
  if (!section.status()) return section.status().error();
  auto access = ix_->access(tag_);
  if (!access) return access.error();
  auto key = seek_key(v, access->format, false);
  if (!key) return key.error();
  const bool prefix = access->format.kind == KeyKind::Text;
  BTree& tree = *access->tree;
  auto pos = tree.lower_bound(*key, 0, prefix);
  if (!pos) return pos.error();
  bool more = false;
  Status checked = Status::ok();
  Status walked = tree.scan(*pos, [&](const Entry& e) {
    const std::string_view found = e.key;
    if (prefix ? !found.starts_with(*key) : found != *key) return false;
    if (recnos.size() == n) {
      more = true;
      return false;
    }
    checked = check_record(e.record);
    if (!checked) return false;
    recnos.push_back(e.record);
    return true;
  });
  if (!walked) return walked.error();
  if (!checked) return checked.error();
  if (more) return std::optional<size_t>();
  if (Status s = ix_->table().read_records(recnos, images); !s) return s.error();
  return std::optional<size_t>(recnos.size());
}

Result<Order::SeekResult> Order::seek(const Value& v) {
  std::string key;
  bool prefix = false;
  auto step = lookup(v, key, prefix);
  if (!step) return step.error();
  // The key of the entry the pointer is on.
  const auto matches = [&]() {
    return prefix ? at_.key.compare(0, key.size(), key) == 0 : at_.key == key;
  };
  SeekResult r;
  // Past deleted matches (SET DELETED ON) to the first visible record.
  while (!step->end) {
    auto ok = visible(step->record);
    if (!ok) return ok.error();
    if (*ok) break;
    step = move(Dir::Forward, false);
    if (!step) return step.error();
  }
  if (!step->end && matches()) {
    r.found = true;
    r.recno = step->record;
    if (reversed_) {
      // Walking backwards the first match is the last one in the tag.
      for (;;) {
        auto further = move(Dir::Forward, false);
        if (!further) return further.error();
        if (further->end || !matches()) break;
        auto ok = visible(further->record);
        if (!ok) return ok.error();
        if (*ok) r.recno = further->record;
      }
      if (auto placed = go_record(r.recno); !placed) return placed.error();
    }
    return r;
  }
  if (ix_->settings().near && !step->end) {
    r.recno = step->record;
    return r;
  }
  at_.placed = false;
  return r;
}

Result<bool> Order::keymatch(const Value& v) {
  Place saved = at_;
  std::string k;
  bool prefix = false;
  auto step = lookup(v, k, prefix);
  std::swap(at_, saved);
  forget_ahead();  // what the lookup read is not around the place put back
  if (!step) return step.error();
  if (step->end) return false;
  return prefix ? saved.key.compare(0, k.size(), k) == 0 : saved.key == k;
}

}  // namespace rt::cdx
