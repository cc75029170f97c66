/*
 * Copies the settings into a plain edit record and back, keeping the password rules apart from the
 * window. The edit leaves out stored passwords, so saving it unchanged leaves them as they are.
 */
#include "ui/output/pdf_cfg.h"

namespace ui {

PdfCfgEdit pdf_cfg_edit(const lib::PdfSettings& settings) {
  PdfCfgEdit e;
  e.pdf_path = settings.pdf_path();
  e.warning_create = settings.warning_create();
  e.warning_overwrite = settings.warning_overwrite();
  e.to_mail = settings.to_mail();
  e.enable_print = settings.enable_print();
  e.enable_copy = settings.enable_copy();
  e.mail_account = settings.mail_account();
  return e;
}

bool pdf_cfg_save(lib::PdfSettings& settings, const PdfCfgEdit& edit, lib::Messages& messages) {
  lib::PropertyRegistry& p = settings.props();
  bool ok = p.set("pdf_path", rt::Value::character(edit.pdf_path)).is_ok();
  // The call stands before `&& ok` so that it runs even after an earlier failure; the other way
  // round, one rejected value would skip all the later ones.
  ok = p.set("warning_create", rt::Value::logical(edit.warning_create)).is_ok() && ok;
  ok = p.set("warning_overwrite", rt::Value::logical(edit.warning_overwrite)).is_ok() && ok;
  ok = p.set("to_mail", rt::Value::logical(edit.to_mail)).is_ok() && ok;
  ok = p.set("enable_print", rt::Value::logical(edit.enable_print)).is_ok() && ok;
  ok = p.set("enable_copy", rt::Value::logical(edit.enable_copy)).is_ok() && ok;
  ok = p.set("mail_account", rt::Value::character(edit.mail_account)).is_ok() && ok;
  // Clearing wins over typing: with the clear choice set, a typed "ignorat" is dropped and "" is
  // stored.
  if (edit.clear_user_passwd || !edit.user_passwd.empty())
    ok = p.set("user_passwd", rt::Value::character(edit.clear_user_passwd ? "" : edit.user_passwd))
             .is_ok() &&
         ok;
  if (edit.clear_mail_pw || !edit.mail_pw.empty())
    ok = p.set("mail_pw", rt::Value::character(edit.clear_mail_pw ? "" : edit.mail_pw)).is_ok() &&
         ok;
  // Nothing is written to disk unless each value was accepted, though those accepted are by then
  // already in `settings`.
  return ok && settings.save(messages);
}

}  // namespace ui
