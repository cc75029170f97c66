/*
 * Keeps the row count and the seconds of the last key range and reports each change through the
 * callback the page has set for that part; without a callback the change is only stored.
 */
#include "stockreports/card_movements/movement_status.h"

namespace stock {

MovementStatus::MovementStatus(rt::Session& session, std::string index_file,
                               lib::Messages* messages)
    : DB_STATUS(session, "tran", index_file, true, messages) {}

void MovementStatus::shown(bool count) {
  if (count) {
    if (refresh_count) refresh_count();
  } else if (refresh_seconds) {
    refresh_seconds();
  }
}

// Both elements change, but only refresh_seconds is called.
void MovementStatus::set_rcc(std::pair<long long, double> value) {
  rcc = value;
  shown(false);
}

void MovementStatus::set_rcc_count(long long count) {
  rcc.first = count;
  shown(true);
}

void MovementStatus::set_rcc_seconds(double seconds) {
  rcc.second = seconds;
  shown(false);
}

// An error or a false result is passed on without touching either box.
rt::Result<bool> MovementStatus::sk_and_show() {
  auto set = sk();
  if (!set) return set;
  if (*set) {
    shown(true);
    shown(false);
  }
  return set;
}

rt::Status MovementStatus::give_relations(std::string_view alias) { return setrelas(alias, trgs); }

}  // namespace stock
