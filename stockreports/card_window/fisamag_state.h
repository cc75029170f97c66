// stock::FisamagState: the state of the stock card window and the web of reactions to its
// property changes, without a screen. The window binds its controls to it and implements
// FisamagHost, which the reactions call to rebuild the lists (coldrefresh, dorefresh),
// recompute the card (frefresh), re-query the server views and reposition the articles.
//
// Pending work: torefresh and tofrefresh are set by the pick callbacks and consumed when the
// lookup window closes; fullnm_changed and nstz_changed are set by their switches and consumed
// by the next rebuild (the configuration dialogs assign pg1mode last, which rebuilds once when
// a switch changed); norchange is set while the card recomputes; status names a mode change in
// progress.
//
// An assignment of the same value does nothing, except pg1mode: its first assignment builds
// the lists even for the same value; later the same mode only takes the movement key again
// and rebuilds when a switch changed. On the server a grouped mode asked for before the window
// has started falls back to the detailed mode.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value/value.h"

namespace stock {

// The four selection fields.
enum class CardField { kCodart, kDema, kGrupa, kLopa };

// The articles row the grid stands on, as the reactions compare it with the selection.
struct CardRow {
  bool valid = false;
  std::string codart, dema, cath;
  int grup = 0;
  std::string tl;
  int lp = 0;
};

class FisamagHost {
 public:
  virtual ~FisamagHost() = default;
  virtual void coldrefresh() {}
  virtual void dorefresh(bool gotop) { (void)gotop; }
  // Recomputes the movements and totals; with `keep_selection` the row is not taken into the
  // selection first.
  virtual void frefresh(bool keep_selection) { (void)keep_selection; }
  virtual void requery_articles() {}   // the server's articles views
  virtual void requery_movements() {}  // the server's movement views, for artnr
  virtual void movement_key() {}       // the movements follow the level
  virtual void save_articles_layout() {}
  virtual void mode_shown() {}   // the mode box, the place tick, the grid's source
  virtual void looks_shown() {}  // the mode digit's colour and weight, the grey fields
  virtual void filter_mode_shown() {}
  virtual void show_movements() {}  // the movements page, the first time
  // The grouped cursor ordered by code or by name.
  virtual void order_grouped(CardField by) { (void)by; }
  // Moves the articles list to the code, or to the name and characteristics; false when absent.
  virtual bool find_code(std::string_view codart) {
    (void)codart;
    return false;
  }
  virtual bool find_name(std::string_view dema, std::string_view cath) {
    (void)dema;
    (void)cath;
    return false;
  }
  virtual CardRow current_row() const { return {}; }
};

// The eleven settings of fisamag.xml, in the order they are kept and applied.
const std::vector<std::string>& fisamag_setting_names();

class FisamagState {
 public:
  explicit FisamagState(bool issqs = false, FisamagHost* host = nullptr);
  void set_host(FisamagHost* host) { host_ = host ? host : &none_; }

  bool issqs() const { return issqs_; }

  // Properties (defaults as the form starts).
  int pg1mode = 0;
  bool grlp = true, grpru = false;
  int pg2mode = 1;
  bool showpg1 = true, showpg2 = false, showpg2_booted = false;
  bool fullnm = false, nstz = false;
  bool fullnm_changed = false, nstz_changed = false;
  int flt_mode = 1;
  std::string codart, dema, cath;
  int artnr = 0;
  int grup = 0;
  std::string grupa;
  std::string tl = "  ";
  int lp = 0;
  std::string lopa;
  bool ntdema = false, ntg = false, ntlp = false;
  int demamode = 1, codartmode = 2, grupamode = 0, lopamode = 0;
  bool iscodart = true;
  std::string cc1 = "fmdc", cc2 = "tran";
  bool booted = false;
  bool rdwh = false;  // the window is set up: the ticks react
  bool norchange = false;
  bool torefresh = false, tofrefresh = true;
  std::string status;
  bool query_stale = true;  // the articles query must run again
  std::string pdf_name;     // pdfdoc
  // Fields shown grey: the articles row differs from the pick.
  bool code_grey = false, name_grey = false, group_grey = false, place_grey = false;

  // Reactions.
  void set_pg1mode(int mode);
  void set_fullnm(bool on);
  void set_nstz(bool on);
  void set_ntg(bool on);
  void set_ntdema(bool on);
  void set_ntlp(bool on);
  void set_flt_mode(int mode);
  void set_search_mode(CardField f, int mode);
  int search_mode(CardField f) const;
  void set_dema(std::string v);
  void set_cath(std::string v);
  void set_artnr(int v);
  void set_booted(bool v);
  void set_pg2mode(int mode);
  void set_showpg2(bool on);

  // The saved settings in their order, each through its reaction; a missing name keeps its
  // default (still applied, so the first pg1mode builds).
  void apply_settings(const std::vector<std::pair<std::string, rt::Value>>& saved);
  std::vector<std::pair<std::string, rt::Value>> settings() const;

  // Window keys and mouse.
  void toggle_nstz();  // Ctrl+H
  void next_level();   // Ctrl+Enter or a right click in the articles grid
  // A right click on a filter tick: only while no filter is on, the filter mode alternates
  // between 2 and 1. True when it changed.
  bool tick_right_click();
  // The label's double click (or Ctrl+Space) steps 0,1,2,3,0; a click only when not 0.
  void step_search_mode(CardField f, bool double_click);
  // The label's mark: "»" for the exact mode, "%" for a pattern.
  std::string mode_mark(CardField f) const;

  // Pick callbacks of the lookups and their closing.
  void pick_code(std::string code, int artnr, std::string dema, std::string cath);
  void pick_name(std::string dema, std::string cath, int artnr, std::string codart);
  void pick_group(int cod, std::string den);
  void pick_place(std::string tl, int lp, std::string lopa);
  void lookup_closed(CardField f);
  // Leaving the name, group or place field after typing on the server.
  void typed_on_server(CardField f, std::string text);

  // The listing's document name: name, blank, characteristics, "-", the two mode digits.
  std::string pdfdoc();

 private:
  void cold();
  void rebuild(bool gotop);
  bool tick_of(CardField f, bool* has) const;

  bool issqs_;
  FisamagHost none_;
  FisamagHost* host_;
  bool pg1_assigned_ = false;
  bool picked_ = false;  // a code or name was picked since start
};

// Where the splitter goes when dropped at `y`: nowhere when less than 60 pixels below the top
// of the articles frame or less than 40 above the bottom of the movements frame.
std::optional<int> splitter_drop(int articles_top, int movements_bottom, int y);
// The shares the gripper offers (upper part in percent), 50 preselected.
const std::vector<int>& splitter_shares();

}  // namespace stock
