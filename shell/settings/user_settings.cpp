/*
 * Carries values, by a list of lower-case names, between a host's properties, a settings file and
 * an optional form. keep() fills the list that the other steps loop over, so it comes first.
 * check() saves each starting value under the name plus "_" and then loads the file over the host;
 * todefault() relies on those saved copies. write() sends the listed values to the file, and
 * save() wraps it with a message.
 */
#include "shell/settings/user_settings.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "lib/settings/settings_store.h"

namespace shell {
namespace {

enum class Kind { Text, Number, Logical, Other };

// Null and unknown are sorted out first, whatever their type, so a null property counts as Other
// and check() lets it take a value of another kind.
Kind kind_of(const rt::Value& v) {
  if (v.is_null() || v.is_unknown()) return Kind::Other;
  if (v.is_text()) return Kind::Text;
  if (v.is_number()) return Kind::Number;
  if (v.type() == rt::Type::Logical) return Kind::Logical;
  return Kind::Other;
}

const char* kind_name(Kind k) {
  switch (k) {
    case Kind::Text:
      return "text";
    case Kind::Number:
      return "numeric";
    case Kind::Logical:
      return "logic";
    case Kind::Other:
      break;
  }
  return "alt tip";
}

}  // namespace

UserSettings::UserSettings(Properties& host, std::string file_name, std::string folder,
                           rt::CodePage page)
    : host_(host), file_name_(std::move(file_name)), folder_(std::move(folder)), page_(page) {}

// Lower case serves the comparison only: "Form1" with "comtranzf1" gives "comtranzf1.xml", while
// "Form1" with an empty form file gives "Form1.xml", its case kept.
std::string UserSettings::default_file_name(std::string_view host_name,
                                            std::string_view form_file) {
  const std::string name = lower_name(host_name);
  if ((name == "form1" || name == "frms") && !form_file.empty())
    return std::string(form_file) + ".xml";
  return std::string(host_name) + ".xml";
}

void UserSettings::keep(std::string_view name) {
  std::string n = lower_name(name);
  if (std::find(names_.begin(), names_.end(), n) == names_.end()) names_.push_back(std::move(n));
}

// The "_" copies stay in the host, so a later check() on the same host still finds the first
// defaults and does not take them again.
void UserSettings::forget() {
  names_.clear();
  loaded_ = false;
  problems_.clear();
}

std::string UserSettings::full_name() const {
  if (folder_.empty()) return file_name_;
  return (std::filesystem::path(folder_) / file_name_).string();
}

void UserSettings::check() {
  problems_.clear();
  for (const std::string& n : names_) {
    // Must run before the read. With count at 15 and 20 in the file, count_ becomes 15 and count
    // then 20; a copy made afterwards would hold 20.
    if (host_.has(n) && !host_.has(n + "_")) host_.set(n + "_", host_.get(n));
  }
  rt::Result<lib::SettingsRead> read = lib::read_settings_file(full_name(), page_);
  loaded_ = read.is_ok();
  if (!loaded_) return;
  problems_ = read->problems;
  for (const std::string& n : names_) {
    const rt::Value* current = host_.find(n);
    if (!current) continue;
    // The last setting of a name wins, as a store that replaces by name gives.
    const lib::Setting* found = nullptr;
    for (const lib::Setting& s : read->settings)
      if (lower_name(s.name) == n) found = &s;
    if (!found) continue;
    const Kind want = kind_of(*current);
    const Kind got = kind_of(found->value);
    // A property of kind Other accepts any value, but a file value of kind Other is refused by a
    // text, number or logical property.
    if (want != Kind::Other && want != got) {
      problems_.emplace_back(
          rt::err::kDataTypeMismatch,
          fmt::format("{}: setarea {} este de tip {} in fisier, proprietatea este de tip {}; "
                      "proprietatea isi pastreaza valoarea",
                      full_name(), n, kind_name(got), kind_name(want)));
      continue;
    }
    host_.set(n, found->value);
  }
}

rt::Status UserSettings::write(const Properties* source) const {
  const Properties& from = source ? *source : host_;
  std::vector<lib::Setting> out;
  for (const std::string& n : names_) {
    // A name the source lacks is left out of the file; it is not filled in from the host.
    const rt::Value* v = from.find(n);
    if (!v) continue;
    out.push_back({n, *v});
  }
  return lib::write_settings_file(full_name(), out, page_);
}

bool UserSettings::save(lib::Messages& messages, const Properties* source) {
  const rt::Status written = write(source);
  if (written) {
    if (!quiet) messages.msgbox("", {"Configurarile s-au salvat in", full_name()});
    return true;
  }
  // Shown even when quiet is set, which silences only the success message.
  messages.msgbox("-!!!- ", {"Nu s-a putut salva in", full_name()});
  return false;
}

void UserSettings::todefault(Properties* target) const {
  Properties& to = target ? *target : host_;
  for (const std::string& n : names_) {
    // The default is looked up in the host even when the target is a form, as forms get no "_"
    // copies from readprops().
    const rt::Value* shadow = host_.find(n + "_");
    if (shadow) to.set(n, *shadow);
  }
}

void UserSettings::readprops(Properties& form) const {
  for (const std::string& n : names_)
    if (const rt::Value* v = host_.find(n)) form.set(n, *v);
}

// Only properties the host already has are changed. The "_" copies are not touched, so the
// defaults survive an edit.
void UserSettings::writeprops(const Properties& form) {
  for (const std::string& n : names_)
    if (const rt::Value* v = form.find(n); v && host_.has(n)) host_.set(n, *v);
}

}  // namespace shell
