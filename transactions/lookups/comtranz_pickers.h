// The picker routines of the document window (`<x>ksoabl` of the host program `comtranz`):
// each positions its nomenclature for a lookup, takes the chosen row into the document's
// state, and repaints the window; called with no step it runs the whole pick itself in a
// browse window (the text-style screens' way, their field bindings call it so).
//
// - position (kbri): selects the routine's table, sets the order by which the window's own
//   variable bound to the box can be sought, and seeks it (upper-cased where the order is by
//   an upper-cased name), landing on the nearest following row when it is missing (on the end
//   of the table when nothing follows). A table without that order (a result set of the
//   server) is walked in record order to the first row whose value begins with the typed
//   text, and stays on its first row when none does. The table stays selected for the
//   lookup form.
// - close (kbre): the row the lookup closed on into the state: the current row of the
//   selected work area when that is the routine's table or a lookup's query cursor (`_<form>`)
//   with the routine's fields, else of the routine's table; an article of a query cursor is
//   made the current row of `fmdc` first (an article it lacks is an error). A table at its
//   end takes nothing.
// - show (kbrs): the window repaints the routine's fields.
// - whole: position, the browse titled after the nomenclature, the row it is left on taken
//   (nothing when it is left with Esc), the repaint; the table's order and the selected work
//   area are then put back.
// A routine whose table is not open fails naming the table; the state is then untouched.
//
// What each routine takes:
// - bksoabl2 (client): the client fields (rdclflds), `lopae` := the name, the document type
//   from the client when the firm applies VAT on collection, the client's fiscal code into the
//   active page's `codf`; arg 1 positions by that fiscal code instead of the name `bene`.
// - bksoabl1 (client of a hand-over, by `lopae`): `lopae` := the name, the client fields.
// - dbksoabl (dealer client of a transfer, by `lopad`): `lopad` := the name, the client
//   fields, `dest` := the dealer's location code `dcod`.
// - ltsksoabl (storage place of a transfer, by `lopad`): `lopad` := the name, `dest` := code.
// - leksoabl (outside place, by `lopae`): `lopae` := the name, `dest` and `surs` := its code.
// - fksoabl1 (supplier, by `furn`, arg 1 by the page's fiscal code): `furn` := the name,
//   `surs` := the code, `fstva` := its VAT-on-collection status; when the firm does not apply
//   VAT on collection the document type becomes "int" for a supplier with `stva` 1 and "INT"
//   when it was "int"; the supplier's fiscal code into the page's `codf`.
// - fksoabl4 (supplier of an internal receipt, by `lopae`): `lopae` := name, `surs` := code.
// - dfksoabl1 (dealer as supplier, over the dealers `dfur`, by `furn`, arg 1 by the page's
//   fiscal code): `furn` := the name, `surs` := the dealer's location code; fiscal code into
//   the page's `codf`.
// - coksoabl (consumption purpose, by `cdenu`): `cdenu` := the name, `dest` := the code.
// - lksoabl (storage place, by the line's `lopa`): the line's `lopa`, `lp` and `fmlp`.
// - grksoabl (group, by `den`): `grup`, `den`. umksoabl (unit): the line's `unma`.
// - feksoabl (kind, by `detr`; positioned among the kinds the user may use, never "ic"):
//   the document kind and `detr`. flksoabl (form, by `dotr`, among the document kind's
//   forms): `fldo`, `dotr`.
// - icksoabl (the payment document's form, among the forms of the collection kind "ic", by
//   `flpl`, "CH" when it has none or "NA"): `flpl`.
// - agksoabl (agent, by `agent`): `acod`, `agent`. trsksoabl (route): `trase`.
//   pcksoabl (contact person, by `perc`): `perc`.
// - ksoabl(mode) (article over `fmdc`: 1 by name, 2 by name and characteristics, 3 by article
//   number, 4 by bar code): setmemv of the chosen article with its price proposal (p2s
//   "setmemv"), its characteristics `cath` and its green tax `tverde`; `fmdc` stays on it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "transactions/document/document_state.h"
#include "transactions/header/header_fields.h"
#include "transactions/lines/article_line.h"

namespace trans {

enum class PickStep { whole, position, close, show };

// The window's variables the pickers read and set that are not the document's state.
struct PickerVars {
  std::string detr, dotr;  // the kind's and the form's descriptions
  std::string cath;        // the line's article characteristics
  std::string den;         // group name
  rt::Decimal grup;        // group code
  rt::Decimal fmlp;        // the article's probable storage place
  rt::Decimal fstva;       // the supplier's VAT-on-collection status
  std::string agent, trase, perc;
};

// What the pickers show.
class PickerScreen {
 public:
  virtual ~PickerScreen() = default;
  // The browse of the whole pick over the selected table from its current row; true when it
  // was left on a row (that row is then current), false on Esc.
  virtual bool browse(std::string_view title, std::string_view layout) = 0;
  // The show step: repaint the fields the routine filled.
  virtual void refresh(std::string_view routine) = 0;
  // The fiscal-code box of the active header page.
  virtual std::string codf() const = 0;
  virtual void set_codf(std::string_view codf) = 0;
};

// The aliases the routines work on.
struct PickerAliases {
  std::string cli = "cli", dcli = "dcli", dfur = "dfur", fur = "fur", lopa = "lopa",
              lopae = "lopae", scoco = "scoco", grdic = "grdic", unma = "unma", fetr = "fetr",
              fmdc = "fmdc", agenti = "agenti", trase = "trase", pcontact = "pcontact",
              clsd = "clsd";
};

struct PickerSettings {
  PickerAliases aliases;
  bool tvainc = false;  // the firm applies VAT on collection
  ClientRules client;
  ArticleLineSettings article;
  // The kinds the user may use (kind codes); empty: every kind.
  std::function<bool(std::string_view kind)> user_kind = {};
  // The document type taken from a client when the firm applies VAT on collection (the
  // shared procedures' intx and setcodcv with the client's status); none: left as it is.
  std::function<void(State&, const rt::Decimal& cstva)> client_doc_type = {};
};

struct PickerContext {
  rt::Session& session;
  State& state;
  PickerVars& vars;
  PickerScreen& screen;
  PickerSettings settings;
};

// Whether `routine` is one of the pickers above; their names.
bool is_picker(std::string_view routine);
std::vector<std::string_view> picker_names();

// Runs one step of a picker; `arg` as the routine takes it (ksoabl's mode, 1: by fiscal code).
rt::Status run_picker(PickerContext& ctx, std::string_view routine, int arg, PickStep step);

}  // namespace trans
