/*
 * Runs one listing of the stock card: it fills the report variables from the window's callbacks,
 * settles which cursor holds the rows, positions the articles, runs the report and cleans up. The
 * source of the rows is chosen in a fixed order: the host's row writer, then the copy for
 * movements mode 0, then the query cursor. Guards put the articles and the selected area back on
 * each way out, so the failure branches only warn and return false.
 */
#include "stockreports/card_listing/card_listing_dialog.h"

#include "runtime/session/keep_selected.h"
#include "stockreports/card_movements/listed_movements.h"

namespace stock {

CardListingDialog::CardListingDialog(const shell::PrintContext& context, output::ReportRun run,
                                     lib::Messages& messages, CardListingHost host)
    : Lis1("lisfisa", "liscursor", "noorp", context, std::move(run), messages),
      host_(std::move(host)) {}

void CardListingDialog::dospeci() {
  ps().set_repof("fisa");
  ps().set_antet(ps().antet());
}

bool CardListingDialog::do_() {
  rt::Session& s = *host_.session;
  // Starts from fresh defaults so that nothing of an earlier Start stays; a mode callback that is
  // not set counts as mode 0.
  vars_ = CardListingVars();
  vars_.p1m = host_.pg1mode ? host_.pg1mode() : 0;
  vars_.p2m = host_.pg2mode ? host_.pg2mode() : 0;
  vars_.lla = ps().lla;
  vars_.lopa = host_.place_name ? host_.place_name() : std::string();
  if (host_.save_articles) host_.save_articles();
  rt::KeepSelected keep(s);
  // Declared after `keep`, so it is destroyed first: the articles are restored before the selected
  // area is.
  struct Restore {
    const CardListingHost& h;
    ~Restore() {
      if (h.restore_articles) h.restore_articles();
    }
  } restore{host_};

  listed_ = cursor();
  const bool written = static_cast<bool>(host_.write_rows);
  if (written) {
    if (rt::Status st = host_.write_rows(listed_); !st) {
      messages_.warn(st.error().message);
      return false;
    }
  } else if (vars_.p2m == 0) {
    auto copied = copy_listed_movements(s, messages_, host_.session_folder, listed_, host_.status);
    if (!copied) {
      messages_.warn(copied.error().message);
      return false;
    }
  } else if (host_.movements_cursor) {
    listed_ = host_.movements_cursor();
  }
  if (rt::Status st = s.select(listed_); !st) {
    messages_.warn(st.error().message);
    return false;
  }
  if (vars_.p1m != 0 && host_.article) {
    if (rt::WorkArea* fmdc = s.area("fmdc")) {
      // The order is changed only for the seek by article number and then put back; the old name
      // is held in a string of its own for that.
      const std::string order = fmdc->order();
      if (fmdc->set_order("artnr")) {
        (void)fmdc->seek(rt::Value::numeric(host_.article()));
        (void)fmdc->set_order(order);
      }
    }
  }
  // Relations already set on the cursor are left as they are; only a cursor with none gets those
  // of the lines.
  if (rt::WorkArea* l = s.area(listed_); l && l->relations().empty() && host_.status) {
    (void)host_.status->give_relations(listed_);
  }
  if (host_.repeated_columns_small) host_.repeated_columns_small(true);
  output::ListRequest r = request();
  r.alias = listed_;
  r.port = "win";
  r.printer.clear();
  const rt::Status ran = run_ ? run_(r) : rt::Status::ok();
  // Switched back before the outcome is looked at, so a failed run also leaves the columns at
  // normal size.
  if (host_.repeated_columns_small) host_.repeated_columns_small(false);
  // Only the copy made for mode 0 is closed here; a cursor from `write_rows` or the query cursor
  // belongs to the host and stays open.
  if (!written && vars_.p2m == 0) {
    if (rt::WorkArea* copy = s.area(listed_)) (void)s.close(copy->number());
  }
  if (!ran) {
    messages_.warn(ran.error().message);
    return false;
  }
  return true;
}

}  // namespace stock
