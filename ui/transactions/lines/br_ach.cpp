/*
 * Lets the user adjust settlement quantities in a modal grid over a session cursor. pick builds
 * the window and has load copy the proposals into the cursor; t_valid judges edits while the
 * window is up, and edited reads the quantities back before the cursor is closed. Cursor rows and
 * proposals are matched by position alone, so load and edited must be given the same rows in the
 * same order.
 */
#include "ui/transactions/lines/br_ach.h"

#include <fmt/format.h>

#include "transactions/lines/prices.h"

namespace ui {

namespace {

constexpr const char* kCursor = "ach";

}  // namespace

BrAch::BrAch(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts, QWidget* parent)
    : Frmgw1(env, session, hosts, "br_ach", parent), session_(session) {}

rt::Status BrAch::load(const std::vector<trans::Proposal>& rows,
                       const std::function<std::string(const rt::Decimal&)>& client_name) {
  // A cursor still open under this name is dropped first, so the new one holds only the rows given
  // now.
  if (session_.used(kCursor)) (void)session_.close(kCursor);
  auto c = session_.create_cursor(
      kCursor, "data D, nrda N(7), cant N(11,3), se_achita N(11,3), bene C(40), nrcf N(7)");
  if (!c) return c.status();
  for (const auto& p : rows) {
    // A zero dest marks an order for stock and is never passed to client_name.
    std::string bene = p.dest.is_zero() ? std::string(trans::kPentruStoc)
                                        : (client_name ? client_name(p.dest) : p.dest.to_string());
    rt::Status s = session_.insert_into(kCursor, {{"data", rt::Value::date(p.data)},
                                                  {"nrda", rt::Value::numeric(p.nrda)},
                                                  {"cant", rt::Value::numeric(p.open)},
                                                  {"se_achita", rt::Value::numeric(p.se_achita)},
                                                  {"bene", rt::Value::character(bene)},
                                                  {"nrcf", rt::Value::numeric(p.nrcf)}});
    if (!s.is_ok()) return s;
  }
  // The inserts leave the cursor away from its first row, so it is moved back before the window
  // shows it.
  if (auto* w = session_.area(kCursor)) (void)w->go_top();
  grsource = kCursor;
  fillarray("", "data", "Data", 70);
  fillarray("", "nrda", "Comanda", 60);
  fillarray("", "cant", "Cantitate", 80);
  fillarray("", "se_achita", "se_achita", 80, true, ".");
  fillarray("", "bene", "Client", 160);
  fillarray("", "nrcf", "cda_fur", 60);
  return rt::Status::ok();
}

// The rule itself lives in se_achita_valid; the proposal built here carries just the two numbers
// it needs. With 4 open and 3 proposed, 4 is accepted and 4.5 is refused with a message.
bool BrAch::t_valid(grid::HostCall& c) {
  if (!model()) return true;
  // kolumn1 counts from one and the model from zero. The caption must match the one declared in
  // load, because a column that is not found lets the value pass unchecked.
  const int open_col = kolumn1("Cantitate") - 1;
  const QModelIndex cur = grd1().currentIndex();
  if (open_col < 0 || !cur.isValid()) return true;
  trans::Proposal p;
  p.open = model()->value(cur.row(), open_col).number();
  p.se_achita = c.value.number();
  std::string msg;
  if (trans::se_achita_valid(p, &msg)) return true;
  if (lib::Messages* m = env().messages) m->ww(-1, msg);
  return false;
}

// Works on a copy, so an error midway leaves the caller's proposals whole. If the cursor ends
// early, the remaining proposals keep the quantities they came with.
rt::Result<std::vector<trans::Proposal>> BrAch::edited(const std::vector<trans::Proposal>& rows) {
  std::vector<trans::Proposal> out = rows;
  rt::WorkArea* w = session_.area(kCursor);
  if (!w) return rt::Error(rt::err::kAliasNotFound, "ach: the settlement cursor is not open");
  if (auto st = w->go_top(); !st.is_ok()) return st.error();
  for (auto& p : out) {
    if (w->eof()) break;
    auto q = w->value("se_achita");
    if (!q) return q.error();
    p.se_achita = q->number();
    if (auto st = w->skip(1); !st.is_ok()) return st.error();
  }
  return out;
}

// The caller's rows are replaced only if the user confirmed and the cursor could be read; in the
// other cases they stay as they were and the answer is false.
bool BrAchPick::pick(std::vector<trans::Proposal>& rows) {
  BrAch w(env_, session_, hosts_, parent);
  w.resize(560, 320);
  if (!w.load(rows, client_name).is_ok()) return false;
  const bool ok = grid::br_fgw(w, trans::kSeVorAchita);
  bool taken = false;
  if (ok) {
    auto e = w.edited(rows);
    if (e) {
      rows = std::move(*e);
      taken = true;
    }
  }
  (void)session_.close("ach");
  return taken;
}

}  // namespace ui
