// The two short codes of receipts and sales for the tax declarations: the document-type code
// `codcv` ("Tip document"; lower-case codes such as `int` mark VAT on collection) and the issued
// code `codem` ("Cod emis"), with their names from the tables `codcv` and `codem` of the program
// root. Here: their defaults, the loading of a code's name, the pick lists (the text-style list
// and the lookup forms of the document window with their callbacks kbri, kbre, kbrs) and the
// key bindings of the code fields.
//
// Every procedure keeps the caller's selected work area, except the lookup mode `i`, which
// leaves the pick-list cursor selected as the lookup form's record source.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/table_opening/table_openers.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace data {

// The document's variables that the codes read and set.
struct CodeVars {
  std::string codcv, dencv, codem, denem;
  int stvai = 0;  // the document falls under VAT on collection
  // Read: the firm applies VAT on collection, the form, the kind, the partner's flags (absent
  // when the variable does not exist).
  int tvainc = 0;
  std::optional<std::string> fldo;
  std::string fetr;
  std::optional<int> cstva, fstva;
};

// What the pick lists show: the list window over a cursor, the refresh of the screen's
// controls, and the key bindings of Ctrl+Enter and the right mouse button.
class CodeScreen {
 public:
  virtual ~CodeScreen() = default;
  // Shows the cursor `alias` as a list titled `title`; the user leaves it on a row.
  virtual void list(rt::Session& session, std::string_view alias, std::string_view title) = 0;
  virtual void refresh() = 0;
  // The action bound to Ctrl+Enter and the right mouse button (empty: none); keys() the
  // binding now in force.
  virtual void bind(std::string action) = 0;
  virtual std::string keys() const = 0;
  virtual bool windowed() const { return true; }
  // The window of the field (wtrre, wtrva, ...).
  virtual std::string window() const = 0;
};

struct DocumentCodes {
  rt::Session& session;
  TableOpeners& openers;
  CodeVars& vars;
  CodeScreen& screen;
};

// intx: the default document-type code (sets stvai); cdmx: the default issued code.
std::string intx(CodeVars& v);
std::string cdmx(const CodeVars& v);
// setcodcv: codcv and dencv of `cv` (of intx() when empty), both blank when unknown.
rt::Status setcodcv(DocumentCodes& d, std::string_view cv);
// setcodem: codem and denem of `cv` (of cdmx() when empty), kept when unknown.
rt::Status setcodem(DocumentCodes& d, std::string_view cv);
// codcvla: "VANZ", "CUMP", "V/C" or " - ".
std::string codcvla(int v, int c);

// The mode of a pick-list call: plain, or a lookup form's before-open (i), closed on a row
// (e) or after that (s).
enum class PickMode { plain, i, e, s };
// codcvch, codemch: `h` "r" purchase codes, "v" sale codes, else all; `c` the current code
// ("none" opens the list at once).
rt::Status codcvch(DocumentCodes& d, std::string_view h, std::string_view c,
                   PickMode mode = PickMode::plain);
rt::Status codemch(DocumentCodes& d, std::string_view h, std::string_view c,
                   PickMode mode = PickMode::plain);
// clcodcv, clcodem: the current row of the pick-list cursor (when selected) into the codes;
// `text_mode` closes the cursor too.
rt::Status clcodcv(DocumentCodes& d, bool text_mode = false);
rt::Status clcodem(DocumentCodes& d, bool text_mode = false);

// codcvwh, codemwh: the When of the code fields (bind the pick list); both true.
bool codcvwh(DocumentCodes& d);
bool codemwh(DocumentCodes& d);
// codcvv, codemv: the Valid: the pick list with the field's value, the bindings cleared;
// true when the focus moves on to the article name (Enter in wtrva or wtrre).
rt::Result<bool> codcvv(DocumentCodes& d, std::string_view h, bool enter);
rt::Result<bool> codemv(DocumentCodes& d, std::string_view h, bool enter);

// The lookup callbacks of the document window; names that match no row are ignored.
rt::Status kbri(DocumentCodes& d, std::string_view tbkn);
rt::Status kbre(DocumentCodes& d, std::string_view frmgkn);
rt::Status kbrs(DocumentCodes& d, std::string_view frmgkn);

}  // namespace data
