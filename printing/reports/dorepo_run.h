// printing::dorepo_run: the ReportRun of a document's print dialog when the document is printed
// through dorepo. The dialog's request (layout folder, range, destination, cursor, PDF choice)
// becomes the report request of `context`, as output::report_run makes it; dorepo then takes
// the report, port and copies from the form's configuration row and marks the document printed
// and validated. The request's cursor is selected for the run and the caller's selection put
// back afterwards. A print dorepo refuses (no report for the form) has been shown by it and
// comes back as success with nothing printed; a failure of the run or of the marks is the
// error the dialog shows.
#pragma once

#include <string>

#include "output/listing.h"
#include "output/report_join.h"
#include "printing/reports/dorepo.h"
#include "transactions/document/document_state.h"

namespace printing {

struct DorepoRunOptions {
  std::string form;  // the configuration row's form; empty: the document's
  bool proforma = false;
  bool facuav = false;
};

// `dorepo` and `state` must outlive the run.
output::ReportRun dorepo_run(Dorepo& dorepo, trans::State& state, output::ReportContext context,
                             DorepoRunOptions options = {});

}  // namespace printing
