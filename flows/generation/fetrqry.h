// flows::FETRQRY: the base of the programs that make a document (the target) out of one source
// document chosen on a document-flow page. A generator is a class on FETRQRY, a source query
// (a GenerationAdapter with bound parameters) and a detail window (detail_family.h).
//
// The engine drives it through trans::AutoDocProgram::action:
// - "addfsd1" (ADDFSD1): may the source be used (addfsd1ok 'true'; 'doccurent': yes while lines
//   are added to the document shown, else by level; otherwise by level: the chain's highest
//   level below the target's); chkfirstkey lets the flow object take the number as its first
//   key; refused: "Documentul sursa a fost deja folosit." on the status line; allowed: the lines
//   page's detaliiadd, else DETALIIOK. The answer keeps the mark "ADAUGARE DOCUMENT NOU", which
//   URM2 releases.
// - "addfsd2" (ADDFSD2): source and target linked in the chain through linking.h (server or
//   local), the header's link taken into the state (and, on the server, into the target's
//   header), the flow page refreshed.
// - "urm" (URM): one URM1 per row of the work table that is not marked deleted, in table
//   order, then URM2. URM1 writes the row's line through the engine's line writer
//   (AutoDocContext::save: the stock step first, the line only when it passed) and gives back
//   the outcome; URM gathers them and answers a success only when no line was refused.
//   The mark this run took is held by a guard from the start of URM and released on every
//   path, an exception of URM1 or a work table that SEL could not fill included.
// - "detalii" (DTBROW): the detail window, captioned "DETALII | rx-FE-15"; every other action
//   does nothing.
// sel (SEL) is no action: the flow page's lookup calls it directly.
//
// Promises: the source's kind, form and number go to the query as bound parameters (the
// variables ft01, fd01, nd01, fetr, fldo, nrdo of the Variables port), never as text.
// A generator object lives as long as the lines page frame's pgtrd; it must not outlive the
// services it was given.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/network/network_status.h"
#include "data/sql/connection/sqs.h"
#include "flows/dflow.h"
#include "flows/generation/error_rules.h"
#include "flows/generation/generation_adapter.h"
#include "flows/pgtrd.h"
#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "transactions/auto_docs/auto_docs.h"
#include "transactions/document_writer/totals.h"

namespace flows {

class FETRQRY;

// The detail window of a generator (ui/flows); DTBROW shows it modal.
struct DetailWindowSetup {
  std::string caption;  // "DETALII | rx-FE-15"
  std::string type;     // the generator's dtform_type
  std::string cfq;      // the generator's name inside pgtrd
  std::string form_class;
};
class DetailWindows {
 public:
  virtual ~DetailWindows() = default;
  virtual void show(FETRQRY& generator, const DetailWindowSetup& setup) = 0;
};

// A message box of a rule on the detail window (EDBX_REFR).
struct EdbxBox {
  std::string key;     // the rule; its next and filter buttons run NEXT / FILT of it
  std::string title;   // key + "=" + cn
  std::string text;    // the rule's descr
  bool error = false;  // type 'e': the title in RGB(0,144,244)
};

// The thermometer of URM.
class Thermometer {
 public:
  virtual ~Thermometer() = default;
  virtual void start(std::string_view caption, int steps) = 0;
  virtual void advance(int done) = 0;
  virtual void complete() = 0;
};

// Memory variables the generator publishes for the engine and for the query's parameters.
class Variables {
 public:
  virtual ~Variables() = default;
  virtual void set(std::string_view name, rt::Value value) = 0;
};

struct GenerationServices {
  rt::Session& session;
  lib::Messages& messages;
  Variables& vars;
  sql::SQS* sqs = nullptr;                // the SQL back end; null on local tables
  data::NetworkStatus* status = nullptr;  // the data folder's network mark
  std::string dpath = {};                 // the data folder
  std::string vzresodir = {};             // the session folder ('private' work tables)
  trans::Totals* totals = nullptr;        // calcvt of the target
  Dflow* dflw = nullptr;                  // the key object of the active flow page
  DetailWindows* windows = nullptr;
  Thermometer* thermometer = nullptr;
  std::function<bool()> doccurent = {};   // lines are added to the document shown
  std::function<bool()> detaliiadd = {};  // the lines page's detail window confirmed them
  std::function<void()> refresh_flow_page = {};
  std::string line_alias = "tran";
};

// The outcome of one URM1.
enum class LineOutcome { None, Written, Refused };
struct Urm1Result {
  LineOutcome outcome = LineOutcome::None;
  std::string message;  // why it was refused
};

// What URM wrote.
struct UrmResult {
  int written = 0;
  int refused = 0;
  std::string message;  // the first refusal's reason
  bool ok() const { return refused == 0; }
};

class FETRQRY : public DocumentGenerator, public trans::AutoDocProgram {
 public:
  FETRQRY(GenerationServices services, std::string name);
  ~FETRQRY() override;

  // The generator's name inside pgtrd ("fc2rx", "rx2re").
  const std::string& name() const { return name_; }

  bool chkfirstkey = false;
  std::string addfsd1ok = "true";
  std::string cali = "traut";
  std::string dtform_type = "private";
  std::string dtform_title = "DETALII ";
  std::string dtform_class = "cdet_";
  bool use_thrm = true;
  std::string urm1type = "scan/ifm";
  bool use_errs = false;
  bool use_edbx = false;
  std::string rgfile;
  ErrorRules errors;
  bool ok = false;  // the engine's ok of the current step
  std::string ft01, fd01;
  int64_t nd01 = 0;

  trans::AutoResult action(std::string_view action, trans::AutoDocContext& ctx) override;

  // SEL: the work table filled from the source; false when the query failed (shown) and the
  // work table is then empty or absent.
  virtual bool SEL(const std::string& fetr, const std::string& fldo, int64_t nrdo);
  UrmResult URM(trans::AutoDocContext& ctx);
  // A generator's own end of the writing calls the base's after its own step.
  virtual void URM2(trans::AutoDocContext& ctx);
  bool ADDFSD1(trans::AutoDocContext& ctx);
  rt::Status ADDFSD2(trans::AutoDocContext& ctx);
  bool DETALIIOK();
  void DTBROW(std::string_view act = {});
  // IERRORS: the base empties the rules; a generator adds its own after calling it.
  virtual void IERRORS() { errors.clear(); }
  rt::Status ERR_REFR();
  std::string EDBX_FLT() const { return errors.flt(); }
  // EDBX_REFR: ERR_REFR, the work table's filter cleared, and the boxes of the rules with
  // toedb and rows, in order; none without use_edbx.
  std::vector<EdbxBox> EDBX_REFR();
  rt::Status NEXT(std::string_view key);
  rt::Status FILT(std::string_view key, bool checked);

  // The live adapter of a 'public' generator (null otherwise).
  GenerationAdapter* ca() { return ca_.get(); }
  // The work table, or null when it is not open.
  rt::WorkArea* work_table();
  GenerationServices& services() { return s_; }

 protected:
  // The source query's adapter (ca_class).
  virtual std::unique_ptr<GenerationAdapter> make_adapter() = 0;
  // URM1: one line from the current row of the work table; nothing in the base.
  virtual Urm1Result URM1(trans::AutoDocContext& ctx) {
    (void)ctx;
    return {};
  }
  // A line written through the engine's line writer, as URM1's outcome.
  static Urm1Result save_line(trans::AutoDocContext& ctx);

 private:
  class MarkGuard;

  GenerationServices s_;
  std::string name_;
  std::unique_ptr<GenerationAdapter> ca_;
  bool mark_taken_ = false;  // the engine took the mark for this document (addfsd1 came)
};

// The module entry of a generator that lives in pgtrd (fc2rx_ -> pgtrd.fc2rx): the engine's
// automatic program for its name, forwarding every action to that object; an action on a
// generator not made yet does nothing.
class GeneratorEntry : public trans::AutoDocProgram {
 public:
  GeneratorEntry(PGTRD& pgtrd, std::string name) : pgtrd_(pgtrd), name_(std::move(name)) {}
  trans::AutoResult action(std::string_view action, trans::AutoDocContext& ctx) override;
  // The object, or null.
  FETRQRY* generator() const;

 private:
  PGTRD& pgtrd_;
  std::string name_;  // "fc2rx" or "rx2re"
};

inline constexpr std::string_view kAdaugare = "adaugare..";
inline constexpr std::string_view kDetaliiSep = " | ";

}  // namespace flows
