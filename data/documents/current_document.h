// The current document, identified by the session's kind, form and number (fetr, fldo, nrdo).
// On the local back end a table holds every document and the program seeks its key (tmk:
// the kind's two letters, the form's two and the number in 7 places); on the SQL back end the
// views hold only the current key's rows, so the question goes to the server or the pointer
// goes to the first row.
//
// Promises:
// - s_tmk on the server counts the rows of `ali` with that kind and form (bound parameters)
//   and number (a number); a failed command is false, whatever the table holds. The table
//   name is checked as a name before it is written. The caller's selected area is kept.
// - The receipt-note number nirnr is 9 digits: 1 for a kind beginning with ts, 2 for ti, 3
//   for any other; 0 for the form AV, 1 for any other; the number in 7 digits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/sql/commands/sqcmd.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace data {

struct CurrentDocument {
  std::string fetr;
  std::string fldo;
  int32_t nrdo = 0;
  // tmk: the document key of these values, 11 characters.
  std::string tmk() const;
};

// s_tmk: local back end (server null): seeks tmk in the selected alias with its present order;
// the table arguments are not used. SQL back end: counts the document's rows of `ali`.
rt::Result<bool> s_tmk(rt::Session& session, sql::SqcmdEnv* server, const CurrentDocument& doc,
                       std::string_view ali = "fisdoc");

// stmk: positions on the current document. SQL back end: "[alias]" in `opt` selects it;
// "/top" goes to its first row; otherwise, when its order is FFN, seeks the key. Local back
// end: order FFN seeks the key, any other order goes to the first record.
rt::Status stmk(rt::Session& session, bool sql_back_end, const CurrentDocument& doc,
                std::string_view opt = {});

// nirnr: the receipt-note number of a document.
int64_t nirnr(std::string_view ft, std::string_view fd, int32_t nd);

}  // namespace data

namespace data {

// The command runners of both back ends. `server` null: the local back end.
struct CommandRunner {
  rt::Session& session;
  lib::Messages& messages;
  sql::SqcmdEnv* server = nullptr;
};

// docm: runs `cm` without its carriage returns and line feeds; `msg` shows on the status line
// for the run. SQL back end with `nosqs` empty: through sqcmd into "[ali1]" (when given),
// success when the command's result is above 0. Otherwise a local statement with its
// progress display on: success.
bool docm(CommandRunner& r, std::string_view cm, std::string_view ali1 = {},
          std::string_view msg = {}, std::string_view nosqs = {});
// _scmd: SQL back end: `selcmd` through a raw command object into the cursor `alias`, shown to
// the user first; local back end: a local statement. Whether it ran.
bool scmd(CommandRunner& r, std::string_view selcmd, std::string_view alias = "sqlresult");

// stto: the capture of generated text into a command. start (mode above 0) creates the cursor
// stto_tmp (one memo txt, one row) and sends the output to `txtfile`; finish (mode 0) stops
// the output, loads the file into the memo and gives its text (again the last file's text when
// no output was started); close (mode below 0) closes stto_tmp. The selected area is kept.
class Stto {
 public:
  rt::Status start(rt::Session& session, std::string txtfile = "cm.txt");
  void write(std::string_view text);
  rt::Result<std::string> finish(rt::Session& session);
  void close(rt::Session& session);
  bool active() const { return active_; }

 private:
  std::string file_ = "cm.txt";
  std::string pending_;
  bool active_ = false;
};

// The article line of a primary receipt (form RP) in the second data set (mtran, tag manrd by
// the receipt's number; articles mfma, tag artnr); the empty value for another form or a row
// not found. The tables' pointers stay where they were.
rt::Result<rt::Value> fianr(rt::Session& s, std::string_view fldo, int32_t nrdo);
rt::Result<rt::Value> ficant(rt::Session& s, std::string_view fldo, int32_t nrdo);
rt::Result<rt::Value> fiprun(rt::Session& s, std::string_view fldo, int32_t nrdo);
rt::Result<std::string> fidema(rt::Session& s, std::string_view fldo, int32_t nrdo);
rt::Result<std::string> fiunma(rt::Session& s, std::string_view fldo, int32_t nrdo);
rt::Result<std::string> retinfo(rt::Session& s, std::string_view fldo, int32_t nrdo);

}  // namespace data
