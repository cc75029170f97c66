// The report layouts the program ships for the document forms of a new installation, with
// Romanian captions, and the print configuration rows (confdrs) that name them:
//   lisfv    invoice, A4: one page per numbered copy, filler rows up to the A4 capacity
//   lisfvm   invoice, A5: the same on half a sheet
//   lisav    delivery note (its partner through AVCU .. AVLO, its totals through vars())
//   lisch    receipt form over the one-line cursor ch
//   lisbo    cash-register receipt, a text layout for a text port
//   lisanexa annex: the header's long note
// The invoice layouts group their rows by the copy number, read the line values FTVA(),
// VTVA(), CTVA(), PRVAR() of the print's PrintVars and the partner functions of the client,
// and print the firm's name `firma` of the caller's scope. A row whose print row number `anc`
// is 0 (a filler row) prints blank.
//
// install_default_layouts(rpath): writes every layout into "<rpath>_default/" (the shipped
// version, which the configuration's "restore default" copies back), replacing what is
// there, and into the report folder itself only where the layout is missing, so a firm's own
// changes stay.
// add_default_print_configuration(session, alias): adds each shipped row to the open
// confdrs table unless the table already has a row of that form and number-range type.
// install_print_forms(ppath, rpath): both, for a new installation.
#pragma once

#include <string>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace printing {

struct DefaultLayout {
  const char* name;
  const char* caption;
  const char* xml;
};

const std::vector<DefaultLayout>& default_layouts();

struct DefaultConfdrs {
  const char *fldo, *tipd, *rfile, *port;
  int nrex, mxpoz, format;
};

const std::vector<DefaultConfdrs>& default_confdrs_rows();

rt::Status install_default_layouts(const std::string& rpath);
rt::Status add_default_print_configuration(rt::Session& session,
                                           const std::string& alias = "confdrs");

// Both for a new installation: the rows into "<ppath>confdrs.dbf", the layouts into `rpath`
// (shell::DemoAdditions::print_forms).
rt::Status install_print_forms(const std::string& ppath, const std::string& rpath);

}  // namespace printing
