// The print configuration of the document forms (table confdrs: form `fldo`, range or print
// type `tipd`, report file `rfile`, option `pp`, `format`, `contract`, `duplex`), as the
// engine reads it for the invoice driver.
//
// - rdrepopp(form, type): the trimmed `pp` of the row; empty without a row.
// - REPOF1(report, form, format): in the windowed program, for a form in capitals, the report
//   name ends with "_1" when `format` is 1 and without it otherwise; else unchanged.
// - SETREPOF(form, type[, raw]): the row's `format`, `contract`, `duplex` and the report
//   `repof`: for "FA"/"fa" "lisfvm" stays, any other report becomes "lisfv" (raw: the row's
//   own file), then the "_1" rule; empty without a row (the other values unchanged).
// The rows are read in place; the alias keeps its row and order.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace trans {

struct ReportForm {
  std::string repof;
  int format = 0;
  bool contract = false;
  bool duplex = false;
};

class PrintConfig {
 public:
  explicit PrintConfig(rt::Session& session, std::string alias = "confdrs", bool windowed = true)
      : session_(session), alias_(std::move(alias)), windowed_(windowed) {}

  rt::Result<std::string> rdrepopp(std::string_view form, std::string_view type);
  std::string REPOF1(std::string_view report, std::string_view form, int format) const;
  // `current` holds the values a missing row leaves as they were.
  rt::Result<ReportForm> SETREPOF(std::string_view form, std::string_view type, bool raw = false,
                                  ReportForm current = {});

 private:
  struct Row {
    std::string rfile, pp;
    int format = 0;
    bool contract = false, duplex = false;
  };
  rt::Result<std::optional<Row>> row(std::string_view form, std::string_view type);

  rt::Session& session_;
  std::string alias_;
  bool windowed_;
};

}  // namespace trans
