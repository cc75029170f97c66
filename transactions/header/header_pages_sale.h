// The rules of the page-specific header fields of a sale (page "va", also kind vr) and of a
// client order (page "cc"): the price-group box and the receipts count, "Pt stoc", the client's
// balance boxes, the fiscal-code box and the Ctrl+Backspace key of the client box.
//
// - The price group may be changed on the sale page only by users of level 1 or 2 (others see
//   it read-only, skipped by Tab); on the client-order page by every user.
// - While the frame's `nrbonuri` holds (variant "a", forms "MN" and "RF") the sale page's box
//   holds the till receipts count `nr_bonuri` under "NrBonuri:" instead of `gpret`.
// - "Pt stoc" runs ptstocv from the box's value; the client box is usable exactly while it is
//   clear. Switching the automatic mode off clears it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "transactions/document/document_state.h"

namespace trans {

enum class ClientPage { va, cc };

bool gpret_editable(ClientPage page, std::optional<int> level);

// What the price-group box of a page shows: its label and the variable it is bound to.
struct GpretBox {
  std::string_view label;
  std::string_view source;
};
GpretBox gpret_box(ClientPage page, bool nrbonuri);

// The sale page's fiscal-code box: usable only on a new document or in a correction.
bool codf_usable(const Document& doc);

// The eight balance boxes are shown while the balance setting `vfclsd` is above 1.
bool balances_visible(const Document& doc);

// One of the eight balance boxes: a caption box (text) or a value box (source, mask).
struct BalanceBox {
  std::string_view name;
  std::string_view text;    // caption boxes
  std::string_view source;  // value boxes
  std::string_view mask;
  std::string_view tooltip;  // empty: none
};
std::vector<BalanceBox> balance_boxes(ClientPage page);

// ptstocv from the document's `ptstoc`; the answer: whether the client box is usable.
// `reread` reads the current client's fields again (rdclflds 1).
bool ptstoc_check(Document& doc, const std::function<void(Document&)>& reread);

// Ctrl+Backspace moves the focus to the client box for these kinds.
bool toctbkcli(std::string_view fetr);

inline constexpr std::string_view kGpretLabel = "Gr_pret:";
inline constexpr std::string_view kNrBonuriLabel = "NrBonuri:";
inline constexpr std::string_view kGpretStatus =
    "pt gpret=0 sunt valabile preturile PretVa, pt gpret=1 se folosesc PretV1";
inline constexpr std::string_view kGpretTip = "0: client normal 1: client preferentiat (pretV1)";

}  // namespace trans
