#include "data/records/actfilt.h"

#include <string>

#include "lib/values/text_helpers.h"

namespace data {

rt::Status actfilt(rt::Session& session, std::string_view alia, int offs) {
  const int keep = session.selected();
  rt::WorkArea* a = alia.empty() ? session.current() : session.area(alia);
  if (!a) return rt::Error(rt::err::kAliasNotFound, "Alias " + std::string(alia) + " is not found");
  if (a->reccount() == 0) return rt::Status::ok();
  if (!a->skip_list().empty()) {
    std::string first = a->skip_list().substr(0, a->skip_list().find(','));
    first = lib::trimmed(first);
    if (rt::WorkArea* child = session.area(first)) a = child;
  }
  if (offs == 0) offs = 1;
  rt::Status s;
  if (a->eof()) {
    s = a->skip(-1);
  } else {
    s = a->skip(offs);
    if (s) s = a->skip(-offs);
  }
  (void)session.select(keep);
  return s;
}

}  // namespace data
