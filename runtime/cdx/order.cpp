#include "runtime/cdx/order.h"

#include <fmt/format.h>

#include <filesystem>

namespace rt::cdx {

Order::Order(std::shared_ptr<TableIndexes> indexes, std::string tag)
    : ix_(std::move(indexes)), tag_(std::move(tag)) {}

Result<Order::Step> Order::move(Dir d, bool from_end) {
  TableIndexes::Section section(*ix_, false);
  if (!section.status()) return section.status().error();
  auto access = ix_->access(tag_);
  if (!access) return access.error();
  BTree& tree = *access->tree;
  Result<BTree::Position> pos = BTree::Position{};
  if (from_end || !placed_) {
    pos = d == Dir::Forward ? tree.first() : tree.last();
  } else if (generation_ == access->generation) {
    pos = d == Dir::Forward ? tree.next(pos_) : tree.prev(pos_);
  } else {
    // The index changed since the last move: find our place again. When our entry is gone,
    // lower_bound already gives the one after it.
    pos = tree.lower_bound(key_, record_);
    if (pos && !pos->at_end()) {
      auto e = tree.at(*pos);
      if (!e) return e.error();
      const bool same = e->key == key_ && e->record == record_;
      if (d == Dir::Forward && same) pos = tree.next(*pos);
      if (d == Dir::Backward) pos = tree.prev(*pos);
    } else if (pos && d == Dir::Backward) {
      pos = tree.last();
    }
  }
  if (!pos) return pos.error();
  generation_ = access->generation;
  Step step;
  if (pos->at_end()) {
    placed_ = false;
    return step;
  }
  auto e = tree.at(*pos);
  if (!e) return e.error();
  pos_ = *pos;
  key_ = e->key;
  record_ = e->record;
  placed_ = true;
  step.end = false;
  step.entry = std::move(*e);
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
  dbf::Record rec;
  if (Status s = ix_->table().read(recno, rec); !s) return s.error();
  return !rec.deleted();
}

Result<uint32_t> Order::walk(Dir d, bool from_end) {
  for (bool first = from_end;; first = false) {
    auto step = move(d, first);
    if (!step) return step.error();
    if (step->end) return 0u;
    auto ok = visible(step->entry.record);
    if (!ok) return ok.error();
    if (*ok) return step->entry.record;
  }
}

Result<uint32_t> Order::top() { return walk(reversed_ ? Dir::Backward : Dir::Forward, true); }
Result<uint32_t> Order::bottom() { return walk(reversed_ ? Dir::Forward : Dir::Backward, true); }
Result<uint32_t> Order::next() { return walk(reversed_ ? Dir::Backward : Dir::Forward, !placed_); }
Result<uint32_t> Order::prev() { return walk(reversed_ ? Dir::Forward : Dir::Backward, !placed_); }

Result<bool> Order::go_record(uint32_t recno) {
  if (Status s = check_record(recno); !s) return s.error();
  dbf::Record rec;
  if (Status s = ix_->table().read(recno, rec); !s) return s.error();
  auto key = ix_->key_of(tag_, rec.bytes, recno);
  if (!key) return key.error();
  if (!*key) {
    placed_ = false;
    return false;
  }
  // Placed by key: the next move finds the entry through lower_bound.
  key_ = std::move(**key);
  record_ = recno;
  placed_ = true;
  generation_ = ~0ull;
  return true;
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
  generation_ = access->generation;
  Step step;
  if (pos->at_end()) {
    placed_ = false;
    return step;
  }
  auto e = tree.at(*pos);
  if (!e) return e.error();
  pos_ = *pos;
  key_ = e->key;
  record_ = e->record;
  placed_ = true;
  step.end = false;
  step.entry = std::move(*e);
  return step;
}

Result<Order::SeekResult> Order::seek(const Value& v) {
  std::string key;
  bool prefix = false;
  auto step = lookup(v, key, prefix);
  if (!step) return step.error();
  const auto matches = [&](const Entry& e) {
    return prefix ? e.key.compare(0, key.size(), key) == 0 : e.key == key;
  };
  SeekResult r;
  // Past deleted matches (SET DELETED ON) to the first visible record.
  while (!step->end) {
    auto ok = visible(step->entry.record);
    if (!ok) return ok.error();
    if (*ok) break;
    step = move(Dir::Forward, false);
    if (!step) return step.error();
  }
  if (!step->end && matches(step->entry)) {
    r.found = true;
    r.recno = step->entry.record;
    if (reversed_) {
      // Walking backwards the first match is the last one in the tag.
      for (;;) {
        auto further = move(Dir::Forward, false);
        if (!further) return further.error();
        if (further->end || !matches(further->entry)) break;
        auto ok = visible(further->entry.record);
        if (!ok) return ok.error();
        if (*ok) r.recno = further->entry.record;
      }
      if (auto placed = go_record(r.recno); !placed) return placed.error();
    }
    return r;
  }
  if (ix_->settings().near && !step->end) {
    r.recno = step->entry.record;
    return r;
  }
  placed_ = false;
  return r;
}

Result<bool> Order::keymatch(const Value& v) {
  const bool placed = placed_;
  const std::string key = key_;
  const uint32_t record = record_;
  const BTree::Position pos = pos_;
  const uint64_t generation = generation_;
  std::string k;
  bool prefix = false;
  auto step = lookup(v, k, prefix);
  placed_ = placed;
  key_ = key;
  record_ = record;
  pos_ = pos;
  generation_ = generation;
  if (!step) return step.error();
  if (step->end) return false;
  return prefix ? step->entry.key.compare(0, k.size(), k) == 0 : step->entry.key == k;
}

}  // namespace rt::cdx
