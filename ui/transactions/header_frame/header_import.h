// ui::HeaderImport and ui::RelvoImport: the "IMPORT" buttons of the document header pages,
// which take the lines of a new document from a query of the companion query program and
// hand them to the automatic-lines page, and the older "relvo" button of the internal-receipt
// page. Each is made with its page's number and reaches the page through ui::ImportPage.
//
// - Queries, by page: 1 "pgftr_re", 3 "pgftr_cc", 6 "pgftr_ti", 8 "pgftr_fc", 9 "pgftr_cf",
//   11 "pgftr_rx"; a query the settings object lacks is added, empty, with its own file
//   "bv_" + name + ".xml" of the firm folder (shell::Bv::add_child).
// - A click (press): refused during a correction ("Operatie nepermisa in timpul corectiei");
//   otherwise the companion button's run and check (ui::CmdImport), the page's own check, the
//   hand-over, and in every case the page's focus (import_focus).
// - Page checks after the class's one: page 3 takes the client when every row names one
//   existing client (`dest`), and a `nota` into the short note, or into the long note when the
//   short one is written; its hand-over first makes `cdcliw_` the page's automatic program.
//   Page 6 runs the "dcompr" step of the automatic program that fetrqry names, through the
//   engine's registry: it passes only when that step sets the engine's ok flag. Page 8 hands
//   the result to `copy_ordered` (the header frame's copy of the ordered rows into traut).
// - RelvoImport: runs only while the page's relvo_cf holds, the same run and "dcompr" step,
//   keeps the rows without an article, and opens its settings for user level 1 exactly.
#pragma once

#include <functional>
#include <string>

#include "output/autoitx.h"
#include "output/dorelvo.h"
#include "runtime/value/decimal.h"
#include "transactions/auto_docs/auto_docs.h"
#include "ui/result/companion_button.h"

namespace ui {

// Where the focus goes after a click of a page's import button.
enum class ImportFocus {
  OneLineNote,       // the one-line note box
  ThreeContentNote,  // the three-content note box
  ShortNoteEdit,     // the short-note edit box
};

// The header pages that carry an "IMPORT" button: 1, 3, 6, 8, 9, 11.
bool has_import_button(int page);
// The page's query: "pgftr_" + its caption; empty for a page without the button.
std::string import_query(int page);
ImportFocus import_focus(int page);

// What the enabled state of the buttons depends on.
struct ImportEnabling {
  bool lnou = false;            // the document is new
  bool kor = false;             // a correction is under way
  bool ccautomat = false;       // the header frame's automatic mode
  bool firm_ccautomat = false;  // the firm's flag ccautomat
  bool use_cstoc = false;       // the feature flag use_cstoc
  std::string fldo;             // the document form
};
// The "IMPORT" button's enabled state after the page's activation.
bool import_enabled(int page, const ImportEnabling& e);
// The older button of page 6.
bool relvo_enabled(const ImportEnabling& e);
// relvo_cf of the header frame: the program is installed, the document new and not corrected.
bool relvo_cf(bool installed, const ImportEnabling& e);

// The page's fields that the buttons reach.
class ImportPage {
 public:
  virtual ~ImportPage() = default;
  virtual bool correction() const = 0;  // a correction is under way (kor)
  // Takes the client of that code into the header as a pick does (rdclflds); false when there
  // is no such client.
  virtual bool take_client(const rt::Decimal& code) = 0;
  virtual std::string short_note() const = 0;
  virtual void set_short_note(const std::string& text) = 0;
  virtual std::string long_note() const = 0;
  virtual void set_long_note(const std::string& text) = 0;
  virtual void refresh() {}
  // The lines page frame's automatic program (fetrqry).
  virtual std::string fetrqry() const = 0;
  virtual void set_fetrqry(const std::string& name) = 0;
  // What the automatic program runs with; null when the page has no engine.
  virtual trans::AutoDocContext* auto_context() = 0;
  // The lines page frame switches to its automatic-lines page and shows the result there.
  virtual void show_import(const ImportHandover& handover) = 0;
  virtual void focus(ImportFocus where) = 0;
  // The header frame's relvo_cf (the older button of page 6).
  virtual bool relvo_cf() const { return false; }
};

// Page 8: the header frame's copy of the result's ordered rows into the automatic page's work
// table; false fails the check.
using OrderedRowsCopy = std::function<bool(rt::WorkArea& result)>;

class HeaderImport : public CmdImport {
 public:
  HeaderImport(RelvoContext& context, int page, ImportPage& fields,
               trans::AutoDocRegistry* registry = nullptr, OrderedRowsCopy copy_ordered = {});

  int page() const { return page_; }
  // A click: refused during a correction, else the run, the checks and the hand-over.
  void press();
  // Before the button takes the focus: refused, with the message, during a correction.
  bool admit() { return when(fields_.correction()); }
  bool in_correction() const { return fields_.correction(); }
  // What the client-order check found: the first row's `dest` and the number of distinct ones.
  const rt::Decimal& dest() const { return dest_; }
  int cn() const { return cn_; }

 protected:
  bool verif() override;
  void action() override;
  void afterclick() override;

 private:
  bool client_order_check();

  int page_;
  ImportPage& fields_;
  trans::AutoDocRegistry* registry_;
  OrderedRowsCopy copy_ordered_;
  rt::Decimal dest_;
  int cn_ = 0;
};

// The older import button of page 6 (caption "relvo").
class RelvoImport : public CmdRelvo {
 public:
  RelvoImport(RelvoContext& context, ImportPage& fields, trans::AutoDocRegistry& registry,
              std::function<void(const ImportHandover&)> on_import);

  void click() override;
  // The settings for user level 1 exactly; otherwise "Operatia necesita nivel de utilizator 1".
  void right_click(const std::function<void(shell::BvChild&)>& open_settings);

 private:
  ImportPage& fields_;
  trans::AutoDocRegistry& registry_;
  std::function<void(const ImportHandover&)> on_import_;
};

// The automatic program that fetrqry names run with "dcompr": true when it set the engine's
// ok flag.
bool run_dcompr(trans::AutoDocRegistry& registry, ImportPage& fields, lib::Messages& messages);

// The run of the buttons through output::dorelvo, waited for in `wait`.
std::function<bool(const RelvoRun&)> dorelvo_run(RelvoContext& context, output::Autoitx& autoitx,
                                                 output::ProgramWait& wait);

}  // namespace ui
