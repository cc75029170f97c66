// Orders and SEEK of a work area.
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "runtime/session/cdx_orders.h"
#include "runtime/session/session.h"
#include "runtime/session/work_area.h"
#include "runtime/value/ascii.h"

namespace rt {

namespace {
// Upper limit for the orders kept for reuse by one work area.
constexpr size_t kSpareOrders = 4;
}  // namespace

// Orders switched away from are kept, so that going back to a tag needn't open it again. They are
// reused only while the stamp of the tags stays the same; without a stamp nothing is kept.
Status WorkArea::set_order(std::string_view tag) {
  const std::optional<uint64_t> stamp = open_->orders ? open_->orders->tags_stamp() : std::nullopt;
  if (!stamp || *stamp != spare_stamp_) {
    spare_orders_.clear();
    spare_stamp_ = stamp.value_or(0);
  }
  std::unique_ptr<Order> next;
  // An empty tag or "0" leaves `next` null, which switches back to record order.
  if (!tag.empty() && tag != "0") {
    if (!open_->orders)
      return note(Error(err::kTagNotFound, fmt::format("Tag '{}' is not found: '{}' has no index",
                                                       ascii_upper(tag), alias_)));
    for (auto it = spare_orders_.begin(); it != spare_orders_.end(); ++it) {
      if (!ascii_iequal((*it)->tag(), tag)) continue;
      next = std::move(*it);
      spare_orders_.erase(it);
      break;
    }
    // If the tag can't be opened, the current order remains set, because order_ is replaced only
    // further down.
    if (!next) {
      auto o = open_->orders->open(tag);
      if (!o) return note(o.status());
      next = std::move(*o);
    }
  }
  if (order_ && stamp) {
    spare_orders_.push_back(std::move(order_));
    // The list is in order of retirement: a fifth spare pushes out the one at the front, which has
    // waited longest.
    if (spare_orders_.size() > kSpareOrders) spare_orders_.erase(spare_orders_.begin());
  }
  order_ = std::move(next);
  clear_key();
  return Status::ok();
}

// The bounds are kept twice: the order compares keys with its own, while key_lo_ tells the area
// that a range is set.
Status WorkArea::set_key_range(const Value& lo, const Value& hi) {
  if (!order_) return note(Error(26, fmt::format("Table '{}' has no index order set", alias_)));
  key_lo_ = lo;
  key_hi_ = hi;
  order_->set_key_range(lo, hi);
  return Status::ok();
}

void WorkArea::clear_key() {
  key_lo_.reset();
  key_hi_.reset();
}

// Tells on which side of the range the current record lies: for 10 to 20, key 5 gives -1, 15 gives
// 0 and 25 gives 1. Without a range or an order, at EOF or on an appended row the answer is 0.
Result<int> WorkArea::key_side() {
  if (!key_lo_ || !order_ || eof_ || recno_ < 0) return 0;
  auto lo = order_->compare_key(rec_, Order::KeyBound::Low);
  if (!lo) return lo.status();
  if (*lo < 0) return -1;
  auto hi = order_->compare_key(rec_, Order::KeyBound::High);
  if (!hi) return hi.status();
  return *hi > 0 ? 1 : 0;
}

// GO TOP under SET KEY in an ascending tag starts at the range's first key.
Status WorkArea::key_top() {
  auto hit = order_->seek(*key_lo_, false);
  if (!hit) return hit.status();
  // No key at or after the low bound means an empty range, shown by setting both EOF and BOF.
  if (hit->recno == 0) {
    set_eof();
    bof_ = true;
    return Status::ok();
  }
  order_landed_ = static_cast<int32_t>(hit->recno);  // the order read the record it landed on
  if (Status s = load(static_cast<int32_t>(hit->recno)); !s) return s;
  auto v = visible();
  if (!v) return v.status();
  // The first key found may belong to a row that isn't visible; step then looks for the next one
  // that is.
  if (*v) return Status::ok();
  auto more = step(+1);
  if (!more) return more.status();
  if (!*more) {
    set_eof();
    bof_ = true;
  }
  return Status::ok();
}

// GO BOTTOM under SET KEY in an ascending tag: from the first key after the range, back.
Status WorkArea::key_bottom() {
  auto hit = order_->seek(*key_hi_, false);
  if (!hit) return hit.status();
  uint32_t r = hit->recno;
  // Keys equal to the high bound are walked over one by one. With keys 10, 20, 20, 30 and a high
  // bound of 20, the seek lands on the first 20, the walk stops at 30, and the step back reaches
  // the second 20.
  while (r != 0) {
    order_landed_ = static_cast<int32_t>(r);
    if (Status s = load(static_cast<int32_t>(r)); !s) return s;
    auto c = order_->compare_key(rec_, Order::KeyBound::High);
    if (!c) return c.status();
    if (*c > 0) break;
    auto next = order_->next(rec_);
    if (!next) return next.status();
    r = *next;
  }
  // No key lies beyond the range, so there is no row to step back from and the last one in the
  // order is tried itself.
  if (r == 0) {
    auto last = order_->last();
    if (!last) return last.status();
    if (*last == 0) {
      set_eof();
      bof_ = true;
      return Status::ok();
    }
    if (Status s = load(static_cast<int32_t>(*last)); !s) return s;
    auto v = visible();
    if (!v) return v.status();
    if (*v) return Status::ok();
  }
  auto more = step(-1);
  if (!more) return more.status();
  if (!*more) {
    set_eof();
    bof_ = true;
  }
  return Status::ok();
}

std::string WorkArea::order() const { return order_ ? order_->tag() : std::string(); }

Result<bool> WorkArea::seek(const Value& key) {
  if (!order_) return note(Error(26, fmt::format("Table '{}' has no index order set", alias_)));
  if (Status s = commit_if_row_left(); !s) return note(s);
  const bool exact = session_.settings().exact;
  auto hit = order_->seek(key, exact);
  if (!hit) return note(hit.status());
  found_ = false;
  bof_ = false;
  uint32_t r = hit->recno;
  order_landed_ = static_cast<int32_t>(r);  // the order read the record it landed on
  // The first matching key among the rows the filter lets through, else the next visible
  // row in order (SET NEAR).
  while (r != 0) {
    if (Status s = load(static_cast<int32_t>(r)); !s) return note(s);
    auto v = visible();
    if (!v) return note(v.status());
    if (*v) {
      // Only the first visible row is tested. Keys come in order, so if this one doesn't match, no
      // later one will.
      auto m = order_->matches(rec_, key, exact);
      if (!m) return note(m.status());
      found_ = *m;
      break;
    }
    auto next = order_->next(rec_);
    if (!next) return note(next.status());
    r = *next;
  }
  // Without a match the area stays on the next row only under SET NEAR; otherwise it goes to EOF.
  // Related areas follow in either case.
  if (r == 0 || (!found_ && !session_.settings().near)) set_eof();
  if (Status s = follow_relations(); !s) return note(s);
  return found_;
}

Status WorkArea::index_on(const cdx::TagSpec& spec) {
  return build_order(spec, [&spec](cdx::TableIndexes& ix) { return ix.index_on(spec); });
}

Status WorkArea::index_on_keys(const cdx::TagSpec& spec, std::vector<cdx::KeyRecord> keys) {
  return build_order(
      spec, [&](cdx::TableIndexes& ix) { return ix.index_on_keys(spec, std::move(keys)); });
}

// Both ways of indexing share these steps; only `build` differs. The new tag becomes the current
// order and the area moves to its first row.
Status WorkArea::build_order(const cdx::TagSpec& spec,
                             const std::function<Status(cdx::TableIndexes&)>& build) {
  auto* cdx = dynamic_cast<CdxOrders*>(open_->orders.get());
  if (cdx == nullptr)
    return note(Error(err::kTagNotFound, fmt::format("'{}' was opened without its index", alias_)));
  if (!buffer_.empty())
    return note(Error(err::kPendingChanges,
                      fmt::format("Table buffer for '{}' contains uncommitted changes", alias_)));
  // Tag keys may read other areas and variables through the session.
  Session::BindScope scope(session_, number_);
  if (Status s = build(cdx->indexes()); !s) return note(s);
  // set_order has already noted its own error, so it is returned as it is.
  if (Status s = set_order(spec.tag); !s) return s;
  return go_top();
}

Status WorkArea::delete_tag(std::string_view tag) {
  auto* cdx = dynamic_cast<CdxOrders*>(open_->orders.get());
  if (cdx == nullptr)
    return note(Error(err::kTagNotFound, fmt::format("'{}' was opened without its index", alias_)));
  // Orders that may be reading the tag are dropped before the tag itself is deleted; the spares go
  // too, whichever tag they belong to.
  if (ascii_iequal(order(), tag)) order_.reset();
  spare_orders_.clear();
  return note(cdx->indexes().delete_tag(tag));
}

Status WorkArea::set_index_additive(const std::string& path) {
  auto* cdx = dynamic_cast<CdxOrders*>(open_->orders.get());
  if (cdx == nullptr)
    return note(Error(err::kTagNotFound, fmt::format("'{}' was opened without its index", alias_)));
  std::filesystem::path p(path);
  if (!p.has_extension()) p += ".cdx";
  // A relative path is taken from the table's folder, not the working directory: `extra` for a
  // table in /data becomes /data/extra.cdx.
  if (p.is_relative()) p = std::filesystem::path(dbf()).parent_path() / p;
  return note(cdx->indexes().open_file(p.string()));
}

Status WorkArea::close_index_files() {
  auto* cdx = dynamic_cast<CdxOrders*>(open_->orders.get());
  if (cdx == nullptr) return Status::ok();
  // The name is read before the files close. Some tags may remain afterwards, and the current
  // order is kept if its tag is still among them.
  const std::string tag = order();
  cdx->indexes().close_files();
  if (!tag.empty()) {
    const std::vector<std::string> left = tags();
    if (std::none_of(left.begin(), left.end(),
                     [&](const std::string& t) { return ascii_iequal(t, tag); })) {
      order_.reset();
      clear_key();
    }
  }
  return Status::ok();
}

std::vector<std::string> WorkArea::index_files() const {
  auto* cdx = dynamic_cast<CdxOrders*>(open_->orders.get());
  return cdx ? cdx->indexes().file_paths() : std::vector<std::string>();
}

Result<std::vector<cdx::TagDescription>> WorkArea::tag_descriptions() {
  auto* cdx = dynamic_cast<CdxOrders*>(open_->orders.get());
  // A table opened without its index has no tags, so this is an empty list and not an error.
  if (cdx == nullptr) return std::vector<cdx::TagDescription>();
  auto t = cdx->indexes().tags();
  if (!t) return note(t.status());
  return t;
}

std::vector<std::string> WorkArea::tags() const {
  return open_->orders ? open_->orders->tags() : std::vector<std::string>();
}

}  // namespace rt
