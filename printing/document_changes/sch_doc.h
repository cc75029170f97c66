// printing::SCH_DOC: the invoice dialog's "change document": a document in preparation (its
// form in lower case) becomes a final one through chnrs "doc". Refused with "Operatie
// interzisa pt acest utilizator." without the user's right, with "Documentul este validat, nu
// se opereaza" for a validated document, and for a form already in capitals with "Numai la
// (fa)/(av) in varianta " followed by "[x] liste de preg." in double quotes. Answers whether
// the form is in capitals afterwards (the dialog then closes).
#pragma once

#include "printing/document_changes/chnrs.h"
#include "runtime/base/error.h"

namespace printing {

rt::Result<bool> SCH_DOC(Chnrs& chnrs, DocEnv& env, bool has_right);

}  // namespace printing
