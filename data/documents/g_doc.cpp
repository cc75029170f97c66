/*
 * Makes a G_DOC only after doc_key has accepted kind, form and number; its error goes back
 * unchanged. The tag is stored as given, without a check.
 */
#include "data/documents/g_doc.h"

#include "data/documents/keys.h"
#include "runtime/value/decimal.h"

namespace data {

rt::Result<G_DOC> G_DOC::make(std::string_view fetr, std::string_view fldo, int32_t nrdo,
                              std::string_view tag) {
  auto key = doc_key(fetr, fldo, rt::Decimal(static_cast<int64_t>(nrdo)));
  if (!key) return key.error();
  G_DOC d;
  d.key = std::move(key).value();
  d.fetr = std::string(fetr);
  d.fldo = std::string(fldo);
  d.nrdo = nrdo;
  d.tag = std::string(tag);
  return d;
}

}  // namespace data
