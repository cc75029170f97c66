// What the document-lines window (`WBR1DOC`, doc_window.h) is made of, by the document's kind:
// the per-kind view of lines with their header, the header column shown in the title, the
// columns left out of the grid (the header's, which the title shows), the alias, the title
// text and the cascade place of the window among a form set's documents.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace grid {

// The document a window shows.
struct DocRef {
  std::string fetr;  // the kind ("va", "re", ...)
  std::string fldo;  // the form
  int nrdo = 0;      // the number
};

struct DocKindView {
  std::string vname;  // the view of lines with their header
  std::string efld;   // the header column shown in the title
};

// By the kind's first two letters, in any case: cc "comanda_cli_"/denu, co "consum_"/denu,
// to "predare_"/la, ti "rec.interna_"/dela, re "receptie_"/denu, ts "transfer_"/la,
// va "vanzare_"/denu. nullopt for another kind.
std::optional<DocKindView> doc_kind_view(std::string_view fetr);

// The columns the window leaves out: ",tipd,fetr,fldo,nrdo,data,tl,lp,surs,dest,dema1,"
// followed by the title column.
std::string doc_loop_list(std::string_view efld);

// The alias of a window on its own: the kind, the form and the number, blanks dropped
// ("va" "FA" 12 gives "vaFA12").
std::string doc_alias(const DocRef& doc);
// The key of a document among a form set's shown documents.
std::string doc_key(const DocRef& doc);

// "[" + form + tipd + number + "]/" + date + " " + the title column's value (each trimmed).
std::string doc_title(const DocRef& doc, std::string_view tipd, std::string_view date,
                      std::string_view title_value);

// The window's distance from the top and the left of its place: (fnr - 1) x 22 pixels, 0
// for a place below 1.
int doc_cascade(int fnr);

}  // namespace grid
