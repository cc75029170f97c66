// lib::totxt and lib::listgrd: the rows of a cursor, or of the grid that shows it, handed to
// the user as a file.
//
// totxt writes the rows the area shows (its order, filter and SET DELETED) as
// - a tab-separated text: a first line of the field names, then one line per row, each line
//   ended by CR LF; text without its trailing blanks, numbers, dates and logicals in their
//   text form, a null as nothing. A tab, a line break or a backslash inside a value is
//   written as \t, \r, \n or \\, so that every row stays one line of as many cells as the
//   header;
// - or a workbook (the "to spreadsheet" form): a sheet of the field names and the rows,
//   whose file takes the extension ".xlsx".
// The file is the name given, or the one the user picks in the file dialog (started in the
// export folder); its name part is lower-cased with blanks made "_", its folder is kept as
// it stands. No name: "Nu s-au copiat date" and nothing written. The text form tells the
// bytes copied; then, unless the file is to be opened, "S-a salvat in <file>". The result is
// the file written, or empty. The area's pointer, order and filter and the selected area are
// left as they were.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/session/session.h"

namespace lib {

// One output column: its name in the header and the expression of its value, evaluated on
// each row of the area.
struct ExportField {
  std::string name;
  std::string expression;
};

// What listgrd takes of a grid column: its header's caption and tag, its quick-filter
// operator (empty: none) and its control source.
struct GridExportColumn {
  std::string caption;
  std::string tag;
  std::string flt_op;
  std::string controlsource;
};

struct TotxtOptions {
  std::string file;             // empty: ask with the file dialog
  bool to_spreadsheet = false;  // a workbook instead of the text
  bool open = false;            // hand the file to `open_file` instead of telling where it is
  std::string xlspath;          // the export folder the dialog starts in
  // Opens the file with the program the system associates with its type.
  std::function<void(const std::string&)> open_file;
};

// A value's text for one cell of a tab-separated line (escaped as above).
std::string tsv_cell(std::string_view text);

// The export's file name: the name part lower-cased, its blanks made "_"; the folder kept.
std::string export_file_name(std::string_view path);

// totxt over the area `alias` (empty: the selected one); `fields` empty: every field of it.
std::string totxt(rt::Session& session, lib::Messages& messages, const TotxtOptions& options,
                  std::string_view alias = {}, const std::vector<ExportField>& fields = {});

// listgrd: the grid's columns in order, each named by its caption (by its tag when it has a
// filter operator) with its control source as value; `options` "/flds(a,b,...)" keeps only
// the columns whose lower-case caption is listed. A name that is not a valid field name
// refuses the export with a message naming it.
std::string listgrd(rt::Session& session, lib::Messages& messages,
                    const std::vector<GridExportColumn>& columns, const TotxtOptions& options,
                    std::string_view alias = {}, std::string_view list_options = {});

}  // namespace lib
