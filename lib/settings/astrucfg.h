// lib::ASTRUCFG: the settings of the structure update and of what reads them (the bulk transfer
// and the cloning of server tables into local ones), kept in actstru.xml of the firm folder.
// Eight settings, in this order, each with its default and the description its field shows:
//   xmode  (false)        extended mode: the local tables are cleaned and the server gets its
//                         rows by a bulk load, not by the structure update's copy
//   sqlpth ("g:\tarvel\sql\"), wxpth ("d:\temp\"), lxpth ("d:/temp/"), host ("localhost"):
//                         the bulk transfer's folders and the server's host name
//   sopth, sopth1 (empty), dclone ("csv"): the cloning's output folders and how it opens a table
//
// Creating one sets every default and lists every name with `osettings`; nothing is read.
// Readers other than the structure update call osettings().check(), which takes the file's
// values where it holds them (a missing file or value keeps the default). save() writes all
// eight.
#pragma once

#include <string>
#include <vector>

#include "lib/settings/property_registry.h"
#include "lib/settings/usersettings.h"
#include "runtime/value/value.h"

namespace lib {

struct AstrucfgSetting {
  const char* name;
  rt::Value initial;
  const char* descr;
};

class ASTRUCFG {
 public:
  static constexpr const char* kFile = "actstru.xml";
  static const std::vector<AstrucfgSetting>& table();

  explicit ASTRUCFG(const std::string& ppath);
  ASTRUCFG(const ASTRUCFG&) = delete;
  ASTRUCFG& operator=(const ASTRUCFG&) = delete;

  PropertyRegistry& props() { return props_; }
  const PropertyRegistry& props() const { return props_; }
  UserSettings& osettings() { return osettings_; }
  // The names and the descriptions, each followed by a comma.
  const std::string& settings_list() const { return settings_list_; }
  const std::string& descr_list() const { return descr_list_; }

  bool xmode() const { return props_.logical("xmode"); }
  std::string text(std::string_view name) const { return props_.text(name); }

  // Each setting of `from` that this object has takes its value (the settings window's
  // values passing into the run's object).
  void take(const PropertyRegistry& from);

 private:
  PropertyRegistry props_{"astrucfg", "astrucfg"};
  UserSettings osettings_;
  std::string settings_list_;
  std::string descr_list_;
};

}  // namespace lib
