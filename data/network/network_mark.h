// data::NetworkMark: a named mark of the data folder's network status held for the span of a
// scope. take() writes it (waiting while another station holds the folder, as the status table
// does; false when the user gives up); the mark is cleared on every path out once taken. Without
// a status (a single-station run) nothing is written and every take succeeds.
#pragma once

#include <string>
#include <string_view>

#include "data/network/network_status.h"

namespace data {

class NetworkMark {
 public:
  NetworkMark(NetworkStatus* status, std::string dpath)
      : status_(status), dpath_(std::move(dpath)) {}
  NetworkMark(NetworkStatus& status, std::string dpath) : NetworkMark(&status, std::move(dpath)) {}
  ~NetworkMark() {
    if (held_) (void)status_->write(dpath_, "");
  }
  NetworkMark(const NetworkMark&) = delete;
  NetworkMark& operator=(const NetworkMark&) = delete;

  bool take(std::string_view mark) {
    if (!status_) return true;
    held_ = status_->write(dpath_, mark);
    return held_;
  }
  bool held() const { return held_; }

 private:
  NetworkStatus* status_;
  std::string dpath_;
  bool held_ = false;
};

}  // namespace data
