// trans::FcTables: the tables of a document of kind fc (a supplier order in currency) while it
// is entered on local tables: its lines table ftran stands under the line alias (tran), so
// that every line service reads and writes the currency lines, and with the setting
// furextended the header extension fdfc is open, ordered by the document key and related to
// the headers (a header row brings its fdfc row). close(), or the end of the scope, puts the
// ordinary lines table back under the alias in its area and closes what open() opened.
// A table that does not open leaves the tables as they were, with an error naming it.
#pragma once

#include <string>

#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace trans {

struct FcTablesSettings {
  std::string ftran_path;  // the currency lines table
  std::string fdfc_path;   // the header extension
  bool furextended = false;
  std::string line_alias = "tran";
  std::string header_alias = "fisdoc";
  std::string fdfc_alias = "fdfc";
  std::string key_tag = "ffn";  // fdfc's document-key tag
  std::string key_expr = "fetr+fldo+str(nrdo,7)";
};

class FcTables {
 public:
  FcTables(rt::Session& session, FcTablesSettings settings)
      : session_(session), settings_(std::move(settings)) {}
  FcTables(const FcTables&) = delete;
  FcTables& operator=(const FcTables&) = delete;
  ~FcTables() { (void)close(); }

  rt::Status open();
  rt::Status close();
  bool is_open() const { return open_; }

 private:
  rt::Session& session_;
  FcTablesSettings settings_;
  bool open_ = false;
  std::string lines_path_;  // the ordinary lines table
  int lines_area_ = 0;
  bool opened_fdfc_ = false;
};

}  // namespace trans
