// Scopes of the article modules over the session's work areas: each puts back, when it ends,
// what it changed (the selected area, an area's order, its filter, its pointer).
#pragma once

#include <string>
#include <string_view>

#include "runtime/session/session.h"

namespace nom {

// The selected area.
class KeepSelected {
 public:
  explicit KeepSelected(rt::Session& s) : s_(s), was_(s.selected()) {}
  ~KeepSelected() { (void)s_.select(was_); }
  KeepSelected(const KeepSelected&) = delete;
  KeepSelected& operator=(const KeepSelected&) = delete;

 private:
  rt::Session& s_;
  int was_;
};

// An area's order.
class KeepOrder {
 public:
  KeepOrder(rt::WorkArea& a, std::string_view tag)
      : a_(a), was_(a.order()), ok_(static_cast<bool>(a_.set_order(tag))) {}
  // Whether the area is in that order now.
  bool ok() const { return ok_; }
  ~KeepOrder() { (void)a_.set_order(was_); }
  KeepOrder(const KeepOrder&) = delete;
  KeepOrder& operator=(const KeepOrder&) = delete;

 private:
  rt::WorkArea& a_;
  std::string was_;
  bool ok_;
};

// An area's filter, off for the scope.
class WithoutFilter {
 public:
  explicit WithoutFilter(rt::WorkArea& a) : a_(a), was_(a.filter()) {
    if (!was_.empty()) (void)a_.set_filter("");
  }
  ~WithoutFilter() {
    if (!was_.empty()) (void)a_.set_filter(was_);
  }
  WithoutFilter(const WithoutFilter&) = delete;
  WithoutFilter& operator=(const WithoutFilter&) = delete;

 private:
  rt::WorkArea& a_;
  std::string was_;
};

// An area's record pointer (declared after the order and filter scopes, so that it is put
// back first).
class KeepPointer {
 public:
  explicit KeepPointer(rt::WorkArea& a) : a_(a), at_(a.eof() ? 0 : a.recno()) {}
  ~KeepPointer() {
    if (at_ > 0) {
      (void)a_.go(at_);
    } else {
      (void)a_.go_eof();
    }
  }
  KeepPointer(const KeepPointer&) = delete;
  KeepPointer& operator=(const KeepPointer&) = delete;

 private:
  rt::WorkArea& a_;
  int32_t at_;
};

}  // namespace nom
