/*
 * Builds the ordered list of boxes for a line page and answers which box follows a given one.
 * line_boxes picks the list by page number; pages 1 and 4 share page1, whose prices depend on the
 * kind. scobj walks the list it is handed, so the order of the vector is the order of the cursor,
 * and no state is kept between calls.
 */
#include "transactions/lines/line_page_fields.h"

#include "lib/values/text_helpers.h"
#include "transactions/document/kinds.h"

namespace trans {

namespace {

constexpr PriceField kMg = PriceField::Management;

LineBox box(std::string source, std::string caption, bool read_only = false,
            PriceField price = PriceField::None, std::string check = {}) {
  return LineBox{std::move(source), std::move(caption), read_only, price, std::move(check)};
}

// Both variants begin with dema and cant, which page 4 relies on to place its extra box. prun and
// adaos can be typed into for the kinds ft_tip_in accepts and are read-only for the others.
std::vector<LineBox> page1(std::string_view kind) {
  std::vector<LineBox> b = {box("dema", "Denumire:"), box("cant", "Cantit:")};
  if (ft_tip_in(kind)) {
    b.insert(b.end(), {box("prun", "PretGest:", false, kMg), box("adaos", "Adaos:"),
                       box("prva", "PretVnz:"), box("lot", "Lot:")});
  } else {
    b.insert(b.end(), {box("pftva", "PFtva:"), box("pctva", "PCtva:"), box("redu", "Disc:"),
                       box("prun", "PretGest:", true, kMg), box("adaos", "Adaos:", true)});
  }
  return b;
}

}  // namespace

std::vector<LineBox> line_boxes(int page, std::string_view kind) {
  const std::string k = lib::trimmed(kind);
  switch (page) {
    case 1:
      return page1(k);
    case 3:
      return {box("dema", "Denumire:"), box("tran.pret", "PretVt:"),
              box("pretl", "PretLei:"), box("adaos", "Adaos:"),
              box("cant", "Cantit:"),   box("prun", "PretGest:", true, kMg),
              box("tran.tlivr", "Termen:"), box("tran.descr", "Nota:")};
    case 4: {
      std::vector<LineBox> b = page1(k);
      // Position 2 is just after cant, so the walk goes dema, cant, prin and then the prices of
      // the kind.
      b.insert(b.begin() + 2, box("prin", "PretIn:", false, PriceField::Entry));
      return b;
    }
    case 5:
      return {box("dema", "Denumire:"),
              box("pgtrd.rx.p1000", "P1000:", false, PriceField::None, "pgtrd.rx.p1"),
              box("tran.pret", "PretVlt:", false, PriceField::None, "pgtrd.rx.p2"),
              box("pretl", "PretLei:", true),
              box("pgtrd.rx.adaos", "Adaos:", true),
              box("pgtrd.rx.prva", "PretVnz:"),
              box("pgtrd.rx.adaov", "AdaosV:"),
              box("cant", "Cantit:"),
              box("prun", "PretGest:", true, kMg)};
    default:
      return {};
  }
}

std::string scobj(const std::vector<LineBox>& boxes, std::string_view current) {
  // This has to come first, because the fallback at the end calls front(), which needs at least
  // one box.
  if (boxes.empty()) return {};
  for (size_t i = 0; i < boxes.size(); ++i) {
    // The remainder leads from the last box to the first: with 7 boxes, index 6 gives 7 % 7 = 0.
    if (boxes[i].source == current) return boxes[(i + 1) % boxes.size()].source;
  }
  return boxes.front().source;
}

}  // namespace trans
