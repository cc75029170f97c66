/*
 * Derives the delegate kind, then the partner code from it, and reads that partner's selected
 * delegate.
 */
#include "printing/delegates/lfv_pdelv.h"

#include "printing/delegates/deletype.h"

namespace printing {

rt::Result<bool> LFV_PDELV(Pdelegat& delegates, trans::Document& doc, bool lfv_pdelegat,
                           Delegate& data, const std::function<void()>& refresh) {
  const std::string kind = DELETYPE(doc.fetr, doc.td, lfv_pdelegat);
  // Read into a local, so an error leaves `data` and the header as they were.
  Delegate read;
  auto found = delegates("rdc", kind, tcodi(kind, doc.ccod, doc.dest), read);
  if (!found) return found.error();
  data = *found ? read : Delegate{};
  doc.tdel = kind;
  doc.ndel = data.ndel;
  if (refresh) refresh();
  return *found;
}

}  // namespace printing
