/*
 * Puts two questions in turn, the cancel question only after a refusal to delete, and applies the
 * same validation check and password to either choice. The removal object passed in does the work.
 * A false answer from it counts as Kept, while errors go back to the caller without being shown
 * here.
 */
#include "printing/document_changes/sterge.h"

#include "lib/values/text_helpers.h"
#include "printing/document_changes/change_messages.h"
#include "printing/document_changes/document_rekey.h"
#include "transactions/tracked_fields/header_marks.h"

namespace printing {
namespace {

// The flag of the document in entry is tested first, so the header is read only when that is
// unset. No stored value, or a null one, counts as not validated; a number counts when it is not
// 0.
rt::Result<bool> validated(DocEnv& env) {
  const trans::Document& d = env.state.doc;
  if (d.vali) return true;
  trans::HeaderMarks marks(env.session, env.header_alias, env.tag);
  marks.set_server(env.server);
  auto v = marks.stored(lib::trimmed(d.fetr), lib::trimmed(d.fldo), d.nrdo, "vali");
  if (!v) return v.error();
  if (!*v || (*v)->is_null()) return false;
  if ((*v)->is_number()) return (*v)->number() != rt::Decimal(0);
  return (*v)->type() == rt::Type::Logical && (*v)->logical();
}

}  // namespace

rt::Result<StergeResult> sterge(DocEnv& env, trans::DocumentRemoval& removal,
                                data::OperationPasswords& passwords) {
  const bool remove = env.messages.nuda(kDoritiSaStergeti) == lib::kNuda_Da;
  if (!remove && env.messages.nuda(kDoritiSaAnulati) != lib::kNuda_Da) return StergeResult::Kept;
  auto v = validated(env);
  if (!v) return v.error();
  if (*v) {
    const trans::Document& d = env.state.doc;
    if (!data::passw_a(passwords, kStergeOperation, kStergeCaption,
                       key_text(DocKey{d.fetr, d.fldo, d.nrdo}))) {
      env.messages.ww(-1, kNuSeStergeValidat);
      return StergeResult::Kept;
    }
  }
  auto done = remove ? removal.remove() : removal.cancel();
  if (!done) return done.error();
  if (!*done) return StergeResult::Kept;
  return remove ? StergeResult::Deleted : StergeResult::Cancelled;
}

}  // namespace printing
