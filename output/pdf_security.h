// output::PdfSecurity and apply_pdf_security: the protection a written PDF file gets from the
// user's PDF settings. With a reader password the document is encrypted so that it opens only
// with that password; a printing or copying right taken away is enforced by encryption too,
// with an empty reader password. The owner password, which would lift the rights, is random,
// fresh for each document and kept nowhere, so no one can lift them. With no reader password
// and both rights allowed the document is left as it is.
//
// Around the writing: an existing file is overwritten only after the user said yes, when
// warning_overwrite asks for it; a written file is told when warning_create asks for it, and
// handed to the mail when to_mail asks for it.
#pragma once

#include <hpdf.h>

#include <functional>
#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "lib/settings/pdfsettings.h"
#include "runtime/base/error.h"

namespace output {

struct PdfSecurity {
  std::string user_passwd;   // password a reader must give; empty for none
  bool enable_print = true;  // the reader may print
  bool enable_copy = true;   // the reader may copy the text
};

// Whether the settings ask for any protection at all.
bool needs_encryption(const PdfSecurity& security);

// Sets password and rights on `doc` before it is saved (128-bit key). An error when the
// library refuses them; `doc` is then not to be saved as protected.
rt::Status apply_pdf_security(HPDF_Doc doc, const PdfSecurity& security);

// The protection the user's settings ask for.
PdfSecurity pdf_security(const lib::PdfSettings& settings);

inline constexpr std::string_view kPdfOverwriteTitle = "Fisier PDF";
inline constexpr std::string_view kPdfOverwriteAsk = "Fisierul exista deja. Il inlocuiti?";
inline constexpr std::string_view kPdfCreated = "S-a creat fisierul PDF";

// Before writing `path`: true when it may be written (it does not exist, or warning_overwrite
// is off, or the user answered "Da").
bool may_write_pdf(const std::string& path, const lib::PdfSettings& settings,
                   lib::Messages& messages);

// After `path` was written: tells it (warning_create), then hands it to `start_mail` (to_mail).
void pdf_written(const std::string& path, const lib::PdfSettings& settings, lib::Messages& messages,
                 const std::function<void(const std::string&)>& start_mail);

}  // namespace output
