// flows::Dout (`dout`): the automatic-issue object of the transaction form set, one per open
// form set, made when the form set loads and released when it closes. A sale typed by hand
// with the lines page's `sql` switch on gathers its lines in traut; dout builds their candidate
// lots, lets its docked detail window (`cdet`, the class `cout_det`) show the split, and
// writes one line per lot at the end. It also holds the allocation settings both hosts of the
// automatic issue read.
//
// Actions (run() from the lines page, action() from the engine under MANCOUT):
// - "ini": traut made empty in the session folder from the structure text of the lines page
//   ("name T(width.decimals), ..."), indexed on artnr (tag artnr). A text that is no structure
//   is refused with its reason and leaves traut as it was.
//   The lines page skips it when the clerk chose to go on with the requested lines an earlier
//   entry left unrecorded (open_prepared).
// - "addfsd1": the key object's use test on the flow frame's active page, refused with
//   "Documentul sursa a fost deja folosit." (no exception for the current-document mode of the
//   lines grid); then detaliiok().
// - "addfsd2": on local tables the new document linked into the chain of the key object (which
//   reads it again); the header in memory and the flow page are left as they are. The engine
//   does not send it on the SQL back end.
// - "detalii": the window cdet replaced by a new invisible one, its grid not taking the focus,
//   and its "cshow" run (which builds the lots through mk_cout when they are not built yet).
// - "urm" (and no word): urm().
//
// mk_cout: the build of the candidate lots with the stock filter always a non-zero stock, the
// line counts t_c1 and the total check (also over an empty table), then mkcout set. The place
// rules tell valid places by `surubdb` on this path. rfrcout: the lots of every line, or of the
// line hrn, read again from the current stock.
//
// urm: one line per lot with a quantity, attached to a live requested line, in record order;
// price pftva (with VAT for a form that holds it), discount the line's when `redutran` is on.
// Each line goes in through the engine's line writer, so it is inserted only after its stock
// step passed (on the server the triggers move the stock). Locally the status line shows the
// lot's record number and cout's record count. The network status is released on every way
// out; cdet's date_added (the window then deletes every requested line when it closes) is set
// only when every lot was written; tran is positioned on the document. An empty traut says
// "Nu exista date.." and writes nothing. The totals are the engine's; cout stays open.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/documents/keys.h"
#include "data/network/network_status.h"
#include "flows/autoissue/cout_build.h"
#include "flows/autoissue/coutrplc.h"
#include "flows/autoissue/issue_lots.h"
#include "flows/flow_frame.h"
#include "lib/messages/messages.h"
#include "runtime/dbf/structure.h"
#include "runtime/session/session.h"
#include "transactions/auto_docs/auto_docs.h"
#include "transactions/auto_docs/traut_lines.h"

namespace flows {

class Dout;

// The docked issue detail window (cout_det) as dout reaches it.
class DoutWindow {
 public:
  virtual ~DoutWindow() = default;
  virtual void set_nogridsetfocus(bool on) = 0;
  // do("cshow"): the lots built when they are not (dout.mk_cout(true)), the window shown;
  // false when they cannot be built.
  virtual bool cshow(Dout& dout) = 0;
  virtual void c_tot() = 0;  // the totals
  virtual bool detok() = 0;  // the confirmation checks
  virtual void set_date_added(bool on) = 0;
  virtual void save_layout() {}
  virtual void close_environments() {}
  virtual void hide() {}
};

struct DoutServices {
  rt::Session& session;
  lib::Messages& messages;
  data::NetworkStatus* status = nullptr;
  std::string dpath = {};   // the data folder (the network status)
  std::string folder = {};  // the session's working folder (traut.dbf, cout.dbf)
  // The lots of the lines page's stock and place aliases (LocalStock or ServerStock).
  CandidateStock* stock = nullptr;
  data::StockKeyLayout layout = {};
  bool surubdb = false;        // valid places are rack addresses; pallet size after "/" of the lot
  bool redutran = false;       // line discounts on
  bool server = false;         // the SQL back end
  FlowFrame* frame = nullptr;  // the flow pages; the active page's key object is used
  // A new detail window, invisible (null: none can be made).
  std::function<std::unique_ptr<DoutWindow>()> make_window = {};
  // The document's form keeps prices with VAT (doctvm(1)).
  std::function<bool()> prices_with_vat = {};
  // tran selected and positioned on the document (stmk with "/top").
  std::function<void()> position_tran = {};
  std::string traut = "traut";
  std::string cout = "cout";
};

// What urm wrote.
struct DoutPosted {
  int written = 0;
  int refused = 0;
  std::string message;  // the first refusal's reason
};

// The columns of traut on this path, as the lines page holds them for "ini".
inline constexpr std::string_view kDoutTrautStructure =
    "det L(1), denumire C(100), pvofer N(13.4), pftva N(13.4), cant N(10.3), artnr N(8), "
    "tva N(2), redu N(5.1), no N(4), cantit C(10), tcant_ N(10.3), semmi C(1), t_c N(3), "
    "t_c1 N(3), adaosmin N(6.1), adaosmed N(6.1), redu1 N(5.1), prvr N(13.4)";

// The question whether to go on with the requested lines an earlier entry left in traut ({}:
// how many).
inline constexpr std::string_view kDoutPreparedQuestion =
    "Exista articole introduse anterior si neinregistrate ({}). Continuati cu ele?";

// The fields of a structure text "name T(width.decimals), ..."; an error names what is wrong.
rt::Result<std::vector<rt::dbf::FieldSpec>> structure_fields(std::string_view text);

class Dout : public trans::Dout, public trans::AutoDocProgram {
 public:
  explicit Dout(DoutServices services);

  // do(act, structure) from the lines page: "ini", "detalii" (and the engine's words).
  trans::AutoResult run(std::string_view act, std::string_view structure = {}) override;
  // do(act) from the engine under MANCOUT: "addfsd1", "addfsd2", "urm".
  trans::AutoResult action(std::string_view act, trans::AutoDocContext& ctx) override;
  void save_layout() override;
  void close_environments() override;
  void hide() override;

  // The requested lines an earlier entry left in traut (open, or its file in the session
  // folder, then opened under its alias in the artnr order) with the columns of `structure`:
  // how many live ones. With none, or a table of other columns, a traut this opened is closed
  // again and 0 is answered; the lines page then starts with "ini" as usual.
  rt::Result<int> open_prepared(std::string_view structure = {});
  bool detaliiok();
  bool mk_cout(bool nostatus = true);
  rt::Status rfrcout();
  // The allocation again over cout in refresh mode, quietly (the line hrn, or every line).
  rt::Status replc();
  rt::Result<rt::WorkArea*> crcout();
  rt::Status upd_tc1();
  // Rows of `alias` (a view of cout) whose stock is now 0 or missing detached; how many.
  rt::Result<int> safepack(const std::string& alias);
  void repl_fazax(CoutRow& row) const;
  DoutPosted urm(trans::AutoDocContext& ctx);

  bool lpvalid(std::string_view name) const { return LPVALID(name, s_.surubdb); }
  static bool lpdrbsz(std::string_view name) { return LPDRBSZ(name); }
  static std::string raft(std::string_view name) { return RAFT(name); }
  static std::string mag(std::string_view name) { return MAG(name); }
  static int nivel(std::string_view name) { return NIVEL(name); }
  static bool hnivel(std::string_view name) { return HNIVEL(name); }
  static bool tele(const rt::Decimal& s, const rt::Decimal& n) { return TELE(s, n); }
  static rt::Decimal padaos(const rt::Decimal& pv, const rt::Decimal& pu);

  // The stock key of a stock row as cout.stkey holds it.
  rt::Result<std::string> stkey(const StockLot& lot) const;
  AllocationSettings& settings() { return settings_; }
  PlaceRules rules() const;
  DoutWindow* cdet() { return cdet_.get(); }
  // The last "detalii" showed its window over every line's lots read (false when a build or a
  // refresh of the lots failed meanwhile: the stock not read).
  bool shown() const { return shown_ && !unread_; }
  const Cout* lots() const { return cout_ ? &*cout_ : nullptr; }
  DoutServices& services() { return s_; }

  int32_t hrn = 0;  // the one requested line a refresh splits again; 0: all

 private:
  trans::AutoResult ini(std::string_view structure);
  bool addfsd1(const trans::State& state);
  rt::Status addfsd2(trans::State& state);
  void detalii();
  CoutServices cout_services();

  DoutServices s_;
  AllocationSettings settings_;
  PhaseAllocator allocator_;  // kept from the build to every refresh
  std::optional<Cout> cout_;
  std::unique_ptr<DoutWindow> cdet_;
  bool shown_ = false;
  bool unread_ = false;  // a build or refresh of the lots failed since "detalii" began
};

}  // namespace flows
