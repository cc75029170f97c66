/*
 * Moves the form set's settings between memory and the firm's settings file. Both directions first
 * copy the current values and modes into a temporary property host, whose names the settings store
 * is told to keep. Reading then copies the host back into the caller's data, with an extra check
 * for the modes; saving lets the store write from the host. A problem with a single setting is
 * told and the others still go through.
 */
#include "transactions/form/form_set_file.h"

#include <fmt/format.h>

#include <filesystem>
#include <limits>

#include "lib/settings/settings_store.h"
#include "shell/helpers/properties.h"
#include "shell/settings/user_settings.h"

namespace trans {
namespace {

constexpr const char* kGrid[] = {"frmgt_dat1", "frmgt_reindtran", "frmgt_hide"};

struct Mode {
  const char* name;
  int SearchModes::*field;
};
constexpr Mode kModes[] = {{"fur_mode", &SearchModes::fur_mode},
                           {"codf_mode", &SearchModes::codf_mode},
                           {"cli_mode", &SearchModes::cli_mode}};

rt::Value* value_of(FormSetValues& values, std::string_view name) {
  for (auto& [n, v] : values) {
    if (n == name) return &v;
  }
  return nullptr;
}

shell::Properties host_of(const FormSetValues& values, const SearchModes& modes) {
  shell::Properties host;
  for (const char* n : kGrid) {
    // A name absent from the values is not put in the host, so it is neither read nor written.
    for (const auto& [k, v] : values) {
      if (k == n) host.set(n, v);
    }
  }
  for (const Mode& m : kModes) host.set(m.name, rt::Value::numeric(modes.*m.field));
  return host;
}

}  // namespace

std::string ust1_file_name(std::string_view firm_folder_name) {
  return "comtranz" + std::string(firm_folder_name) + ".xml";
}

FormSetFile::FormSetFile(lib::Messages& messages, std::string_view firm_folder_name,
                         std::string userdir)
    : messages_(messages),
      file_name_(ust1_file_name(firm_folder_name)),
      folder_(std::move(userdir)) {
  // Serves the existence check and the messages; the store gets the folder and the file name
  // separately.
  full_name_ =
      folder_.empty() ? file_name_ : (std::filesystem::path(folder_) / file_name_).string();
}

void FormSetFile::ini(FormSetValues& values, SearchModes& modes) {
  shell::Properties host = host_of(values, modes);
  shell::UserSettings us(host, file_name_, folder_);
  for (const auto& [n, v] : host.items()) us.keep(n);
  us.check();
  std::error_code ec;
  // Not loaded means missing, which is silent, or unusable. Reading the file again gets the
  // precise error text; the general sentence covers a file that reads well yet was not loaded.
  if (!us.loaded()) {
    if (std::filesystem::exists(full_name_, ec)) {
      auto read = lib::read_settings_file(full_name_);
      messages_.ww(-1, read ? fmt::format("Fisierul de setari {} nu poate fi citit", full_name_)
                            : read.error().message);
    }
    return;
  }
  for (const rt::Error& e : us.problems()) messages_.ww(-1, e.message);
  for (const char* n : kGrid) {
    if (rt::Value* v = value_of(values, n)) *v = host.get(n);
  }
  for (const Mode& m : kModes) {
    const rt::Value v = host.get(m.name);
    long long whole = 0;
    // A mode must equal its whole number and fit an int: 1.5 is numeric like the default, yet is
    // refused here and the mode keeps its value.
    if (v.is_number() && v.whole_number(whole) && v.number() == rt::Decimal(whole) &&
        whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max()) {
      modes.*m.field = static_cast<int>(whole);
    } else {
      messages_.ww(
          -1, fmt::format("{}: setarea {} nu este un mod de cautare ({}); ramane {}", full_name_,
                          m.name, v.is_number() ? v.number().to_string() : "?", modes.*m.field));
    }
  }
}

bool FormSetFile::save(const FormSetValues& values, const SearchModes& modes) {
  shell::Properties host = host_of(values, modes);
  shell::UserSettings us(host, file_name_, folder_);
  for (const auto& [n, v] : host.items()) us.keep(n);
  us.quiet = true;
  return us.save(messages_);
}

}  // namespace trans
