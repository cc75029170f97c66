/*
 * Keeps the monthly totals' single report layout as XML text and hands it out by report name. Its
 * expressions read the columns of the cursor that MonthlyTotals::write_cursor() builds, so a
 * column renamed there must be renamed here too. The month heading is cut out of luna: '202601'
 * prints as 'Luna 01.2026'. A transfer between two places shows as issued on one row and entered
 * on the other, while the firm's stock value stays the same on both.
 */
#include "stockreports/monthly_totals/monthly_layouts.h"

namespace stock {
namespace {

// Entered: re + rer + ti + trit + tsit; issued: va + to + co + tso; tsot apart.
constexpr const char* kMonthly = R"X(<report platform="WINDOWS">
  <header paper="A4"/>
  <band type="title" height="2400">
    <label x="0" y="0" w="40000" h="2000" size="12" bold="true">Total tranzactii pe luna</label>
  </band>
  <band type="pageheader" height="2000">
    <label x="0" y="0" w="14000" h="1800" size="8" bold="true">Gestiune</label>
    <label x="14500" y="0" w="3000" h="1800" size="8" bold="true">Fel</label>
    <label x="18000" y="0" w="16000" h="1800" size="8" bold="true">Partener</label>
    <label x="34500" y="0" w="8000" h="1800" size="8" bold="true" align="right">Intrari</label>
    <label x="43000" y="0" w="8000" h="1800" size="8" bold="true" align="right">Iesiri</label>
    <label x="51500" y="0" w="7000" h="1800" size="8" bold="true" align="right">Tr.ret</label>
    <label x="59000" y="0" w="9000" h="1800" size="8" bold="true" align="right">S.gest.</label>
    <label x="68500" y="0" w="9000" h="1800" size="8" bold="true" align="right">S.firma</label>
  </band>
  <band type="groupheader" height="1800" expr="luna">
    <field x="0" y="0" w="14000" h="1600" size="8" bold="true" expr="'Luna '+right(luna,2)+'.'+left(luna,4)"/>
  </band>
  <band type="detail" height="1600">
    <field x="0" y="0" w="14000" h="1500" size="8" expr="lopa"/>
    <field x="14500" y="0" w="3000" h="1500" size="8" expr="fetr"/>
    <field x="18000" y="0" w="16000" h="1500" size="8" expr="extern"/>
    <field x="34500" y="0" w="8000" h="1500" size="8" expr="re+rer+ti+trit+tsit" type="n" picture="99999999.99" align="right"/>
    <field x="43000" y="0" w="8000" h="1500" size="8" expr="va+to+co+tso" type="n" picture="99999999.99" align="right"/>
    <field x="51500" y="0" w="7000" h="1500" size="8" expr="tsot" type="n" picture="9999999.99" align="right"/>
    <field x="59000" y="0" w="9000" h="1500" size="8" expr="soldlp" type="n" picture="99999999.99" align="right"/>
    <field x="68500" y="0" w="9000" h="1500" size="8" expr="sold" type="n" picture="99999999.99" align="right"/>
  </band>
  <band type="groupfooter" height="200">
  </band>
</report>
)X";

}  // namespace

// Both names share one layout. The view points at a string constant, so it stays valid for the
// whole run; an empty view tells the caller that the name is not one of these.
std::string_view monthly_layout(std::string_view repof) {
  if (repof == "totallp" || repof == "totallp1") return kMonthly;
  return {};
}

}  // namespace stock
