// trpb1v(1): what the lines page's record button does. A kind whose row is automatic
// (`fetraut`) with a program named in `fetrqry` runs that program's protocol (UACTION) for the
// whole document; any other records the current line: the minimum-margin check (prvcheck)
// first, then the line writer. True when the document or the line was recorded.
#pragma once

#include <string>

#include "transactions/auto_docs/auto_docs.h"
#include "transactions/line_writer/line_writer.h"
#include "transactions/lines/prices.h"

namespace trans {

struct RecordButton {
  State& state;
  lib::Messages& messages;
  LineWriter& lines;
  AutoDocRunner* runner = nullptr;      // the automatic documents' protocol
  AutoDocRegistry* registry = nullptr;  // the built-in programs
  std::string fetrqry;                  // the program the lines page names
  MarginCheck margins;
  PasswordCheck passw_a;
};

bool trpb1v_1(RecordButton& b);

}  // namespace trans
