// The rules of the smaller result windows, without a screen:
// - ui::Frmga: a plain read-only grid over the selected cursor with a filter box. It drops the
//   index tags of a cursor it shows; a stored table keeps its tags.
// - ui::Grda: a grid for tables that carry a row-hiding flag (`hidefield`) and ordering tags:
//   a column whose field names a tag is captioned "." + FIELD and orders by it when clicked;
//   a header "HIDE" hides and shows the marked rows; Ctrl+T deletes or recalls a row; on a
//   deleted row of a text column, Shift+6 indents the text of every deleted row by a blank and
//   Shift+4 takes a leading blank off again.
// - ui::QHelp: the help rows of one class from qhelp.dbf of the program's folder q, opened apart
//   from the caller's tables.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace ui {

class Frmga {
 public:
  // Drops the tags of `area` when it is a cursor.
  Frmga(rt::WorkArea& area, lib::Messages& messages);
  std::string caption() const { return area_.alias(); }
  // Filter box left: true when the condition is in force; filtexpr() then shows what is.
  bool filter_box_left(std::string_view condition);
  void rfilt();
  const std::string& filtexpr() const { return filtexpr_; }

 private:
  rt::WorkArea& area_;
  lib::Messages& messages_;
  std::string filtexpr_;
};

struct GrdaColumn {
  std::string field;         // upper case
  std::string caption;       // FIELD, or .FIELD when a tag of that name exists
  bool check_box = false;    // a logical column: a check box
  bool check_shown = false;  // ... shown unless the field is in rdonlylist
};

class Grda {
 public:
  explicit Grda(rt::WorkArea& area) : area_(area) {}

  std::string hidefield = "hide";
  std::string rdonlylist = "[dist][union][scronly]";

  std::vector<GrdaColumn> columns() const;
  // Header clicked: ordering by a "." caption, the hide filter by a "hide..." caption.
  rt::Status header_click(std::string_view caption);
  // The header shown in italics (the ordering header, or HIDE while its filter is on).
  const std::string& italic_header() const { return italic_; }
  // Whether the current row's text is greyed (its hide field is true).
  bool greyed() const;

  rt::Status ctrl_t();
  // Shift+6 / Shift+4 in a column of field `field`: only a text column on a deleted row.
  rt::Status indent_deleted(std::string_view field);
  rt::Status unindent_deleted(std::string_view field);

 private:
  rt::Status on_deleted_text(std::string_view field, const std::string& value_expr,
                             const std::string& extra_condition);
  rt::WorkArea& area_;
  std::string italic_;
};

inline constexpr std::string_view kQhelpCaptionEnd = "  (DUBLU CLICK - Iesire)";

class QHelp {
 public:
  // Opens <root>/q/qhelp.dbf as qhelp in a free area (the selected area stays) and shows the
  // rows of `condition` (default: the result viewer's help).
  static rt::Result<QHelp> open(rt::Session& session, const std::string& root,
                                std::string_view condition = "class = \"prezult\"");
  const std::string& caption() const { return caption_; }
  // The help text of the current row.
  std::string details() const;
  rt::WorkArea& area() { return *area_; }

 private:
  QHelp(rt::WorkArea* a, std::string caption) : area_(a), caption_(std::move(caption)) {}
  rt::WorkArea* area_;
  std::string caption_;
};

}  // namespace ui
