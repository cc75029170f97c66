// grid::Frmg (`frmg`): the grid form, the window of the system's lists, nomenclatures, pick
// and lookup windows. It shows one work area (an alias, or the cursor `_<form>` its generated
// query fills) in its grid `grd1`, under a top line of a left button bar (the two searches),
// a title box and a right button bar (help, maximise, refresh, close, save, settings).
//
// Columns are declared, not built: a subclass (or its creator) calls fillarray() once per
// column, and the form turns the declarations into grid columns on the first activation that
// finds the grid without columns (grdrepair). Read-only columns show upper-case captions in a
// header font hfontsize_offset points below the cells; writable columns lower-case captions
// one point larger; header-click columns blue captions.
//
// Cell callbacks (a column's valid and when values) run the form's own t_valid / t_when
// (ck_valid / ck_when for check-box columns) for ".", the host module's procedure (through
// the HostRegistry, by module `hostproc` and procedure name, case-insensitive) for a name or
// a field suffix, and an expression for "<...>". A refused value writes nothing: the record
// keeps its value. A missing host procedure accepts. The window's other controls reach the
// host procedures through the same registry unless the FormEnv brings its own host_call.
//
// Record sources (rstype): 1 the alias `grsource`; 3 the statement built from the columns
// (written to the query file `<form>.qpr` in the query's folder) run into the cursor
// `_<form>`; 4 the same statement held as text while it is short. The fill is the form's
// GridQuery (grid_query.h): dorstype() runs it again after a move in the grid, or when the
// statement or its bound values changed; dorefresh() always.
//
// The grid reads the alias it shows in place. When other code closes that alias under the
// open window the grid goes empty (grid_model.h) and the window's operations on it do
// nothing; the next activation binds again to what the alias names then.
//
// Closing (the close button, Esc, a right click on the grid): a pinned window stays; a
// close_message is asked with nuda, and "Nu" keeps the window open; then the window is
// destroyed (releaseonclose) or hidden. Protected columns (hfieldlist) are masked while the
// window's user level is unknown or above the rights object's hfieldslevel.
#pragma once

#include <QColor>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/session/session.h"
#include "shell/users/users_table.h"
#include "ui/base/controls/button_bar.h"
#include "ui/base/forms/frm.h"
#include "ui/base/work_areas/ctrlg.h"
#include "ui/grid/grid_widget/column_array.h"
#include "ui/grid/grid_widget/column_lookup.h"
#include "ui/grid/grid_widget/grid_colours_apply.h"
#include "ui/grid/grid_widget/grid_model.h"
#include "ui/grid/grid_widget/grid_view.h"
#include "ui/grid/grid_widget/host_registry.h"
#include "ui/grid/grid_widget/member_classes.h"
#include "ui/grid/layout/mapobj.h"
#include "ui/grid/query/grid_filter.h"
#include "ui/grid/query/grid_query.h"
#include "ui/grid/query/grid_query_runner.h"
#include "ui/grid/query/grid_sql.h"

namespace grid {

class GridServer;
struct ServerServices;
class QuickFilterWindow;

// What each grid column keeps of its declaration (the column's own properties).
struct ColumnInfo {
  std::string alias;    // value 1 of its row (the grid source with ac_cs "hc")
  std::string source;   // the control source the column was bound to
  std::string caption;  // as declared
  bool wr = false;
  bool hclick = false;
  bool hfield = false;
  std::string valid, when;
  // The column's quick filter (grid_filter.h): its operator (empty: none), its value, and
  // the header's tag, the caption it had when the column was first filtered.
  rt::Value flt_val;
  std::string flt_op;
  std::string htag;
  int row = 0;  // the row of `a` it came from
};

// glastcol: the column last left (1 for the first) and the text selected in it.
struct LastColumn {
  int activecolumn = 1;
  std::string seltext;
};

class Frmg : public ui::Frm {
 public:
  // `name` is the form's name (the query cursor is `_<name>`); `hosts` answers the host
  // procedures by name.
  Frmg(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts, std::string name,
       QWidget* parent = nullptr);
  ~Frmg() override;

  const std::string& name() const { return name_; }
  rt::Session& session() { return session_; }
  const HostRegistry& hosts() const { return hosts_; }
  Grid& grd1() { return *grid_; }
  GridModel* model() const { return model_.get(); }
  QLineEdit& tba() { return *tba_; }
  QToolButton* button(std::string_view name) const;  // a bar button by its name

  // Properties (defaults as the class declares them).
  std::string hostproc = "comtranz";
  std::string grsource;
  std::string grsource_;
  std::string loop_list;
  std::string hclick_list = ",";
  bool hclick_quickorder = false;
  int hfontsize_offset = 3;
  std::string ac_cs;
  std::string close_message;
  std::function<void()> close_action;
  bool releaseonclose = false;
  bool noclose_on_rclick = false;
  bool noclose = false;  // held while a valid callback runs; a pinned window stays
  bool istitlebar = false;
  int onins = 1;
  bool nomousedelete = false;
  bool issqs = false;  // the window works on the SQL server
  bool saveicon = false;
  bool showtips = true;
  bool fullwidth = false;   // at creation the window takes the main window's width
  bool fullheight = false;  // at creation the window reaches down to the main window's bottom
  bool total_band = false;  // a band of total_band_height pixels stays free under the grid
  int total_band_height = 0;
  void set_total_band(bool on);
  // The member-class program of the grid's columns, headers and cells.
  MemberClasses members = MemberClasses::Grini1;
  bool nosaveifreorder = false;
  bool nosaveconfig = false;
  // The user's layout (grid_layout_table.h): kept in `userdir` (empty: none is kept) for the
  // screen `scxf` the window was opened through; configmode 1 keeps fields without their
  // alias; grd_fixorder applies only the saved widths.
  std::string userdir;
  std::string scxf;
  int configmode = 0;
  bool grd_fixorder = false;
  // saveconfig: writes the grid's layout; false when nothing was written (nosaveconfig, no
  // user folder, or a failure, told on the status line until a key is pressed).
  bool saveconfig();
  // applyconfig: orders `a` and gives it the saved widths, before the columns are built.
  void applyconfig();
  // Returns to the program's main event loop (the close action a reordered server grid gets).
  std::function<void()> main_menu;
  std::string status;
  int rstype_ = 1;  // the record source the form was designed with
  std::string qpr;  // mode 3: the form's name (its query file); mode 4: the statement text
  // hibrid: set when the form moves from one non-zero record-source mode to another; the
  // move records the base alias's key expression and tag (grspkey, grsptag), or tells on the
  // status line that the alias has none.
  bool hibrid = false;
  std::string grspkey;
  std::string grsptag;
  std::string tk;               // the document key expression of the key macros
  bool showallhfields = false;  // every user is treated as entitled to the protected columns
  bool plain_activate = false;
  bool nogridsetfocus = false;  // activation leaves the focus where it is
  bool norefresh = false;
  // On the server, seconds between refreshes while the window is active (0: none). A tick
  // that finds the current row being edited (an open editor or changes not yet written)
  // waits: the refresh runs once the row is left.
  int refreshtime = 0;
  bool refresh_waiting() const { return refresh_pending_; }
  void refresh_tick();
  LastColumn glastcol;
  std::string deletemsg = "Stergere interzisa pt acest rand";

  // The column declarations and the columns built from them.
  ColumnArray a;
  std::vector<ColumnRow> b;  // `a` in the grid's display order
  void fillarray(std::string alias, std::string source, std::string caption, int width,
                 bool writable = false, std::string valid = {}, std::string when = {});
  bool delrow(std::string_view alias, std::string_view source) { return a.delrow(alias, source); }
  // ac: adds one grid column; false when its caption is in loop_list.
  bool ac(const ColumnRow& row, int row_number = 0);
  void grdrepair();
  void grdcolsinit();
  void setwr();
  void clearwr();
  // A cell's setrdonly / clrdonly: that column (0 for the first) read-only with an upper-case
  // caption 3 points below the cells, or writable with a lower-case one 2 points below; no
  // effect for administrators (levels 1 and 2).
  void setrdonly(int column);
  void clrdonly(int column);
  void ccs1(int column, std::string source);  // 1 for the first column
  void ccs2(std::string_view old_source, std::string new_source);
  void ccs_();
  // grini: "ini" adds one column per row of `a`; "ccs" rebinds column i to row i.
  void grini(std::string_view mode);
  void setgrwidths();
  const std::vector<ColumnInfo>& columns() const { return cols_; }
  // kolumn1: the number (1 for the first) of the first column with that caption, or 0.
  int kolumn1(std::string_view caption) const;
  // kolumn: the number (1 for the first) of the column declared with that caption (the
  // display order in query modes), 0 when none is or the caption is in loop_list.
  int kolumn(std::string_view caption) const;
  // The declared field and alias of a column (0 for the first); an empty declared alias gives
  // the grid's alias for an alias-bound grid, else the part of the control source before the
  // point. Empty for a column that is not there.
  std::string fieldname(int column) const;
  std::string fieldalias(int column) const;
  int nrrows() const;
  // The display-order copy of `a`, when a column stands elsewhere than declared; false when
  // every column is where it was declared.
  bool a_reorder();

  // buffering: in alias mode, every open data alias of `d` (views left alone) takes the mode
  // (1 none, 3 optimistic rows, 5 optimistic table ...); then the value is kept.
  void set_buffering(int mode);
  int buffering() const { return buffering_; }
  // ar: the rows the alias shows under its filter (the distinct keys of a unique tag), 10
  // when it is not open. It counts every row: for sizing, not for the grid.
  int ar(std::string_view alias);

  // Grid source: binds the grid to the work area of that alias (a new model); false when the
  // alias is not open.
  bool set_grid_source(std::string_view alias);
  // Orders the grid's rows by a tag of its area (empty: record order).
  rt::Status order_by(std::string_view tag);

  // Record sources and the generated query.
  int rstype() const { return rstype_now_; }
  int rstyp() const { return rstyp_; }
  int grid_source_type() const { return source_type_; }
  // Changes the mode (1 the alias, 3 the query file, 4 the statement text).
  void set_rstype(int mode);
  // Fills the grid by the mode: builds the statement, brings the query file up to date and
  // runs the statement into `_<form>` when it changed; false when the operation was
  // abandoned (the query file could not be written, the statement failed).
  bool dorstype();
  // poz: keeps the grid's position over a refresh. "save": rn becomes the current record of
  // the grid's source (the last one when the source stands past its end, 0 when it has no
  // rows); "go": rn is lowered to the number of records when rows went, and the source goes
  // back to that record when rn is not 0. Failures leave the position alone.
  int rn = 0;
  void poz(std::string_view mode);
  // dorefresh: runs the query again even when its text did not change.
  virtual bool dorefresh();
  // mksqls with the form's column array; the tables no join reaches are told and left out.
  // A subclass that writes its own parts (the quick filters among them) replaces it.
  virtual void mksqls();
  // The query file brought up to date; false when it could not be written.
  bool wrsqls();
  std::string query_statement() const { return statement(sql); }
  std::string cursor_name() const { return "_" + name_; }
  QColor title_color() const { return title_color_; }

  SqlParts sql;
  std::string mk;  // the stock key expression of the key macros, for the stock join rule
  // The fill: its bookkeeping (state), its cache of the last run and the folder of the query
  // file (at first the current working folder).
  GridQuery& query() { return query_; }
  // Where the statement runs; the local SQL engine over the form's session unless set.
  StatementRunner* runner = nullptr;

  // The bar buttons: "findicon", "helpicon", "refreshicon", "saveicon", "configicon" enable
  // or disable theirs; a bar shows only its enabled buttons.
  void set_icon(std::string_view icon, bool on);
  bool maximized() const { return maximized_; }
  virtual void set_maximized(bool on);
  void set_showtips(bool on);

  // ctrlg: the text search over a column (0 for the first): a new one for `text`, or again
  // for the text searched last. The grid goes to the row found; "Expresie negasita.." when
  // none. Ctrl+F / Ctrl+Shift+F and the search button start a new search with the text
  // search_text() gives; Ctrl+G and the search-again button search again.
  void ctrlg(int column, bool again, std::string text = {});
  virtual std::string search_text(int /*column*/) { return {}; }

  // Mouse and keys.
  void dbclick(int column);          // double click in a cell (protected columns)
  virtual void hclickm(int column);  // header click
  void ctrlt();                      // deletion mark of the current row
  // The close button's action; true when the window closed or hid.
  virtual bool cmdclose();
  void cmdsave();
  // delonexit: on the server, confirms the rows of `alias` marked for deletion ("Nu" the
  // default), committing them or taking the marks back.
  void delonexit(std::string_view alias = {});

  // Quick filters of the columns (0 for the first), frmg_filter.cpp. flt_toggle switches a
  // filtered column off and an unfiltered one on, with the current cell's value when no value
  // is given; false when refused (a null cell, an operator the value cannot take: told on the
  // status line). A filtered header shows the filter on a second line. flt_fld and flt_flds
  // give the conditions (" and <condition> " each) for the form's target, the values bound in
  // `sql`; calcfields comes back true when a calculated column is filtered (HAVING). A 0,
  // blank or .F. value filters for that value, so `emptyval` changes nothing.
  bool flt_toggle(int column, std::optional<std::string> op = {},
                  std::optional<rt::Value> value = {});
  bool flt_set(int column, std::string op, rt::Value value);
  void flt_reset(int column);
  void flt_clearall();
  std::string flt_fld(int column, bool emptyval = false);
  std::string flt_flds(bool& calcfields, bool emptyval = false);
  std::string flt__;    // the conditions flt_flds built last
  std::string grd_tag;  // the header height when the first filter was set, as text
  int header_height() const;
  // Where the conditions go: the alias's filter in alias mode, else the local engine's SQL,
  // or the server's on the server.
  virtual FilterTarget filter_target() const;
  // qfl_brow: the quick filter window for the column; 1 a filter was set, 0 a search was
  // done, -1 nothing was opened or the window was left with Esc.
  int qfl_brow(int column, bool directset);
  // The window qfl_brow shows (a QuickFilterWindow unless a subclass gives its own).
  virtual std::unique_ptr<QuickFilterWindow> make_quick_filter(int column);
  // corder: the first column whose control source begins with the text takes that display
  // position (1 for the first); false when none does.
  bool corder(std::string_view controlsource, int position);

  // Protected columns follow the window's user level.
  void ulevel_changed() override;

  // Callbacks of the cells, as the grid runs them.
  bool cell_valid(int column, rt::Value& value, bool& tblupdate);
  bool cell_when(int column);

  // The user's font and window fitting (grid_font.h, grid_fit.h). With userfont the grid takes
  // usfont (the user's font setting) at creation; its columns and headers follow the grid.
  bool userfont = false;
  std::optional<shell::SessionFont> usfont;
  void setuserfont(QWidget& object);
  // The first activation runs setheight unless fullheight, and doshrink with shrink and
  // without fullwidth; doshrink_autofit fits the columns to their content first.
  bool shrink = false;
  bool doshrink_autofit = false;
  void setheight(bool forced = false);
  void doshrink();
  // a_reorder(mode): "" fills `b` in display order (0); "ordercheck" the columns shown
  // elsewhere than built; "widthcheck" those whose width is not the declared one; 0 without
  // columns.
  int a_reorder(std::string_view mode);
  // acontainer: the object that holds the column list (the form; a transaction line grid
  // gives its transaction's).
  virtual ColumnArray& acontainer() { return a; }
  // actkolumn: the current row's cell of column `column` (1 for the first) becomes the active
  // cell; the grid takes the focus unless nosetfocus.
  void actkolumn(int column, bool nosetfocus = false);
  // key: the character of a key code for the type-ahead search, from the key table `ainkeys`
  // (none: empty text).
  const std::vector<KeyRow>* ainkeys = nullptr;
  std::string key(int keycode, bool shift = false) const;

  // On the SQL server (grid_server.h). server_services: what the window needs of the program
  // to go there; without them mksqls leaves issqs as it is.
  ServerServices* server_services = nullptr;
  bool ifsqsok = false;   // the server decision has been taken
  std::string schema;     // the server cursor's schema (made by the decision when empty)
  std::string ca1_class;  // the form's own cursor-adapter class
  // ifsqs: the first call decides: the server when the program's back end is and the FROM
  // list is not empty (the schema made then); later calls give issqs unchanged.
  bool ifsqs();
  // Setting issqs true makes the window's connection and adapter the first time; false only
  // stores the value.
  void set_issqs(bool on);
  GridServer* server() const { return server_.get(); }
  // Progressive fetch of the server rows (false: every fill or refresh fetches them all).
  bool pfetch = true;
  void set_pfetch(bool on);
  // On the server: every row of the cursor fetched, the position kept unless nopoz.
  void complete(bool nopoz = false);
  // Re-queries the views of the FROM list.
  void requerya();

  // Hooks (empty here; subclasses give them behaviour).
  virtual bool t_valid(HostCall&) { return true; }
  virtual bool t_when(HostCall&) { return true; }
  virtual void ck_valid(HostCall&) {}
  virtual bool ck_when(HostCall&) { return true; }
  virtual void aac(int /*column*/, std::string_view /*caption*/) {}
  virtual void h1_dblclick(int /*column*/) {}
  virtual void h1_rclick(int /*column*/) {}
  // A column was moved by the user (its old and new display positions).
  virtual void column_moved(int from, int to);
  // grini1 cells: a change typed into the cell, a key pressed in it.
  virtual void t_interactivechange(int /*column*/) {}
  virtual void t_keypress(int /*column*/, int /*key*/, Qt::KeyboardModifiers /*mods*/) {}
  virtual bool deletif(int /*row*/) { return true; }
  virtual void on_ins() {}
  virtual void on_cins() {}
  virtual void config() {}
  // The reset of the user's layout (Ctrl+Shift+F10): asked first; the rows of this form and
  // screen go, and closing the window writes nothing.
  virtual void deleconfig();
  // The running module's variables into the window, before each activation.
  virtual void host_m2a() {}
  virtual void set_tooltips() {}
  // The NRG member, when the form has one: each fill of the grid is followed by the numbering
  // and its looks (donrg) while nrg_enabled is set; a rebuild of the columns takes the looks
  // back first. The anchoring of the form's controls, mapped at construction (MAPOBJ).
  std::optional<GridRowNumbers> nrg;
  bool nrg_enabled = true;
  rt::Status donrg();
  MapObj& mapobj() { return *mapobj_; }

 protected:
  void m2a() override;
  void readwh() override;
  bool preview_key(QKeyEvent& e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void reject() override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  // Whether activation runs the query first (the lookup and pick windows).
  virtual bool query_on_activate() const { return false; }
  // Around a fill that may run the statement into the cursor: before it, and after it once it
  // succeeded (`ran`: the statement ran and made the cursor anew).
  virtual void query_starts() {}
  virtual void query_done(bool /*ran*/) {}
  // The cursor's rows were written in place and rows appended to it (some of them read again
  // from the tables): the grid shows it as after a run of its query, on the record it stood on,
  // keeping its model and columns (bound again only under the numbering, NRG).
  void cursor_rewritten();
  // The refresh timer (refreshtime), for the windows that start and stop it themselves.
  QTimer* refresh_timer() const { return tmr1_; }

 private:
  void build_frame();
  void created();
  void tba_adjust();
  void apply_masks();
  void set_hibrid(bool on);
  HostCall call_for(int column);
  void set_title_color(QColor c);
  void drop_model();  // the grid let go of its model, then the model and its columns gone
  void rebuild_columns();
  // The query's fill, with the grid let go of the cursor while the statement replaces it
  // and bound to it again afterwards (on the same record when it is still there); false
  // when the fill failed, the run's error told on the status line.
  bool fill(bool write_file, bool force);
  // After a run (or a rewrite) of the cursor: the columns bound to it again and the grid on
  // record `recno` (0: none) in column `col`.
  void show_cursor(int32_t recno, int col);
  std::string cell_source(const ColumnRow& row) const;
  int grid_font_points() const;

  rt::Session& session_;
  const HostRegistry& hosts_;
  std::string name_;
  GridQuery query_;
  ui::CntnCmd* lb_ = nullptr;
  ui::CntnCmd* rb_ = nullptr;
  QLineEdit* tba_ = nullptr;
  Grid* grid_ = nullptr;
  std::unique_ptr<GridModel> model_;
  std::vector<ColumnInfo> cols_;
  void keep_column();
  bool created_ = false;
  bool maximized_ = false;
  QRect kept_;  // _top, _left, _height, _width while maximised
  int buffering_ = 1;
  int rstype_now_ = 1;
  int rstyp_ = 1;
  int source_type_ = 1;
  QColor title_color_;
  std::unique_ptr<LocalRunner> local_runner_;
  std::unique_ptr<ui::Ctrlg> ctrlg1_;
  int search_column_ = 0;
  QTimer* tmr1_ = nullptr;
  bool refresh_pending_ = false;
  bool row_in_edit() const;
  friend class GridServer;
  std::unique_ptr<GridServer> server_;
  std::string flt_condition(int column, bool& calcfields);
  // The quick filters live as long as the form: a rebuild of the columns (each query fill)
  // keeps them by the row of `a` the column came from and puts them back on the new columns.
  struct KeptFilter {
    std::string caption, op, htag;
    rt::Value val;
  };
  std::map<int, KeptFilter> kept_filters_;
  void keep_filters();
  void restore_filters();
  std::unique_ptr<MapObj> mapobj_;
};

}  // namespace grid
