// lists::Flt (`FLT` of module `flt`): the filter object that the transaction lists and the
// stock list keep in their variable `o`. It holds the four shared criteria (place type `ctl`
// with the compared type `tl`, one place, one article group, one article) and the condition
// as keyed fragments in `flx`, joined by " and " into `flt`, the text that follows WHERE in
// the host's statement.
//
// A fragment never holds a value: it names parameters (?flt_tl, ?flt_lp, ?flt_grup,
// ?flt_artnr for the exact forms; ?flt_lopa, ?flt_den, ?flt_dema for the typed patterns)
// whose values where() reads from the object when the query runs, so a new value under an
// unchanged text only re-runs the same statement (dorefresh of the list window). A typed
// pattern is bound with its %, _ and ! escaped: every typed character matches itself, and
// only the search mode's wildcards (and, in the article text, the blanks) match anything.
//
// The text is the host's SQL on its back end (the local engine or the MySQL server, given at
// construction). A text the user types in the container's advanced box is accepted only when
// it reads in the condition language (data::Condition) over the statement's aliases and
// fields and the object's parameters (m.tl, m.lp, ...); it is then written out with its values
// bound. A refused text leaves the condition as it was.
//
// The hosts (the list driver's subclass, the stock list's) give hrefr (re-run the list's
// statement) and dorefresh (refresh the list window named by cform); neither runs before the
// host sets `booted`.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/conditions/condition.h"
#include "data/sql/statement_text/dialect.h"
#include "lib/collections/coll_list.h"
#include "lists/flt/ctbkx.h"
#include "runtime/base/error.h"

namespace lists {

// What the filter object asks of the filter container `cntn_flt` (c_flt).
class FltContainer {
 public:
  virtual ~FltContainer() = default;
  // The three lookup boxes, whose names are ctbklopa, ctbkgrupa, ctbkdema.
  virtual std::vector<FltBox*> filter_boxes() = 0;
  // Shows again what is bound to the object: the condition box, the boxes and their ticks,
  // the place-type choice.
  virtual void refresh_bound() = 0;
};

// What the filter object asks of the grouping container `cntn_grupare` (c_grp).
class GrpContainer {
 public:
  virtual ~GrpContainer() = default;
  // The labels of the selected rows, in the list's order.
  virtual std::vector<std::string> selected_labels() const = 0;
};

// The place-type choices of ctl.
inline constexpr int kCtlPropriu = 1;
inline constexpr int kCtlTerti = 2;
inline constexpr int kCtlCustodie = 3;
inline constexpr int kCtlGlobal = 4;

class Flt {
 public:
  explicit Flt(sql::ServerKind kind = sql::ServerKind::Native);
  virtual ~Flt() = default;
  Flt(const Flt&) = delete;
  Flt& operator=(const Flt&) = delete;

  sql::ServerKind kind() const { return kind_; }
  bool server() const { return kind_ != sql::ServerKind::Native; }

  std::string cform;                 // the host's list window that shows the result
  int lp = 0;                        // place code (parameter)
  int grup = 0;                      // article group code (parameter)
  int artnr = 0;                     // article number (parameter)
  int totl = 0, totg = 0, totd = 0;  // ticks of place, group and article: 1 on
  std::string lopa;                  // place name typed or picked
  std::string den;                   // group name typed or picked
  std::string dema;                  // article text typed or picked (name, blank, characteristics)
  FltContainer* c_flt = nullptr;
  GrpContainer* c_grp = nullptr;
  std::string oby;                      // grouping fields chosen, comma separated
  bool numai_marcate = false;           // stock list: only the rows the user marked
  std::shared_ptr<lib::COLL_LIST> flx;  // fragments: key = fragment name, item = its text
  std::shared_ptr<lib::COLL_LIST> grx;  // grouping fields
  std::unique_ptr<Ctbkx> ctbkx;         // the container's boxes (made by afterinit)
  bool booted = false;                  // the host's list windows are built

  // The condition text; assigning it refreshes the container and re-queries the host when the
  // trimmed text changed and the host is booted.
  const std::string& flt() const { return flt_; }
  void set_flt(std::string text);
  // A text typed in the container's advanced box: refused (with the condition language's
  // message, the condition kept) unless it reads over the statement's names.
  rt::Status set_flt_typed(std::string_view text);

  int ctl() const { return ctl_; }
  void set_ctl(int choice);
  const std::string& tl() const { return tl_; }
  void set_tl(std::string value);

  // Switches one fragment on (added at the end, or replaced and so moved to the end) or off
  // (removed); an empty fragment counts as off. Then flt takes the fragments joined.
  virtual void flx_check(bool on, std::string_view key, std::string_view fragment);

  // The alias of the rows the place type, the exact place and the exact article compare.
  virtual std::string row_alias() const { return "st"; }

  // The fragment of the place type.
  std::string tl_fragment() const;

  // The WHERE text for the host's statement with the values of its parameters now; an empty
  // text when no fragment is on.
  rt::Result<data::SqlCondition> where() const;
  // The value of a ?flt_ parameter, nullopt for another name.
  std::optional<rt::Value> param(std::string_view name) const;
  // What a typed condition may name.
  data::ConditionNames condition_names() const;

  // Grouping: the field of a label of the grouping list ("" for none), and the rebuilding of
  // grx and oby from the grouping container's selection.
  static std::string grfld(std::string_view label);
  virtual void grx_check();

  // The host's: re-run the list's statement; build it; refresh the list window.
  virtual void hrefr() {}
  virtual std::string scmd() { return {}; }
  virtual void dorefresh() {}
  // dorefresh of a booted host.
  void refresh_list();

 private:
  // The object's own values by the names a typed condition gives them (tl, lp, grup, ...).
  std::optional<rt::Value> param_of_name(std::string_view name) const;

  sql::ServerKind kind_;
  std::string flt_ = ".t.";
  int ctl_ = kCtlGlobal;
  std::string tl_ = " ";
  std::optional<data::Condition> typed_;
};

// FLT_LC: the list driver's filter object; the place type, the exact place and the exact
// article compare the document lines (tr).
class FltLc : public Flt {
 public:
  using Flt::Flt;
  std::string row_alias() const override { return "tr"; }
};

}  // namespace lists
