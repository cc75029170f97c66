// Automatic documents: the built-in programs that write a document from the work table traut,
// and the engine's side of their protocol.
//
// - A kind's row names its program in `qry` (fetr.qry), or the lines page in `fetrqry`; the
//   program is that name up to and including its underscore, in lower case
//   ("cdcli_ab" runs "cdcli_"). The name is looked up in an AutoDocRegistry of built-in
//   programs, never run as code: a name that is not a plain name (letters, digits, one
//   underscore at its end) or that no program has gives "Eroare de configurare (2) .. ".
// - A program answers each action ("sel", "dcompr", "detalii", "addfsd1", "addfsd2", "urm")
//   with an AutoResult: ok, a message, and keeplock (hold the network mark "ADAUGARE DOCUMENT
//   NOU" until "urm" ends).
// - AutoDocRunner::uaction (UACTION): a new document runs ADDFSD, then "urm"; an existing one
//   runs "urm" at once, after "addfsd1" and "addfsd2" while the lines grid adds to it (the
//   current-document mode: nothing refused or inserted for the header). ADDFSD: takes the mark;
//   refuses a number that exists ("Documentul deja exista!"); "addfsd1"; the header (the next free
//   number when the proposed one was taken meanwhile, by the header writer); "addfsd2"; the mark
//   released unless keeplock. The lines of "urm" go through the line writer (AutoDocContext::save),
//   so each is checked and moves its stock. Then the totals (calcvt) and the kind's last number
//   (actnrmx). A false answer or an error at any step takes back what the run wrote: the lines
//   saved in it are deleted through the line writer (their stock given back) and a header this run
//   inserted is removed; the mark is free afterwards; "Nu s-a inregistrat tranzactia." is
//   said with the program's message.
// - MANCOUT: while the lines page's `sql` switch is on and its active page is 1, 3, 4 or 5
//   the actions go to the automatic-issue object `dout` instead of the program; on the SQL
//   back end "addfsd2" is not sent to it and counts as passed.
// - slaction: the file-taking step dcompr (when the kind takes a file first) and "dcompr" of
//   the program; for the transfer program tsts_ on a document that has lines "Se vor cumula
//   documente!" for 1.1 seconds and cumuldoc set; the query named after the upper-cased program
//   looked up in the catalogue qrys of querys/traut/ under the program root ("Eroare de configurare
//   (1).. " without the catalogue, "Eroare de configurare (2) .. " without the query: traut_query);
//   the caller's run_query, when given, then fills traut from that query; answers countraut.
// - ctraut / countraut: the work table traut of the session folder (dema C(35), cath C(25),
//   cant N(10,3)) emptied or made; its rows not marked deleted.
// - wtrana: the total line of the automatic lines page, 43 characters.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/network/network_status.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/date.h"
#include "runtime/value/decimal.h"
#include "transactions/document/document_state.h"
#include "transactions/line_writer/line_writer.h"

namespace trans {

class HeaderWriter;
class Numbering;
class Totals;

struct AutoResult {
  bool ok = true;
  std::string message;
  bool keeplock = false;
};

class AutoDocContext;

// A built-in automatic program (or the automatic-issue object dout).
class AutoDocProgram {
 public:
  virtual ~AutoDocProgram() = default;
  // One action: "sel", "dcompr", "detalii", "addfsd1", "addfsd2" or "urm".
  virtual AutoResult action(std::string_view action, AutoDocContext& ctx) = 0;
};

// The built-in programs by name ("cdcli_", "tsmret_", ...).
class AutoDocRegistry {
 public:
  using Factory = std::function<std::unique_ptr<AutoDocProgram>()>;
  void add(std::string name, Factory make);
  // The program fetrqry names (see above); an unknown or malformed name is refused with the
  // configuration message as the error's text.
  rt::Result<std::unique_ptr<AutoDocProgram>> make(std::string_view fetrqry) const;

 private:
  std::map<std::string, Factory> programs_;
};

// The program's name in fetrqry: up to and including the first underscore, lower-case;
// nullopt when it is not a plain name.
std::optional<std::string> program_name(std::string_view fetrqry);

// What a program reaches while it runs.
class AutoDocContext {
 public:
  AutoDocContext(rt::Session& session, lib::Messages& messages, State& state, LineWriter& lines)
      : session_(session), messages_(messages), state_(state), lines_(lines) {}
  rt::Session& session() { return session_; }
  lib::Messages& messages() { return messages_; }
  State& state() { return state_; }
  // The state's line saved into the document through the line writer; the run remembers it
  // so that a failing run takes it back. `wanted_no`: the line number asked for
  // (LineWriter::want_number), 0 for the next one.
  LineResult save(int wanted_no = 0);
  const std::vector<int>& saved() const { return saved_; }
  void forget_saved() { saved_.clear(); }
  // cumuldoc: the transfer program adds its lines to a document that has some.
  bool cumuldoc = false;
  // The engine's ok flag: a step that takes over what came with a result (the "dcompr" of a
  // program run for an imported result) sets it; a program without such a step leaves it.
  bool ok = false;

 private:
  rt::Session& session_;
  lib::Messages& messages_;
  State& state_;
  LineWriter& lines_;
  std::vector<int> saved_;  // line numbers written in this run
};

// The automatic-issue object dout of the lines page (MANCOUT).
struct LinesPage {
  bool sql = false;    // the lines page's manual lot switch
  int activepage = 1;  // its active page
};
bool mancout(const LinesPage& page);

struct AutoDocSettings {
  std::string dpath;                // the data folder (the network mark)
  std::string line_alias = "tran";  // the line table
  std::string line_tag = "ffn";     // document key + line number
  bool server = false;              // the SQL back end
};

class AutoDocRunner {
 public:
  AutoDocRunner(rt::Session& session, lib::Messages& messages, State& state, LineWriter& lines,
                HeaderWriter& header, Numbering& numbering, Totals* totals,
                data::NetworkStatus* status, AutoDocSettings settings);

  // dout, the target of the actions while MANCOUT holds (null: none).
  void set_dout(AutoDocProgram* dout, LinesPage page) {
    dout_ = dout;
    page_ = page;
  }

  // The lines grid adds to the document shown (its current-document mode): an existing
  // document then hears "addfsd1" and "addfsd2" before "urm", its header neither refused nor
  // inserted again.
  void set_doccurent(std::function<bool()> doccurent) { doccurent_ = std::move(doccurent); }

  // UACTION: the whole protocol for one program; ok false when nothing was recorded.
  AutoResult uaction(AutoDocProgram& program);
  // One action sent to the program, or to dout under MANCOUT.
  AutoResult send(AutoDocProgram& program, std::string_view action);

  // Whether the network mark is held by this run now (for tests of keeplock).
  bool mark_held() const { return mark_held_; }
  // The context the programs run in: the selection step sets its cumuldoc.
  AutoDocContext& context() { return *ctx_; }

 private:
  AutoResult addfsd(AutoDocProgram& program, bool& inserted);
  AutoResult add_to_shown(AutoDocProgram& program);
  AutoResult fail(AutoResult r, bool inserted);
  bool take_mark();
  void release_mark();
  void take_back_lines();

  rt::Session& session_;
  lib::Messages& messages_;
  State& state_;
  LineWriter& lines_;
  HeaderWriter& header_;
  Numbering& numbering_;
  Totals* totals_;
  data::NetworkStatus* status_;
  AutoDocSettings settings_;
  AutoDocProgram* dout_ = nullptr;
  LinesPage page_;
  bool mark_held_ = false;
  std::function<bool()> doccurent_;
  std::unique_ptr<AutoDocContext> ctx_;
};

// The file-taking step dcompr: (target folder, lfrom, program, no screen) -> ok.
using Dcompr = std::function<bool(const std::string& target, const std::string& lfrom,
                                  const std::string& program, bool noscreen)>;

// A query of the catalogue qrys: its row's columns by lower-case name.
struct TrautQuery {
  std::map<std::string, rt::Value> row;
};

// traut_query: the row of qrys.dbf in `relvodir` whose trimmed `name` is the upper-cased
// kind's program name (reva_a), else the one named after the program it calls (REVA_); the
// configuration messages (1) without the catalogue and (2) without either row, and nullopt then.
// The open tables and the selected area are as they were.
std::optional<TrautQuery> traut_query(rt::Session& session, lib::Messages& messages,
                                      const std::string& relvodir, std::string_view program);

struct SlactionInput {
  std::string fetrqry;   // the program's full name
  bool dcompr = false;   // the kind takes a file first (fetr.dcompr)
  std::string lfrom;     // where it takes it from
  std::string relvodir;  // querys/traut/ under the program root
  std::string traut_alias = "traut";
  bool document_has_lines = false;  // the document in entry already has lines
  // Fills traut from the kind's query once it was found; false stops the step (the reason
  // shown by it). None: traut is expected to hold the rows already.
  std::function<bool(const TrautQuery&)> run_query = {};
};

// slaction: the number of rows of traut not marked deleted, or -1 when the step stopped
// (the reason shown).
rt::Result<int> slaction(rt::Session& session, lib::Messages& messages, AutoDocRegistry& registry,
                         AutoDocContext& ctx, const SlactionInput& in, const Dcompr& dcompr);

// ctraut: traut of `folder` emptied (made when missing) and open under `alias`.
rt::Status ctraut(rt::Session& session, const std::string& folder,
                  const std::string& alias = "traut");
// countraut: rows of `alias` not marked deleted; 0 when it is not open.
int countraut(rt::Session& session, const std::string& alias = "traut");

// wtrana's total line: date + " TOTAL: " + the total with 2 decimals (at most 10 characters),
// centred in 43; cleartotal(): 43 blanks.
std::string wtrana_total(const std::string& date_text, const rt::Decimal& total);
std::string wtrana_cleartotal();

inline constexpr std::string_view kEroareConfigurare1 = "Eroare de configurare (1).. ";
inline constexpr std::string_view kEroareConfigurare2 = "Eroare de configurare (2) .. ";
inline constexpr std::string_view kDocumentulExista = "Documentul deja exista!";
inline constexpr std::string_view kNuExistaDate = "Nu exista date..";

}  // namespace trans
