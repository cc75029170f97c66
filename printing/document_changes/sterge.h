// printing::sterge: the print dialog's delete step for the document in entry.
//
// "Doriti sa stergeti documentul?": yes deletes it through the engine's removal (lines with
// their stock, then the header); no offers to cancel it instead ("Doriti sa anulati
// documentul?": its quantities 0, its note "ANULAT"). A validated document (`vali` as the
// header holds it, or as the document in entry says) needs the operation password of the
// operation "STERGE" (passw_a) for either; refused, "Nu se sterge un document validat" is shown
// and nothing changes. No password is kept in the code.
#pragma once

#include "data/passwords/operation_passwords.h"
#include "printing/document_changes/doc_env.h"
#include "runtime/base/error.h"
#include "transactions/document_writer/deletion.h"

namespace printing {

enum class StergeResult { Kept, Deleted, Cancelled };

rt::Result<StergeResult> sterge(DocEnv& env, trans::DocumentRemoval& removal,
                                data::OperationPasswords& passwords);

}  // namespace printing
