// ui::PdfCfgEdit: what the PDF settings window (`pdf_cfg`) edits of the user's `pdfsettings`.
// The stored passwords are never put in a box: the password boxes start empty, and an empty
// box leaves the stored password as it is; a typed one replaces it, and the "clear" choice
// removes it. Saving goes through PdfSettings::save, with its messages.
#pragma once

#include <string>

#include "lib/messages/messages.h"
#include "lib/settings/pdfsettings.h"

namespace ui {

struct PdfCfgEdit {
  std::string pdf_path;
  bool warning_create = true;
  bool warning_overwrite = true;
  bool to_mail = false;
  bool enable_print = true;
  bool enable_copy = true;
  std::string mail_account;
  std::string user_passwd;  // typed: a new password; empty: unchanged
  bool clear_user_passwd = false;
  std::string mail_pw;  // typed: a new password; empty: unchanged
  bool clear_mail_pw = false;
};

// The settings as the window starts: both password boxes empty.
PdfCfgEdit pdf_cfg_edit(const lib::PdfSettings& settings);

// Puts the edit into the settings and saves them; false when they could not be saved.
bool pdf_cfg_save(lib::PdfSettings& settings, const PdfCfgEdit& edit, lib::Messages& messages);

}  // namespace ui
