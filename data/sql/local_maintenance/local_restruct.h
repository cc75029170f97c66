// The local structure update: the DBF tables of a firm's data folder and firm folder are
// rebuilt from the structure templates of the current edition. For each table a new empty
// table TEMP is made from its template, the old rows are appended into it by field name, and
// only then are the old files deleted and TEMP takes the table's name; a table that does not
// open keeps its old structure and rows. Each folder remembers in vzu.mem (variable
// vzu_dbnr) the structure number it was last brought to; the number is written only when
// every table of the folder succeeded, so a failed run is run again. A run that rebuilt a
// folder ends with a reindex.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/os/process.h"
#include "runtime/session/session.h"

namespace sql {

using TableTemplates = std::vector<std::pair<std::string, std::string>>;  // (table, template)

const TableTemplates& data_folder_tables();
const TableTemplates& firm_folder_tables();

struct RestructEnv {
  rt::Session& session;
  lib::Messages& messages;
  std::string dpath;   // data folder, ending with a separator
  std::string ppath;   // firm folder
  std::string stpath;  // structure templates
  std::string vzroot;  // program root, holding editii.dbf
  std::string variant = {};
  bool same_drive = true;            // the data folder lies on the firm folder's drive
  std::string mem_name = "vzu.mem";  // wvzu.mem in the windowed program
  TableTemplates data_tables = data_folder_tables();
  TableTemplates firm_tables = firm_folder_tables();
  std::function<rt::Status(bool full)> reindex = {};  // the reindex of the end
  rt::os::ProcessRunner* runner = nullptr;            // runs the repair program
  std::string filefix = "filefix";                    // the repair program (a setting)
};

// The structure number of the edition: dbnr of the last row of editii.
rt::Result<int> edition_number(const RestructEnv& env);
// dbnrok: whether the folder's saved number ('d' data folder, else firm folder) equals the
// edition's; a missing memory counts as 0.
rt::Result<bool> dbnrok(const RestructEnv& env, char folder);
// hasfield: whether the table file has the field (case-insensitive).
rt::Result<bool> hasfield(const std::string& table_path, std::string_view field);

// rs: one table rebuilt from its template; true when it now has the template's structure.
// A memo file of the table left without its table is renamed first (its stem, "_" and a
// number) and the user is told: the old name, " redenumit la ", the new name.
rt::Result<bool> rs(RestructEnv& env, char folder, std::string_view table, std::string_view templ);

// The delegate migrations of older editions. cli2del (when cli still has ndel): the delegates
// kept with clients, agents, storage places and external places become rows of delegat
// (work tables cdelegat, adelegat, ldelegat, edelegat); the rows taken. del2nd (when fisdoc
// has no ndel yet): the client delegates into _ndel; whether there were any. nd2fd: sale
// invoices, their returns and hand-overs to clients get the delegate of their client.
rt::Result<int> cli2del(RestructEnv& env);
rt::Result<bool> del2nd(RestructEnv& env);
rt::Status nd2fd(RestructEnv& env);

// fff: the data table `table` repaired by the outside program `filefix`, run in the data
// folder with the table's file name as its one argument: a fixed.dbf left from before is
// deleted, and the fixed.dbf the program makes replaces the table's file. Whether a repaired
// file came; an error when the program could not be run.
rt::Result<bool> fff(RestructEnv& env, std::string_view table);

struct RestructResult {
  bool data_rebuilt = false;
  bool firm_rebuilt = false;
  std::vector<std::string> failed;  // tables left as they were
};

// restruct(mode): "mnu" every folder, "darh" the data folder even on another drive,
// "actdata" only folders whose number differs from the edition's.
rt::Result<RestructResult> restruct(RestructEnv& env, std::string_view mode);

}  // namespace sql
