// The text-style filter dialog of module `flt` (form `flt`, opened by the function flt) and
// its procedures, for the older text-style screens: the stock list (host "listoc"), the older
// stock card ("fisa") and the text-style list dialogs ("tot" followed by the list's code).
//
// The host keeps a condition text of fragments, each beginning with " and ", over the host's
// own variables (TextFilterVars). A fragment never holds a value: it names m.tl, m.lp,
// m.grup or m.dema, which the expression language reads from the variables whenever the
// condition is evaluated (TextFilterVars is the resolver of those names), so a picked value
// never becomes part of the text and choosing a value leaves the text as it was.
//
// The "toti" boxes totl, totg, totd are 1 when their criterion is off (the opposite sense of
// the filter container's ticks). Place-type choices of the dialog: 1 own goods ("prop"),
// 2 the supplier's goods, type f ("fur"), 3 goods at customers, type c ("benef"), 4 all
// ("global"); a variant that keeps own stock per supplier takes type s and the supplier for
// choice 1.
//
// For the host "listoc" every change (a "toti" box, the place type, a pick) sets the condition
// as the filter of the stock table at once (prefinal); "Renunta" then sets the condition it
// brings back, so that the table is not left filtered by the abandoned one.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/expr/resolver.h"
#include "runtime/session/session.h"

namespace lists {

// The dialog's place-type choices.
inline constexpr int kTxtPropriu = 1;
inline constexpr int kTxtFurnizor = 2;
inline constexpr int kTxtBeneficiar = 3;
inline constexpr int kTxtGlobal = 4;

// The host's filter variables, and the resolver of the names the fragments read.
class TextFilterVars : public rt::Resolver {
 public:
  std::string cond = ".t.";  // the condition text
  int ctl = kTxtGlobal;
  std::string tl = " ";
  int lp = 0;
  std::string lopa;
  int grup = 0;
  std::string den;
  int artnr = 0;
  std::string dema;
  std::string furn;
  int totl = 1, totg = 1, totd = 1;
  std::string denlopa, tiplopa, dengrup, denmat;
  std::string tol = "toate gestiunile", tog = "toate grupele", top = "toate produsele";

  // tl, lp, grup, artnr, dema, lopa, den and ctl as variables (also m.name); other names go
  // to `outer` when there is one.
  explicit TextFilterVars(rt::Resolver* outer = nullptr) : outer_(outer) {}
  rt::Result<rt::Slot> bind(const rt::NameRef& ref) override;
  rt::Result<rt::Value> value(rt::Slot slot) override;
  std::optional<rt::Result<rt::Value>> call(const rt::ExternalCall& call) override;

 private:
  rt::Resolver* outer_;
};

// The table prefix of a host: "stoc" for listoc and fisa, "tran" for a host whose name holds
// "tot", empty for any other.
std::string table_prefix(std::string_view host);
// STLS, SLPS: the place-type and place fragments of the host (empty for another host).
std::string stls(std::string_view host);
std::string slps(std::string_view host);
// The group and article fragments (the same for every host).
std::string group_fragment();
std::string article_fragment();

// INIFLT: every criterion off.
void iniflt(TextFilterVars& v);

// PUSHMEM, POPMEM: the condition, tl, lp, grup, artnr, lopa, den, dema and ctl.
struct SavedFilter {
  std::string cond, tl, lopa, den, dema;
  int lp = 0, grup = 0, artnr = 0, ctl = 0;
  bool operator==(const SavedFilter&) const = default;
};
SavedFilter pushmem(const TextFilterVars& v);
void popmem(TextFilterVars& v, const SavedFilter& saved);

// RDFLT: the three boxes from the presence of the host's place, group and article fragments,
// and ctl 4 when the place-type fragment is absent.
void rdflt(TextFilterVars& v, std::string_view host);

// What the module asks of the form `flt` while it is open.
class TextFilterForm {
 public:
  virtual ~TextFilterForm() = default;
  // Shows the form modally; returns when a button closed it (flpb set by flpbv).
  virtual void show_modal() = 0;
  // The fields show the variables again.
  virtual void refresh() = 0;
  virtual void set_place_all_enabled(bool on) = 0;
  virtual void close() = 0;
};

// A browse of a picker over the selected table in its order: title, the window to return to,
// the preference, and for type-ahead the length of the search text and its start (lbuf 0:
// without type-ahead). It returns when the browse closes: true with the table on the chosen
// row, false when the user left it without a choice (nothing is taken then).
struct PickerBrowse {
  std::string title, wb, preference;
  size_t lbuf = 0;
  std::string start;
};
using BrowseRunner = std::function<bool(const PickerBrowse&)>;

// The run of one dialog and the module's procedures over its variables.
class TextFilter {
 public:
  // `session` holds the nomenclature tables (lopa, grdic, dcli, dfur, fma) and, for the
  // host listoc, the stock table `stoc` (related to fma by article); `per_supplier`: the
  // variant that keeps own stock per supplier.
  TextFilter(rt::Session& session, TextFilterVars& vars, std::string host,
             bool per_supplier = false);

  // flt(host, condition): the text after "Ok", the unchanged text after "Renunta".
  std::string run(std::string condition, TextFilterForm& form);

  const std::string& host() const { return host_; }
  TextFilterVars& vars() { return v_; }
  // The tag of the articles' name-and-characteristics key (the key macro dnk): the order in
  // which the article picker browses the articles.
  std::string dnk = "dc";
  int flpb = 0;
  bool place_all_enabled() const { return place_all_enabled_; }

  // The procedures of the form.
  void rdwh();
  void totiv(char which);
  void ctlv(int choice);
  void flpbv(int button);
  bool demawh();
  void demav();
  // PREFINAL (host listoc): the condition as the filter of the stock table, shown.
  void prefinal();
  // The place-type caption of a choice (the host's text after "Ok").
  static std::string place_type_caption(int choice);
  // The option captions and their status-bar messages.
  static const std::array<std::string_view, 4>& option_captions();
  static const std::array<std::string_view, 4>& option_messages();

  // Pickers of the module; `browse` runs the browse window.
  BrowseRunner browse;
  std::function<void(std::string_view)> status;  // the status line (ww)
  std::function<void()> show_table;              // BROSHOW after prefinal
  void lksoabl();
  void grksoabl();
  void dbksoabl();
  void dfksoabl();
  void fksoabl();
  void ksoabl();
  // The picker of the place field for the current place type.
  void place_picker();
  void setmemv();

 private:
  void toggle(const std::string& fragment, bool on);
  rt::WorkArea* top_area(std::string_view alias);

  rt::Session& s_;
  TextFilterVars& v_;
  std::string host_;
  bool per_supplier_;
  std::string stls_, slps_;
  TextFilterForm* form_ = nullptr;
  bool place_all_enabled_ = true;
};

}  // namespace lists
