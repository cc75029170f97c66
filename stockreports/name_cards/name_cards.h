// stock::NameCards: the stock cards totalised per article name ("Fise magazie totalizate pe
// denumire"): every article of one name counted on one card, over all own storage places or
// one, all article groups or one; the card starts from the name's initial stock and lists the
// documents of the name with their partner and the running quantity after each.
//
// The rows come from one grouped statement per line table (a row per name, document and
// kind), the openings from one over the initial stock; the running quantity is walked here
// over every date, so the period only limits the rows printed and the first printed row
// already carries the earlier movements. A kind without a stock sign moves nothing; its rows
// are offered for the warning browse.
//
// A change of place, group or of their "tot" boxes marks the rows to collect again (runmq).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lib/messages/messages.h"
#include "stockreports/stock_balance/balance_reads.h"

namespace stock {

namespace name_cards_text {
inline constexpr const char* kTitle = " Fise magazie totalizate pe denumire ";
inline constexpr const char* kWait = kReportWait;
inline constexpr const char* kNoData = kReportNoData;
inline constexpr const char* kUndefined =
    "Documente cu felul tranzactiei nedefinite,  ESC pt continuare";
inline constexpr const char* kCursor = "totden";
inline constexpr const char* kLayout = "lfmagden";
}  // namespace name_cards_text

struct NameCardRow {
  std::string dema;
  rt::Date data;
  std::string fetr, fldo;
  int64_t nrdo = 0;
  std::string td;
  int64_t dest = 0, surs = 0;
  std::string extern_;
  rt::Decimal cant{0};
  int rudoc = 0;
  rt::Decimal sold{0};  // the name's running quantity after the row
};

class NameCards {
 public:
  NameCards(BalanceSource source, lib::Messages& messages);

  // IENV: the period of the documents and the first collection over all places and groups;
  // false when the firm has no document (told) or a read failed (error()).
  bool start();
  // MAINQ: collects again for the present choices; clears runmq.
  bool collect();
  const std::optional<rt::Error>& error() const { return error_; }

  // The choices. Setting a place or a group, or changing their "tot", sets runmq.
  void set_place(int64_t lp, std::string name);
  void set_group(int64_t grup, std::string name);
  void set_totl(bool all);
  void set_totg(bool all);
  int64_t lp = 0, grup = 0;
  std::string lopa, grupa;
  bool totl = true, totg = true;
  // The name chosen and whether every name prints.
  std::string dema;
  bool totd = true;
  rt::Date dat1, dat2;
  bool runmq = false;

  // Every row, by name, date, entries before exits.
  const std::vector<NameCardRow>& rows() const { return rows_; }
  // Rows of kinds in small letters without a stock sign.
  std::vector<NameCardRow> undefined_rows() const;
  // RANGE: the rows of the period and, with totd cleared, of the name typed (compared whole,
  // blanks around it and case aside).
  std::vector<NameCardRow> printed() const;
  // FLTVAL: "<place>", "<group>" and "<name>" of the filters in force.
  std::string fltval() const;

  // The own places (lopa) and the article groups (grdic), each by code; start() stands the
  // choices on the first of each.
  const std::vector<std::pair<int64_t, std::string>>& places() const { return places_; }
  const std::vector<std::pair<int64_t, std::string>>& groups() const { return groups_; }

  // The cursor totden in the session: every row by name, its field `lista` true for the rows
  // printed() gives, so the report's scope is "FOR lista".
  rt::Status write_cursor() const;

 private:
  bool fail(rt::Error e);
  bool listed(const NameCardRow& r) const;

  BalanceSource src_;
  lib::Messages& messages_;
  std::optional<rt::Error> error_;
  std::vector<NameCardRow> rows_;
  std::vector<std::pair<int64_t, std::string>> places_, groups_;
};

}  // namespace stock
