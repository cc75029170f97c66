/*
 * Turns the user's PDF settings into encryption on a libharu document, and handles the questions
 * and notices around writing the file. The settings are first copied into a plain struct, so the
 * encryption step depends on that struct alone and can be driven without stored settings.
 */
#include "output/pdf_security.h"

#include <sodium.h>

#include <filesystem>

namespace output {

namespace {

// 32 letters and digits from the system's random source: printable, so the library takes it
// as it is, and far from any reader password.
std::string random_owner_password() {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string out;
  // sizeof counts the closing zero, hence the minus one: 62 characters, indexes 0 to 61, drawn
  // without bias.
  for (int i = 0; i < 32; ++i) out.push_back(kAlphabet[randombytes_uniform(sizeof(kAlphabet) - 1)]);
  return out;
}

rt::Error refused(const char* what, HPDF_Doc doc) {
  // The code must be read before the reset, which clears it from the document.
  const unsigned long code = HPDF_GetError(doc);
  HPDF_ResetError(doc);
  return rt::Error(rt::err::kFunctionArgument, std::string("The PDF document refuses its ") + what,
                   "code " + std::to_string(code));
}

}  // namespace

bool needs_encryption(const PdfSecurity& security) {
  return !security.user_passwd.empty() || !security.enable_print || !security.enable_copy;
}

rt::Status apply_pdf_security(HPDF_Doc doc, const PdfSecurity& security) {
  if (!needs_encryption(security)) return {};
  // sodium_init returns 1 when it was already initialised, so only a negative result is a failure.
  if (sodium_init() < 0) return rt::Error(rt::err::kFunctionArgument, "No random source");
  // Drawn again if it equals the reader password, since the reader would then hold the owner's
  // rights as well.
  std::string owner = random_owner_password();
  while (owner == security.user_passwd) owner = random_owner_password();
  // Comes before the rights and the mode, because libharu creates the encryption dictionary here
  // and refuses those calls without it.
  const HPDF_STATUS pw = HPDF_SetPassword(doc, owner.c_str(), security.user_passwd.c_str());
  // Cleared before the status is looked at, so the refused case wipes this string too.
  sodium_memzero(owner.data(), owner.size());
  if (pw != HPDF_OK) return refused("password", doc);
  // Rights are added to plain reading: with printing off and copying on, the result is READ and
  // COPY.
  HPDF_UINT rights = HPDF_ENABLE_READ;
  if (security.enable_print) rights |= HPDF_ENABLE_PRINT;
  if (security.enable_copy) rights |= HPDF_ENABLE_COPY;
  if (HPDF_SetPermission(doc, rights) != HPDF_OK) return refused("rights", doc);
  if (HPDF_SetEncryptionMode(doc, HPDF_ENCRYPT_R3, 16) != HPDF_OK)
    return refused("encryption", doc);
  return {};
}

PdfSecurity pdf_security(const lib::PdfSettings& settings) {
  return {settings.user_passwd(), settings.enable_print(), settings.enable_copy()};
}

bool may_write_pdf(const std::string& path, const lib::PdfSettings& settings,
                   lib::Messages& messages) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec) || !settings.warning_overwrite()) return true;
  // Any answer other than "Da" counts as a no.
  return messages.nuda(std::string(kPdfOverwriteAsk) + "\n" + path, kPdfOverwriteTitle) ==
         lib::kNuda_Da;
}

void pdf_written(const std::string& path, const lib::PdfSettings& settings, lib::Messages& messages,
                 const std::function<void(const std::string&)>& start_mail) {
  if (settings.warning_create())
    messages.msgbox(kPdfOverwriteTitle, {std::string(kPdfCreated), path});
  if (settings.to_mail() && start_mail) start_mail(path);
}

}  // namespace output
