// sql::CAG: the cursor adapter that runs one select of the server into a cursor and records
// how the fill went: `rezult` (false while a fill or refresh runs), `time` (seconds of the last
// successful fill or refresh, measured from `t0`), `tally` (rows after the last successful
// fill). It never sends changes back, has no timer and does not fetch progressively unless
// `pfetch` is set.
//
// - fill(): a non-empty cursor schema types the cursor (an empty one is not used). Unless
//   progressive or without data, the busy pointer ("counter") is shown on the pointer target
//   while it runs and the cursor is completed, ending on its last row. `tally` is the cursor's
//   row count for a local source, otherwise the rows fetched from the server by the end of the
//   fill (a progressive fill counts only its first page).
// - refresh(): the same statement again; the cursor is completed (unless progressive) and
//   stands on the row it stood on before when that row still exists; `tally` is not changed.
// - A failed fill or refresh shows the session's last error in a message box (lib::aex),
//   leaves `rezult` false and keeps the earlier `time` and `tally`; the pointer is put back.
// The data source is the connection of the server object the adapter is given.
//
// sql::CAGS: a CAG with no data source of its own; its creator gives it a connection handle
// (the companion query program's). A fill without one fails and is shown, and never falls back
// to the server object's connection.
// Neither may outlive the services or the pointer target it was given.
#pragma once

#include <string>

#include "data/sql/cursor_adapters/sqscsa.h"
#include "lib/window_hooks/wait_pointer.h"

namespace sql {

class CAG : public SQSCSA {
 public:
  // Empty arguments keep the class's defaults; `pointer` null is the messages' main screen.
  CAG(AdapterServices services, std::string alias = {}, std::string selectcmd = {},
      std::string schema = {}, lib::PointerSurface* pointer = nullptr);

  double t0 = 0;        // seconds since midnight when the current fill or refresh began
  long long tally = 0;  // rows after the last successful fill
  lib::MPOINT mp{std::string_view("counter")};

  bool fill(bool no_data = false);
  bool refresh();

 protected:
  bool before_fill(bool& use_schema, bool& no_data, std::string& statement) override;
  bool before_refresh(std::string& statement) override;
  void after_fill(bool use_schema, bool no_data, const std::string& statement,
                  bool result) override;
  void after_refresh(const std::string& statement, bool result) override;
  // Whether a data source is there to fill from.
  virtual bool has_source();

 private:
  void fail_before_run();
  void pointer_back();

  lib::PointerSurface& pointer_;
  bool pointer_set_ = false;
  bool ran_ = false;  // the statement was run (after_fill / after_refresh came)
};

class CAGS : public CAG {
 public:
  // `handle` is the connection to fill from; 0 leaves it to be set before the fill.
  CAGS(AdapterServices services, int handle = 0, std::string alias = {}, std::string selectcmd = {},
       std::string schema = {}, lib::PointerSurface* pointer = nullptr);

 protected:
  bool has_source() override;
};

// Seconds since midnight of the local clock, with milliseconds.
double seconds_of_day();

}  // namespace sql
