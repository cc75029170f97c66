// rt::Settings: the SET values that change what expressions, navigation and commits do.
// Each data session has its own copy (the platform keeps these per session); the
// defaults are those the application runs with.
#pragma once

#include <string>

#include "runtime/value/codepage.h"

namespace rt {

enum class DateOrder {
  American,
  Ansi,
  British,
  French,
  German,
  Italian,
  Japan,
  Usa,
  Mdy,
  Dmy,
  Ymd
};

struct Settings {
  // formats
  DateOrder date_order = DateOrder::German;  // dd.mm.yyyy
  bool century = true;
  char mark = 0;                          // SET MARK; 0 = the order's own separator
  char point = '.';                       // SET POINT
  char separator = ',';                   // SET SEPARATOR
  int decimals = 8;                       // SET DECIMALS: scale of divisions and of VAL
  std::string null_display = ".NULL.";    // SET NULLDISPLAY
  CodePage code_page = CodePage::Cp1250;  // the firm's tables

  // data
  bool exact = false;        // SET EXACT
  bool ansi = false;         // SET ANSI (SQL = on text)
  bool near = false;         // SET NEAR
  bool deleted = false;      // SET DELETED: true hides deleted rows
  bool exclusive = false;    // SET EXCLUSIVE: default open mode
  bool multilocks = true;    // SET MULTILOCKS
  bool safety = false;       // SET SAFETY
  int refresh_seconds = 5;   // SET REFRESH, buffered rows
  int lock_retry_ms = 2000;  // how long a lock is retried before it fails
  // Record writes on tables with tags leave their intent for a repair after a crash (see
  // rt::cdx::WriteIntent); off only where a benchmark measures what the intent costs.
  bool write_intents = true;
};

}  // namespace rt
