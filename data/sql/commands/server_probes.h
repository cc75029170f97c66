// Probes and small structure makers for objects on the SQL server: whether a table,
// procedure, function, trigger or column exists, making a trigger, dropping columns, copying
// a column's type to a new column, adding a missing column after asking. Modules that keep
// their own server objects call these before they create or change one.
//
// Promises:
// - Every name that reaches a statement is checked first: an identifier is a name of
//   letters, digits, "_", "$" and "-" (server_probes refuse anything else, and nothing is
//   sent), written back-quoted where the statement names an object, and in a text literal
//   only after that check, so no name can change what a statement does. A refused name is
//   shown like a failed statement and the call gives false.
// - Statements go through sqcmd (errors shown in its message box); a failing statement makes
//   a probe or a maker give false. A probe's "found" is a positive row count.
// - The caller's selected work area is selected again before each call returns; the answer
//   of a probe stays in the cursor `sqlresult`, as sqcmd leaves it.
//
// Modes of the probes: compared by their beginning ("mysql/alldb" is "mysql"); "/alldb"
// anywhere drops the database condition, so an object of that name in any database counts;
// a mode that is neither "mysql" nor "sqs" gives false without a statement. The database is
// the one of the session's server object.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/sql/commands/sqcmd.h"
#include "runtime/base/error.h"

namespace sql {

enum class ProbeKind { Table, Procedure, Function, Func, Trigger };

// The statement a probe sends for the name, mode and database; nullopt when the mode asks
// for none. A name (or database) that is not one is an err::kSyntax error naming it.
//   Table      show tables like '<name>'   (a LIKE pattern: "_" one character, "%" any run)
//   Procedure  mysql: show procedure status where name='<name>' and db='<db>'
//              sqs:   the routines of information_schema of that name and type
//   Function   as Procedure, for functions
//   Func       show function status where name='<name>' and db='<db>' (always with the db)
//   Trigger    show triggers where `trigger`='<name>' (the current database's)
rt::Result<std::optional<std::string>> probe_statement(ProbeKind kind, std::string_view name,
                                                       std::string_view mode,
                                                       std::string_view database);

// existstable: true when `show tables like` finds the table (or pattern) in the database.
bool existstable(SqcmdEnv& env, std::string_view table, std::string_view mode = "sqs");
// isprocedure / isfunction: a stored procedure / function of that name.
bool isprocedure(SqcmdEnv& env, std::string_view name, std::string_view mode = "mysql");
bool isfunction(SqcmdEnv& env, std::string_view name, std::string_view mode = "mysql");
// isfunc: a function of that name in the server object's database, whatever the mode says.
bool isfunc(SqcmdEnv& env, std::string_view name, std::string_view mode = "sqs");
// istrigger: a trigger of that name in the current database.
bool istrigger(SqcmdEnv& env, std::string_view name, std::string_view mode = "sqs");

// The text a trigger is created with: "create trigger `<name>` <timing> on `<table>` for
// each row begin", a line end, the body without trailing blanks and without one trailing
// ";", and "; end;". Timing is "before" or "after" and "insert", "update" or "delete".
rt::Result<std::string> trigger_statement(std::string_view name, std::string_view timing,
                                          std::string_view table, std::string_view body);

// crea_trig: with `forced` drops the trigger first; then, when no trigger of that name
// exists, creates it and shows "trigger <NAME> created" for 0.8 seconds. True only when it
// created the trigger (false when it existed already: nothing is sent then).
bool crea_trig(SqcmdEnv& env, std::string_view name, std::string_view timing,
               std::string_view table, std::string_view body, bool forced = false);

// dropcolumns: one `alter table` dropping every column of the comma list; true when the
// statement succeeded.
bool dropcolumns(SqcmdEnv& env, std::string_view table, std::string_view fields);

// clonefield: adds a column `copy` (default the field's name + "_") of the type the server
// reports for the field; false when the field does not exist or the change failed.
bool clonefield(SqcmdEnv& env, std::string_view table, std::string_view field,
                std::string_view copy = {});

// chkfieldg: true when the column of that exact name ("_" is no wildcard) exists in
// <database>.<table> (the table alone when the database is empty) or was added with the given type
// after the user said yes to "Adaugati campul (<field>) la tabela [<database.table>] ?". A declined
// question gives false without a message; a failed change shows "Actualizare structuri la tabela
// <DATABASE.TABLE> nu s-a efectuat" until a key is pressed. The type is column-definition text of
// letters, digits, blanks, "_", "," and parentheses, a comma only within parentheses
// ("decimal(12,2) not null default 0").
bool chkfieldg(SqcmdEnv& env, std::string_view database, std::string_view table,
               std::string_view field, std::string_view type);

}  // namespace sql
