// The firm settings reader (`vzini`) and the switches around it. At every firm session start
// the reader copies the one-record settings table of the firm into the session variables the
// shell declared (only those: a field without a variable is not copied), derives the lot
// switch and width, the article-code switch and the report folder, and makes the feature
// flags. The switches bravon(), prvfix(), codbarsdb() and surubdb() are what other modules
// call instead of reading the flags themselves.
//
// Two installation profiles are tied to one firm: they are on only when the firm's fiscal
// code contains the installation's reference fiscal code `codfref` (empty: both off) and the
// program variant is "ia" (wide prices) or exactly "i" (fastener trade).
#pragma once

#include <string>
#include <string_view>

#include "lib/diagnostics/call_chain.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "shell/session/app.h"

namespace shell {

// Whether the firm's special options switch lots on ("lt..."), and the lot width they give:
// the number after "lt", 8 when none follows (or lots are off).
bool lots_on(std::string_view cspeci);
int lot_width(std::string_view cspeci);

bool bravon_default(std::string_view nrinfisc, std::string_view pvar, std::string_view codfref);
bool surubdb_default(std::string_view nrinfisc, std::string_view pvar, std::string_view codfref);

// The report folder the session uses: its last separator replaced by ".W" and the separator
// (unless `cash_sale_program`), then on the SQL back end the subfolder "_ISSQS" with a
// separator appended, unless the path already holds a separator followed by "_issqs".
std::string report_folder(std::string_view rpath, bool issqs, bool cash_sale_program = false);

struct ReaderOptions {
  // Where the station's copy of the settings table is: `folder` when given, else the parent
  // of `current_folder` (the session-slot folder, whose parent is the firm's folder of the
  // station).
  std::string folder;
  std::string current_folder;
  std::string codfref;             // the installation's reference fiscal code
  bool cash_sale_program = false;  // the running program is the cash-sale program
  // The routines running when the reader is called; with the transaction-only program rovesk
  // at its first or second level the user type becomes tranonly. Null: no such program.
  const lib::CallChain* call_chain = nullptr;
};

// Whether the program at the first or second level of the chain is rovesk (the session was
// started for the transaction windows alone).
bool transaction_only_program(const lib::CallChain& chain);

// vzini(folder): closes the session's tables, reads stpath and ppath from the station copy,
// then copies the firm's settings table of ppath over
// the fields of the template stgi of stpath into the existing variables, derives the rest
// and makes app.vzini(). The tables it opens are closed again. A missing or unreadable
// settings table is an error naming it, and nothing after that step is changed.
rt::Status vzini(App& app, rt::Session& session, const ReaderOptions& options);

// The switches. bravon(): the flags' bravon once the flags exist (and it is logical), else
// the firm default; codbarsdb(): the flags' value when logical, else false; prvfix(): the
// flags' prvfix (false before the flags exist); surubdb(): always the firm default.
bool bravon(App& app, std::string_view codfref);
bool surubdb(const App& app, std::string_view codfref);
bool prvfix(App& app);
bool codbarsdb(App& app);

}  // namespace shell
