// lib::PdfSettings (`pdfsettings`): the PDF and mail output settings of the logged-in user,
// kept in "pdfsettings.xml" in the user's folder (the current folder when there is none).
// Nine properties are stored, under their names: pdf_path ("c:\pdfk\"), warning_create (true),
// warning_overwrite (true), to_mail (false), user_passwd (""), enable_print (true),
// enable_copy (true), mail_account (""), mail_pw (""). The two passwords are stored sealed
// with the key and opened when read.
//
// Construction reads the file: each stored property takes the file's value when the file holds it
// and keeps its default otherwise (a value of another kind, or a password that does not open,
// is reported in problems() and left at its default; no problem quotes a password). A password
// an older version kept in the clear is taken and the file is written again at once with it
// sealed, its other readable settings as they were (one the reader could not take, which
// save() would drop too, goes; problems() said so). A missing or damaged file is replaced at once
// by one holding the defaults, without a message (a damaged one is kept as .bak). save() resets an
// empty pdf_path to its default and says so, trims it otherwise, and replaces the file with the
// nine values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "lib/settings/property_registry.h"
#include "lib/settings/settings_key.h"
#include "runtime/base/error.h"

namespace lib {

// {} the settings file, then the password's name.
inline constexpr std::string_view kPdfPasswordUnreadable =
    "{}: parola {} nu se poate citi (este deteriorata sau a fost criptata cu alta cheie) si "
    "ramane goala. Introduceti-o din nou in CONFIGURARE PDF si salvati.";
// {} the settings file.
inline constexpr std::string_view kPdfPasswordNotSealed =
    "{}: o parola pastrata necriptata nu s-a putut scrie criptata. Verificati dreptul de "
    "scriere in folder si salvati din nou CONFIGURARE PDF.";

class PdfSettings {
 public:
  static constexpr const char* kDefaultPath = "c:\\pdfk\\";

  // Reads or makes the file (load, above). `current_folder` is the program's folder at
  // start; `userdir` the user's folder, if any.
  PdfSettings(const SettingsKey& key, const std::string& current_folder,
              const std::string& userdir = {});

  PropertyRegistry& props() { return props_; }
  const PropertyRegistry& props() const { return props_; }
  std::string pdf_path() const { return props_.text("pdf_path"); }
  bool warning_create() const { return props_.logical("warning_create"); }
  bool warning_overwrite() const { return props_.logical("warning_overwrite"); }
  bool to_mail() const { return props_.logical("to_mail"); }
  std::string user_passwd() const { return props_.text("user_passwd"); }
  bool enable_print() const { return props_.logical("enable_print"); }
  bool enable_copy() const { return props_.logical("enable_copy"); }
  std::string mail_account() const { return props_.text("mail_account"); }
  std::string mail_pw() const { return props_.text("mail_pw"); }

  const std::string& xmlpath() const { return xmlpath_; }
  const std::string& xmlfile() const { return xmlfile_; }
  std::string full_name() const;
  const std::vector<rt::Error>& problems() const { return problems_; }

  bool save(Messages& messages);

 private:
  void load();
  rt::Status write() const;

  PropertyRegistry props_;
  SettingsKey key_;
  std::string xmlpath_;
  std::string xmlfile_ = "pdfsettings.xml";
  std::vector<rt::Error> problems_;
};

}  // namespace lib
