// storeviews: the server objects of the firm's database besides its routines and tables:
// the view myip (the client address of the current connection, the host of its process-list
// row cut at the first colon, as column ip), the view ipk (the distinct client addresses of
// all current connections) and the table sessions (station, cont, no, ip, descr; primary key
// no, unique key sci on station, cont and ip; the rows chk_session adds).
//
// Each creation is sent as it stands (no user value reaches it) and logged on a line of its
// own: "  -<NAME> <seconds>sec [ok]." or "  -<NAME>  -><server's error> -<". An object that
// exists already is refused by the server and left as it is; a refusal is logged, never shown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/odbc/connection.h"

namespace sql {

struct ServerView {
  std::string name;       // as logged: "MYIP", "IPK", "SESSIONS"
  std::string statement;  // the creation statement
};

const std::vector<ServerView>& server_views();

// Creates the three objects in order, appending one line per object to `log`; the number of
// objects the server refused.
int storeviews(rt::odbc::Connection& connection, std::string& log);

}  // namespace sql
