// passw_a, the single entry point of every operation that needs a higher user level or an
// override (deleting a validated document, a margin below its limit, negative stock, ...).
// Inside the main program the access-rights object decides (plcy.pw: the operation's level,
// the user's level, a root's or an administrator's password, an override remembered for the
// current document); outside it the firm's general password `genpw` does (passwa).
//
// The general password is kept in the firm's settings table as its stored form
// (password_hash.h) and compared that way; a plain value left by an older table is accepted
// and, when the field is wide enough for a stored form, stored again hashed. A firm without a
// general password lets every operation through passwa without asking. The typed text is
// never shown or logged, and its bytes are wiped once it has been compared.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "runtime/session/session.h"

namespace data {

// One operation check, the arguments of plcy.pw: the user's level, the operation's name
// (`host`), the prompt's title and detail value, whether an accepted override is remembered
// for the document line `pfor` of kind `type` (poz, pozd, pozv, inf) and the value `op1`
// compared when a remembered one is reused.
struct PwCall {
  int ulevel = 0;
  std::string prog;
  std::string m1;
  std::string m2;
  bool save = false;
  std::string pfor;
  std::string type;
  std::string op1;
};

// The firm-password check outside the main program.
struct GeneralPassword {
  rt::Session& session;
  lib::Messages& messages;
  std::string vzini_path;  // the firm's settings table, holding genpw
  // The prompt `passw`: what was typed, empty when it was left with Esc or without "Ok".
  std::function<std::string()> passw;
};

// passwa: true when allowed (see above); "Parola incorecta.." until a key when refused. A
// settings table that cannot be read refuses, naming it on the status line.
bool passwa(GeneralPassword& g);

struct OperationPasswords {
  bool main_program = true;  // the outermost program of the run is the main one
  int ulevel = 0;
  std::function<bool(const PwCall&)> plcy_pw;  // the access-rights object's check
  GeneralPassword* general = nullptr;          // for passwa outside the main program
};

// passw_a(host, m1, m2, save, pfor, type, op1): true when the operation may go on. Without a
// rights object (or a general-password set-up outside the main program) nothing is allowed.
bool passw_a(OperationPasswords& o, std::string_view host, std::string_view m1 = {},
             std::string_view m2 = {}, bool save = false, std::string_view pfor = {},
             std::string_view type = {}, std::string_view op1 = {});

}  // namespace data
