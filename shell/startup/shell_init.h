// The shell initialisation (`agst` with `ini`): once the user is logged in and the firm,
// station folder and session slot are settled, it prepares what the rest of the session
// reads, in this order: the settings variables with their defaults; the firm settings
// (vzini) with the local back end; the back end (`issqs`: the firm settings' connection
// string `cs` is not empty; the column is added when missing); the firm settings again with
// the back end known; the partner-code ranges; the key macros of gprog; on the SQL back end
// the server object `sqs` (connecting); the firm header intrfac (nwork, phone, adress,
// balpath); the network status table, where a mark this station and slot left behind is
// cleared; the network identity; pgct and rets from the variant letters; a_doctvm from the
// firm's doc; relvodir; the VAT rates. Then it runs the main loop module `tw` and returns
// when `tw` returns.
//
// It returns early, without running `tw`, when the firm settings cannot be read or the
// network status table cannot be set up; the user has been told, and the login loop starts
// its next pass. The tables it opens are closed again before `tw` runs.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/network/network_status.h"
#include "data/sql/connection/handles.h"
#include "data/sql/connection/sqs.h"
#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "shell/session/app.h"
#include "shell/settings/companion_settings.h"

namespace shell {

// The service objects the initialisation makes for one session; they live until the
// session ends.
struct SessionServices {
  std::unique_ptr<sql::Handles> handles;
  std::unique_ptr<sql::SQS> sqs;  // the SQL back end only
  std::unique_ptr<data::NetworkStatus> status;
  std::unique_ptr<Bv> bv;  // the companion program's settings; not on a terminal's screen
};

struct InitOptions {
  std::string machine_id;  // this machine's network identity (mname); empty: nwini()
  std::string codfref;     // the installation's reference fiscal code
  std::string sscr;        // the start screen of the command line
};

enum class InitResult { Ran, Stopped };

// The variables the initialisation declares with their defaults (step 3).
void declare_settings_variables(App& app);

// sqscheck over the firm folder `ppath`: the connection string `cs` of its vzini, added as a
// column C(60) when missing; true when it is not empty. False (local tables) when the table
// cannot be read or the column cannot be added.
bool sqscheck(rt::Session& session, lib::Messages& messages, const std::string& ppath,
              std::string* cs = nullptr);

// agst('ini', 'tw'): `tw` runs with everything set up.
InitResult agst_ini(App& app, rt::Session& session, lib::Messages& messages,
                    SessionServices& services, const InitOptions& options,
                    const std::function<void()>& tw);

}  // namespace shell
