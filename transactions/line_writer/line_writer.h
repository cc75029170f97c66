// trans::LineWriter: the one path that saves, changes and deletes a document line with its
// stock, on local tables.
//
// Save (save()):
//   1. USTS: another station's exclusive mark (upper case) in the data folder's network status
//      refuses the line with the mark + " la : " + station [+ "/" + slot] + " blocheaza
//      fisierele!"; in variant "ik" with the recipes online the materials' folder too, then
//      "Operatia nu s-a efectuat.".
//   2. cantv: a quantity above 9999999.999 is refused; for rer, vr, tr with a quantity not below
//      0 the recipe check (Hooks::vstm) answers; outside a correction the estimated cost and
//      margin are shown; cver is set.
//   3. An issue without a stock row of its key (kinds other than re, rp, ti, vr, tr, cc, cf,
//      cf_, fc, rx; rer too on a document that has lines; not on the first line of an
//      automatic kind) asks Hooks::qmatnou(0); false refuses "Nu s-a inregistrat tranzactia.".
//   4. The first line of a new document holds the mark "ADAUGARE DOCUMENT NOU" through the
//      number and header steps and the record, and releases it on every path.
//   5. The stock step (Stock::actstoc), then the record: ifmu gives the line its number; a
//      transfer's receiving half gets the same number, its place the destination. Both halves
//      are written under the line table's file lock, so that no other station changes or
//      deletes the issuing half while its receiving half is still to come.
//   6. The after-line steps; the buffer warehouse's marker tamponok.mem of the data folder is
//      deleted when the kind's row has tampon; RESMAFTU.
// Change (change()): the old records' stock taken back, the new line's applied (two keys when
// the key changed), then the record(s) rewritten. Delete (remove()): the stock taken back, then
// each record (both halves of a transfer) keeps its kind in capitals and is marked deleted.
//
// On the SQL back end (set_server) the server's triggers move stock: no stock statement is
// sent, ever. A save runs the checks above and the settlement step, then inserts the line
// once (a transfer with its two-letter kind; the triggers write its receiving half) through
// ifm1, the server numbering `No`; a change is one UPDATE of that row (its old values read
// just before under the row's lock, SELECT ... FOR UPDATE), a delete one DELETE
// (the triggers give the stock back and drop the header with the last line). Values travel
// bound. Each save, change or delete is one transaction on the link's connection (ServerSave):
// a new document's header, the line with the stock its triggers move, the settlement, the
// totals and the header rewrite are committed together, after the steps and before the mark
// of a new document goes; a refusal, an error or a lost connection leaves none of them. A
// transfer's receiving half, which the triggers write into tran_tsi, is part of the same
// transaction.
//
// Locally a save, change or delete is one step of a LineIntent (the line table's `.itl` mark in
// the data folder), begun before the first stock move and ended once the line's records are
// written: a station killed in between leaves the step, and the next stock move of any station
// (or settle()) takes it back whole, each stock row by the moves that reached it and the line
// records as they were (a save's new records marked removed, as a refused line's are). The
// steps after the line (the header's totals rewritten) are part of it: the repair puts the
// header's totals back as they were before the step.
//
// A refusal writes and moves nothing. When a record write fails after the stock step (a lock
// not had, a full disk), the stock moved is taken back before the error is returned. Each call
// answers a LineResult; nothing is kept in a global flag.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/network/network_status.h"
#include "data/sql/catalogue/vztru.h"
#include "data/sql/commands/ocmd.h"
#include "data/sql/connection/sqs.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/odbc/pass_through.h"
#include "runtime/session/session.h"
#include "transactions/document/document_state.h"
#include "transactions/document/kinds.h"
#include "transactions/line_writer/stock.h"
#include "transactions/line_writer/table_locks.h"

namespace trans {

struct LineResult {
  bool written = false;
  std::string message;  // why it was refused, or the error
  StockJournal moved;   // the stock moves that stand
  int no = 0;           // the line number written
  bool added = false;   // the line is a new one (saved), not a line changed or removed
};

// The result of a writer of many lines.
struct WriteResult {
  int written = 0;
  int refused = 0;
  std::vector<std::pair<size_t, std::string>> refusals;  // line index, message
  void add(size_t index, const LineResult& r);
};

// The local header record whose totals the steps after a line rewrite.
struct StepHeader {
  std::string alias;
  int32_t recno = 0;
  std::vector<std::string> fields;  // the totals' fields
};

// The steps that other parts of the engine fill; each default lets the line through.
class Hooks {
 public:
  // Locally, the header a line's step puts back with the line when it is taken back (none:
  // no header).
  virtual rt::Result<std::optional<StepHeader>> step_header(State&) {
    return std::optional<StepHeader>();
  }
  virtual ~Hooks() = default;
  // The recipe quantity check of rer, vr, tr.
  virtual bool vstm(State&) { return true; }
  // The quick article definition asked before an issue without a stock row.
  virtual bool qmatnou(State&, int) { return true; }
  // The number and header steps of a new document's first line.
  virtual rt::Result<bool> new_document(State&) { return true; }
  // The steps after a line was recorded (header rewrite, totals, last number).
  virtual rt::Result<bool> after_line(State&) { return true; }
  // The first line of a new document was refused after new_document: what it wrote goes.
  virtual void first_line_refused(State&) {}
  // Before the stock step of a line being saved (the recipe consumption); false refuses it.
  virtual rt::Result<bool> before_stock(State&) { return true; }
  // A line before_stock let through was not recorded after all: what it did is taken back.
  virtual void line_not_recorded(State&) {}
  // On the server, right after the line's row went in as number `no` (`old` null) or was
  // rewritten (`old`: the line as it was before the change), before after_line: the steps that
  // stand or fall with the row (the settlement). False or an error: they have taken back what
  // they moved, and the writer takes the row back and refuses the line with `refusal` (or the
  // error).
  virtual rt::Result<bool> line_in(State&, int /*no*/, const Line* /*old*/,
                                   std::string& /*refusal*/) {
    return true;
  }
};

struct WriterSettings {
  std::string dpath;            // the data folder
  std::string mpath;            // the materials' data folder (variant "ik" online)
  bool recipes_online = false;  // variant "ik" consumes the recipes online
  std::string line_alias = "tran";
  std::string line_tag = "ffn";  // document key + line number (the key macro tnk)
  KindRow kind_row;              // the kind's row
  std::chrono::milliseconds lock_wait = std::chrono::seconds(10);  // for the line table's lock
  // Local steps leave their LineIntent; off only where a benchmark measures what it costs.
  bool intents = true;
};

class ServerSave;

// The server link of the SQL back end.
struct ServerLink {
  sql::CommandEnv& env;
  sql::SQS& sqs;
  const sql::Vztru& catalogue;
  // Runs after a save's server transaction committed: the caller reads again the rows it keeps
  // of what the save moved (the stock its lookups show). None: nothing to read again.
  std::function<void()> committed = {};
};

class LineWriter {
 public:
  LineWriter(rt::Session& session, lib::Messages& messages, State& state, Stock& stock,
             data::NetworkStatus* status, WriterSettings settings);
  ~LineWriter();
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  void set_hooks(Hooks* hooks) { hooks_ = hooks ? hooks : &default_hooks_; }
  // The SQL back end on (null: local tables).
  void set_server(ServerLink* server) { server_ = server; }
  WriterSettings& settings() { return settings_; }
  // On the server, a column of the line that the state does not hold (a currency line page's
  // price `tran.pret`): the line page's value of it; none by default.
  std::function<std::optional<rt::Value>(std::string_view column)> page_value = {};
  // The server's table of the current document's lines: under the line alias tran, the kind's
  // own line table (an order's lines are in ctran).
  std::string server_lines() const;

  // The current line of the state saved into the current document.
  LineResult save();
  // The next local save numbers its line `no` when the document has no line of that number
  // yet (else the next free number, as always); it holds for that save only. The server
  // numbers its lines itself.
  void want_number(int no) { wanted_no_ = no; }
  // The line at `recno` of the line table (the issuing half of a transfer) rewritten with
  // the current line's values; on the server `recno` is the line's `No`.
  LineResult change(int32_t recno);
  // The line at `recno` (on the server: `No`) deleted.
  LineResult remove(int32_t recno);
  // The line the current document's last save wrote as number `no` taken back whole, for a
  // caller whose own step after the save failed: its records removed and its stock back (as
  // remove() does), then what the steps before its stock did (Hooks::line_not_recorded).
  LineResult take_back(int no);
  // The line at `recno` read into the state's line (its kind and every line variable the
  // record has), for an edit that changes some of them.
  rt::Status load(int32_t recno);
  // The quantity of the line at `recno` changed to `cant` (the grid's writable quantity):
  // the line is loaded, its quantity set and the line changed.
  LineResult edit_quantity(int32_t recno, const rt::Decimal& cant);
  // Each line saved in turn.
  WriteResult save_all(const std::vector<Line>& lines);
  // The steps other stations left unfinished taken back now (the first stock move does it
  // too), for a station that opens the tables.
  rt::Status settle();

  // USTS: true when the line is refused (the message shown).
  bool USTS();
  // cantv: whether the quantity is accepted.
  bool cantv();

 private:
  struct Half {
    int32_t recno = 0;
    Line line;  // its key fields, kind and quantity
  };
  // The records of the line at `recno` read under their record locks, which `locks` keeps
  // until the caller is done, so that two stations changing one line never both take its old
  // stock back.
  rt::Result<std::vector<Half>> halves_at(int32_t recno,
                                          std::vector<std::unique_ptr<RecordLock>>& locks);
  // The same, after the steps of stations that are gone were repaired.
  rt::Result<std::vector<Half>> settled_halves(int32_t recno,
                                               std::vector<std::unique_ptr<RecordLock>>& locks);
  rt::Result<rt::NameValues> record_values(const Line& l, bool receiving) const;
  rt::Status append_receiving(int no);
  rt::Status rewrite(const Half& h, const rt::NameValues& values);
  rt::Status mark_removed(const Half& h);
  rt::Result<bool> reverse(const std::vector<Half>& halves, StockJournal& journal);
  // The mark of this writer's steps, opened at first use beside the line table.
  rt::Result<LineIntent*> intent();
  // A step begun: `halves` are the records a change or delete rewrites (null for a save).
  rt::Status begin_step(char op, const std::vector<Half>* halves);
  void end_step();
  // A dead station's step taken back (see above).
  rt::Status repair_step(LineStep& step, const std::function<rt::Status()>& note);
  rt::Status undo_move(IntentMove& m, const std::function<rt::Status()>& note);
  rt::Status restore_header(const LineStep& step);
  bool needs_qmatnou();

  // save() after the server transaction was begun (`tx`, with the document and line as they
  // were before; all null locally).
  LineResult save_steps(ServerSave* tx, const Document* doc = nullptr, const Line* line = nullptr);
  // The server transaction of a written line committed; a line not written, or a commit that
  // fails, rolls it back whole and the state's document and line are what they were (`doc`,
  // `line`).
  LineResult committed(LineResult r, ServerSave& tx, const Document& doc, const Line& line);
  // The stock step and the record of save(), after its checks and the mark.
  LineResult save_recorded();
  std::string line_kind() const;
  LineResult refuse(std::string message);
  // A server save refused because its connection broke: said so, with the document and the line
  // as they were before it (the server kept nothing of it).
  LineResult lost_on_server(LineResult r, const Document& doc, const Line& line);
  void after_record();
  // A line recorded as line `no`: the after-line steps run; a saved or changed line also
  // invalidates the buffer warehouse's marker, and a saved one ends the document's first line
  // and clears the line (RESMAFTU).
  enum class Recorded { Saved, Changed, Removed };
  LineResult recorded(LineResult r, int no, Recorded what);
  bool blocked_by_other(const std::string& folder, std::string& text);
  // The server paths.
  LineResult record_on_server(LineResult r);
  LineResult change_on_server(int32_t no);
  LineResult remove_on_server(int32_t no);
  rt::Result<bool> server_has_row();
  rt::Result<rt::odbc::ExecResult> server_exec(const std::string& sql,
                                               const std::vector<rt::Value>& values);

  rt::Session& session_;
  lib::Messages& messages_;
  State& state_;
  Stock& stock_;
  data::NetworkStatus* status_;
  WriterSettings settings_;
  Hooks default_hooks_;
  Hooks* hooks_ = &default_hooks_;
  int wanted_no_ = 0;  // want_number() of the next save
  ServerLink* server_ = nullptr;
  std::unique_ptr<LineIntent> intent_;
};

// Texts of the line writer.
inline constexpr std::string_view kNuSaInregistrat = "Nu s-a inregistrat tranzactia.";
inline constexpr std::string_view kOperatiaNu = "Operatia nu s-a efectuat.";
// A save on the server whose connection broke: the server took its transaction back whole.
inline constexpr std::string_view kLegaturaServerPierduta =
    "Legatura cu serverul s-a intrerupt: linia nu a fost salvata si nimic din ea nu a ramas pe "
    "server. Cand serverul raspunde din nou, apasati din nou Adauga.";
inline constexpr std::string_view kCantitatePreaMare = "Cantitatea depaseste 9999999.999!";
inline constexpr std::string_view kAdaugareDocumentNou = "ADAUGARE DOCUMENT NOU";

}  // namespace trans
