// ui::PdfCfgWindow (`pdf_cfg`): the PDF settings form, opened with the user's `pdfsettings`:
// the PDF folder, the warnings, mail after writing, the reader password and the two rights,
// the mail account and its password. The password boxes start empty and show their typing
// as dots; a stored password is only said to exist. "Salvare" saves and closes, "Renunta"
// closes unsaved.
#pragma once

#include <QDialog>

#include "ui/output/pdf_cfg.h"

class QCheckBox;
class QLineEdit;

namespace ui {

inline constexpr std::string_view kPdfCfgCaption = "CONFIGURARE PDF";
inline constexpr std::string_view kPasswordKept = "(parola salvata)";

class PdfCfgWindow : public QDialog {
 public:
  PdfCfgWindow(lib::PdfSettings& settings, lib::Messages& messages, QWidget* parent = nullptr);

  // By object name: boxes "pdf_path", "mail_account", "user_passwd", "mail_pw"; checks
  // "warning_create", "warning_overwrite", "to_mail", "enable_print", "enable_copy",
  // "clear_user_passwd", "clear_mail_pw".
  QLineEdit* box(const char* name) const;
  QCheckBox* check(const char* name) const;

  void save_click();

 private:
  lib::PdfSettings& settings_;
  lib::Messages& messages_;
};

// pdf_cfg: the window over `settings`, modal over `parent`.
void pdf_cfg(lib::PdfSettings& settings, lib::Messages& messages, QWidget* parent);

}  // namespace ui
