/*
 * Supplies the XML of a one-page summary of stock figures as built-in text and installs it as
 * total.rlx in a report folder. The installer takes its content from total_layout(), so the text
 * is kept in one place.
 */
#include "stockreports/movement_totals/total_layout.h"

#include <filesystem>

#include "lib/files/missing_files.h"

namespace stock {

namespace fs = std::filesystem;

// The view points at a string literal, so it stays valid for the whole run and the caller frees
// nothing.
std::string_view total_layout() {
  // Rows stand 2000 units apart and are 1700 high, with labels at x 0 and 30000 and their values
  // at 12000 and 42000. The last row ends at 20000 + 1700 = 21700, inside the detail band's 26000;
  // a new row has to fit there or the band must grow. Each expr has to match a name the report can
  // evaluate when it runs. The literal ends at the first closing parenthesis followed directly by
  // a double quote, so an expr ending in a call would need a delimiter on the raw string.
  return R"(<report platform="WINDOWS">
  <band type="title" height="2000">
    <label x="0" y="0" w="60000" h="1800" bold="true">CENTRALIZATOR</label>
  </band>
  <band type="detail" height="26000">
    <label x="0" y="0" w="12000" h="1700">Perioada:</label>
    <field x="12000" y="0" w="9000" h="1700" expr="dat1" type="d"/>
    <field x="22000" y="0" w="9000" h="1700" expr="dat2" type="d"/>
    <label x="0" y="2000" w="12000" h="1700">Stoc actual:</label>
    <field x="12000" y="2000" w="12000" h="1700" expr="st" type="n" picture="999,999,999.99" align="right"/>
    <label x="0" y="4000" w="12000" h="1700">Stoc initial:</label>
    <field x="12000" y="4000" w="12000" h="1700" expr="kst" type="n" picture="999,999,999.99" align="right"/>
    <label x="0" y="6000" w="12000" h="1700">Ini(calc):</label>
    <field x="12000" y="6000" w="12000" h="1700" expr="ist" type="n" picture="999,999,999.99" align="right"/>
    <label x="0" y="8000" w="12000" h="1700">Receptii:</label>
    <field x="12000" y="8000" w="12000" h="1700" expr="re" type="n" picture="999,999,999.99" align="right"/>
    <label x="0" y="10000" w="12000" h="1700">Rec.int:</label>
    <field x="12000" y="10000" w="12000" h="1700" expr="ti" type="n" picture="999,999,999.99" align="right"/>
    <label x="0" y="12000" w="12000" h="1700">Transfer intr:</label>
    <field x="12000" y="12000" w="12000" h="1700" expr="tsin" type="n" picture="999,999,999.99" align="right"/>
    <label x="0" y="14000" w="12000" h="1700">Total intr:</label>
    <field x="12000" y="14000" w="12000" h="1700" expr="in" type="n" picture="999,999,999.99" align="right"/>
    <label x="30000" y="8000" w="12000" h="1700">Vanzari:</label>
    <field x="42000" y="8000" w="12000" h="1700" expr="va" type="n" picture="999,999,999.99" align="right"/>
    <label x="30000" y="10000" w="12000" h="1700">Predare:</label>
    <field x="42000" y="10000" w="12000" h="1700" expr="to" type="n" picture="999,999,999.99" align="right"/>
    <label x="30000" y="12000" w="12000" h="1700">Consum:</label>
    <field x="42000" y="12000" w="12000" h="1700" expr="co" type="n" picture="999,999,999.99" align="right"/>
    <label x="30000" y="14000" w="12000" h="1700">Transfer ies:</label>
    <field x="42000" y="14000" w="12000" h="1700" expr="tsout" type="n" picture="999,999,999.99" align="right"/>
    <label x="30000" y="16000" w="12000" h="1700">Total ies:</label>
    <field x="42000" y="16000" w="12000" h="1700" expr="ou" type="n" picture="999,999,999.99" align="right"/>
    <label x="0" y="18000" w="12000" h="1700">Rulaj net:</label>
    <field x="12000" y="18000" w="12000" h="1700" expr="ru" type="n" picture="999,999,999.99" align="right"/>
    <label x="0" y="20000" w="12000" h="1700">Err_tsfer:</label>
    <field x="12000" y="20000" w="12000" h="1700" expr="ets" type="n" picture="999,999,999.99" align="right"/>
    <label x="30000" y="20000" w="12000" h="1700">Total [ret]:</label>
    <field x="42000" y="20000" w="12000" h="1700" expr="pr" type="n" picture="999,999,999.99" align="right"/>
  </band>
</report>
)";
}

// The path is joined with the filesystem operator, so rpath works with or without a trailing
// separator. An existing total.rlx is kept, which means a changed built-in layout does not reach
// folders that already hold one. The write's status goes straight back to the caller.
rt::Status install_total_layout(const std::string& rpath) {
  return lib::write_if_missing(fs::path(rpath) / "total.rlx", total_layout());
}

}  // namespace stock
