// grid::Pgfg (`pgfg`): the page-frame grid, a grid that a form places inside its pages as
// often as it needs (document lines, list pages). It is a frame of one page without tabs;
// the page carries a title box across the top between a left button bar (the two searches)
// and a right one (refresh, maximize), the grid under it, a wait picture with its label, the
// fetch-time box, a band under the title and a refresh timer.
//
// Life cycle: the frame builds its members; the host then declares its columns (fillarray,
// Part of its page's Init) and calls init() (the frame's Init: geometry, title colours, the
// declared alias and kind kept). Every activation of the page (activate()) runs the one-time
// set-up (readwh) first, builds the record source again for the query kinds unless norefresh,
// binds the grid to its source and builds the columns when the grid has none.
//
// Record sources (rstype): 1 the alias `grsource`; 3 the statement generated from the rows
// (pgfg_sql.h), written to the query file `<name>.qpr` in the query's folder and run into the
// cursor `_<name>`; 4 the same statement held as text while it and its INTO part stay shorter
// than 256 characters. The statement runs on the local SQL engine (or the runner given), cached
// by its text and bound values (grid_query.h): the query runs again when it changed, when the
// grid moved since the last run (doqpr_ok off) or when refreshed.
//
// Quick filters of the columns (flt_toggle, flt_flds, flt_clearall): a column filtered to the
// value of its current cell shows the filter on a second header line; flt_flds gives the
// conditions " and <condition> " in column order for the container's where clause, the
// values bound as parameters of the grid's statement (an alias-kind grid gets literals of the
// expression language, which the values cannot close).
#pragma once

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/browse/index_filter.h"
#include "lib/environment/poz.h"
#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "shell/users/users_table.h"
#include "ui/base/controls/button_bar.h"
#include "ui/base/work_areas/ctrlg.h"
#include "ui/grid/grid_widget/grid_model.h"
#include "ui/grid/grid_widget/grid_view.h"
#include "ui/grid/page_frame_grid/pgfg_columns.h"
#include "ui/grid/page_frame_grid/pgfg_order.h"
#include "ui/grid/page_frame_grid/pgfg_sql.h"
#include "ui/grid/page_frame_grid/pgfg_text_box.h"
#include "ui/grid/query/grid_filter.h"
#include "ui/grid/query/grid_query.h"
#include "ui/grid/query/grid_query_runner.h"

namespace ui {
class Rights;
}
namespace lib {
class XlsxWriter;
}

namespace grid {

class PgfgServer;
struct ServerServices;

// What a page-frame grid column keeps of its declaration and its quick filter.
struct PgfgColumn {
  int row = 0;          // its declaration row (0 for the first)
  std::string source;   // the control source it is bound to
  std::string fld;      // the field it orders by
  std::string caption;  // as declared
  std::string header;   // as shown
  std::string flt_op;   // empty: no filter
  rt::Value flt_val;
  std::string htag;  // the caption kept when a filter was first toggled
  bool wordwrap = false;
  // Editing (pgfg_edit.h): the declared alias, the index expression, the declared writable
  // flag, a header click that orders, a protected column, a check-box column.
  std::string alias, flde;
  bool wr = false, hclick = false, hfield = false, check = false;
};

class Pgfg : public QWidget {
 public:
  // `name` is the frame's name (the query cursor is `_<name>`, the query file `<name>.qpr`).
  // `messages` may be null: nothing is told then.
  Pgfg(rt::Session& session, lib::Messages* messages, std::string name, QWidget* parent = nullptr);
  ~Pgfg() override;

  const std::string& name() const { return name_; }
  QWidget& page1() { return *page1_; }
  Grid& grd1() { return *grd1_; }
  QLineEdit& tba() { return *tba_; }
  QLabel& lbl1() { return *lbl1_; }
  QLabel& img1() { return *img1_; }
  QLineEdit& tb1() { return *tb1_; }
  QFrame& shp1() { return *shp1_; }
  QTimer& tmr1() { return *tmr1_; }
  ui::CntnCmd& lb() { return *lb_; }
  ui::CntnCmd& rb() { return *rb_; }
  QToolButton& cmd_refresh() { return *cmd_refresh_; }
  QToolButton& cmd_maximize() { return *cmd_maximize_; }
  QToolButton& cmd_search() { return *cmd_search_; }
  QToolButton& cmd_search_again() { return *cmd_search_again_; }
  GridModel* model() const { return model_.get(); }

  // Properties of the class (defaults as it declares them).
  std::string hostproc;
  std::string scxf;
  std::string grsource;
  std::string grsource_;
  int rstype_ = 1;
  std::string qpr;
  bool hibrid = false;
  std::string grspkey, grsptag;
  bool issqs = false;
  std::string grdrepair_mode;
  int recc = 0, rn = 0;
  std::string loop_list;
  std::string hclick_list = ",";
  std::string hfieldlist = ",pretgest,adaos,prun,";
  int hfontsize_offset = 3;
  bool fullwidth = false, fullheight = false;
  bool topband = false;
  bool noshowait = false;
  bool nogridsetfocus = false, plain_activate = false, norefresh = true, rdwh = false;
  QColor notselcolor = QColor(102, 151, 181);
  QColor selcolor;
  int ulevel = 0;
  int glastcol_activecolumn = 1;  // the column last left (1 for the first)
  // The key expressions of the key macros: documents (`tk`), stock (`k`, `mk`).
  std::string tk, k, mk;
  // The host form's rdwh (true once the form has been set up): the grid takes the focus at
  // activation only then. None: never.
  std::function<bool()> host_rdwh;
  // The widths of numeric fields, for the keys of the generated statement (none: the widths
  // of the tables open in the session).
  FieldWidth field_width;
  // Where the statement runs; the local SQL engine over the session unless set.
  StatementRunner* runner = nullptr;
  // The cursor's folder of the query file (at first the current working folder).
  GridQuery& query() { return query_; }

  // Declarations and columns (Part of the columns and record sources).
  PgfgColumns a;
  void fillarray(std::string alias, std::string source, std::string caption, int width,
                 bool writable = false, std::string valid = {}, std::string when = {});
  const std::vector<PgfgColumn>& columns() const { return cols_; }
  // A column (0 for the first), for a container that stores a filter operator of its own.
  PgfgColumn& column(int i) { return cols_.at(static_cast<size_t>(i)); }
  // grini: "ini" builds one column per row (none for a caption of loop_list); "ccs1" re-points
  // column i to row i for the rows outside loop_list, "ccs" for every row.
  void grini(std::string_view mode);
  void grdrepair();
  void grdcolsinit();
  void setgrwidths();
  // kolumn: the number (1 for the first) of the column of the first row with that caption, 0
  // when none; kolumn1: the first column whose header equals the caption (trimmed, case
  // ignored), 0 when none.
  int kolumn(std::string_view caption) const;
  int kolumn1(std::string_view caption) const;
  bool goto_column(std::string_view caption);
  std::string fieldalias(int column) const;  // 1 for the first
  std::string fieldname(int column) const;
  void ccs1(int column, std::string source);  // 1 for the first
  void ccs2(std::string_view old_source, std::string new_source);
  void ccs_();
  int rstype() const { return rstype_now_; }
  int rstyp() const { return rstyp_; }
  int grid_type() const { return grid_type_; }
  void set_rstype(int kind);
  void set_hibrid(bool on);
  // Builds and runs the record source of the present kind; false when the operation was
  // abandoned (the query file could not be written, the statement failed, a key refused).
  bool dorstype();
  bool doqpr_ok() const { return query_.state.doqpr_ok; }
  void set_doqpr_ok(bool on) { query_.state.doqpr_ok = on; }
  std::string cursor_name() const { return "_" + rt_lower(name_); }
  QColor title_color() const { return title_color_; }

  // The generated statement (Part of the SQL builder).
  SqlParts sql;
  bool mksqls();
  bool wrsqls();
  bool setjoin(std::string_view alias, std::string_view type) {
    return pgfg_setjoin(sql, alias, type);
  }
  void wher2join() { pgfg_wher2join(sql); }
  std::string statement_text() const { return statement(sql); }
  // Hook of hosts: the server text after the general rewrite.
  virtual std::string tomysql(std::string text) { return text; }

  // Quick filters (0 for the first column).
  void flt_toggle(int column);
  std::string flt_flds();
  void flt_clearall();
  int header_height() const;

  // The page's index-filter object over grsource (the stock card drives it).
  std::unique_ptr<lib::IFILT> flt;
  // With addobjectpoz, page1_init also makes the position object over grsource; a query
  // kind's rebuild saves the source's row before and goes back to it after.
  bool addobjectpoz = false;
  std::unique_ptr<lib::POZ> poz;
  // flt_init: the filter object takes its table's current order tag (dtag, xtag), that tag's
  // key expression (dkey) and the index file name "<table>_flt"; nothing without a table.
  void flt_init();

  // Set-up and activation. page1_init (the page's Init) makes the filter object; a host runs
  // it, then declares its columns, then init (run by init when the host did not).
  void page1_init();
  void init();
  void activate();
  void doreadwh();
  void showait(int mode = 1);
  bool maximized() const { return maximized_; }
  void set_maximized(bool on);
  void set_maxiicon(bool on);
  void set_refreshicon(bool on);
  void set_findicon(bool on);
  bool findicon() const { return findicon_; }
  bool maxiicon() const { return maxiicon_; }
  bool refreshicon() const { return refreshicon_; }
  void tba_adjust();
  void initx();
  // Sizing to the content. setheight: rows of 1.2 times the font's text height, (ar of
  // grsource + 2) of them under the title box; forced, the frame takes that height, otherwise
  // it only grows to it; never past the form's bottom. ar: the rows the alias shows under its
  // filter and its order's FOR condition (the distinct keys of a unique tag), 10 when it is not
  // open. doshrink: as wide as its columns + 25 or its title ((characters + 2) x the average
  // character width x 1.3 + 5), whichever is wider, at most the form's width - 5.
  void setheight(bool forced = false);
  int ar(std::string_view alias);
  void doshrink();
  // anchors: "save" keeps the anchor of each control of the page that has one, "clear" takes
  // them all off, "load" puts the kept ones back (initx anchors the band and the grid).
  void anchors(std::string_view action);
  static int nc2rgb(int colour, int component);
  static int col_add(int colour, int offset);

  // The user's font (name, size, style letters of the login); with userfont, initx gives it to
  // the grid. setuserfont sets the name and size, bold with "B" and italic with "I" in the
  // style, and never switches bold or italic off; without a font it changes nothing.
  bool userfont = false;
  std::optional<shell::SessionFont> usfont;
  void setuserfont(QWidget& object);

  // Ins in the grid runs on_ins when onins is set; a double click in a cell runs dbclick with
  // its column (0 for the first).
  bool onins = false;
  virtual void on_ins() {}
  virtual void dbclick(int column);

  // Hooks (empty here).
  virtual void m2a() {}
  virtual void grdcolsinit1() {}
  virtual void grdrepair1() {}

  // Ordering and search (pgfg_order.h, defined in pgfg_order.cpp). A header click orders by
  // its column when its caption is in hclick_list; the order's header picture is in
  // header_arrow / header_picture (the program's graphics folder `graphics`). Pending changes
  // are committed through the row-conflict check first, never over another station's values.
  // The quick-order file "<name>_qord.cdx" lies in the query's folder (the current folder).
  std::filesystem::path graphics;
  std::vector<std::string> flde;  // per column: its index expression with the server back end
  ColumnOrder ao;
  std::unique_ptr<ui::Ctrlg> ctrlg1;
  // The search dialog (1 search, 2 cancel); unset, the text given is searched at once.
  std::function<int(ui::Ctrlg&)> ctrlg_dialog;
  // The page keys: CTRL+SHIFT+I (showallhfields, asking the operation password to turn it on)
  // and CTRL+SHIFT+F10 (the saved layout of this window's grid reset). A hook set replaces the
  // frame's own handling.
  std::function<void()> on_showallhfields_key;
  std::function<void()> on_layout_reset_key;
  void hclickm(int column);
  void quickorder(int column);
  HeaderArrow header_arrow(int column) const;
  std::filesystem::path header_picture(int column) const;
  bool indeon(std::string_view alias, const std::string& expression, const std::string& tag,
              bool desc, bool forced);
  void ctrlg(int column, bool again, std::string text);
  // poz(mode, nobrc): "save", "go", "block", "free" on the grid source (or the query cursor).
  void poz_mode(std::string_view mode, bool nobrc = false);
  void saveorder();
  void savedorder();
  // The keys of a cell: the searches and the page keys. True when the key was consumed.
  bool t_keypress(int column, int key, Qt::KeyboardModifiers mods);
  void order_init();  // binds the header, the search buttons and the keys (the constructor)

  // The grid text boxes (pgfg_text_box.h, defined in pgfg_text_box.cpp): one per column, made
  // from its declaration row (valid, when) on first use, with the frame's hostproc. The
  // model's when and valid checks of a cell go through its box (bind_text1, at binding).
  const HostRegistry* hosts = nullptr;  // the host program modules answering the callbacks
  bool darchanges = false;              // the grid's: changed rows are kept without asking
  int rowcolchange = 0;                 // the grid's RowColChange: 0 none, 1 row, 2 column, 3
  bool noclose = false;
  std::function<bool(HostCall&)> t_when, t_valid;  // the container's own, when it has them
  PgfgTextBox& text1(int column);
  void bind_text1();
  // The text boxes' read-only switching, spinner and combo (pgfg_text_keys.h), 0 for the first
  // column; the split state a double click would toggle (this grid has no split bar).
  void setrdonly(int column);
  void clrdonly(int column);
  void cngrdonly(int column, bool nopassword);
  void cngcontrol(int column, CellControl wanted);
  void all2text1();
  SplitGrid split;
  // Editing, protected columns and deletion marks (pgfg_edit.cpp).
  ui::Rights* rights = nullptr;   // plcy: hfieldslevel and the operation password; none: 3, none
  std::optional<int> user_level;  // the logged-in user's level; none: never entitled
  bool showallhfields = false;
  bool nomousedelete = false;
  // ac: the column of declaration row `row` (0 for the first); false for a caption of
  // loop_list, which gets none.
  bool ac(int row);
  // Hooks around a column's set-up (column 0 for the first, the caption in lower case).
  virtual void aac(int /*column*/, std::string_view /*caption*/) {}
  virtual void aac1(int /*column*/, std::string_view /*caption*/) {}
  void setwr();
  void clearwr();
  bool setwr_applies() const;
  int hfieldslevel() const;
  bool hfields_hidden() const;  // ulevel above hfieldslevel
  bool hfields_entitled() const;
  void ulevel_assign(int level);
  void ctrlt();
  bool delrow(std::string_view alias, std::string_view source);

  // The grid's own events (pgfg_events.cpp).
  int nextcol = 0;               // the column (1 for the first) to focus after the next move
  std::string glastcol_seltext;  // the text selected in the column last left
  virtual void on_cins() {}
  virtual void t_interactivechange(int /*column*/) {}
  virtual void rightclick() {}
  void grid_when();
  void grid_valid();
  // BeforeRowColChange, leaving column `column` (0 for the first): false when refused.
  bool before_row_col_change(int column, bool row_change);
  void after_row_col_change();

  // The workbook export of the grid's cursor (pgfg_toxlsx.cpp): the file written, or empty.
  // Protected columns the grid hides, or shows to a user not entitled to them, are written
  // masked, and so is any field of hfieldlist.
  std::string toxlsx(lib::XlsxWriter& writer, const std::filesystem::path& folder,
                     std::string_view base_name, const std::vector<std::string>& fields = {});

  // On the SQL server (pgfg_server.h): what the grid needs of the program there (none: the
  // grid stays local), the server decision, the statement's cursor adapter and fetch display.
  ServerServices* server_services = nullptr;
  bool ifsqsok = false;
  bool ssps = false;   // server-side prepared statements on the grid's connection
  std::string schema;  // the server cursor's schema (made by the decision when empty)
  bool pfetch = false;
  PgfgServer* server() const { return server_.get(); }
  bool ifsqs();
  void set_issqs(bool on);
  void set_pfetch(bool on);
  // dorefresh: the grid's data read again (the refresh button, the timer, hosts); requerya:
  // every source table re-queried (hosts override it for a single cursor).
  bool dorefresh();
  virtual void requerya();
  // buffering: on the server, 3 or 5 given to the adapter's cursor the grid shows and to the
  // adapter; otherwise to every open source alias of `d` that is not a view. Kept whatever
  // it changed.
  void set_buffering(int mode);
  int buffering() const { return buffering_; }
  // iscal: set true once on the server, adds `cal`, a local adapter over the server cursor
  // under the alias grsource (pgfg_server.h).
  bool iscal = false;
  void set_iscal(bool on);

  // The user's column layout (pgfg_layout.h), kept in `userdir` under the window `scxf`.
  std::string userdir;
  bool nosaveconfig = false;
  int configmode = 0;
  bool grd_fixorder = false;
  bool saveconfig();
  void applyconfig();
  void deleconfig(std::string_view window, std::string_view frame);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  static std::string rt_lower(std::string_view s);
  void bind_model(std::string_view alias);
  void layout_page();  // initx without the header rule (a resize)
  void set_title_color(QColor c);
  void add_column(int row);
  BindingContext binding_context() const;
  bool run_query(bool write_file);
  void ac_setup(int column);   // pgfg_edit.cpp
  void prepare_edit();         // pgfg_edit.cpp: after the columns are built
  void connect_events();       // pgfg_events.cpp: after the model is bound
  bool grid_event(QEvent* e);  // pgfg_events.cpp: true when the event is taken
  bool leaving_pending_ = false;

  rt::Session& session_;
  lib::Messages* messages_;
  std::string name_;
  QWidget* page1_ = nullptr;
  QLabel* lbl1_ = nullptr;
  QLabel* img1_ = nullptr;
  Grid* grd1_ = nullptr;
  QLineEdit* tba_ = nullptr;
  ui::CntnCmd* rb_ = nullptr;
  ui::CntnCmd* lb_ = nullptr;
  QToolButton* cmd_refresh_ = nullptr;
  QToolButton* cmd_maximize_ = nullptr;
  QToolButton* cmd_search_ = nullptr;
  QToolButton* cmd_search_again_ = nullptr;
  QLineEdit* tb1_ = nullptr;
  QFrame* shp1_ = nullptr;
  QTimer* tmr1_ = nullptr;
  std::unique_ptr<GridModel> model_;
  std::unique_ptr<LocalRunner> local_runner_;
  std::vector<PgfgColumn> cols_;
  GridQuery query_;
  int rstype_now_ = 1, rstyp_ = 1, grid_type_ = 1;
  bool findicon_ = true, maxiicon_ = true, refreshicon_ = false;
  bool maximized_ = false;
  QRect restore_;
  QColor title_color_;
  int header_base_ = 0;  // the header height kept when a filter was first toggled (0: none)
  std::vector<HeaderArrow> arrows_;  // per column, the order's picture
  std::vector<std::unique_ptr<PgfgTextBox>> text1_;
  CellAround cell_around();
  void row_check(int column);  // the row-conflict check of a row being left
  ColumnLook look_of(int column) const;
  void show_look(int column, const ColumnLook& look);
  bool text_event(int column, QWidget* editor, QEvent* e);  // an event of a cell's editor

  friend class PgfgServer;
  std::unique_ptr<PgfgServer> server_;
  int buffering_ = 1;
  bool config_read_ = false;  // the layout is read once, when the columns are first built
};

}  // namespace grid
