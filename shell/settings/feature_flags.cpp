/*
 * Builds the firm's flags in layers: profile defaults first, then the values found in vzpeci.xml.
 * The constructor and implicit() both go through make(), so a new object and a reset one are
 * filled in the same way. The profile is copied at construction, and a later reset works from that
 * copy.
 */
#include "shell/settings/feature_flags.h"

#include <filesystem>
#include <system_error>

namespace shell {
namespace {

rt::Value yes_no(bool b) { return rt::Value::logical(b); }
rt::Value whole(int n) { return rt::Value::numeric(rt::Decimal::from_units(n, 0)); }

}  // namespace

const std::vector<std::string>& Vzini::kept_names() {
  static const std::vector<std::string> names = {
      "lppalet",    "surubdb",        "avdflow",        "cdof2faav",    "traut_pret", "ujcmd_zile",
      "cout_redu1", "pgdflow_cliall", "pgdflow_furall", "disc_cascada", "save_pass",  "ccautomat",
      "use_cstoc",  "bravon",         "trandd_new",     "codbarsdb",    "prvfix",     "datacreat",
      "tranuser",   "ed_nocutie",     "ed_nolot",       "furextended",  "mag1",       "mobilscan",
      "balpatx",    "usefdms",        "nrdoauto",       "m1_vlocp",     "m4_vlocp"};
  return names;
}

Vzini::Vzini(const FirmProfile& profile, std::string ppath)
    : profile_(profile), settings_(props_, "vzpeci.xml", std::move(ppath)) {
  make();
}

void Vzini::make() {
  const bool s = profile_.surubdb;
  // The two profiles are independent switches. With both off, cout_redu1, ccautomat and use_cstoc
  // come out true, because they are the negation of surubdb.
  const bool b = profile_.bravon;
  props_ = Properties();
  // The class's own defaults, in the order of the properties.
  props_.set("islot", yes_no(profile_.islot));
  props_.set("lotwi", whole(profile_.lotwi));
  props_.set("lppalet", yes_no(s));
  props_.set("surubdb", yes_no(s));
  props_.set("avdflow", yes_no(false));
  props_.set("cdof2faav", yes_no(false));
  props_.set("traut_pret", rt::Value::character(s ? "" : "tr"));
  props_.set("ujcmd_zile", whole(15));
  props_.set("cout_redu1", yes_no(!s));
  props_.set("pgdflow_cliall", yes_no(false));
  props_.set("pgdflow_furall", yes_no(true));
  props_.set("disc_cascada", yes_no(s));
  props_.set("save_pass", yes_no(s));
  props_.set("ccautomat", yes_no(!s));
  props_.set("use_cstoc", yes_no(!s));
  props_.set("bravon", yes_no(b));
  props_.set("trandd_new", yes_no(b));
  props_.set("codbarsdb", yes_no(b));
  props_.set("prvfix", yes_no(s));
  props_.set("codart", yes_no(profile_.codart));
  // Either profile is enough here, unlike the neighbouring flags that follow one of them.
  props_.set("datacreat", yes_no(b || s));
  props_.set("tranuser", yes_no(b));
  props_.set("schpretaut", yes_no(b));
  props_.set("ed_nocutie", yes_no(false));
  props_.set("ed_nolot", yes_no(s));
  props_.set("furextended", yes_no(s));
  props_.set("mag1", yes_no(s));
  props_.set("mobilscan", yes_no(false));
  props_.set("balpatx", whole(0));
  props_.set("usefdms", yes_no(s));
  props_.set("nrdoauto", yes_no(s));
  props_.set("m1_vlocp", yes_no(false));
  props_.set("m4_vlocp", yes_no(false));

  // The file is read last, because its values have to land on top of the defaults set above.
  settings_.forget();
  for (const std::string& n : kept_names()) settings_.keep(n);
  settings_.check();
}

// The file must be gone before make() runs: make() ends by reading it, and the saved flags would
// come straight back.
void Vzini::implicit() {
  std::error_code ec;
  std::filesystem::remove(settings_.full_name(), ec);
  make();
}

}  // namespace shell
