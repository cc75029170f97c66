/*
 * Turns one static table of settings into live properties. The constructor walks the table once,
 * and each row gives a typed property, a name the file object keeps and a piece of the two
 * comma-ended lists, so a new row reaches all of them.
 */
#include "lib/settings/astrucfg.h"

namespace lib {

const std::vector<AstrucfgSetting>& ASTRUCFG::table() {
  static const std::vector<AstrucfgSetting> list = {
      {"xmode", rt::Value::logical(false), "extended mode (load data infile from file.csv)"},
      {"sqlpth", rt::Value::character("g:\\tarvel\\sql\\"),
       "sql path (mysql <load_x.sql >rezultx.txt)"},
      {"wxpth", rt::Value::character("d:\\temp\\"),
       "dest (server) path in client (windows) filesystem"},
      {"lxpth", rt::Value::character("d:/temp/"), "server/path in server filesystem"},
      {"host", rt::Value::character("localhost"), "sql-server hostname"},
      {"sopth", rt::Value::character(""), "sql-server \\outfile\\path"},
      {"sopth1", rt::Value::character(""), "sql-server \\outfile\\path (linux)"},
      {"dclone", rt::Value::character("csv"),
       "how a whole table is opened for cloning: csv through a CSV file in sopth, empty "
       "through the remote view"},
  };
  return list;
}

// osettings_ is handed props_ while the members are being built, so props_ has to stay declared
// before it in the class.
ASTRUCFG::ASTRUCFG(const std::string& ppath)
    : osettings_(props_, SettingsPlace{kFile, ppath, {}, {}, false}) {
  for (const AstrucfgSetting& s : table()) {
    // The first value fixes the property's kind: xmode stays logical, the others text.
    props_.add(s.name, s.initial);
    osettings_.keep(s.name);
    settings_list_ += std::string(s.name) + ",";
    descr_list_ += std::string(s.descr) + ",";
  }
}

// Values go through set, so one of another kind is refused and the current value stays. Nothing is
// written to the file.
void ASTRUCFG::take(const PropertyRegistry& from) {
  for (const AstrucfgSetting& s : table())
    if (from.has(s.name)) (void)props_.set(s.name, from.get(s.name));
}

}  // namespace lib
