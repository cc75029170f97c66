/*
 * Works out a document's delegate kind from the first two letters of its kind and the first of its
 * destination type, trimmed and in lower case.
 */
#include "printing/delegates/deletype.h"

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"

namespace printing {

std::string DELETYPE(std::string_view kind, std::string_view td, bool lfv_pdelegat) {
  const std::string k = rt::ascii_lower(lib::trimmed(kind)).substr(0, 2);
  if (k == "va" || k == "vr") return lfv_pdelegat ? " " : "c";
  const std::string t = rt::ascii_lower(lib::trimmed(td)).substr(0, 1);
  if (t == "c" || t == "l" || t == "e") return t;
  return " ";
}

}  // namespace printing
