// The manual lot mode of the lines page (page 1 with the `sql` switch on): the work table
// traut holds the lines typed by hand, each article once, and the automatic-issue object
// `dout` splits them into lots through its detail window.
//
// - traut_add: the current line goes into traut: its quantity is added to the live row of the
//   same article (`artnr`), else a row is appended with the article, the quantity, the name
//   (`denumire`), the price without VAT (`pftva`) and the VAT rate (fields traut has); the
//   quantity text `cantit` (10 positions, 3 decimals, right-aligned) follows the quantity; then
//   dout splits again ("detalii"). An error when traut is not open.
// - cout_add(on): switching the mode on runs dout's "ini" with the structure text of traut
//   (skipped with traut_continue: the clerk goes on with the lines an earlier entry left in
//   traut), then "detalii"; switching it off keeps the detail window's layout, closes its
//   environments, hides it and closes the work tables (trautclose).
// - trautclose: traut packed and closed, dout's `mkcout` cleared, cout emptied and closed.
#pragma once

#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "transactions/auto_docs/auto_docs.h"
#include "transactions/document/document_state.h"

namespace trans {

// The quantity as traut's `cantit` shows it.
std::string cantit_text(const rt::Decimal& cant);

// The automatic-issue object dout, as the lines page reaches it.
class Dout {
 public:
  virtual ~Dout() = default;
  // do(act, structure): "ini", "detalii", ...
  virtual AutoResult run(std::string_view act, std::string_view structure = {}) = 0;
  virtual void save_layout() {}
  virtual void close_environments() {}
  virtual void hide() {}
  bool mkcout = false;
};

rt::Status traut_add(rt::Session& session, const State& state, Dout& dout,
                     const std::string& traut = "traut");
AutoResult cout_add(rt::Session& session, Dout& dout, bool on, std::string_view ctraut_stru,
                    const std::string& traut = "traut", bool traut_continue = false);
void trautclose(rt::Session& session, Dout* dout, const std::string& traut = "traut");

}  // namespace trans
