/*
 * Maps local paths onto the protected share, connecting it on demand, and drops the connection
 * again at the end. Both steps probe through eserver first, so a share that already answers is not
 * connected twice.
 */
#include "shell/rights/protected_data.h"

namespace shell {

bool eserver(const ProtectedData& p, rt::os::ShareConnector& c, lib::Messages& m) {
  m.ww(1, "Se testeaza legatura la server..");
  const bool ok = c.reachable(p.share());
  m.ww(0);
  return ok;
}

std::string prot_dpath(const ProtectedData& p, std::string_view path, int ulevel,
                       rt::os::ShareConnector& c, lib::Messages& m) {
  if (!p.dateprot) return std::string(path);
  if (path.size() >= 2 && path[1] == ':') path.remove_prefix(2);
  if (!eserver(p, c, m)) {
    if (ulevel == 1) {
      m.ww(-1, "SERVERUL TREBUIE CONECTAT");
      m.ww(1, "CONECTARE LA SERVER..");
      m.ww(-1, "RUN NET USE " + p.share() + " #####" + " /USER:" + p.protuser);
    }
    const rt::Status st = c.connect(p.share(), p.protuser, p.protpw);
    if (ulevel == 1 && !st.is_ok()) m.ww(-1, st.error().message);
    m.ww(0);
    // This probe decides, not the connect status: a failed connect still yields a path if the
    // share answers by now.
    if (!eserver(p, c, m)) {
      m.ww(-1, "Serverul nu poate fi conectat");
      return {};
    }
  }
  return p.share() + std::string(path);
}

void ncld(const ProtectedData& p, data::TableOpeners& openers, rt::os::ShareConnector& c,
          lib::Messages& m) {
  openers.cld();
  if (p.dateprot && eserver(p, c, m)) c.disconnect(p.share());
}

}  // namespace shell
