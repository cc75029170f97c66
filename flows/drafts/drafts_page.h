// flows::drafts::DraftsPage: page 4 of the flow frame as the document window runs it on the
// SQL back end (host `dflowpg4`): the server objects made at the page's first activation
// (chkdbc), the drafts lookup's cursor filled for the document being entered (with the user's
// quick filters), the pick of a
// draft (kbre) with its lines loaded into traut in the session folder, and the deletion of
// the drafts table.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "flows/drafts/dflowpg4.h"
#include "flows/drafts/drafts.h"

namespace flows::drafts {

struct DraftsPageServices {
  sql::SqcmdEnv& env;
  sql::SQS& sqs;
  FlowFrame& frame;
  FlowFormHost& host;
  DeleteScreen& screen;
  const rt::Settings& settings;
  int user_level = 0;
  std::string dbc_path = {};  // the firm's database container
  std::string folder = {};    // the session folder, where traut is made
  // The connection now; null when the server does not answer.
  std::function<rt::odbc::Connection*()> connection = {};
  // The lines grid adds to the document shown.
  std::function<bool()> doccurent = {};
  // The engine's source variables take the draft.
  std::function<void(const Source01&)> set_source = {};
};

class DraftsPage {
 public:
  explicit DraftsPage(DraftsPageServices s) : s_(std::move(s)) {}

  // The page's first activation: chkdbc for the user.
  void init();
  // kbri of box nr1: the lookup's cursor made again from the drafts the document may use,
  // standing on the draft of box 1 when it lists it. False when the rows could not be read
  // (the error shown).
  bool fill(const Entering& entering);
  // The lookup's quick filters changed: kept for the next fills, and the rows read again.
  bool refilter(const Entering& entering, std::vector<QuickFilter> filters);
  // kbre of box nr1 with the row the lookup's cursor stands on.
  void pick(const Entering& entering);
  // Double click on "CIORNE": true when it was handled (the label's own double click
  // follows otherwise).
  bool delete_drafts();

 private:
  rt::odbc::Connection* connection();
  DraftsPageServices s_;
  std::vector<QuickFilter> filters_;
};

}  // namespace flows::drafts
