/*
 * Holds the declarations of the stored functions, procedures and triggers and installs them over
 * an ODBC connection. A definition pairs a name with a declaration: the name selects the body
 * through pcode, and storeproc brings the two to the server. The outcome of each goes into an
 * InstallReport, either as a count or as a failure. A full installation works through both lists,
 * routines first, while the create_ functions install a few named triggers again and reduce the
 * report to one status.
 */
#include "data/sql/routines/server_routines.h"

#include <initializer_list>

namespace sql {
namespace {

// The leading blank is needed because this text is appended directly to the return type.
constexpr const char* kKindFunction = " deterministic no sql";

// For example, "fttip", "ft char(3)" and "int(1)" give `fttip`(ft char(3)) returns int(1)
// deterministic no sql. It suits only functions whose body touches no table.
StoredDefinition kind_function(const char* name, const char* params, const char* returns) {
  return {name, std::string("`") + name + "`(" + params + ") returns " + returns + kKindFunction};
}

// A failure is noted and the function returns normally, so one definition that cannot be stored
// does not keep the next ones from being tried.
void run(rt::odbc::Connection& c, const RoutineSwitches& sw, const StoredDefinition& d,
         InstallReport& report) {
  auto r = storeproc(c, d.target, pcode(d.name, sw), report.log);
  if (!r) {
    report.failures.push_back(r.error());
    return;
  }
  switch (*r) {
    case StoreOutcome::Created:
      ++report.created;
      break;
    case StoreOutcome::Replaced:
      ++report.replaced;
      break;
    case StoreOutcome::Current:
      ++report.current;
      break;
  }
}

// All the names are tried even after a failure, but the caller receives only the first error. A
// name that matches no trigger in the list installs nothing and does not count as a failure.
rt::Status create_named(rt::odbc::Connection& c, const RoutineSwitches& sw,
                        std::initializer_list<const char*> names) {
  InstallReport report;
  for (const char* name : names) {
    for (const auto& d : server_triggers()) {
      if (d.name == name) run(c, sw, d, report);
    }
  }
  if (!report.ok()) return report.failures.front();
  return {};
}

}  // namespace

// The list is built on the first call and lives until the program ends, so references to its
// entries stay valid. The binary character set in dflow_level makes comparisons of fd
// case-sensitive.
const std::vector<StoredDefinition>& server_routines() {
  static const std::vector<StoredDefinition> list = {
      {"enrdo", "`enrdo`(mfetr char(2), mfldo char(2), mnrdo decimal(7,0)) reads sql data"},
      {"dflow_level",
       "`dflow_level`(ft char(2), fd char(2) character set binary) returns decimal(1,0)"
       " deterministic no sql"},
      kind_function("fttip", "ft char(3)", "int(1)"),
      kind_function("ft_tip_cc", "ft char(3)", "int(1)"),
      kind_function("ft_tip_fc", "ft char(3)", "int(1)"),
      kind_function("ft_tip_tso", "ft char(3)", "int(1)"),
      kind_function("ft_tsi", "ft char(3)", "char(3)"),
      kind_function("ft_tso", "ft char(3)", "char(3)"),
      kind_function("islo", "c char(20)", "boolean"),
      kind_function("isup", "c char(20)", "boolean"),
      // Three letters, so that the receiving halves tsi, tri and tsb reach it whole.
      kind_function("fttip_in", "ft char(3)", "decimal(1,0)"),
      kind_function("lpvalid", "l char(25)", "tinyint"),
      {"addfsd2", "`addfsd2`(ft1 char(2), fd1 char(2), nd1 int) modifies sql data"},
      {"trkmpkt", "`trkmpkt`() modifies sql data"},
      {"chk_session",
       "`chk_session`(mstation char(30), mcont char(20), mip char(50)) returns int(4)"
       " not deterministic modifies sql data"},
      {"anuldoc1",
       "`anuldoc1`(mfetr char(2), mfldo char(2), mnrdo decimal(7,0)) modifies sql data"},
      {"calstocx", "`calstocx`(mdatx date, mode int) modifies sql data"},
  };
  return list;
}

// Names that differ by an underscore are separate triggers: tr_ins runs before the insert and can
// still change the row, trins runs after it.
const std::vector<StoredDefinition>& server_triggers() {
  static const std::vector<StoredDefinition> list = {
      {"tr_ins", "`tr_ins` before insert on `tran`"},
      {"trins", "`trins` after insert on `tran`"},
      {"trupd", "`trupd` after update on `tran`"},
      {"trdel", "`trdel` after delete on `tran`"},
      {"ctrupd", "`ctrupd` after update on `ctran`"},
      {"ctr_ins", "`ctr_ins` before insert on `ctran`"},
      {"ctrdel", "`ctrdel` after delete on `ctran`"},
      {"tri_ins", "`tri_ins` before insert on `tran_tsi`"},
      {"triins", "`triins` after insert on `tran_tsi`"},
      {"triupd", "`triupd` after update on `tran_tsi`"},
      {"tridel", "`tridel` after delete on `tran_tsi`"},
      {"fdupd", "`fdupd` after update on `fisdoc`"},
      {"st_ins", "`st_ins` before insert on `stoc`"},
      {"ftrdel", "`ftrdel` after delete on `ftran`"},
      {"xtdel", "`xtdel` after delete on `tran_rx`"},
      {"cl_ins", "`cl_ins` before insert on `cli`"},
      {"clupd", "`clupd` after update on `cli`"},
      {"cldel", "`cldel` after delete on `cli`"},
  };
  return list;
}

// Returns normally even when definitions failed, so callers must look at the report's failures.
InstallReport install_routines(rt::odbc::Connection& connection, const RoutineSwitches& sw) {
  InstallReport report;
  for (const auto& d : server_routines()) run(connection, sw, d, report);
  for (const auto& d : server_triggers()) run(connection, sw, d, report);
  return report;
}

// Covers the delete triggers of both tran and tran_tsi.
rt::Status create_trg_trxdel(rt::odbc::Connection& connection, const RoutineSwitches& sw) {
  return create_named(connection, sw, {"trdel", "tridel"});
}

rt::Status create_trg_ctrdel(rt::odbc::Connection& connection, const RoutineSwitches& sw) {
  return create_named(connection, sw, {"ctrdel"});
}

}  // namespace sql
