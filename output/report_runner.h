// output::run_report: lays a report out once over the selected work area, in its current
// order, into Pages that every device draws.
//
// Rows: `range` is empty (every row from the top), "FOR <cond>" (from the top, rows for which
// the condition holds) or "WHILE <cond>" (from the current row while it holds). Each row's
// group keys, variables and detail objects are evaluated exactly once, so a report function
// with a side effect (a running total of the caller) runs once per row whatever the device.
// Groups: a change of a group key closes the groups from that level inwards (their footers
// read the last row of the group) and opens them again; a group header with its new-page flag
// starts a fresh page. Variables: value evaluated per row, added by their calc, reset per
// report, page or group; a row that does not fit its page counts on the next one, so a page
// footer reads the rows printed above it; `_pageno` is the page number. Stretching fields
// wrap at word boundaries with the font's own metrics (columns for character-mode layouts)
// and grow their band. Names resolve to report variables, then the session (fields of the current
// area, then the caller's scope behind it); functions to `functions`, the running module's own,
// which win over same-named functions of the session and the caller's scope.
//
// A range or a layout expression that does not compile gives an Error that says why, before
// anything is laid out; an evaluation error stops the run with an Error naming the expression.
// The work area is left on the row after the last one printed.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "output/page.h"
#include "output/report_layout.h"
#include "runtime/base/error.h"
#include "runtime/expr/resolver.h"
#include "runtime/session/session.h"

namespace output {

// The running module's functions; nullopt for a name it does not know.
using ModuleFunctions =
    std::function<std::optional<rt::Result<rt::Value>>(const rt::ExternalCall&)>;

struct RowRange {
  enum class Kind { All, For, While };
  Kind kind = Kind::All;
  std::string condition;
};

// Reads a `range` text; an Error says what is wrong with it.
rt::Result<RowRange> parse_range(std::string_view range);

struct RunResult {
  Pages pages;
  int rows = 0;  // detail rows printed
  // The variables marked `keep`, with their values at the end, to hand back to the caller.
  std::vector<std::pair<std::string, rt::Value>> kept;
};

rt::Result<RunResult> run_report(rt::Session& session, const ReportLayout& layout,
                                 std::string_view range, const ModuleFunctions& functions = {});

// Splits UTF-8 text into lines that fit `width` (points, with `font` at `size`; or characters
// when `size` is 0), breaking at blanks where it can and inside a word that alone is too long.
std::vector<std::string> wrap_text(std::string_view utf8, double width, const Font& font,
                                   double size);

}  // namespace output
