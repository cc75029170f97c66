/*
 * Holds the built-in layout of the stock cards per article name and installs it in a report folder
 * under the name set in name_cards_text.
 */
#include "stockreports/name_cards/name_card_layouts.h"

#include <filesystem>

#include "lib/files/missing_files.h"
#include "stockreports/name_cards/name_cards.h"

namespace stock {
namespace {

namespace fs = std::filesystem;

// The group breaks when upper(dema) changes, so the rows must arrive sorted by name without regard
// to case, or one name would be split over several cards. The X delimiter is needed because values
// such as fltval() and upper(dema) put a parenthesis right before a quote, which would end a plain
// raw string.
constexpr const char* kLayout = R"X(<report platform="WINDOWS">
  <header paper="A4"/>
  <band type="title" height="4200">
    <label x="0" y="0" w="60000" h="2000" size="12" bold="true">Fise magazie totalizate pe denumire</label>
    <field x="0" y="2100" w="60000" h="1800" expr="fltval()"/>
  </band>
  <band type="pageheader" height="2000">
    <label x="0" y="0" w="11000" h="1800" size="8" bold="true">Data</label>
    <label x="12000" y="0" w="3000" h="1800" size="8" bold="true">Fel</label>
    <label x="16000" y="0" w="9000" h="1800" size="8" bold="true">Document</label>
    <label x="25000" y="0" w="20000" h="1800" size="8" bold="true">Partener</label>
    <label x="45500" y="0" w="9000" h="1800" size="8" bold="true" align="right">Cantitate</label>
    <label x="55000" y="0" w="9000" h="1800" size="8" bold="true" align="right">Stoc</label>
  </band>
  <band type="groupheader" height="1800" expr="upper(dema)">
    <field x="0" y="0" w="40000" h="1600" size="8" bold="true" expr="dema"/>
  </band>
  <band type="detail" height="1600">
    <field x="0" y="0" w="11000" h="1500" size="8" expr="dtoc(data)"/>
    <field x="12000" y="0" w="3000" h="1500" size="8" expr="fetr"/>
    <field x="16000" y="0" w="9000" h="1500" size="8" expr="fldo+' '+ltrim(str(nrdo))"/>
    <field x="25000" y="0" w="20000" h="1500" size="8" expr="extern"/>
    <field x="45500" y="0" w="9000" h="1500" size="8" expr="cant" type="n" picture="9999999.999" align="right"/>
    <field x="55000" y="0" w="9000" h="1500" size="8" expr="sold" type="n" picture="9999999.999" align="right"/>
  </band>
  <band type="groupfooter" height="200">
  </band>
</report>
)X";

}  // namespace

std::string_view name_card_layout() { return kLayout; }

rt::Status install_name_card_layout(const std::string& rpath) {
  // The qualified kLayout is the file's base name, whereas the plain one is the XML text above;
  // swapping them would still compile.
  return lib::write_if_missing(fs::path(rpath) / (std::string(name_cards_text::kLayout) + ".rlx"),
                               kLayout);
}

}  // namespace stock
