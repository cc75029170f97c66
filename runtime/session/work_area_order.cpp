// Orders and SEEK of a work area.
#include <fmt/format.h>

#include "runtime/session/cdx_orders.h"
#include "runtime/session/names.h"
#include "runtime/session/session.h"
#include "runtime/session/work_area.h"

namespace rt {

Status WorkArea::set_order(std::string_view tag) {
  if (tag.empty() || tag == "0") {
    order_.reset();
    return Status::ok();
  }
  if (!open_->orders)
    return note(Error(err::kTagNotFound,
                      fmt::format("Tag '{}' is not found: '{}' has no index", upper(tag), alias_)));
  auto o = open_->orders->open(tag);
  if (!o) return note(o.status());
  order_ = std::move(*o);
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
  // The first matching key among the rows the filter lets through, else the next visible
  // row in order (SET NEAR).
  while (r != 0) {
    if (Status s = load(static_cast<int32_t>(r)); !s) return note(s);
    auto v = visible();
    if (!v) return note(v.status());
    if (*v) {
      auto m = order_->matches(rec_, key, exact);
      if (!m) return note(m.status());
      found_ = *m;
      break;
    }
    auto next = order_->next(rec_);
    if (!next) return note(next.status());
    r = *next;
  }
  if (r == 0 || (!found_ && !session_.settings().near)) set_eof();
  if (Status s = follow_relations(); !s) return note(s);
  return found_;
}

Status WorkArea::index_on(const cdx::TagSpec& spec) {
  auto* cdx = dynamic_cast<CdxOrders*>(open_->orders.get());
  if (cdx == nullptr)
    return note(Error(err::kTagNotFound, fmt::format("'{}' was opened without its index", alias_)));
  if (!buffer_.empty())
    return note(Error(err::kPendingChanges,
                      fmt::format("Table buffer for '{}' contains uncommitted changes", alias_)));
  // Tag keys may read other areas and variables through the session.
  Session::BindScope scope(session_, number_);
  if (Status s = cdx->indexes().index_on(spec); !s) return note(s);
  if (Status s = set_order(spec.tag); !s) return s;
  return go_top();
}

Status WorkArea::delete_tag(std::string_view tag) {
  auto* cdx = dynamic_cast<CdxOrders*>(open_->orders.get());
  if (cdx == nullptr)
    return note(Error(err::kTagNotFound, fmt::format("'{}' was opened without its index", alias_)));
  if (iequals(order(), tag)) order_.reset();
  return note(cdx->indexes().delete_tag(tag));
}

std::vector<std::string> WorkArea::tags() const {
  return open_->orders ? open_->orders->tags() : std::vector<std::string>();
}

}  // namespace rt
