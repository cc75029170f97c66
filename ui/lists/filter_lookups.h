// The filter lookup windows of module `flt`, in which the user picks a storage place, a client
// dealer, a supplier dealer, an article group or an article for the filter container of a
// list window (cntn_flt.h). A pick goes to the filter object through the module's kbre
// (lists/flt/flt_module.h); a window closed on an empty result hands nothing back.
//
// FrmgKx (`FRMGKX`), over the lookup grid form: search mode 2, full height and width, the
// user's font, no closing by the kit's rules, call-back module `flt`. Each activation takes
// the source from the box that opened the window: the query result (source kind 3) when the
// box's search mode is above 0, else the table itself searched by seek (kind 1). In query
// mode the headers tell the quick filter by their tooltip, and the first text typed in the
// title box builds the window's search index ("Indexare.." on the status line), kept while
// the window lives. A right click on a cell whose text is partly selected opens the quick
// filter screen, as Ctrl+Enter does. The highlighted row is drawn with a line of width 3.
//
// The five windows (frmsload adds them to a host's form set under these names):
//   frmgklp "LOC PASTRARE"  storage places `lopa`
//   frmgkgr "GRUPE"         article groups `grdic`
//   frmgkdc "NOMENCLATOR (gri: nu figureaza in stoc)"  the articles `fma`, with `est` (the
//           article has a stock row): grey without one, dark red for type "1", green for "2"
//   frmgkcl "CLIENTI"       client dealers (table `cli`), with `etr` (the dealer's code is a
//           place of type c on lines of the list's kind in its period): grey when not; a
//           host without a kind and period (the stock list) has every dealer `etr`
//   frmgkfu "FURNIZORI (dealeri)"  supplier dealers (table `fur`)
// Columns are editable in the kit's edit mode for the user levels the column table gives. The
// quick filter of the article name compares the name and the characteristics together.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lists/flt/flt.h"
#include "runtime/value/value.h"
#include "ui/base/forms/frms.h"
#include "ui/grid/lookups/lookup_form.h"

namespace ui {

// One column of a filter lookup: field, caption, width, and the levels that may edit it.
struct KxColumn {
  const char* field;
  const char* caption;
  int width;
  int below = 0;         // editable for user levels below this (0: never)
  bool all = false;      // editable for every level
  bool only1 = false;    // editable for level 1 only
  bool checked = false;  // its edits pass the kit's own valid and when
};

struct KxWindow {
  const char* name;
  const char* alias;   // the table shown in table mode (and searched by seek)
  const char* source;  // the table the query reads
  const char* title;
  const char* search_key;  // the search index's expression
  std::vector<KxColumn> columns;
};

// The five windows' tables.
const std::vector<KxWindow>& filter_lookup_table();

inline constexpr const char* kKxHeaderTip = "dublu click\t: filtru rapid\n\t\t: stergere filtru";
inline constexpr const char* kKxCellTip = "click dreapta cu text selectat: ecran filtru rapid";

// ECF1: an object of the first form of the form set by its path of object names ("a.b.c");
// nullptr when there is none.
QObject* ecf1(const Frms* set, const std::string& path);

class FrmgKx : public grid::FrmgK {
 public:
  FrmgKx(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts, const KxWindow& w,
         QWidget* parent = nullptr);

  const KxWindow& table() const { return w_; }
  // The search mode of the box that opened the window (0 when none is known).
  int opener_mode() const;
  // The window's search index exists (built on the first typed search in query mode).
  bool indexed() const { return indexed_; }
  int index_builds() const { return index_builds_; }
  // The column (0 for the first) of a field, -1 when none.
  int column_of(std::string_view field) const;

  void tba_changed() override;
  void mksqls() override;
  void set_hostobj(std::string path) override;

 protected:
  void m2a() override;
  void aac(int column, std::string_view caption) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  // The statement's parts beyond the columns (join, condition, calculated column).
  virtual void query_parts() {}
  // The rows' colour expression, empty for none.
  virtual std::string colour_rule() const { return {}; }
  // What the quick filter of a column (0 for the first declared) compares.
  virtual std::string quick_filter_field(int column) const;
  std::string short_alias() const;
  // The condition that a logical column of the query is false.
  std::string lacks(const char* column) const;

 private:
  const KxWindow& w_;
  bool indexed_ = false;
  int index_builds_ = 0;
  bool hooked_ = false;
};

class FrmgKdc : public FrmgKx {
 public:
  using FrmgKx::FrmgKx;

 protected:
  void query_parts() override;
  std::string quick_filter_field(int column) const override;
  std::string colour_rule() const override;
};

// The kind and period of the list whose filter the client lookup serves.
struct KindPeriod {
  std::string fetr;
  rt::Date dat1, dat2;
};

class FrmgKclxd : public FrmgKx {
 public:
  FrmgKclxd(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts, const KxWindow& w,
            QWidget* parent = nullptr);
  // The filter object's kind and period; none: every dealer counts as trading.
  std::function<std::optional<KindPeriod>()> kind_period;

 protected:
  void query_parts() override;
  std::string colour_rule() const override;
};

class FrmgKfux : public FrmgKx {
 public:
  using FrmgKx::FrmgKx;

 protected:
  void query_parts() override;
};

// FRMSLOAD: the five windows added to the form set under their names, each shrunk, with its
// search icon, loaded; the form set's first form hidden meanwhile. With `services` the windows
// run their queries on the SQL server when the program works there.
void frmsload(Frms& set, rt::Session& session, const grid::HostRegistry& hosts,
              grid::ServerServices* services = nullptr);

// The call-back module `flt` of the lookups: kbre hands the row the lookup closed on to the
// filter object.
void register_flt_module(grid::HostRegistry& hosts, rt::Session& session, lists::Flt& o);

class CntnFlt;

// The filter lookups of a host window that is not a form of a form set (the listing window of
// the lists, the stock list's dialog): the five windows made by frmsload into a form set of
// their own, with the call-back module `flt` over the host's filter object, reached by the
// boxes of the host's filter container through their lookup names. On local tables (`dpath`
// not empty) the windows read the articles as fma, the dealers as dcli and dfur, the places,
// the groups and the stock rows, each opened for as long as the lookups live when the session
// has no such alias. Make it before the host window and let it go after.
class FltLookups {
 public:
  FltLookups(FormEnv env, rt::Session& session, lists::Flt& o, const std::string& dpath,
             grid::ServerServices* services = nullptr);
  ~FltLookups();
  FltLookups(const FltLookups&) = delete;
  FltLookups& operator=(const FltLookups&) = delete;

  FrmgKx* find(std::string_view name) const;
  // The client lookup, whose trading mark reads the host's kind and period.
  FrmgKclxd* clients() const;
  // The container's boxes open these windows.
  void attach(CntnFlt& container);
  // The folder of the windows' query files.
  void set_query_folder(const std::string& folder);

 private:
  rt::Session& session_;
  grid::HostRegistry hosts_;
  Frms set_;
  std::vector<std::string> opened_;
};

}  // namespace ui
