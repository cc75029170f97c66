// stock::MovementStatus (TR_STATUS): the movement-key status of the stock card's movements
// page, over tran with the index file wfisa and the range's rows counted. Setting its row
// count stores the whole value or one element of it (the count or the seconds of the last key
// range); afterwards the page's count box is refreshed when the count was set, else its time
// box. A key range set again by sk also refreshes both.
#pragma once

#include <functional>
#include <string>

#include "lib/environment/db_status.h"

namespace stock {

class MovementStatus final : public lib::DB_STATUS {
 public:
  MovementStatus(rt::Session& session, std::string index_file, lib::Messages* messages = nullptr);

  std::function<void()> refresh_count;    // tbsrcc
  std::function<void()> refresh_seconds;  // tbs2

  void set_rcc(std::pair<long long, double> value);
  void set_rcc_count(long long count);
  void set_rcc_seconds(double seconds);
  // sk(): the key range set again when the key value changed, then the boxes refreshed.
  rt::Result<bool> sk_and_show();
  // The relations of tran recorded here, for a listing cursor that has none.
  rt::Status give_relations(std::string_view alias);

 private:
  void shown(bool count);
};

}  // namespace stock
