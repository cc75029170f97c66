// flows::IssueMark: the network mark "IESIRE.AUTOMATA" of the data folder held by one scope:
// taken by take(), released by release() or when the guard goes away. Without a network
// status (a host that keeps none) it counts as taken.
#pragma once

#include <string>

#include "data/network/network_status.h"

namespace flows {

inline constexpr std::string_view kIesireAutomata = "IESIRE.AUTOMATA";

class IssueMark {
 public:
  IssueMark(data::NetworkStatus* status, std::string dpath)
      : status_(status), dpath_(std::move(dpath)) {}
  bool take() {
    held_ = status_ == nullptr || status_->write(dpath_, kIesireAutomata);
    return held_;
  }
  void release() {
    if (held_ && status_) (void)status_->write(dpath_, "");
    held_ = false;
  }
  ~IssueMark() { release(); }
  bool held() const { return held_; }
  // The mark stays for the writer, which releases it.
  void keep() { held_ = false; }
  IssueMark(const IssueMark&) = delete;
  IssueMark& operator=(const IssueMark&) = delete;

 private:
  data::NetworkStatus* status_;
  std::string dpath_;
  bool held_ = false;
};

}  // namespace flows
