/*
 * Keeps the layout as one raw string built into the program, which install_av2faerr writes out as
 * av2faerr.rlx. The detail band binds its fields by name to artnr, dema, prun, prva, sum_cant,
 * nec_tot and stoc, columns that Ts2to::fill_avize puts into the cursor avize.
 */
#include "flows/handover/av2faerr_layout.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>

namespace flows {

namespace fs = std::filesystem;

// The view points into a string literal, so it stays valid for the whole run. A page header label
// and the detail field under it share x and w: stoc sits at x 62000 with width 8000 in both bands,
// so a column has to be moved in both.
std::string_view av2faerr_layout() {
  return R"(<report platform="WINDOWS">
  <band type="title" height="2000">
    <label x="0" y="0" w="60000" h="1800" bold="true">Predare pe baza de transfer: pozitii fara stoc suficient</label>
  </band>
  <band type="pageheader" height="2000">
    <label x="0" y="0" w="7000" h="1800">CodMat</label>
    <label x="7500" y="0" w="20000" h="1800">DenMat</label>
    <label x="28000" y="0" w="8000" h="1800" align="right">PrGest</label>
    <label x="36500" y="0" w="8000" h="1800" align="right">PrVanz</label>
    <label x="45000" y="0" w="8000" h="1800" align="right">CantNec</label>
    <label x="53500" y="0" w="8000" h="1800" align="right">Total nec.</label>
    <label x="62000" y="0" w="8000" h="1800" align="right">Stoc</label>
  </band>
  <band type="detail" height="1800">
    <field x="0" y="0" w="7000" h="1700" expr="artnr" type="n" picture="99999999"/>
    <field x="7500" y="0" w="20000" h="1700" expr="dema"/>
    <field x="28000" y="0" w="8000" h="1700" expr="prun" type="n" picture="9,999,999.9999" align="right"/>
    <field x="36500" y="0" w="8000" h="1700" expr="prva" type="n" picture="9,999,999.9999" align="right"/>
    <field x="45000" y="0" w="8000" h="1700" expr="sum_cant" type="n" picture="9,999,999.999" align="right"/>
    <field x="53500" y="0" w="8000" h="1700" expr="nec_tot" type="n" picture="9,999,999.999" align="right"/>
    <field x="62000" y="0" w="8000" h="1700" expr="stoc" type="n" picture="9,999,999.999" align="right"/>
  </band>
</report>
)";
}

rt::Status install_av2faerr(const std::string& rpath) {
  const fs::path to = fs::path(rpath) / "av2faerr.rlx";
  std::error_code ec;
  // If the check itself fails, exists() answers false and the write below is tried, which then
  // reports the trouble.
  if (fs::exists(to, ec)) return {};
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  out << av2faerr_layout();
  out.close();
  // Tested after close(), so that a failure to open, to write or to flush the last buffer all end
  // here.
  if (!out)
    return rt::Error(rt::err::kFileAccessDenied,
                     fmt::format("Nu se poate scrie fisierul {}", to.string()));
  return {};
}

}  // namespace flows
