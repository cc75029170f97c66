// printing::NetworkMark: a named mark of the data folder's network status held for the span
// of a scope. take() writes it (waiting while another station holds the folder, as the status
// table does; false when the user gives up); the mark is cleared on every path out once taken.
#pragma once

#include <string>
#include <string_view>

#include "data/network_status.h"

namespace printing {

class NetworkMark {
 public:
  NetworkMark(data::NetworkStatus& status, std::string dpath)
      : status_(status), dpath_(std::move(dpath)) {}
  ~NetworkMark() {
    if (held_) (void)status_.write(dpath_, "");
  }
  NetworkMark(const NetworkMark&) = delete;
  NetworkMark& operator=(const NetworkMark&) = delete;

  bool take(std::string_view mark) {
    held_ = status_.write(dpath_, mark);
    return held_;
  }
  bool held() const { return held_; }

 private:
  data::NetworkStatus& status_;
  std::string dpath_;
  bool held_ = false;
};

}  // namespace printing
