// flows::PGTRD: the helper object `pgtrd` of the line page frame. It carries the price chain
// of the currency line pages 3 ("fc", supplier orders in currency) and 5 ("rx", external
// receipts, through its member `rx`), fills a line when an article is chosen on them
// (SETMEMV), reads and writes the pages' extra-field objects (SCATT, GATH), keeps the
// lines' start values per document (MEMVINI1, RESMAFTU, LMCLEAR, the engine's hooks) and
// holds the document generators that the line page frame's automatic program asks for.
//
// - Page 3: PRETVTV (currency price typed) sets pretl and adaos; PRETLV (lei price typed or
//   the rate changed; nothing for a price of 0) sets adaos and the currency price; ADAOSV
//   (margin typed; nothing while prun is 0) sets pretl and the currency price. The rate is
//   dcurs of the page's fisdoc object, so a new rate keeps the lei price.
// - SETMEMV: the article of the lookup's current row; on the SQL back end its average
//   management price (AveragePrice), found only above 0; locally the stock row's price, never
//   counted as found. fc: found -> the margin box's margin over it, cursor to the quantity;
//   else currency price 0 (margin -100 for a known prun), cursor to the price. rx: the sale
//   price of the article, the unit price already typed kept, cursor to the typed price field.
// - The generators fc2rx and rx2re are made once each, the first time the program asks for
//   them, and live as long as this object.
// The windows reach this object through PageFrames (set_frames) and call the methods named
// after their events; every method that has no page to work on does nothing.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "flows/average_price.h"
#include "flows/pgtrd_line.h"
#include "flows/pgtrd_page.h"
#include "flows/pgtrd_rx.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "shell/helpers/dbfields.h"
#include "transactions/document/document_state.h"
#include "transactions/document_writer/flow_frames.h"

namespace flows {

// A document generator of the supplier chain (fc2rx, rx2re); their work is their own.
class DocumentGenerator {
 public:
  virtual ~DocumentGenerator() = default;
};

// The generator classes by program name ("fc2rx_", "rx2re_").
class GeneratorFactories {
 public:
  using Factory = std::function<std::unique_ptr<DocumentGenerator>()>;
  void add(std::string program, Factory make) { factories_[std::move(program)] = std::move(make); }
  // A new generator of that program; null when none is registered.
  std::unique_ptr<DocumentGenerator> make(const std::string& program) const;

 private:
  std::map<std::string, Factory> factories_;
};

struct PgtrdSettings {
  std::string stock_alias = "stoc";    // the stock row a local lookup stands on
  std::string groups_alias = "grdic";  // article groups
  std::string currency_alias = "valuta";
  // The average management price of the SQL back end; null on local tables.
  AveragePrice* average = nullptr;
  GeneratorFactories generators;
};

class PGTRD : public trans::FlowFrames {
 public:
  PGTRD(rt::Session& session, trans::State& state, PgtrdSettings settings = {});

  void set_frames(PageFrames* frames) { frames_ = frames; }
  // The settings, for the window that registers its generators after making the object.
  PgtrdSettings& settings() { return settings_; }
  // Line pages 3 and 5 once created (null before).
  LinePage* page3() { return page3_; }
  LinePage* page5() { return page5_; }
  PgtrdLine& extra() { return extra_; }
  RX rx;

  // The hooks of a page's extra-field object: reading `pret` sets pretl = PRETL2(pret, the
  // page's rate); reading fisdrx runs RX.TCH.
  void bind(shell::DbFields& fields, LinePage& page);

  // Page creation and activation.
  void Pg3Init(LinePage& pg);
  void Pg5Init(LinePage& pg);
  void Pg3Activate(LinePage& pg) { activate(pg); }
  void Pg5Activate(LinePage& pg) { activate(pg); }

  // Page 3's chain.
  void PRETVTV(LinePage& pg);
  void PRETLV(LinePage& pg, const rt::Decimal& lei_price);
  void ADAOSV(LinePage& pg, const rt::Decimal& margin);
  void enter(LinePage& pg) { pg.focus(PageField::Quantity); }
  // The currency combo and the rate field of header page 8 (`kind` "fc") or 11 ("rx"): the
  // code and rate into the fisdoc object of line page 3 or 5, then PRETLV (fc) or RX.PRETVTV
  // (rx) on the active line page.
  void currency_chosen(std::string_view kind, const std::string& vta, const rt::Decimal& curs);
  void rate_changed(std::string_view kind, const rt::Decimal& curs);

  // An article chosen on page 3 or 5 (`kind` "fc" or "rx") from the lookup `lookup_alias`.
  rt::Status SETMEMV(std::string_view kind, std::string_view lookup_alias);

  // The document-flow frame as the header update asks it: whether it shows its page 2, and
  // of2f_(action) there; unset: page 2 is not shown.
  std::function<bool()> page2_shown;
  std::function<bool(std::string_view action)> run_of2f;
  bool shows_page2() const override { return page2_shown && page2_shown(); }
  bool of2f_(std::string_view action) override { return !run_of2f || run_of2f(action); }

  // The engine's hooks.
  void MEMVINI1() override;
  void RESMAFTU() override;
  void LMCLEAR() override;
  void VALUTAINI1();

  // The extra-field objects of the active page whose names are in the comma list olst (when
  // not empty) and not in elst: read from their table (blnk) or blanked / written. False
  // without an active page or when one object fails.
  bool SCATT(bool blnk, std::string_view olst = {}, std::string_view elst = {});
  bool GATH(std::string_view olst = {}, std::string_view elst = {});

  // The value of a column of the active line page's line object `tran`; none without a page,
  // an object or a value there.
  std::optional<rt::Value> line_value(std::string_view column);

  // The line page frame's fetrqry assigned.
  void FETRQRY_ASSIGN(const std::string& v);
  DocumentGenerator* fc2rx() { return fc2rx_.get(); }
  DocumentGenerator* rx2re() { return rx2re_.get(); }

 private:
  void activate(LinePage& pg);
  LinePage* active();
  HeaderPage* header();
  std::string kind() const;
  void set_pret(LinePage& pg, const rt::Decimal& pret);
  std::vector<DbFields*> chosen(std::string_view olst, std::string_view elst);

  rt::Session& session_;
  trans::State& state_;
  PgtrdSettings settings_;
  PgtrdLine extra_;
  PageFrames* frames_ = nullptr;
  LinePage* page3_ = nullptr;
  LinePage* page5_ = nullptr;
  std::unique_ptr<DocumentGenerator> fc2rx_, rx2re_;
};

}  // namespace flows
