// flows::GenerationAdapter (CAG of the generators): the cursor adapter that reads a source
// document's lines from the server into the work table. Table buffering (5), multiple locks
// turned on after a fill, nothing sent back to the server (no updates, no deletes); a failed
// fill or refresh shows the server's error (sql::CAG). After every fill and refresh the
// quantity text `cantit` (10 positions, 3 decimals, right-aligned) follows `cant` when the
// cursor has both fields, and a generator's adapter may write more of each row (fill_row).
// A generator's adapter sets its alias, select command (with ?name parameters, bound when it
// runs) and cursor schema in its constructor.
#pragma once

#include <string>

#include "data/sql/cursor_adapters/cag.h"

namespace flows {

class GenerationAdapter : public sql::CAG {
 public:
  GenerationAdapter(sql::AdapterServices services, std::string alias, std::string selectcmd,
                    std::string schema = {});

  bool allowdelete = false;

 protected:
  void after_fill(bool use_schema, bool no_data, const std::string& statement,
                  bool result) override;
  void after_refresh(const std::string& statement, bool result) override;
  // What an adapter writes into row `recno` (the current one) after a fill or refresh, past
  // the buffer; nothing in the base.
  virtual void fill_row(rt::WorkArea& w, int32_t recno) {
    (void)w;
    (void)recno;
  }

 private:
  void write_rows();
};

}  // namespace flows
