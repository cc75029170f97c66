/*
 * Builds the tags of one catalogue entry on the selected work area, reporting each to the optional
 * progress window. The area and the entry are checked before the window opens, so those errors
 * show no window, and once begun it is completed even when a tag fails.
 */
#include "data/sql/catalogue/reind_tags.h"

#include <fmt/format.h>

#include "data/sql/catalogue/vztru.h"
#include "data/sql/data_model/table_fields.h"
#include "runtime/session/session.h"
#include "runtime/value/ascii.h"

namespace sql {

rt::Status reind(const Vztru& catalogue, rt::Session& session, std::string_view alias,
                 ReindTalk* talk) {
  rt::WorkArea* area = session.current();
  if (area == nullptr) {
    return rt::Error(rt::err::kNoTableInUse,
                     fmt::format("reind {}: no table is open in the selected work area", alias));
  }
  const std::string key = Vztru::reind_key(alias);
  const VZ_ACTSTRU* table = catalogue.get(key);
  if (table == nullptr) {
    return rt::Error(rt::err::kAliasNotFound,
                     fmt::format("reind {}: the catalogue has no table {}", alias, key));
  }
  // Read before the first index_on, because building a tag can change the current order.
  const std::string order = area->order();
  if (talk != nullptr) {
    talk->begin(fmt::format("REINDEXARE ({}) [{}]", table->tag_defs.size(), key),
                static_cast<int>(table->tag_defs.size()));
  }
  rt::Status result;
  int n = 0;
  for (const Tag& tag : table->tag_defs) {
    ++n;
    if (talk != nullptr) {
      talk->step(fmt::format("        \xbb\xbb ({}) [{}]", n, rt::ascii_lower(tag.name)));
    }
    if (auto s = area->index_on(tag_spec(tag)); !s) {
      result = rt::Error(s.error().number, fmt::format("reind {}: tag {} of {}: {}", alias,
                                                       tag.name, key, s.error().message));
      break;
    }
  }
  // The order is put back after a failed tag too, and a failure here is reported unless a tag
  // error is already held.
  if (auto s = area->set_order(order); !s && result) result = s;
  if (talk != nullptr) talk->complete();
  return result;
}

}  // namespace sql
