// flows::CoutDet: the life of the issue detail window (cout_det) on its two hosts, without
// the window: how it opens over its environment (cout_det_env.h), what it sets up when
// created and first activated, the four phase settings it keeps per user, its refreshes, and
// its closing with the write-back into the requested lines. The window and its view model
// are reached through CoutDetWindow; the lots through CoutDetLots (dout on the class path,
// the candidate lots of of2_ on the procedure path); the automatic lines page through
// CoutDetPage.
//
// Entry points:
// - class path do("cshow" | "check"): the lots built when they are not (false when the
//   build fails or cout is not open), the lines typed since the build given their lots, the
//   environment opened; the lines deleted for want of stock mark the window modified at once;
//   "cshow" runs the window's Load and Activate (readwh) and leaves the environment open, "check"
//   closes it again. Answers whether it opened.
// - procedure path module("show" | "check"): the keyboard traps cleared and restored on every
//   way out; the lots built first when the caller's `mkcout` is false; the environment
//   opened; the form loaded (renamed "cout_det" + source kind + form) and created; "show"
//   runs the modal window, "check" totals it hidden and answers detok; the window closed
//   (destroy) and the environment closed before the answer.
//
// Phase settings (assign_phase_setting): the value kept, the phase box caption red while
// true, the same setting of dout given the value; on the class path a change while both
// environments are open and the window is visible splits again (stnofaza0, stnofaza1: full
// refresh) or ends the manual lot mode (faza2_lnivel, tpalet_hnivel: cold refresh); on the
// procedure path only tpalet_hnivel, changed while visible, closes the window.
//
// The settings file is "cdet.xml" (class path) or "cout_det" + source kind + form + ".xml" in
// the user's folder, holding exactly the four settings; a missing file leaves the design
// values false, true, true, true (given to dout on first activation).
//
// destroy: on the class path nothing while the program shuts down or once the transaction
// form set is gone. A modified window writes into every requested line its lots' shares (the
// common tcant plus the forced quantities) and cantit; lines meet their lots by record
// number, by ncrt where traut has that numeric column, on the class path by article. An
// unmodified one becomes modified when a requested line is deleted. The window's aliases are
// closed; on the procedure path, when the lines page shows its automatic page (2), the page
// takes modified and statusbloc, its title red or white and with or without " (*)".
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "flows/autoissue/conf_cout_state.h"
#include "flows/autoissue/cout_det_env.h"
#include "flows/autoissue/coutrplc.h"
#include "flows/autoissue/dout.h"
#include "lib/settings/property_registry.h"
#include "lib/settings/usersettings.h"

namespace flows {

class Cout;

inline constexpr std::string_view kActualizare = "Actualizare";
inline constexpr std::string_view kModifiedMark = " (*)";
inline constexpr int kAutoRefreshMs = 60000;

// The window and its view model, as the life of the window drives them.
class CoutDetWindow {
 public:
  virtual ~CoutDetWindow() = default;
  virtual void load() = 0;      // the columns declared (placement, pvokwhc, decimals)
  virtual void activate() = 0;  // shown; on the procedure path modal, back once it closed
  virtual void release() = 0;   // closed by the window itself (procedure path)
  virtual bool visible() const = 0;
  virtual void place_under_transaction() {}  // class path: docked and made visible
  virtual void set_title(const std::string& text, bool red) = 0;
  virtual void phase_controls(bool shown) = 0;  // phase boxes and the settings button
  virtual void phase_caption(int phase, bool red) = 0;
  virtual void expand_all(bool on) = 0;          // expandall
  virtual void collapse_all_queued() = 0;        // as Ctrl+Space, once the window is shown
  virtual void lots_with_quantity(bool on) = 0;  // coutonly
  virtual void renumber() = 0;                   // g_c1 of the shown lots
  virtual void c_tot() = 0;
  virtual bool detok() = 0;
  virtual void poz_save(bool block) = 0;
  virtual void poz_go(bool block) = 0;
  virtual void redraw() = 0;
  virtual void focus_grid() = 0;  // the tcant column
  virtual void freeze(bool on) = 0;
  virtual void refresh_enabled(bool on) = 0;  // the refresh button with its status text
  virtual void hide() {}
  virtual void save_layout() {}  // the per-user grid layout
};

// The candidate lots and the allocation settings, as each host keeps them.
class CoutDetLots {
 public:
  virtual ~CoutDetLots() = default;
  virtual bool built() const = 0;
  virtual bool build() = 0;
  virtual rt::Status rfrcout() = 0;  // read again from the current stock
  virtual rt::Status replc() = 0;    // the allocation in refresh mode, quietly; t_c1
  virtual rt::Result<int> safepack(const std::string& alias) = 0;
  virtual AllocationSettings& settings() = 0;  // dout's
  // The lots of one requested line that has none yet, read from the stock and split.
  virtual rt::Status split_line(int32_t recno) {
    (void)recno;
    return rt::Status::ok();
  }
};

// Class path: dout's lots (mk_cout asked to release the mark and remember the build).
class DoutLots : public CoutDetLots {
 public:
  explicit DoutLots(Dout& dout) : dout_(dout) {}
  bool built() const override;
  bool build() override;
  rt::Status rfrcout() override;
  rt::Status replc() override;
  rt::Result<int> safepack(const std::string& alias) override;
  AllocationSettings& settings() override;
  rt::Status split_line(int32_t recno) override;

 private:
  Dout& dout_;
};

// Procedure path: the candidate lots of of2_ and dout's settings; `caller_mkcout` is the
// caller's flag that the lots are built.
class ProcedureLots : public CoutDetLots {
 public:
  ProcedureLots(Cout& cout, AllocationSettings& settings, bool& caller_mkcout)
      : cout_(cout), settings_(settings), mkcout_(caller_mkcout) {}
  bool built() const override { return mkcout_; }
  bool build() override;
  rt::Status rfrcout() override;
  rt::Status replc() override;
  rt::Result<int> safepack(const std::string&) override { return 0; }
  AllocationSettings& settings() override { return settings_; }

 private:
  Cout& cout_;
  AllocationSettings& settings_;
  bool& mkcout_;
};

// The automatic lines page pgfgtaut.
class CoutDetPage {
 public:
  virtual ~CoutDetPage() = default;
  virtual bool modified() const = 0;
  virtual bool statusbloc() const = 0;
  virtual std::string title() const = 0;
  virtual int active_page() const = 0;  // of the lines page frame
  virtual void update(bool modified, bool statusbloc, const std::string& title, bool red) = 0;
};

// The document the window details.
struct CoutDetDocument {
  std::string fldo;    // the document's form
  rt::Decimal nrdo;    // its number
  std::string bene;    // the client's name
  std::string ft, fd;  // the source document's kind and form (procedure path)
  rt::Decimal nd;      // the source's number
};

struct CoutDetServices {
  CoutDetEnvServices env;
  CoutDetWindow* window = nullptr;
  CoutDetLots* lots = nullptr;
  CoutDetPage* page = nullptr;
  CoutDetDocument doc = {};
  std::string userdir = {};  // the user's folder (the settings file)
  std::string user = {};     // the user's name (the settings dialog's caption)
  bool lppalet = false;      // pallet-level picking: phase boxes and settings button shown
  bool prvfix = false;       // sale prices are fixed
  std::string prvr_source = "traut1.prvr";  // the prvr column's control source
  // The SQL back end: the engine's view re-queried (rqry); null on local tables.
  std::function<void(const std::string& alias)> rqry = {};
  // Class path: the lines page's manual lot mode switched off (cout_add false).
  std::function<void()> cout_add_off = {};
  // Class path: the program is shutting down, or the transaction form set is gone.
  std::function<bool()> leaving = {};
  // Procedure path: the keyboard traps cleared, and restored.
  std::function<void()> clear_traps = {}, restore_traps = {};
};

class CoutDet : public ConfCoutHost {
 public:
  explicit CoutDet(CoutDetServices services);
  ~CoutDet() override;
  CoutDet(const CoutDet&) = delete;
  CoutDet& operator=(const CoutDet&) = delete;

  // Class path.
  bool do_(std::string_view mode);
  // Procedure path: the module cout_det.
  bool module(std::string_view mode);

  // The window's set-up (Init), its first activation (readwh) and its close (Destroy).
  void init();
  void readwh();
  void destroy();

  // Refreshes.
  void dorefresh(bool nosetfocus = false);
  void light_refresh();
  void cold_refresh();
  // The refresh button's right click (class path: every 60 seconds from now) and a tick.
  void refresh_right_click();
  void timer_tick();
  int timer_interval() const { return norefresh ? 0 : kAutoRefreshMs; }
  bool norefresh = true;

  // ConfCoutHost.
  bool phase_setting(int option) const override;
  void assign_phase_setting(int option, bool value) override;
  bool save_phase_settings() override;
  // The settings dialog's answer: 2 the window closes, 1 it is redrawn (procedure path).
  void after_settings(int mode);

  bool modified() const { return modified_; }
  void set_modified(bool on);
  bool statusbloc() const { return statusbloc_; }
  void set_statusbloc(bool on);
  std::string title() const;
  const std::string& name() const { return props_.name(); }
  const std::string& listname() const { return listname_; }
  const std::string& pvokwhc() const { return pvokwhc_; }
  bool settings_loaded() const { return settings_ && settings_->wasloaded(); }
  std::string settings_file() const { return settings_ ? settings_->full_name() : std::string(); }
  CoutDetEnv& env() { return env_; }
  // The requested lines deleted for want of stock on opening: by the build of the lots and
  // by the environment.
  int nrdeleted() const { return built_deleted_ + env_.nrdeleted(); }
  bool shown() const { return shown_; }

 private:
  bool object() const { return s_.env.path == CoutDetPath::object; }
  void reaction(int option, bool changed);
  void show_title();
  rt::Status write_back();
  bool opened(std::string_view mode);
  bool build_lots();
  rt::Status split_new_lines();
  int deleted_lines();

  CoutDetServices s_;
  CoutDetEnv env_;
  lib::PropertyRegistry props_;
  std::optional<lib::UserSettings> settings_;
  bool modified_ = false;
  bool statusbloc_ = false;
  bool initialised_ = false;
  bool first_activation_ = true;
  bool destroyed_ = false;
  bool shown_ = false;
  bool quiet_change_ = false;  // an assignment sets the property itself
  int built_deleted_ = 0;
  std::string listname_;
  std::string pvokwhc_;
};

// Class path: the docked window as dout makes and reaches it, over the life of the window and
// dout's lots. Released (dout makes a new one for every typed line, and the form set closes),
// it closes as Destroy does and closes its environment.
class CoutDetDocked : public DoutWindow {
 public:
  // `services.lots` is set to dout's lots.
  CoutDetDocked(Dout& dout, CoutDetServices services);
  ~CoutDetDocked() override;

  void set_nogridsetfocus(bool on) override { nogridsetfocus = on; }
  bool cshow(Dout& dout) override;
  void c_tot() override;
  bool detok() override;
  void set_date_added(bool on) override { life_->env().date_added = on; }
  void save_layout() override;
  void close_environments() override { life_->env().close(); }
  void hide() override;

  CoutDet& life() { return *life_; }
  bool nogridsetfocus = false;

 private:
  DoutLots lots_;
  CoutDetWindow* window_;
  std::unique_ptr<CoutDet> life_;
};

// The text of a title with or without the modified mark.
std::string with_modified_mark(std::string_view title, bool on);

}  // namespace flows
