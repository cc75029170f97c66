// shell::PrSettings (`PRSETTINGS`): what one printing window remembers of its last print, in
// "ps_" + window name in lower case + ".xml" of the firm configuration folder: the printer
// port and its kind, graphic or text reports, the report variant with or without header, the
// format and copies of its dialog, and whether a PDF, a DBF table or an XLS sheet is made
// beside the printout. The file is read at creation and written only by save().
//
// Setting the report folder or name sets them in both exporters too. Switching `grafic` moves
// the report folder between "\_REPOI.W\" (graphic) and "\_REPOI\" (text); printer kind 1 (a
// text printer) forces `grafic` off. Switching `antet` off names the report without header
// (every "d " removed, then "d " appended); on gives the name without "d ".
//
// shell::LtoDbf (`LTODBF`): exports the printed report's tagged fields (a field object whose
// second tag holds "<name>", in the order of their horizontal positions) over the current
// document's lines, or an open alias as it stands, to "<prefix>_<number>.dbf" (or ".xls"); the
// number and its separator only when the number is not 0. An export that finds no rows
// deletes a file of that name left by an earlier export, so no stale file passes for this
// document's; a report without tagged fields writes and deletes nothing. The work area that
// was selected is selected again in every case. An XLS sheet is written as a workbook of one
// sheet (lib::XlsxWriter) under that name.
//
// ftopdf / ftodbf / ftoxls: whether a window, or the form set it belongs to, wants that output.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "shell/helpers/properties.h"
#include "shell/settings/user_settings.h"

namespace shell {

class LtoDbf {
 public:
  LtoDbf(std::string rpath, std::string repof, std::string tpath, std::string prefix, int64_t nrdo,
         std::string ltotype = "fox2x");

  std::string rpath, repof;
  std::string tpath;    // target folder
  std::string ltotype;  // "fox2x" a DBF table, "xl5" an XLS sheet
  bool fromalias = false;
  std::string lang;        // language column of the translation table; empty: none
  std::string szotar_dbf;  // the translation table's file
  // The select command's parts: the lines the report's fields are read over.
  std::string from, wher, ordby;

  const std::string& prefix() const { return prefix_; }
  // Stores the file-safe form: the characters tofilename() replaces and blanks become "_".
  void set_prefix(std::string_view prefix);
  int64_t nrdo() const { return nrdo_; }
  void set_nrdo(int64_t n) { nrdo_ = n; }

  // The file the export writes: tpath + prefix [+ "_" + number] + ".dbf" / ".xls".
  std::string file_name() const;

  struct Field {
    std::string name;
    std::string expr;
  };
  // repo2flds: the report's tagged fields, names passed through the translation table; an
  // error naming the report file when it cannot be read.
  rt::Result<std::vector<Field>> repo2flds(rt::Session& session) const;
  // The report's tagged fields in order, when the report is not a table of objects (a layout
  // the report output reads itself); repo2flds then names them as it names its own.
  std::function<rt::Result<std::vector<Field>>()> report_fields;

  // do: writes the file; true when a file was written.
  rt::Result<bool> run(rt::Session& session, std::string_view alias = {}) const;

 private:
  rt::Result<bool> write_rows(rt::Session& session, rt::WorkArea& area,
                              const std::string& file) const;
  std::vector<Field> named(rt::Session& session, std::vector<Field> found) const;

  std::string prefix_;
  int64_t nrdo_ = 0;
};

// What a new PRSETTINGS takes from the session it is made in.
struct PrintContext {
  std::string ppath;                               // firm configuration folder
  std::optional<std::string> rpath, repof, range;  // the variables, when defined
  std::string pdf_path;                            // pdfsettings.pdf_path
  std::string fldo;                                // the current document's form, empty when none
  int64_t nrdo = 0;
  bool server = false;  // the lines come from the server view TRANN
  std::string tk, tmk;  // document key over the lines' fields and over the variables
  std::string szotar_dbf;
};

class PrSettings {
 public:
  PrSettings(std::string window_name, const PrintContext& context);
  PrSettings(const PrSettings&) = delete;
  PrSettings& operator=(const PrSettings&) = delete;

  // The kept names, in the order written.
  static const std::vector<std::string>& kept();

  const std::string& window_name() const { return window_; }
  std::string repofp() const { return rpath_ + repof_; }
  const std::string& rpath() const { return rpath_; }
  const std::string& repof() const { return repof_; }
  void set_rpath(std::string v);
  void set_repof(std::string v);
  std::string range;
  int lla = 1;  // 1 screen, 2 printer, 3 text file
  bool antet2repof = true;
  bool grafic2rpath = true;

  std::string port() const { return props_.text("port"); }
  void set_port(std::string v) { props_.set("port", rt::Value::character(std::move(v))); }
  int port_t() const { return props_.get("port_t").as_int(); }
  void set_port_t(int v);
  bool grafic() const { return props_.logical("grafic"); }
  void set_grafic(bool v);
  bool antet() const { return props_.logical("antet"); }
  void set_antet(bool v);
  int format() const { return props_.get("format").as_int(); }
  void set_format(int v) { props_.set("format", rt::Value::integer(v)); }
  int ne() const { return props_.get("ne").as_int(); }
  void set_ne(int v) { props_.set("ne", rt::Value::integer(v)); }
  bool topdf() const { return props_.logical("topdf"); }
  void set_topdf(bool v) { props_.set("topdf", rt::Value::logical(v)); }
  bool todbf() const { return props_.logical("todbf"); }
  void set_todbf(bool v) { props_.set("todbf", rt::Value::logical(v)); }
  bool toxls() const { return props_.logical("toxls"); }
  void set_toxls(bool v) { props_.set("toxls", rt::Value::logical(v)); }

  const std::string& pdfdoc() const { return pdfdoc_; }
  void set_pdfdoc(std::string_view v);

  Properties& props() { return props_; }
  UserSettings& us() { return us_; }
  bool save(lib::Messages& messages) { return us_.save(messages); }

  LtoDbf& ltodbf() { return ltodbf_; }
  LtoDbf& ltoxls() { return ltoxls_; }

 private:
  std::string window_;
  std::string rpath_, repof_;
  std::string pdfdoc_;
  Properties props_;
  UserSettings us_;
  LtoDbf ltodbf_, ltoxls_;
};

// The print-configuration window's choice of printer kind: 1 "Imprimanta DOS" turns a "win"
// port (any case) into "LPT1", 2 "Imprimanta Windows" sets the port "WIN".
void choose_printer_kind(PrSettings& ps, int kind);

// A window as the output questions see it: its print settings, its own `topdf` property, and
// the form set it belongs to (each may be missing).
struct PrintWindow {
  PrSettings* ps = nullptr;
  std::optional<bool> topdf;
  const PrintWindow* formset = nullptr;
};

bool ftopdf(const PrintWindow* window);
bool ftodbf(const PrintWindow* window);
bool ftoxls(const PrintWindow* window);

}  // namespace shell
