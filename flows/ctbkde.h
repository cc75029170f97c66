// flows::Ctbkde: the article lookup container of the line pages (`ctbkde`): what happens when
// a lookup returns an article (Tb1.kbre), the Ins key in the article name field (a quick
// article definition) and the field's entry check (Tb1.When).
//
// - kbre: on the currency pages 3 and 5 only the line page frame's setmemv with the kind;
//   elsewhere, when the lookup has rows: setmemv, the engine's price step for a chosen article
//   (trans::p2s with "setmemv"), the reference price prvr = pftva and the price check, the
//   quantity refreshed; in every case then the engine's field-order step (scobj).
// - KeyPress: Ins (22) without Shift, Ctrl or Alt: a user of level 4 or higher gets
//   "Operatia necesita nivel 1,2,3" on the status line until a key is pressed and no form;
//   others get the quick article definition qmatnou(1), then the line page is refreshed.
// - When: the engine's entry check of the article name field (demawh).
// The kind is the name of the form's line grid without its prefix "frmgtr".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "runtime/value/decimal.h"
#include "transactions/document/document_state.h"

namespace flows {

inline constexpr std::string_view kNivel123 = "Operatia necesita nivel 1,2,3";
inline constexpr int kKeyIns = 22;

// What the container reaches of the transaction form and the engine.
class CtbkdeHost {
 public:
  virtual ~CtbkdeHost() = default;
  // The lookup's alias has rows.
  virtual bool lookup_has_rows() = 0;
  // setmemv of the line page frame with the kind.
  virtual void setmemv(const std::string& kind) = 0;
  // The page frame's reference price prvr set, then its price check prvchk with that price.
  virtual void prvchk(const rt::Decimal& pftva) = 0;
  virtual void refresh_quantity() = 0;
  // The engine's field-order step.
  virtual void scobj() = 0;
  virtual void refresh_line_page() = 0;
  // The engine's entry check of the article name field.
  virtual bool demawh() = 0;
};

// The quick article definition (qmatnou).
class QuickArticle {
 public:
  virtual ~QuickArticle() = default;
  // True when an article was saved.
  virtual bool qmatnou(int mode) = 0;
};

struct CtbkdeSettings {
  std::string grid_name;           // the form's line grid, "frmgtr" + kind
  bool currency_page = false;      // the container sits on line page 3 or 5
  std::optional<int> ulevel = {};  // the user's level; none when unknown
};

class Ctbkde {
 public:
  Ctbkde(CtbkdeHost& host, QuickArticle& articles, lib::Messages& messages, trans::State& state,
         CtbkdeSettings settings);

  std::string kind() const;
  void kbre();
  // Tb1.KeyPress after the base's handling; true when the key was Ins and was handled here.
  bool KeyPress(int key, int shift);
  bool When() { return host_.demawh(); }

 private:
  CtbkdeHost& host_;
  QuickArticle& articles_;
  lib::Messages& messages_;
  trans::State& state_;
  CtbkdeSettings settings_;
};

}  // namespace flows
