// The confirmation of an automatic issue's split, before the issue is written.
//
// - Detok::run (detok): on the procedure path with a scanner-document source the lines whose
//   article has no stock row, the passive lines and the lines without an article are deleted
//   first. Then every requested line is gone through with every lot: a lot of a deleted line,
//   or one without a quantity, only notes that a line is deleted; every other lot notes a price
//   other than the offer's (procedure path, source kind "cc"), a price off the nomenclature
//   (above the reference price with fixed prices, else different from it), a lot other than
//   the receipt's (procedure path, source kind "re"), a margin too low and not accepted, and a
//   quantity above the lot's stock (negative-stock mode 2 or 3). Together with an average
//   margin below the document's minimum these are asked, each only when noted, in the fixed
//   order of kDetokQuestions; "Nu" ends the check at once with false, and so does a refused
//   operation password ("Parola incorecta.." until a key). True when everything passed.
// - adauga_object: the class path's "\<Adauga": the views re-queried, the document recorded by
//   the engine as an automatic document of of2_ (which runs the totals and detok through dout);
//   when recorded the window hides, its environments close, the lines page closes its work
//   tables and the focus goes to "\<Listare"; else the transaction window is redrawn.
// - adauga_ok: the procedure path's "\<Adauga": the views re-queried and the totals taken; a
//   new document (not the one shown) whose number is already used shows "Document deja
//   existent.", gets the next number proposed and false; else detok. CoutDetOk::adauga sets the
//   lines page's detaliiadd and releases the window when it passed.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/passwords/operation_passwords.h"
#include "flows/autoissue/cout_det_edit.h"
#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "runtime/value/decimal.h"
#include "transactions/document/document_state.h"
#include "transactions/document_writer/numbering.h"

namespace flows {

inline constexpr std::string_view kDocumentDejaExistent = "Document deja existent.";

struct DetokSettings {
  IssuePath path = IssuePath::object;
  bool prvfix = false;          // sale prices are fixed
  int stnegw = 1;               // negative stock: 1 allowed, 2 warned, 3 refused
  rt::Decimal rad_glob;         // the document's minimum global margin
  std::string source_kind;      // procedure path: the source document's kind ("cc", "re", ...)
  bool scanner_source = false;  // procedure path: the source is a scanner document
  std::string client;           // the client's name (bene)
  std::string traut = "traut";
  std::string cout = "cout";
};

// The window's totals, taken (c_tot) before the check.
struct DetokTotals {
  rt::Decimal v_admediu;  // average margin
  rt::Decimal v_total;    // value with VAT
};

// What the pass over the lines noted.
struct DetokNotes {
  bool offer = false;         // a price other than the offer's
  bool nomenclature = false;  // a price off the reference price
  bool receipt = false;       // a lot other than the receipt line's
  bool deleted = false;       // a deleted line
  bool global = false;        // the average margin below the minimum
  bool margin = false;        // a margin too low, not accepted
  bool negative = false;      // a quantity above its lot's stock
};

class Detok {
 public:
  Detok(rt::Session& session, lib::Messages& messages, data::OperationPasswords& passwords,
        CoutDetFacts& facts, DetokSettings settings);

  bool run(const DetokTotals& totals);
  // Step 0 (procedure path, scanner-document source): how many lines it deleted.
  int scanner_cleanup();
  DetokNotes notes(const DetokTotals& totals);

 private:
  bool ask(std::string_view question);
  bool password(std::string_view key, std::string_view text, std::string_view value = {},
                bool save = false, std::string_view subject = {}, std::string_view type = {},
                std::string_view op1 = {});

  rt::Session& session_;
  lib::Messages& messages_;
  data::OperationPasswords& passwords_;
  CoutDetFacts& facts_;
  DetokSettings s_;
};

// The class path's window and engine, as its "\<Adauga" reaches them.
class CoutDetAddHost {
 public:
  virtual ~CoutDetAddHost() = default;
  virtual void rqry() {}  // the article, stock and place views re-queried (SQL back end)
  // trpb1v(1) with fetraut and fetrqry "of2_": true when the document was recorded.
  virtual bool record() = 0;
  virtual void hide() {}
  virtual void close_environments() {}
  virtual void trautclose() {}
  virtual void focus_listare() {}
  virtual void redraw_transaction() {}
};

bool adauga_object(CoutDetAddHost& host);

// The procedure path's window and lines page, as its "\<Adauga" reaches them.
class CoutDetOkHost {
 public:
  virtual ~CoutDetOkHost() = default;
  virtual void rqry() {}  // the article, stock and place views re-queried (SQL back end)
  virtual DetokTotals c_tot() = 0;
  virtual bool doccurent() = 0;  // the lines go to the document already shown
  virtual void redraw_transaction() {}
  virtual void set_detaliiadd(bool on) = 0;
  virtual void release() {}  // the window released
};

class CoutDetOk {
 public:
  CoutDetOk(lib::Messages& messages, trans::Numbering& numbering, const trans::State& state,
            Detok& detok, CoutDetOkHost& host)
      : messages_(messages), numbering_(numbering), state_(state), detok_(detok), host_(host) {}

  rt::Result<bool> adauga_ok();
  // The button: detaliiadd set and the window released when adauga_ok passed.
  rt::Result<bool> adauga();

 private:
  lib::Messages& messages_;
  trans::Numbering& numbering_;
  const trans::State& state_;
  Detok& detok_;
  CoutDetOkHost& host_;
};

}  // namespace flows
