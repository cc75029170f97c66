// Orders and SEEK of a work area.
#include <fmt/format.h>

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

}  // namespace rt
