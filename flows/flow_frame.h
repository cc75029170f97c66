// flows::FlowFrame: the document-flow frame of the document window (`pgdflow`) without a
// screen: six pages without tabs, each with its controls and its key object (`dflw1`), the
// enabled states, the lookup filters, the pick decision and the texts that tell a new document
// where it came from. The Qt pages only bind it.
//
// - Every control's level is the value of the last character of its name: a digit gives its
//   value, a letter 0 (`nr2`, `Shp12`: 2; `CmdNou`: 0).
// - setenabled: page 1 enables every control but its arrow button exactly while its level is
//   not above the level of the document being entered; page 3 the same for all its controls;
//   page 5 its "Manual"/"Revert" button; pages 2, 4 and 6 are left alone. The document window
//   adds to page 1: boxes 3 for a sale or sale return in form `fa`, and with `cdof2faav` boxes 1
//   only for hand-over notes, boxes 2 only for sales and sale returns, boxes 3 never for
//   hand-over notes.
// - setcwhere: the lookups' filter as a text with ?p0, ?p1 ... and its bound values (the
//   client, the supplier and page 2's chain key are never written into the text).
// - The pick on pages 1 and 3 (kbrex): a row is taken as a source while the box is not at the
//   document's own level and the row's chain has not reached it (on page 1 a preparation list
//   never becomes an invoice here); a source is handed to the page's pick handler, through the
//   highest document of its chain, and the lines page shows the proposed lines under the
//   source's note; otherwise the chain is only shown. On the document window page 1's box 3 and
//   page 2 open the chosen document instead.
// - nota(l): "cf." + the form and the number/date of level l, "+cf." + the source key on page
//   6 (and page 4 in the current-document mode), "tran.automat" for any other level.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "flows/dflow.h"
#include "lib/messages/messages.h"
#include "runtime/value/date.h"
#include "runtime/value/settings.h"
#include "runtime/value/value.h"

namespace flows {

// The firm's flags the frame reads, and what the document window tells it of the firm.
struct FlowFrameSettings {
  bool avdflow = false;         // hand-over notes take part in the client chain
  bool pgdflow_cliall = false;  // the offer and order lookups list every client's documents
  bool pgdflow_furall = true;   // the receipt lookups list every supplier's documents
  bool cdof2faav = false;       // orders go to invoices or hand-over notes by their own boxes
  bool mobilscan = false;       // mobile scanning
  bool bravon = false;          // receipts priced from primary receipts
  bool has_rx = false;          // the kinds table holds the external receipt `rx`
  bool server = false;          // the SQL back end
  std::string pvar;             // the program variant letters
};

enum class FlowControlKind {
  Frame,          // a shape
  Label,          // a fixed caption
  LookupBox,      // a box of the lookup kit naming a flow lookup
  Display,        // a box bound to a key-object property
  ReadOnly,       // a read-only display
  LabelBox,       // the label of the level-4 document's form
  Button,         // a command button with a caption
  PictureButton,  // an arrow button between pages
};

struct FlowControl {
  std::string_view name;
  FlowControlKind kind;
  std::string_view text;    // caption, or the key-object property the box shows
  std::string_view lookup;  // lookup boxes: the lookup form
  std::string_view status;  // status text
};

// The controls of a page (1 to 6), in the order they stand; empty for another page.
std::span<const FlowControl> flow_controls(int page);
const FlowControl* flow_control(int page, std::string_view name);
// The level of a control: the value of the last character of its name.
int control_level(std::string_view name);
inline bool is_command(FlowControlKind k) {
  return k == FlowControlKind::Button || k == FlowControlKind::PictureButton;
}

// Whether the document window shows the frame for a kind, and the page it shows for a kind
// (`current` when the kind leaves the page as it is).
bool frame_shown(std::string_view kind, const FlowFrameSettings& settings);
int frame_page(std::string_view kind, int current, const FlowFrameSettings& settings);
// The page an arrow button of a page goes to for the kind; 0 for none.
int arrow_target(int page, std::string_view button, std::string_view kind);

// The state of a control that a rule sets; a rule leaves the controls it does not name.
struct ControlState {
  std::optional<bool> enabled;
  std::optional<std::string> caption, tooltip;
};
using ControlStates = std::map<std::string, ControlState, std::less<>>;

// What setenabled and the document window's button rules look at.
struct FrameDocument {
  std::string fetr, fldo;  // kind and form of the document being entered
  int level = 0;           // its level on the page (Dflow::level)
  bool first = true;       // not yet saved
  int trand = 1;           // the lines page shown
};

// setenabled of a page with the document window's additions to page 1.
ControlStates setenabled(int page, const FrameDocument& doc, const FlowFrameSettings& settings);
// The buttons the document window sets from `first` and the back end, on every page.
std::map<int, ControlStates> button_states(const FrameDocument& doc,
                                           const FlowFrameSettings& settings);
// Page 5's activation: without mobile scanning its label and scan-type box are disabled.
ControlStates page5_activation(const FlowFrameSettings& settings);

// A lookup's filter: "and " + conditions with ?p0, ?p1 ... for `values`; every condition is an
// equality of a header field (page 2's chain fields prefixed "fd.") with a constant of the
// frame or a bound value.
struct FlowCondition {
  std::string field;
  rt::Value value;
  bool bound = false;
};
struct FlowFilter {
  std::string text;
  std::vector<rt::Value> values;
  std::vector<FlowCondition> conditions;
  void add(std::string field, rt::Value value, bool bound);
};
// What setcwhere binds.
struct FilterInput {
  std::string fetr;            // the kind being entered
  int64_t ccod = 0;            // the current client
  int64_t fucod = 0;           // the current supplier
  const Dflow* key = nullptr;  // page 2: the page's key object (kft, kfd, knd)
};
// nullopt: the lookup keeps its own filter.
std::optional<FlowFilter> setcwhere(int page, int level, const FilterInput& in,
                                    const FlowFrameSettings& settings);

// The columns a flow lookup of a page shows besides kind, form, number, date and level: page 1
// the client's name and codes with `pgdflow_cliall`, page 2 the supplier's name, page 3 the
// supplier's name and code and the partner document with `pgdflow_furall`. Fields of the
// lookup's cursor (flow_lookup_rows.h) with their captions.
struct FlowColumn {
  std::string_view field, caption;
};
std::vector<FlowColumn> flow_extra_columns(int page, const FlowFrameSettings& settings);

// A row of a flow lookup as the pick reads it.
struct PickRow {
  std::string fetr, fldo;
  int64_t nrdo = 0;
  rt::Date data;
  std::optional<int> level;  // the row's chain level; empty when it has no chain
  int64_t dest = 0, surs = 0, acod = 0;
  int64_t nrdp = 0;
  rt::Date dtdp;
  std::string name;  // the partner's name (page 1 the client, pages 2 and 3 the supplier)
  Link doc() const { return {fetr, fldo, nrdo}; }
};

enum class PickOutcome {
  None,     // nothing happens
  Clear,    // the lookup was left on no row: the chain is cleared
  Propose,  // the row becomes the new document's source
  Show,     // the row's chain is only shown
  Open,     // the window opens the chosen document
};
// The decision of a pick in box `k` of a page while a document of `document_level` is
// entered. `window` says the document window's own rules hold (page 1's box 3 opens).
PickOutcome pick_decision(int page, int document_level, int k, const std::optional<PickRow>& row,
                          bool window = true);

// The first row kbri moves an empty box to: the first whose chain level is below the level of
// the document being entered (an empty level does not count as below); nullopt for none.
std::optional<size_t> kbri_row(const std::vector<PickRow>& rows, int document_level);

// What the frame does to the document window.
class FlowFormHost {
 public:
  virtual ~FlowFormHost() = default;
  virtual void set_fetrqry(const std::string& program) = 0;
  virtual void to_default_page() = 0;
  // trand := 2: the proposed-lines page with its title, not modified, not locked.
  virtual void show_proposed(const std::string& title) = 0;
  virtual void set_sql(bool on) = 0;
  virtual int64_t ccod() const = 0;
  virtual int64_t fucod() const = 0;
  virtual bool clichange(int64_t code) = 0;
  virtual bool furchange(int64_t code) = 0;
  virtual void set_acod(int64_t code) = 0;
  virtual void set_partner_document(int64_t nrdp, rt::Date dtdp) = 0;
  // fldo, nrdo := the document's form and number, and the window loads it (donrdov).
  virtual void open_document(const std::string& fldo, int64_t nrdo) = 0;
  // rd_txt: the chosen document's notes into notam / txt2 (mode 0, -1, 1, 2); nothing locally.
  virtual void rd_txt(const Link& doc, int mode) = 0;
};

// Who makes the proposed lines of a picked source: the page's automatic program, run with
// "sel" and the source key.
class PickHandler {
 public:
  virtual ~PickHandler() = default;
  virtual void sel(int page, const std::string& program, const std::string& source_key) = 0;
};

// Stands in for a page's program until it is built: it remembers the picks.
class RecordingPickHandler : public PickHandler {
 public:
  struct Call {
    int page;
    std::string program, key;
  };
  void sel(int page, const std::string& program, const std::string& source_key) override {
    calls.push_back({page, program, source_key});
  }
  std::vector<Call> calls;
};

// Page 2's comparison of supplier offers and verification of the supplier chain, each opened
// with the page's key object; the window reloads its document after a comparison, which is
// also given the offer being entered.
class SupplierFlowWindows {
 public:
  virtual ~SupplierFlowWindows() = default;
  virtual void compara(Dflow& key, const Link& entered) = 0;
  virtual void verifica(Dflow& key) = 0;
};

// The texts nota(l) reads besides the key object.
struct NoteInput {
  bool doccurent = false;  // the lines grid adds to the document shown
  std::string ft01, fd01, nd01;
  std::optional<std::string> scan_note;  // the scanner document's note, when it has one
};

class FlowFrame {
 public:
  FlowFrame(ChainSource& source, FlowFrameSettings settings, lib::Messages& messages);

  const FlowFrameSettings& settings() const { return settings_; }
  Dflow& key(int page) { return *keys_.at(static_cast<size_t>(page - 1)); }
  const Dflow& key(int page) const { return *keys_.at(static_cast<size_t>(page - 1)); }
  int activepage = 1;
  void set_handler(int page, PickHandler* handler);

  // The level of the document being entered on the active page.
  int document_level(const Entering& entering) const;

  // kbrex(k) of page 1 or 3 (and page 2's open), on that page made the active one; the outcome
  // taken. The proposed lines' title is nota of the source's level in the session's format.
  rt::Result<PickOutcome> kbrex(int page, int k, const std::optional<PickRow>& row,
                                const Entering& entering, FlowFormHost& host,
                                const rt::Settings& session);

  std::string nota(int l, const rt::Settings& session, const NoteInput& in = {}) const;

  static constexpr std::string_view kClientOff = "Cod cli [{}] inaccesabil!";

 private:
  FlowFrameSettings settings_;
  lib::Messages& messages_;
  std::array<std::unique_ptr<Dflow>, 6> keys_;
  std::array<PickHandler*, 6> handlers_{};
  RecordingPickHandler standin_;
};

}  // namespace flows
