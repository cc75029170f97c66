/*
 * Builds the file name and folder of each settings place from the folders and names passed in. It
 * touches no disk and keeps no state, so equal arguments give equal places.
 */
#include "lib/settings/settings_files.h"

namespace lib::settings_files {
namespace {

// Folder and file stay separate fields; the folder is taken as given, with or without a final
// separator.
SettingsPlace in(std::string_view folder, std::string file) {
  SettingsPlace p;
  p.xmlfile = std::move(file);
  p.xmlpath = std::string(folder);
  return p;
}

// The firm folder's own name: "c:\firme\f1\" gives "f1".
std::string folder_name(std::string_view folder) {
  std::string f(folder);
  while (!f.empty() && (f.back() == '\\' || f.back() == '/')) f.pop_back();
  // Either separator may come last. Without one the whole text is already the name, so "f1" stays
  // "f1".
  const size_t cut = f.find_last_of("\\/");
  return cut == std::string::npos ? f : f.substr(cut + 1);
}

}  // namespace

SettingsPlace feature_flags(std::string_view firm) { return in(firm, "vzpeci.xml"); }
SettingsPlace companion(std::string_view firm) { return in(firm, "bv_settings.xml"); }
SettingsPlace companion_query(std::string_view firm, std::string_view query) {
  return in(firm, "bv_" + std::string(query) + ".xml");
}
SettingsPlace print_settings(std::string_view firm, std::string_view window) {
  return in(firm, "ps_" + std::string(window) + ".xml");
}
SettingsPlace structure_update(std::string_view firm) { return in(firm, "actstru.xml"); }
SettingsPlace transaction_window(std::string_view userdir, std::string_view firm) {
  // The firm's name is part of the file name because the folder is the user's: "c:\firme\f1\"
  // gives "comtranzf1.xml".
  SettingsPlace p = in(userdir, "comtranz" + folder_name(firm) + ".xml");
  p.quiet = true;
  return p;
}
SettingsPlace stock_card(std::string_view userdir) { return in(userdir, "fisamag.xml"); }
SettingsPlace window(std::string_view userdir, std::string_view name) {
  return in(userdir, std::string(name) + ".xml");
}

}  // namespace lib::settings_files
