/*
 * Looks up the fixed dialog settings of a list host in a small table, after mapping two host names
 * onto others.
 */
#include "lists/dialogs/host_dialogs.h"

namespace lists {

const HostDialog* host_dialog(std::string_view host) {
  // Static storage keeps the returned pointer valid after the call; va, vr and cc share totvanz
  // and differ only in host or caption word.
  static constexpr HostDialog kDialogs[] = {
      {"re", "totrec", "RECEPTII", "Furniz", "o.furn", "frmgkfu", "totrecv"},
      {"va", "totvanz", "VANZARI", "Client", "o.client", "frmgkkl", "totvanzv"},
      {"vr", "totvanz", "VANZARI", "Client", "o.client", "frmgkkl", "totvanzv"},
      {"cc", "totvanz", "COMENZI", "Client", "o.client", "frmgkkl", "totvanzv"},
      {"to", "totto", "predare", "Catre", "o.la", "frmgkla", "tottov"},
      {"ti", "totti", "REC.INTERNA", "De la", "o.dela", "frmgkdela", "tottiv"},
      {"co", "totbc", "CONSUM", "Pt", "o.la", "frmgksc", "totbcv"},
  };
  if (host == "mco") host = "co";
  if (host == "rean") host = "re";
  for (const HostDialog& d : kDialogs)
    if (d.host == host) return &d;
  return nullptr;
}

}  // namespace lists
