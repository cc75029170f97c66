/*
 * Moves a chosen list of properties between a host object and its settings file. The names are
 * gathered first, by keep(), autoload() and the built-in lists. check() then remembers the
 * defaults, reads the file and sets the host, and write() or save() goes the other way. Passwords
 * are the special case on both ways: they are opened with the key after reading and sealed before
 * writing. The remaining methods copy the same names between the host and a settings window's
 * object.
 */
#include "lib/settings/usersettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace lib {
namespace {

// Names match whatever their case, so "Cod" in a file finds the property "cod".
bool same_name(std::string_view a, std::string_view b) {
  return rt::ascii_lower(a) == rt::ascii_lower(b);
}

// The last setting of a name wins, as a store that replaces by name gives.
const Setting* find_setting(const std::vector<Setting>& all, std::string_view name) {
  const Setting* found = nullptr;
  for (const Setting& s : all)
    if (same_name(s.name, name)) found = &s;
  return found;
}

}  // namespace

// `place` wins where it is filled in; otherwise the file is named after the host, which is why
// host_ has to be bound before the body runs. The container and the key are held by reference and
// pointer, so both must outlive this object.
UserSettings::UserSettings(PropertyRegistry& container, const SettingsPlace& place,
                           const SettingsKey* key, rt::CodePage page)
    : quiet(place.quiet), host_(host_of(container)), key_(key), page_(page) {
  xmlfile_ = !place.xmlfile.empty() ? place.xmlfile : default_file_name(host_.name(), place.scxf);
  xmlpath_ = !place.xmlpath.empty() ? place.xmlpath : place.userdir;
}

// A form called Form1 inside a form set gives way to the set, so the settings belong to the set.
// Any other name, or a parent that is not a form set, keeps the container itself.
PropertyRegistry& UserSettings::host_of(PropertyRegistry& container) {
  PropertyRegistry* parent = container.parent();
  if (parent && parent->is_form_set() && same_name(container.name(), "Form1")) return *parent;
  return container;
}

// With scxf "orders", a host "Form1" gives "orders.xml"; a host "Bv" gives "Bv.xml", its case
// kept.
std::string UserSettings::default_file_name(std::string_view host_name, std::string_view scxf) {
  const std::string name = rt::ascii_lower(host_name);
  if ((name == "form1" || name == "frms") && !scxf.empty()) return std::string(scxf) + ".xml";
  return std::string(host_name) + ".xml";
}

// With no folder at all the bare file name is used, which the system resolves against the current
// folder.
std::string UserSettings::full_name() const {
  if (xmlpath_.empty()) return xmlfile_;
  return (std::filesystem::path(xmlpath_) / xmlfile_).string();
}

// The first spelling stays in the list, and so does its place, which sets the order of reading and
// writing.
void UserSettings::keep(std::string_view name) {
  for (const std::string& n : names_)
    if (same_name(n, name)) return;
  names_.emplace_back(name);
}

void UserSettings::autoload(const PropertyRegistry& object) {
  for (const std::string& n : object.names()) keep(n);
}

// Runs at each check(); keep() skips names already listed, so repeating it adds nothing. The
// conditions are independent, and a host can collect names from several of them.
void UserSettings::add_builtin_names() {
  const std::string name = rt::ascii_lower(host_.name());
  auto add = [this](std::initializer_list<const char*> names) {
    for (const char* n : names) keep(n);
  };
  if (name == "cdet" || name == "cout_det")
    add({"stnofaza0", "stnofaza1", "faza2_lnivel", "tpalet_hnivel"});
  if (name == "bv") add({"exepath"});
  if (rt::ascii_lower(host_.class_name()) == "bvchild") add({"cod", "set", "dbf"});
  // A result of 0 from rfind() with start 0 means "begins with", so "FisaMag2.xml" matches and
  // "xfisamag.xml" does not.
  if (rt::ascii_lower(xmlfile_).rfind("fisamag", 0) == 0)
    add({"fullnm", "nstz", "demamode", "codartmode", "grupamode", "lopamode", "pg1mode", "showpg2",
         "pg2mode", "flt_mode", "artnr"});
}

// The value is the file's own, so a sealed password is returned still sealed. The pointer refers
// to the list check() is working on and must not be kept beyond that call.
const rt::Value* UserSettings::stored(std::string_view name) const {
  if (!sharing_) return nullptr;
  const Setting* s = find_setting(*sharing_, name);
  return s ? &s->value : nullptr;
}

void UserSettings::check(bool share_store) {
  problems_.clear();
  add_builtin_names();
  // Must come before any value from the file is set, or the file's value would be taken for the
  // default that todefault() restores.
  for (const std::string& n : names_) host_.keep_default(n);
  rt::Result<SettingsRead> read = read_settings_file(full_name(), page_);
  loaded_ = read.is_ok();
  // Missing and damaged files both end here without an entry in problems(); wasloaded() is what
  // tells the caller.
  if (!loaded_) return;
  for (rt::Error& e : read->problems) {
    // The reader's message may quote the stored text: never a password's.
    if (!e.detail.empty() && host_.has(e.detail) && host_.is_password(e.detail))
      e.message = fmt::format(fmt::runtime(kPasswordUnreadable), full_name(), e.detail);
    problems_.push_back(std::move(e));
  }
  if (share_store) sharing_ = &read->settings;
  bool reseal = false;
  for (const std::string& n : names_) {
    if (!host_.has(n)) continue;
    const Setting* found = find_setting(read->settings, n);
    if (!found) continue;
    // A copy, so opening a password below leaves the list as the file had it, for stored() and for
    // the resealing.
    rt::Value value = found->value;
    if (host_.is_password(n)) {
      if (!value.is_text()) {
        problems_.emplace_back(rt::err::kDataTypeMismatch,
                               fmt::format(fmt::runtime(kPasswordUnreadable), full_name(), n));
        continue;
      }
      // Outer blanks are ignored when looking for the seal, but a clear password loses only its
      // trailing ones: "  abc  " reaches the host as "  abc".
      const std::string_view stored = rt::trim_blanks(value.text());
      if (stored.substr(0, kSealPrefix.size()) != kSealPrefix) {
        // An older file kept it in the clear: taken, and sealed in the file below.
        reseal = reseal || (key_ && !stored.empty());
        value = rt::Value::character(std::string(rt::trim_right_blanks(value.text())));
      } else if (!key_) {
        // Without the key the sealed text must not reach the host, where it would pass for the
        // password itself.
        problems_.emplace_back(
            rt::err::kDataTypeMismatch,
            fmt::format("{}: parola {} nu se poate citi fara cheie", full_name(), n));
        continue;
      } else {
        rt::Result<std::string> plain = key_->decrypt(stored);
        if (!plain) {
          problems_.emplace_back(rt::err::kDataTypeMismatch,
                                 fmt::format(fmt::runtime(kPasswordUnreadable), full_name(), n));
          continue;
        }
        value = rt::Value::character(std::move(*plain));
      }
    }
    // A refusal by the host is reported and the loop goes on, so one bad value does not hold back
    // the rest.
    rt::Status taken = host_.set(n, value);
    if (!taken)
      problems_.emplace_back(taken.error().number,
                             fmt::format("{}: setarea {}: {}; proprietatea isi pastreaza valoarea",
                                         full_name(), n, taken.error().message));
  }
  // The list belongs to this call's local result, so the pointer has to be cleared before
  // returning.
  sharing_ = nullptr;
  if (reseal) reseal_clear_passwords(read->settings);
}

// Works on the file's settings, not on the host's values, so names that are not kept survive.
// Called only when check() found a clear password and has a key, hence key_ is used untested.
void UserSettings::reseal_clear_passwords(std::vector<Setting> settings) {
  for (Setting& s : settings) {
    if (!host_.has(s.name) || !host_.is_password(s.name) || !s.value.is_text()) continue;
    const std::string_view stored = rt::trim_blanks(s.value.text());
    // Sealed entries are skipped, since sealing them again would wrap the sealed text; empty ones
    // have nothing to hide.
    if (stored.empty() || stored.substr(0, kSealPrefix.size()) == kSealPrefix) continue;
    s.value = rt::Value::character(key_->encrypt(rt::trim_right_blanks(s.value.text())));
  }
  if (rt::Status w = write_settings_file(full_name(), settings, page_); !w)
    problems_.emplace_back(w.error().number,
                           fmt::format("{}: o parola pastrata necriptata nu s-a putut scrie "
                                       "criptata ({}). Verificati dreptul de scriere in folder.",
                                       full_name(), w.error().message));
}

rt::Status UserSettings::write(const PropertyRegistry* source) const {
  const PropertyRegistry& from = source ? *source : host_;
  std::vector<Setting> out;
  for (const std::string& n : names_) {
    if (!from.has(n)) continue;
    rt::Value v = from.get(n);
    // Either side marking the name as a password is enough, so a window's copy registered as plain
    // still gets sealed.
    if (host_.is_password(n) || from.is_password(n)) {
      // Returning here, before anything is written, leaves the old file whole. This holds for an
      // empty password too.
      if (!key_)
        return rt::Error(rt::err::kFileAccessDenied,
                         fmt::format("{}: parola {} nu se scrie necriptata", full_name(), n));
      // An empty password stays an empty text, which check() accepts as it is.
      v = rt::Value::character(v.text().empty() ? std::string() : key_->encrypt(v.text()));
    }
    out.push_back({from.spelling(n), std::move(v)});
  }
  return write_settings_file(full_name(), out, page_);
}

// `quiet` silences only success; a failure is always shown, though without the reason, which
// write() gives to callers who need it.
bool UserSettings::save(Messages& messages, const PropertyRegistry* source) {
  const rt::Status written = write(source);
  if (written) {
    if (!quiet) messages.msgbox("", {"Configurarile s-au salvat in", full_name()});
    return true;
  }
  messages.msgbox("-!!!- ", {"Nu s-a putut salva in", full_name()});
  return false;
}

// Defaults come from the host even when a window's object is the target; a name without a default,
// or unknown to the target, is left alone.
void UserSettings::todefault(PropertyRegistry* target) const {
  PropertyRegistry& to = target ? *target : host_;
  for (const std::string& n : names_)
    if (const rt::Value* d = host_.default_of(n); d && to.has(n)) (void)to.set(n, *d);
}

void UserSettings::readprops(PropertyRegistry& object) const {
  for (const std::string& n : names_) {
    if (!host_.has(n)) continue;
    // When add() does not take the name, the existing property is set, so calling this again
    // refreshes the copies. The password mark travels with an added one.
    if (!object.add(host_.spelling(n), host_.get(n), host_.is_password(n)))
      (void)object.set(n, host_.get(n));
  }
}

// Copies only into memory; the file changes at the next save.
void UserSettings::writeprops(const PropertyRegistry& object) {
  for (const std::string& n : names_)
    if (object.has(n) && host_.has(n)) (void)host_.set(n, object.get(n));
}

void UserSettings::readprops_(PropertyRegistry& object) const {
  for (const std::string& n : names_) {
    if (!host_.has(n)) continue;
    // Built from the host's spelling: "cod" is copied as "cod_", beside any property of the plain
    // name.
    const std::string copy = host_.spelling(n) + "_";
    if (!object.add(copy, host_.get(n), host_.is_password(n))) (void)object.set(copy, host_.get(n));
  }
}

}  // namespace lib
