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
  return land(tree, *pos);
}

Result<Order::Step> Order::land(BTree& tree, const BTree::Position& pos) {
  Step step;
  if (pos.at_end()) {
    at_.placed = false;
    return step;
  }
  auto e = tree.at(pos);
  if (!e) return e.error();
  at_.pos = pos;
  at_.key = e->key;
  at_.record = e->record;
  at_.placed = true;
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
  at_.key = std::move(**key);
  at_.record = recno;
  at_.placed = true;
  at_.generation = ~0ull;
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
  at_.generation = access->generation;
  return land(tree, *pos);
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
  at_.placed = false;
  return r;
}

Result<bool> Order::keymatch(const Value& v) {
  const Place saved = at_;
  std::string k;
  bool prefix = false;
  auto step = lookup(v, k, prefix);
  at_ = saved;
  if (!step) return step.error();
  if (step->end) return false;
  return prefix ? step->entry.key.compare(0, k.size(), k) == 0 : step->entry.key == k;
}

}  // namespace rt::cdx
