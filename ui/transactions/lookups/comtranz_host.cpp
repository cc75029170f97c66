/*
 * Answers the calls that grid forms and lookup boxes make to the host program by passing them to
 * the document's pickers and hooks. For kbri, kbre and kbrs the name in the call and the current
 * document facts choose a row of the routing table, and that row names the picker to run. The
 * client tests call them in that order, since the closing step takes the record that positioning
 * left current. The handlers share one context, which holds the document state, the search
 * settings and the optional services.
 */
#include "ui/transactions/lookups/comtranz_host.h"

#include "transactions/document/kinds.h"
#include "transactions/lookups/comtranz_host_tables.h"
#include "ui/grid/grid_form/frmg.h"

namespace ui {
namespace {

// Taken afresh for each routing, so a change of document kind or line counts from the next call
// on, without registering again.
trans::HostFacts facts_of(const ComtranzHostContext& c) {
  trans::HostFacts f;
  f.flags = c.state.flags;
  f.fetr = c.state.doc.fetr;
  f.tl = c.state.line.tl;
  f.tsc1 = c.state.doc.tsc1;
  f.tsc2 = c.state.doc.tsc2;
  f.tsf = c.state.doc.tsf;
  f.codbar_type = c.codbar_type;
  return f;
}

// Common end of the steps that can fail. Without a message sink the failure is still answered with
// false, only nothing is shown.
bool answered(ComtranzHostContext& c, const rt::Status& s) {
  if (s) return true;
  if (c.messages) c.messages->warn(s.error().message);
  return false;
}

trans::PickerContext pickers(ComtranzHostContext& c) {
  return trans::PickerContext{c.session, c.state, c.vars, c.screen, c.pickers};
}

// A lookup form shows a table (not a query result) while both its record-source modes are
// below 3; a call without its form counts as over a table.
bool shows_table(const grid::HostCall& call) {
  // One mode at 3 is enough for false: rstype 3 with rstyp 0 is already a query result.
  return !call.form || (call.form->rstype() < 3 && call.form->rstyp() < 3);
}

bool kbri(ComtranzHostContext& c, grid::HostCall& call) {
  const trans::HostRow* row = trans::host_route(trans::HostPhase::position, call.name, facts_of(c));
  if (!row) return true;
  trans::PickerContext p = pickers(c);
  // The picker goes first: when positioning fails, the article filter stays as it was.
  if (!answered(c, trans::run_picker(p, row->routine, row->arg, trans::PickStep::position))) {
    return false;
  }
  const bool goes_out = trans::fttip(c.state.doc.fetr) < 0;
  // Example: for a table_only row a form with rstype 3 skips the filter, while a call without a
  // form gets it. A row without that mark does not look at the form.
  if (row->zero_stock && goes_out && (!row->table_only || shows_table(call))) {
    // Called whether or not zero stocks are hidden; the search state passed along carries that
    // choice.
    return answered(c, trans::sfltstzero(c.session, c.search, c.sforcl));
  }
  return true;
}

// Serves both kbre and kbrs. The phase takes part in the routing, so one form name can lead to
// different rows at close and at show.
bool closing(ComtranzHostContext& c, grid::HostCall& call, trans::HostPhase phase) {
  const trans::HostRow* row = trans::host_route(phase, call.name, facts_of(c));
  if (!row) return true;
  trans::PickerContext p = pickers(c);
  // Every phase other than close becomes the show step, so position must not be passed in here.
  const auto step =
      phase == trans::HostPhase::close ? trans::PickStep::close : trans::PickStep::show;
  return answered(c, trans::run_picker(p, row->routine, row->arg, step));
}

// The client of the lookup's current row.
rt::Decimal row_client(const grid::HostCall& call) {
  if (!call.form) return 0;
  rt::WorkArea* a = call.form->session().area(call.form->grsource);
  // No work area, a position past the last row, or a cursor without codi gives client 0.
  if (!a || a->eof() || !a->field_index("codi")) return 0;
  auto v = a->value("codi");
  return v && v->is_number() ? v->number() : rt::Decimal(0);
}

// A balance refresh from the client lookup: the form held open and unpainted meanwhile.
bool balance_click(ComtranzHostContext& c, grid::HostCall& call, std::string_view mode,
                   bool for_row) {
  // Without client balances the click has nothing to refresh and counts as accepted.
  if (!c.balances) return true;
  grid::Frmg* form = call.form;
  // The earlier state is kept, so a form that was already held or unpainted goes back to that and
  // is not released by this call.
  const bool held = form ? form->noclose : false;
  const bool painted = form ? form->updatesEnabled() : true;
  if (form) {
    form->noclose = true;
    form->setUpdatesEnabled(false);
  }
  auto done = c.balances->clsdrefr(mode, for_row ? row_client(call) : rt::Decimal(0));
  // Put back before the result is examined, so a failed refresh does not leave the lookup held and
  // unpainted. The reread comes after painting is restored and runs on failure too.
  if (form) {
    form->noclose = held;
    form->setUpdatesEnabled(painted);
    (void)form->dorefresh();
  }
  return answered(c, done.status());
}

}  // namespace

void register_comtranz_host(grid::HostRegistry& registry, ComtranzHostContext& context) {
  // The handlers keep this pointer, so members filled in later, such as balances or note, are seen
  // at the next call.
  ComtranzHostContext* c = &context;
  registry.add(kComtranz, "kbri", [c](grid::HostCall& call) { return kbri(*c, call); });
  registry.add(kComtranz, "kbre",
               [c](grid::HostCall& call) { return closing(*c, call, trans::HostPhase::close); });
  registry.add(kComtranz, "kbrs",
               [c](grid::HostCall& call) { return closing(*c, call, trans::HostPhase::show); });
  for (std::string_view name : trans::picker_names()) {
    // The name is kept as a view, so the text behind picker_names must live as long as the
    // registry.
    registry.add(kComtranz, name, [c, name](grid::HostCall& call) {
      trans::PickerContext p = pickers(*c);
      return answered(*c, trans::run_picker(p, name, call.mode, trans::PickStep::whole));
    });
  }
  registry.add(kComtranz, "sfltstzero", [c](grid::HostCall&) {
    return answered(*c, trans::sfltstzero(c->session, c->search, c->sforcl));
  });
  registry.add(kComtranz, "chbkstz", [c](grid::HostCall&) {
    trans::chbkstz(c->search);
    return true;
  });
  registry.add(kComtranz, "chksur", [c](grid::HostCall&) {
    trans::chksur(c->search);
    return true;
  });
  registry.add(kComtranz, "cantwh", [c](grid::HostCall& call) {
    const trans::CantWhen w = trans::cantwh(c->state.flags.fetraut, c->cspeci);
    if (w.meter_dialog && c->services) c->services->bind_meter_dialog();
    // The answer goes out twice, in chk_when and as the result, and both must agree.
    call.chk_when = w.enter;
    return w.enter;
  });
  registry.add(kComtranz, "demawh", [c](grid::HostCall& call) {
    // The hook decides whether the callback runs; the keys are bound only when it calls back.
    const bool enter = trans::demawh(c->state.flags.fetraut, [c] {
      if (c->services) c->services->bind_article_keys();
    });
    call.chk_when = enter;
    return enter;
  });
  registry.add(kComtranz, "notav", [c](grid::HostCall& call) {
    // The result only says whether to move the focus; the call itself answers true either way.
    const bool move = trans::notav(c->lastkey, call.mode != 0);
    if (move && c->services) c->services->focus_article();
    return true;
  });
  registry.add(kComtranz, "bronw", [c](grid::HostCall&) {
    if (c->services) c->services->bronw();
    return true;
  });
  registry.add(kComtranz, "qmfmechng", [c](grid::HostCall&) {
    if (c->services) c->services->qmfmechng();
    return true;
  });
  registry.add(kComtranz, "dealbv", [c](grid::HostCall& call) {
    return c->services ? c->services->dealbv(call) : true;
  });
  registry.add(kComtranz, "vsoldcv",
               [c](grid::HostCall& call) { return balance_click(*c, call, "all", false); });
  registry.add(kComtranz, "detsoldcv",
               [c](grid::HostCall& call) { return balance_click(*c, call, "detsold", true); });
  registry.add(kComtranz, "netsferatcv",
               [c](grid::HostCall& call) { return balance_click(*c, call, "nt1", true); });
  registry.add(kComtranz, "txtv", [c](grid::HostCall&) {
    if (!c->note) {
      // Without the header's note only a new document's note can be edited.
      if (c->state.doc.first && c->edit_note) c->edit_note(c->state.doc.notam);
      return true;
    }
    return answered(*c, trans::txtv(c->state, *c->note, c->edit_note));
  });
}

}  // namespace ui
