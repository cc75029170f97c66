// trans::EntryProgram: the document-entry session (`comtranz`, the toolbar's "Tranzactii"):
// the start values the invoice driver and the flows read, the objects made before the window
// and released when it closes, and the kinds' transaction objects `o_<kind>` made during it.
//
// - start(): `chmx` 0, `rad_rad` and `rad_cnota` false, `rad_glob` 0, then the values of
//   wrad.mem of the data folder when it exists (a damaged file is said, naming it, and the
//   defaults stay); `mxpfa` from the print configuration, `dsc_i` from the firm's setting;
//   the flow pages' object (`pgtrd` and `pgft`, one object) and, with `mobilscan`, the
//   scanner object `sd` are made.
// - comtranz(window): start, the window (which returns when the user leaves), then end();
//   end() releases every `o_<kind>`, then `sd` and the flow pages, on every path.
// The window itself belongs to the form; this is logic only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/value/date.h"
#include "runtime/value/decimal.h"
#include "transactions/document_writer/flow_frames.h"

namespace trans {

// Values set at the start of document entry.
struct EntryValues {
  rt::Decimal chmx;         // highest receipt number
  bool rad_rad = false;     // markup restriction on the document total
  bool rad_cnota = false;   // the restriction asks for a note
  rt::Decimal rad_glob;     // minimum markup percent of a document
  int mxpfa = 0;            // positions of the invoice form
  bool dsc_i = false;       // the client's discount is included in the prices
  const rt::Date zdt = {};  // the empty date
};

// The scanner object of the mobile scanning (`sd`).
class ScanDevice {
 public:
  virtual ~ScanDevice() = default;
};

// A kind's transaction object (`o_<kind>`).
class KindObject {
 public:
  virtual ~KindObject() = default;
};

struct EntrySettings {
  std::string dpath;  // the data folder
  bool mobilscan = false;
  bool dsc_i = false;                           // the firm's setting
  std::function<rt::Result<int>()> mxpfa = {};  // positions of "FA" in the print configuration
  std::function<std::unique_ptr<FlowFrames>()> make_frames = {};
  std::function<std::unique_ptr<ScanDevice>()> make_sd = {};
};

class EntryProgram {
 public:
  EntryProgram(lib::Messages& messages, EntrySettings settings);
  ~EntryProgram();
  EntryProgram(const EntryProgram&) = delete;
  EntryProgram& operator=(const EntryProgram&) = delete;

  rt::Status start();
  void end();
  rt::Status comtranz(const std::function<void(EntryProgram&)>& window);

  EntryValues& values() { return values_; }
  // pgtrd and pgft (null before start or after end).
  FlowFrames* pgtrd() { return frames_.get(); }
  FlowFrames* pgft() { return frames_.get(); }
  ScanDevice* sd() { return sd_.get(); }
  // o_<kind>: made by `make` the first time a kind asks for it.
  KindObject& kind_object(const std::string& kind,
                          const std::function<std::unique_ptr<KindObject>()>& make);
  size_t kind_objects() const { return kinds_.size(); }

 private:
  lib::Messages& messages_;
  EntrySettings settings_;
  EntryValues values_;
  std::unique_ptr<FlowFrames> frames_;
  std::unique_ptr<ScanDevice> sd_;
  std::map<std::string, std::unique_ptr<KindObject>> kinds_;
};

}  // namespace trans
