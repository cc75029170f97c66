#include "lib/messages/messages.h"

namespace lib {

std::string Messages::ww(double seconds, std::string_view msg) {
  if (seconds == -1) {
    status(std::string(msg) + std::string(kPressAKey), 0);
    inkey(0);
    status({}, 0);
  } else if (seconds < 0) {
    // Other negative values do nothing (ww(-2, text) shows nothing and does not wait).
  } else if (seconds == 0) {
    status({}, 0);
  } else {
    status(msg, seconds == 1 ? 0 : seconds);
  }
  return {};
}

}  // namespace lib
