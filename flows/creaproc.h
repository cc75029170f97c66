// creaproc: creates one of the flow pages' stored procedures on the server when it is
// missing, from a registry of built-in creation texts (creation_text):
//   addfsd20(ft1, fd1, nd1, ft2, fd2, nd2)  clears the link (ft, fd blank, nd 0) of every
//       header linked to document 2, except the headers of documents 1 and 2 themselves: a
//       receipt stays the source of one document only.
//   addfsd21(ft1, fd1, nd1, ft2, fd2, nd2)  when the header of document 1 exists and its link
//       differs from document 2 in kind, in form and in number (all three), links it to
//       document 2.
//   man_scan_nr(user)  the manual scanner's document of that user (`users`.`id` of the name):
//       the highest nrdo of mscfd with fetr "cc" and device 0, its stime set to now, returned as
//       ("old", nrdo); when there is none a new mscfd row and an empty msctr row, ("new", nrdo).
//       A user name `users` does not hold inserts nothing and returns no row.
// Kinds and forms compare exactly (binary), whatever the table's collation says.
//
// Promises: an existing procedure of that name is left alone and the answer is false; a
// created one shows "Procedure <name> created." for 0.8 seconds and the answer is true; a
// name without a creation text, or a creation the server refuses (its error shown by sqcmd),
// gives false.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/sql/commands/sqcmd.h"

namespace flows {

// The creation statement of a registered procedure; nullopt for another name.
std::optional<std::string> creation_text(std::string_view name);

bool creaproc(sql::SqcmdEnv& env, std::string_view name);

}  // namespace flows
