// printing::Totampon: a printed sale of a buffer warehouse re-booked as a hand-over into the
// buffer place.
//
// It applies to a sale (`va`) whose header has the buffer flag `tampon` and both validated
// flags (`vali`, `valii`), that is no proforma, in a firm with buffer warehouses, outside a
// buffer session; for any other document it does nothing and answers true.
// Then, holding the data folder's network mark "SCH.DOC.TAMPON" (false when it cannot be
// taken, nothing changed), the document becomes a hand-over of kind `to`, form BF, with the
// next number of that kind and form: the header keeps the sale's kind, form and number in
// `ft`, `fd`, `nd`; `surs` becomes the sale's destination (the client), `dest` the external
// storage place (`lopae`) whose buffer code `tampon` is the document's range type `tipd`, `td`
// blank, `notam` the former `nota`, and `nota` "CF. <form> <number>[ <payment form> <payment
// number>]/<date> <beneficiary>" (the payment part when the header has a payment form other
// than "NA"); every line takes kind `to`, form BF and the new number. Header and lines change
// together or not at all (rekey): on the server the triggers re-book the lines' stock; the
// local stock is the same for the sale and the hand-over, which take it from the same place.
// A sale with no buffer place of its range type is refused with a message, nothing changed.
// The mark is released on every path. Afterwards the document in entry is the hand-over.
#pragma once

#include <optional>
#include <string>

#include "data/network/network_status.h"
#include "printing/document_changes/doc_env.h"
#include "runtime/base/error.h"
#include "runtime/value/settings.h"
#include "transactions/document_writer/numbering.h"

namespace printing {

struct TamponSettings {
  bool hastampon = false;        // the firm's external places have buffer codes
  bool buffer_session = false;   // the session works in a buffer warehouse
  bool proforma = false;         // the print is a proforma
  std::string places = "lopae";  // the external storage places (alias)
};

class Totampon {
 public:
  Totampon(DocEnv& env, trans::Numbering& numbering, data::NetworkStatus& status,
           TamponSettings settings = {});

  // Whether the document in entry is one the print re-books (the header's flags as stored).
  rt::Result<bool> applies();
  rt::Result<bool> operator()();

  // The new `nota` of a re-booked sale.
  static std::string nota(const trans::Document& d, const rt::Settings& s);

 private:
  rt::Result<std::optional<rt::Decimal>> buffer_place(std::string_view tipd);
  // The stored header fields the rule reads.
  struct Stored {
    bool tampon = false, vali = false, valii = false;
    std::string tipd, flpl, nota;
    rt::Decimal nrpl, dest;
    rt::Date data;
  };
  rt::Result<std::optional<Stored>> stored();

  DocEnv& env_;
  trans::Numbering& numbering_;
  data::NetworkStatus& status_;
  TamponSettings settings_;
};

}  // namespace printing
