// The place and purpose lookups of the document window's header, on the lookup grid form:
// `Frmgklp` ("LOC PASTRARE", the storage places `lopa`) for a transfer's destination,
// `Frmgkle` ("LOC PAS EXTERN", the outside places `lopae`) for a hand-over's destination and
// an internal receipt's source, and `Frmgkco` ("SCOP CONSUM", the consumption purposes
// `scoco`). The host program `comtranz` positions them (kbri) and takes the chosen row
// (kbre) through its place and purpose picks; the forms only list.
#pragma once

#include <string>

#include "ui/grid/lookups/lookup_form.h"

namespace ui {

enum class HeaderList { storage_places, outside_places, purposes };

class HeaderLookup : public grid::FrmgK {
 public:
  HeaderLookup(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts, HeaderList list,
               QWidget* parent = nullptr);

  HeaderList list() const { return list_; }
  const std::string& title() const { return title_; }

 private:
  HeaderList list_;
  std::string title_;
};

}  // namespace ui
