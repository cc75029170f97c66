/*
 * Turns a Dorepo and a document state into the callback that a print dialog runs with its list
 * request.
 */
#include "printing/reports/dorepo_run.h"

#include "shell/settings/print_settings.h"

namespace printing {

output::ReportRun dorepo_run(Dorepo& dorepo, trans::State& state, output::ReportContext context,
                             DorepoRunOptions options) {
  // The state is held by reference, so each run prints the document it holds at that moment;
  // context and options are owned by the callback.
  return [&dorepo, &state, context = std::move(context),
          options = std::move(options)](const output::ListRequest& list) -> rt::Status {
    if (context.session == nullptr)
      return rt::Error(rt::err::kNoTableInUse, "Nu se poate lista: fara sesiune de date");
    rt::Session& session = *context.session;
    const int selected = session.selected();
    if (!list.alias.empty())
      if (auto s = session.select(list.alias); !s) return s;
    shell::PrintWindow window;
    DorepoCall call;
    call.request = output::report_request(list, context, window);
    call.form = options.form;
    call.proforma = options.proforma;
    call.facuav = options.facuav;
    auto done = dorepo.dorepo(state, call);
    // Comes before the result is checked, so a failed print puts the selection back too.
    if (!list.alias.empty()) (void)session.select(selected);
    if (!done) return done.error();
    return {};
  };
}

}  // namespace printing
