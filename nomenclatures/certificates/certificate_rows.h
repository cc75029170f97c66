// nom::CertificateRows: the work rows of an invoice's quality certificate, one per printed
// line, in the cursor `facert` that the invoice print dialog makes (line number, the flags
// `_lst` the line goes on the certificate, `sur` the article has fastener attributes, `ctf` a
// certificate was found; date, form and number; the article's name `dema` and characteristics
// `cath`; price, quantity, client, article, finish `gsrf`; then every column of `certific`).
// Beside it the caller has open, by these aliases, the articles `fma`, their fastener rows
// `surub` and the certificates `certific`; the rows reach the first two by `artnr`.
//
// What it promises:
// - refresh(): every row takes the name and characteristics of its article; a row whose
//   article has a fastener row takes the key values (key_list: din, grp, dia, lng, srf) and
//   `gsrf` from it and `sur` true; every row with `sur` then either finds the certificate
//   whose key values equal its article's, all five exactly, and gets `_lst` and `ctf` true and
//   the certificate's other values (nkey_list), or finds none and gets `_lst` and `ctf` false
//   and those values cleared (0, empty text, false, empty date). So no row with `sur` keeps
//   values of a certificate that does not fit it (a length of 40.5 is no certificate's 41).
//   Rows without `sur` keep what the caller gave them.
// - edit_name() / edit_characteristics(): a name or characteristics typed on the current row
//   is parsed again by the procedures of that name (din for a name; grp, dia, lng, srf in
//   key_list order and gsrf for characteristics) and written into the row, the article and its
//   fastener row; then refresh(), so every line of the article follows. Nothing is committed
//   here: the values go through the aliases as the caller opened them.
// - may_tick(): the current row may take `_lst` only while it has `ctf`; otherwise the status
//   line shows "Nu se seteaza daca "[ ] CTF"" for 1.1 seconds.
// - commit(): the articles and fastener rows written here, committed through the data layer's
//   row check (tblu, not forced; all rows, going on after a refused one), which shows a
//   refusal; at once true on local tables, which were written directly.
// Every operation puts `facert`'s record pointer and the selected work area back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/table_opening/commits.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/expr/function_registry.h"
#include "runtime/session/session.h"

namespace nom {

inline constexpr std::string_view kNuSeSeteaza = "Nu se seteaza daca \"[ ] CTF\"";
inline constexpr double kNuSeSeteazaSeconds = 1.1;

// The aliases the rows work on.
struct CertificateAliases {
  std::string facert = "facert";      // facert: the work rows
  std::string fma = "fma";            // fma: the articles (fismat)
  std::string surub = "surub";        // surub: fastener attributes per article
  std::string certific = "certific";  // certific: certificate values per key
};

class CertificateRows {
 public:
  // `key_list`: the key columns (din, grp, dia, lng, srf); `nkey_list`: the other certificate
  // columns; `procedures`: where the parsing functions are found by name.
  CertificateRows(rt::Session& session, lib::Messages& messages, std::vector<std::string> key_list,
                  std::vector<std::string> nkey_list, const rt::FunctionRegistry& procedures,
                  CertificateAliases aliases = {});

  const std::vector<std::string>& key_list() const { return key_list_; }
  const std::vector<std::string>& nkey_list() const { return nkey_list_; }
  const CertificateAliases& aliases() const { return aliases_; }

  // Relates facert to fma and surub by artnr, each that has an artnr tag in that order, and
  // goes to the first row.
  rt::Status relate();
  rt::Status refresh();
  rt::Status edit_name(std::string_view dema);
  rt::Status edit_characteristics(std::string_view cath);
  bool may_tick();
  // Whether an article or fastener row was written since the start.
  bool corrected() const { return corrected_; }
  // `commits` null: the local back end.
  bool commit(data::Commits* commits);

 private:
  rt::Result<rt::WorkArea*> area(const std::string& alias);
  // The area positioned on the row of `artnr`; false when it has none.
  rt::Result<bool> at_article(rt::WorkArea& a, const rt::Value& artnr);
  rt::Result<rt::Value> parse(std::string_view function, std::string_view text);
  rt::Status refresh_rows();

  rt::Session& session_;
  lib::Messages& messages_;
  std::vector<std::string> key_list_;
  std::vector<std::string> nkey_list_;
  const rt::FunctionRegistry& procedures_;
  CertificateAliases aliases_;
  bool corrected_ = false;
};

}  // namespace nom
