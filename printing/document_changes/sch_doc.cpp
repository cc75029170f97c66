/*
 * Checks right, validation and form in that order, each refusal showing one message and answering
 * false before chnrs is called.
 */
#include "printing/document_changes/sch_doc.h"

#include "lib/values/text_helpers.h"
#include "printing/document_changes/change_messages.h"
#include "runtime/value/ascii.h"

namespace printing {

rt::Result<bool> SCH_DOC(Chnrs& chnrs, DocEnv& env, bool has_right) {
  trans::Document& d = env.state.doc;
  // Holds the document by reference, so the second call sees the form as chnrs left it. A blank
  // form does not count as capitals.
  auto upper = [&d] {
    const std::string f = lib::trimmed(d.fldo);
    return !f.empty() && f == rt::ascii_upper(f);
  };
  if (!has_right) {
    env.messages.ww(-1, kOperatieInterzisa);
    return false;
  }
  if (d.vali) {
    env.messages.ww(-1, kDocumentValidat);
    return false;
  }
  if (upper()) {
    env.messages.ww(-1, std::string(kNumaiLaPregatire) + "\"" + std::string(kListeDePreg) + "\"");
    return false;
  }
  auto r = chnrs.doc();
  if (!r) return r.error();
  return upper();
}

}  // namespace printing
