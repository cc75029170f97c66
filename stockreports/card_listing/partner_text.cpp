/*
 * Joins the source and destination names without a separator, as at most one is filled; the first
 * failing lookup's error is returned.
 */
#include "stockreports/card_listing/partner_text.h"

#include "data/documents/place_names.h"

namespace stock {

rt::Result<std::string> delala(rt::Session& session, std::string_view kind) {
  auto from = data::fdela(session, kind);
  if (!from) return from.error();
  auto to = data::fla(session, kind);
  if (!to) return to.error();
  return *from + *to;
}

}  // namespace stock
