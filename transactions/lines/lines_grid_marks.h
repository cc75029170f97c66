// trans::LinesGridMarks: what a tick in a mark column of the lines grid writes (frmgt's
// ck_valid), for the document of the row ticked.
//
// - "Validat" (fisdoc.vali) and "Listat" (fisdoc.listat) go into the document's header through
//   the header marks' write (HeaderMarks::fgath: locally under the record's lock, on the server
//   bound and committed), one field at a time. The user's level must not be above the larger
//   of 1 and the level of the mark's operation (`sch_vali`, `sch_listat`); a user of a higher
//   level writes nothing and the tick is taken back by the grid.
// - "faok" sets FAOK of the document's picking state row (MG1FD, MG3FD for a hand-over), on
//   the server only, by the document number, bound.
// Answers true when the mark was written, false when it was refused (nothing written), an
// error when a table or statement failed (nothing half-written: one field, one statement).
#pragma once

#include <string>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/value/decimal.h"
#include "transactions/engine/preparation_state.h"
#include "transactions/lines/lines_grid_rules.h"
#include "transactions/tracked_fields/header_marks.h"

namespace trans {

struct MarkedDocument {
  std::string fetr, fldo;
  rt::Decimal nrdo;
};

class LinesGridMarks {
 public:
  // `server` runs a statement on the SQL back end; empty with local tables.
  LinesGridMarks(lib::Messages& messages, HeaderMarks& header, ServerStatement server = {})
      : messages_(messages), header_(header), server_(std::move(server)) {}

  // The mark of the document set to `on` by a user of level `ulevel`; `oplevel` is the level
  // of the mark's operation (0 when it is not listed).
  rt::Result<bool> tick(FrmgtMark mark, const MarkedDocument& doc, bool on, int ulevel,
                        int oplevel);

 private:
  rt::Result<bool> header_field(const std::string& field, const MarkedDocument& doc, bool on);
  rt::Result<bool> faok(const MarkedDocument& doc, bool on);

  lib::Messages& messages_;
  HeaderMarks& header_;
  ServerStatement server_;
};

}  // namespace trans
