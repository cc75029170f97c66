// flows::fccompar verification (program fcverif): whether the documents of a supplier chain
// (offers and orders of the kind fc) can be compared: one line per article in each document,
// one currency per document, and the same articles in every offer. It changes nothing.
//
// Promises:
// - Each document is checked for duplicated articles («ARTNR») and for more than one currency
//   («VALUTA», an empty currency counted as one value).
// - Every offer is compared with every other offer in both directions, and every order with
//   the chain's key document only; orders are never the second document of a pair. A pair
//   reports the articles of the first that the second lacks.
// - The lines of a document are the live rows of the lines table (alias tran) under its
//   document key, read by one seek on the lines' document tag; the table's order, record and
//   the selected area are put back. A table that is not open or lacks the tag is an error; a
//   table without the currency field `valuta` gives every line the empty currency.
// - On a firm on the server the lines are read through the comparison's server store (the
//   kind's lines table there, its values bound); its lines carry no currency of their own.
// - The check refreshes the chain first (the key object's fill on its key), so documents made
//   since the page was last shown are seen; a key whose document belongs to no chain is checked
//   as a chain of that document alone.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "flows/dflow.h"
#include "flows/fccompar/comparison_store.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace flows::fccompar {

struct VerLine {
  int64_t artnr = 0;
  std::string valuta;  // trimmed
};

struct VerDoc {
  std::string fetr, fldo;
  int64_t nrdo = 0;
  std::vector<VerLine> lines;
  Link doc() const { return {fetr, fldo, nrdo}; }
  // "[" + form + number + "]": offer 12 is [OF12].
  std::string mkey() const;
};

// The messages of the check of `docs` (texts in the firm's code page: the field names stand
// between the guillemets 0xAB and 0xBB) (in the chain's order); `key_doc` the chain's key
// document. `step` (may be empty) is told each pair compared, out of docs².
std::vector<std::string> verify(const std::vector<VerDoc>& docs, const Link& key_doc,
                                const std::function<void(uint32_t, uint32_t)>& step = {});

// The lines of each document from the open lines table.
rt::Result<std::vector<VerDoc>> read_lines(rt::Session& session, const std::vector<ChainDoc>& docs,
                                           const std::string& alias = "tran",
                                           const std::string& tag = "ffn");
// The lines of each document through a store (its live lines, in line order).
rt::Result<std::vector<VerDoc>> read_lines(ComparisonStore& store,
                                           const std::vector<ChainDoc>& docs);

inline constexpr std::string_view kVerifyTitle = "Verificare documente";
inline constexpr std::string_view kOkTitle = "ok.";
inline constexpr std::string_view kComparable = "Documente comparabile.";
inline constexpr std::string_view kIncompatible = " Exista incompatibilitati! ";
inline constexpr std::string_view kMayFail = " Pot apare erori la comparare";
inline constexpr std::string_view kNoDocuments = "Nu exista documente";

// fcverif(df): refreshes the chain of `key`, reads the documents' lines (from the open lines
// table, or through `store` when one is given) and shows the result.
rt::Status fcverif(Dflow& key, rt::Session& session, lib::Messages& messages,
                   const Entering& entering = {}, ComparisonStore* store = nullptr);

}  // namespace flows::fccompar
