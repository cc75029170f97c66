/*
 * Loads the nine PDF and mail settings when the object is created and writes them back on request.
 * Reading goes from the file to a list of settings, through the secret store for the two
 * passwords, and then into the typed registry, which refuses a value of the wrong kind. Writing
 * takes the opposite way and seals the passwords. Failures while reading a file are collected in
 * problems_ and do not stop the remaining settings from being read.
 */
#include "lib/settings/pdfsettings.h"

#include <fmt/format.h>

#include <filesystem>

#include "lib/settings/secret_store.h"
#include "lib/settings/settings_store.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace lib {
namespace {

// The order in which save() writes them.
constexpr const char* kStored[] = {"pdf_path",    "warning_create", "warning_overwrite",
                                   "to_mail",     "mail_account",   "mail_pw",
                                   "user_passwd", "enable_copy",    "enable_print"};

}  // namespace

// The nine properties have to be registered before load runs, since set refuses a name it does not
// know and write reads every name in kStored.
PdfSettings::PdfSettings(const SettingsKey& key, const std::string& current_folder,
                         const std::string& userdir)
    : props_("pdfsettings", "pdfsettings"),
      key_(key),
      xmlpath_(userdir.empty() ? current_folder : userdir) {
  props_.add("pdf_path", rt::Value::character(kDefaultPath));
  props_.add("warning_create", rt::Value::logical(true));
  props_.add("warning_overwrite", rt::Value::logical(true));
  props_.add("to_mail", rt::Value::logical(false));
  props_.add_password("user_passwd");
  props_.add("enable_print", rt::Value::logical(true));
  props_.add("enable_copy", rt::Value::logical(true));
  props_.add("mail_account", rt::Value::character(""));
  props_.add_password("mail_pw");
  load();
}

// With no folder the bare file name is used, which the system resolves against the current
// directory.
std::string PdfSettings::full_name() const {
  if (xmlpath_.empty()) return xmlfile_;
  return (std::filesystem::path(xmlpath_) / xmlfile_).string();
}

void PdfSettings::load() {
  rt::Result<SettingsRead> read = read_settings_file(full_name());
  if (!read) {
    // A missing or damaged file: the defaults go into a new one, without a message.
    (void)write();
    return;
  }
  // The error's detail is looked up as a setting name; when it names a password, the message is
  // replaced and the number kept.
  for (rt::Error& e : read->problems) {
    // The reader's message may quote the stored text: never a password's.
    if (props_.is_password(rt::ascii_lower(e.detail)))
      e.message = fmt::format(fmt::runtime(kPdfPasswordUnreadable), full_name(), e.detail);
    problems_.push_back(std::move(e));
  }
  const SecretStore store(key_);
  // Walking the known names, not the file's, means an unknown setting in the file is passed over
  // without a problem. If a name occurs twice, the last one wins, because found is overwritten.
  for (const char* name : kStored) {
    const Setting* found = nullptr;
    for (const Setting& st : read->settings)
      if (rt::ascii_lower(st.name) == name) found = &st;
    if (!found) continue;
    rt::Value v = found->value;
    if (props_.is_password(name)) {
      // A password stored as a number or logical counts as unreadable and never reaches the store.
      rt::Result<Revealed> opened =
          v.is_text() ? store.reveal(v.text())
                      : rt::Result<Revealed>(rt::Error(rt::err::kDataTypeMismatch, ""));
      if (!opened) {
        problems_.emplace_back(
            rt::err::kDataTypeMismatch,
            fmt::format(fmt::runtime(kPdfPasswordUnreadable), full_name(), name));
        continue;
      }
      v = rt::Value::character(std::move(opened->plain));
    }
    // A refused value leaves the default in place and the loop goes on with the next name.
    if (rt::Status set = props_.set(name, v); !set)
      problems_.emplace_back(set.error().number,
                             fmt::format("{}: {}", full_name(), set.error().message));
  }
  // A password an older file kept in the clear: the file gets it sealed, the rest as it was.
  bool reseal = false;
  // This pass edits the list as read instead of calling write, which would drop settings outside
  // kStored and add the defaults of missing ones.
  for (Setting& st : read->settings) {
    if (!props_.is_password(rt::ascii_lower(st.name)) || !st.value.is_text()) continue;
    rt::Result<Revealed> opened = store.reveal(st.value.text());
    // Skips what does not open, what is sealed already and what is empty, so a file with nothing
    // to seal is not written.
    if (!opened || !opened->was_clear || opened->plain.empty()) continue;
    st.value = rt::Value::character(key_.encrypt(opened->plain));
    reseal = true;
  }
  if (reseal) {
    // If this fails, the password taken in the first pass still works for this object; only a
    // problem is added.
    if (rt::Status w = write_settings_file(full_name(), read->settings); !w)
      problems_.emplace_back(w.error().number,
                             fmt::format(fmt::runtime(kPdfPasswordNotSealed), full_name()));
  }
}

// Builds the whole file from the registry. An empty password is stored as empty text, not sealed.
rt::Status PdfSettings::write() const {
  std::vector<Setting> out;
  for (const char* name : kStored) {
    rt::Value v = props_.get(name);
    if (props_.is_password(name) && !v.text().empty())
      v = rt::Value::character(key_.encrypt(v.text()));
    out.push_back({name, std::move(v)});
  }
  return write_settings_file(full_name(), out);
}

// The path is corrected in the registry before write, so the corrected value is what gets stored,
// and it stays in the object even when the write fails.
bool PdfSettings::save(Messages& messages) {
  const std::string path(rt::trim_blanks(pdf_path()));
  if (path.empty()) {
    (void)props_.set("pdf_path", rt::Value::character(kDefaultPath));
    messages.msgbox(
        "", {"Calea pt fisiere pdf", "s-a initializat cu valoarea predefinita", kDefaultPath});
  } else {
    (void)props_.set("pdf_path", rt::Value::character(path));
  }
  if (write()) {
    messages.msgbox("", {"Configurarile s-au salvat in", full_name()});
    return true;
  }
  messages.msgbox("-!!!- ", {"Nu s-a putut salva in", full_name()});
  return false;
}

}  // namespace lib
