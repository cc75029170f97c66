// flows::KeepPlace: a table's order and record put back, and a key range set under it cleared,
// when a read of the flows leaves (the record only when the table was not at its end).
#pragma once

#include <cstdint>
#include <string>

#include "runtime/session/work_area.h"
#include "runtime/value/ascii.h"

namespace flows {

class KeepPlace {
 public:
  explicit KeepPlace(rt::WorkArea& w)
      : w_(w), order_(w.order()), recno_(w.recno()), eof_(w.eof()), keyed_(w.has_key_range()) {}
  ~KeepPlace() {
    if (!keyed_) w_.clear_key();
    if (!rt::ascii_iequal(w_.order(), order_)) (void)w_.set_order(order_);
    if (!eof_ && (w_.eof() || w_.recno() != recno_)) (void)w_.go(recno_);
  }
  KeepPlace(const KeepPlace&) = delete;
  KeepPlace& operator=(const KeepPlace&) = delete;

 private:
  rt::WorkArea& w_;
  std::string order_;
  int32_t recno_;
  bool eof_;
  bool keyed_;  // a key range the caller had stays
};

}  // namespace flows
