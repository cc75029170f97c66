/*
 * Keeps the shipped report layouts as XML text, together with the configuration rows that choose
 * among them, and installs both for a firm. The two invoice sizes are formatted from one template,
 * while the other layouts are constants. The rows and the layouts are tied by name: a row's
 * `rfile` must equal the name of a layout, which is also its file name without ".rlx". Installing
 * can be repeated, since rows already present are skipped and files in the report folder are kept.
 * The row step needs an open configuration table; the layout step needs just a folder.
 */
#include "printing/reports/default_layouts.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>

#include "printing/reports/dorepo.h"

namespace printing {
namespace {

namespace fs = std::filesystem;

// The invoice on a page of `paper`: the copy's header, the lines, the copy's totals.
std::string invoice(const char* paper) {
  // The delimiter X is needed because the XML contains the sequence )" in expressions such as
  // ftva()", which would end a plain raw string. The pair of braces for the paper is the one
  // placeholder, so a literal brace added to the text must be doubled. The copy number is part of
  // the group key: copies 1 and 2 of FA 12 differ in the last character, so the second starts a
  // new page and its totals restart. Rows must therefore arrive ordered by copy. Filler rows still
  // print `dema` and `unma` and enter the sums, so they need blank texts and zero values.
  return fmt::format(R"X(<report platform="WINDOWS">
  <header paper="{}"/>
  <variable name="tftva" value="ftva()" initial="0" calc="sum" reset="group" group="1"/>
  <variable name="ttva" value="vtva()" initial="0" calc="sum" reset="group" group="1"/>
  <variable name="tctva" value="ctva()" initial="0" calc="sum" reset="group" group="1"/>
  <band type="groupheader" height="16000" expr="fetr+fldo+str(nrdo,7)+str(nre,1)" newpage="true">
    <label x="0" y="0" w="30000" h="2600" size="16" bold="true">FACTURA</label>
    <field x="50000" y="0" w="28000" h="1800" align="right" expr="'Exemplarul '+str(nre,1)"/>
    <field x="0" y="2800" w="40000" h="1800" expr="'Seria/Nr.: '+fldo+' '+ltrim(str(nrdo))"/>
    <label x="0" y="5000" w="38000" h="1800" bold="true">Furnizor</label>
    <field x="0" y="6900" w="38000" h="1800" expr="firma"/>
    <label x="40000" y="5000" w="38000" h="1800" bold="true">Cumparator</label>
    <field x="40000" y="6900" w="38000" h="1800" expr="AVCU()"/>
    <field x="40000" y="8800" w="38000" h="1800" expr="'CIF: '+AVCF()"/>
    <field x="40000" y="10700" w="38000" h="1800" expr="'Adresa: '+AVLO()"/>
    <label x="0" y="13500" w="3000" h="1800" size="8" bold="true">Nr.</label>
    <label x="3500" y="13500" w="30000" h="1800" size="8" bold="true">Denumirea produselor</label>
    <label x="34000" y="13500" w="5000" h="1800" size="8" bold="true">U.M.</label>
    <label x="39500" y="13500" w="7000" h="1800" size="8" bold="true" align="right">Cantitatea</label>
    <label x="47000" y="13500" w="8000" h="1800" size="8" bold="true" align="right">Pret unitar</label>
    <label x="55500" y="13500" w="9000" h="1800" size="8" bold="true" align="right">Valoarea</label>
    <label x="65000" y="13500" w="8000" h="1800" size="8" bold="true" align="right">TVA</label>
    <label x="73500" y="13500" w="4500" h="1800" size="8" bold="true" align="right">Cota</label>
    <line x="0" y="15600" w="78000" h="0"/>
  </band>
  <band type="detail" height="1500">
    <field x="0" y="0" w="3000" h="1400" size="8" expr="ltrim(str(anc,3))" printwhen="anc>0"/>
    <field x="3500" y="0" w="30000" h="1400" size="8" expr="dema"/>
    <field x="34000" y="0" w="5000" h="1400" size="8" expr="unma"/>
    <field x="39500" y="0" w="7000" h="1400" size="8" expr="cant" type="n" picture="9999999.999" align="right" printwhen="anc>0"/>
    <field x="47000" y="0" w="8000" h="1400" size="8" expr="prvar()" type="n" picture="9,999,999.99" align="right" printwhen="anc>0"/>
    <field x="55500" y="0" w="9000" h="1400" size="8" expr="ftva()" type="n" picture="99,999,999.99" align="right" printwhen="anc>0"/>
    <field x="65000" y="0" w="8000" h="1400" size="8" expr="vtva()" type="n" picture="9,999,999.99" align="right" printwhen="anc>0"/>
    <field x="73500" y="0" w="4500" h="1400" size="8" expr="ltrim(str(tva,2))+'%'" align="right" printwhen="anc>0"/>
  </band>
  <band type="groupfooter" height="4600">
    <line x="0" y="100" w="78000" h="0"/>
    <label x="39500" y="400" w="15000" h="1800" bold="true">Total</label>
    <field x="55500" y="400" w="9000" h="1800" expr="tftva" type="n" picture="99,999,999.99" align="right"/>
    <field x="65000" y="400" w="8000" h="1800" expr="ttva" type="n" picture="9,999,999.99" align="right"/>
    <label x="39500" y="2500" w="15000" h="1800" bold="true">Total de plata</label>
    <field x="55500" y="2500" w="17500" h="1800" bold="true" expr="tctva" type="n" picture="99,999,999.99" align="right"/>
  </band>
</report>)X",
                     paper);
}

// Prints one document per run: there is no group, the title and the summary appear once, and `nr`
// numbers the rows by counting them. No field prints `av`; it is there for its call of vars(),
// through which the totals sftve, svtve and sctve of the summary come, as the layout does not
// compute them itself.
const char* kDeliveryNote = R"X(<report platform="WINDOWS">
  <header paper="A4"/>
  <variable name="nr" value="1" initial="0" calc="count"/>
  <variable name="av" value="vars()" initial="''"/>
  <band type="title" height="12000">
    <label x="0" y="0" w="50000" h="2600" size="16" bold="true">AVIZ DE INSOTIRE A MARFII</label>
    <field x="0" y="2800" w="40000" h="1800" expr="'Nr.: '+ltrim(str(nrdo))"/>
    <label x="0" y="5000" w="38000" h="1800" bold="true">Expeditor</label>
    <field x="0" y="6900" w="38000" h="1800" expr="firma"/>
    <label x="40000" y="5000" w="38000" h="1800" bold="true">Destinatar</label>
    <field x="40000" y="6900" w="38000" h="1800" expr="AVCU()"/>
    <field x="40000" y="8800" w="38000" h="1800" expr="'CIF: '+AVCF()+'  Reg.com.: '+AVRC()"/>
    <field x="40000" y="10200" w="38000" h="1800" expr="AVLO()+' '+AVJU()"/>
  </band>
  <band type="pageheader" height="2200">
    <label x="0" y="0" w="3000" h="1800" size="8" bold="true">Nr.</label>
    <label x="3500" y="0" w="36000" h="1800" size="8" bold="true">Denumirea produselor</label>
    <label x="40000" y="0" w="5000" h="1800" size="8" bold="true">U.M.</label>
    <label x="45500" y="0" w="9000" h="1800" size="8" bold="true" align="right">Cantitatea</label>
    <label x="55000" y="0" w="10000" h="1800" size="8" bold="true" align="right">Pret</label>
    <label x="65500" y="0" w="12500" h="1800" size="8" bold="true" align="right">Valoarea</label>
    <line x="0" y="2000" w="78000" h="0"/>
  </band>
  <band type="detail" height="1500">
    <field x="0" y="0" w="3000" h="1400" size="8" expr="ltrim(str(nr))"/>
    <field x="3500" y="0" w="36000" h="1400" size="8" expr="dema"/>
    <field x="40000" y="0" w="5000" h="1400" size="8" expr="unma"/>
    <field x="45500" y="0" w="9000" h="1400" size="8" expr="cant" type="n" picture="9999999.999" align="right"/>
    <field x="55000" y="0" w="10000" h="1400" size="8" expr="prvar()" type="n" picture="9,999,999.99" align="right"/>
    <field x="65500" y="0" w="12500" h="1400" size="8" expr="ftva()" type="n" picture="99,999,999.99" align="right"/>
  </band>
  <band type="summary" height="6000">
    <line x="0" y="100" w="78000" h="0"/>
    <label x="45500" y="400" w="19000" h="1800" bold="true">Total fara TVA</label>
    <field x="65500" y="400" w="12500" h="1800" expr="sftve" type="n" picture="99,999,999.99" align="right"/>
    <label x="45500" y="2300" w="19000" h="1800" bold="true">TVA</label>
    <field x="65500" y="2300" w="12500" h="1800" expr="svtve" type="n" picture="99,999,999.99" align="right"/>
    <label x="45500" y="4200" w="19000" h="1800" bold="true">Total</label>
    <field x="65500" y="4200" w="12500" h="1800" bold="true" expr="sctve" type="n" picture="99,999,999.99" align="right"/>
  </band>
</report>)X";

// The amount of a row and the total use the same expression, prva*cant, on the cursor's own
// fields, so this form does not need the line functions the other layouts call.
const char* kReceiptForm = R"X(<report platform="WINDOWS">
  <header paper="A5"/>
  <variable name="suma" value="prva*cant" initial="0" calc="sum"/>
  <band type="title" height="9000">
    <label x="0" y="0" w="30000" h="2600" size="16" bold="true">CHITANTA</label>
    <field x="50000" y="0" w="28000" h="1800" align="right" expr="'Nr. '+ltrim(str(nrdo))"/>
    <field x="0" y="3000" w="38000" h="1800" expr="firma"/>
    <field x="0" y="5500" w="78000" h="1800" expr="'Am primit de la '+AVCU()"/>
  </band>
  <band type="detail" height="2000">
    <field x="0" y="0" w="50000" h="1800" expr="alltrim(dema)"/>
    <field x="55000" y="0" w="23000" h="1800" expr="prva*cant" type="n" picture="99,999,999.99" align="right"/>
  </band>
  <band type="summary" height="2400">
    <label x="30000" y="300" w="20000" h="1800" bold="true">Total</label>
    <field x="55000" y="300" w="23000" h="1800" bold="true" expr="suma" type="n" picture="99,999,999.99" align="right"/>
  </band>
</report>)X";

// Positions and sizes are in characters and text rows here, 40 to a line. An item takes two rows,
// the name cut to 40 characters and then the amounts: quantity 2, price 3.5 and value 7 give
// "2.000 x 3.50 = 7.00", pushed right by 21 blanks. In the last row TOTAL takes 5 characters and
// the padded sum 35, which fills the line.
const char* kCashReceipt = R"X(<report platform="DOS" columns="40">
  <header height="0"/>
  <variable name="total" value="ctva()" initial="0" calc="sum"/>
  <band type="title" height="3">
    <field x="0" y="0" w="40" h="1" expr="padc(alltrim(firma),40)"/>
    <label x="0" y="1" w="40" h="1" align="center">BON FISCAL</label>
    <field x="0" y="2" w="40" h="1" expr="'Factura '+fldo+' '+ltrim(str(nrdo))"/>
  </band>
  <band type="detail" height="2">
    <field x="0" y="0" w="40" h="1" expr="left(alltrim(dema),40)"/>
    <field x="0" y="1" w="40" h="1" expr="padl(ltrim(str(cant,10,3))+' x '+ltrim(str(prvar(),12,2))+' = '+ltrim(str(ctva(),12,2)),40)"/>
  </band>
  <band type="summary" height="2">
    <label x="0" y="0" w="40" h="1">----------------------------------------</label>
    <field x="0" y="1" w="40" h="1" expr="'TOTAL'+padl(ltrim(str(total,12,2)),35)"/>
  </band>
</report>)X";

// The note is in the detail band, so it prints once per row of the cursor, which should hold a
// single row. The field stretches because the note can be longer than one line.
const char* kAnnex = R"X(<report platform="WINDOWS">
  <header paper="A4"/>
  <band type="detail" height="6000">
    <field x="0" y="0" w="60000" h="2600" size="14" bold="true" expr="'ANEXA LA FACTURA '+fldo+' '+ltrim(str(nrdo))"/>
    <field x="0" y="3500" w="78000" h="1800" expr="notam" stretch="true"/>
  </band>
</report>)X";

}  // namespace

const std::vector<DefaultLayout>& default_layouts() {
  // DefaultLayout holds bare pointers, so the two formatted invoices must outlive the list. They
  // are static for that reason, and declared first so that they exist when c_str() is taken.
  static const std::string a4 = invoice("A4"), a5 = invoice("A5");
  static const std::vector<DefaultLayout> layouts = {
      {"lisfv", "Factura A4", a4.c_str()},          {"lisfvm", "Factura A5", a5.c_str()},
      {"lisav", "Aviz de insotire", kDeliveryNote}, {"lisch", "Chitanta", kReceiptForm},
      {"lisbo", "Bon de casa", kCashReceipt},       {"lisanexa", "Anexa", kAnnex},
  };
  return layouts;
}

const std::vector<DefaultConfdrs>& default_confdrs_rows() {
  // Form and range type together are the key: FA with a blank type prints on lisfv with 30 in
  // `mxpoz`, FA with type 5 on lisfvm with 15. A new row needs a layout of the same name above, or
  // no file is written for it.
  static const std::vector<DefaultConfdrs> rows = {
      {"FA", " ", "lisfv", "win", 1, 30, 3}, {"FA", "5", "lisfvm", "win", 1, 15, 2},
      {"AV", " ", "lisav", "win", 1, 40, 0}, {"CH", " ", "lisch", "win", 1, 1, 0},
      {"BO", " ", "lisbo", "bon", 1, 0, 0},  {"AN", " ", "lisanexa", "win", 1, 0, 0},
  };
  return rows;
}

rt::Status install_default_layouts(const std::string& rpath) {
  const fs::path folder = fs::path(rpath) / "_default";
  std::error_code ec;
  // Creates the report folder too when it is missing; a folder that already exists is no error.
  fs::create_directories(folder, ec);
  if (ec)
    return rt::Error(rt::err::kInvalidPath,
                     fmt::format("Nu se poate crea folderul {}", folder.string()));
  for (const DefaultLayout& l : default_layouts()) {
    const std::string file = std::string(l.name) + ".rlx";
    for (const fs::path& to : {folder / file, fs::path(rpath) / file}) {
      // The copy in "_default" is rewritten on each run, while a file already in the report folder
      // is kept, as the firm may have changed it.
      if (to.parent_path() != folder && fs::exists(to)) continue;
      std::ofstream out(to, std::ios::binary | std::ios::trunc);
      out << l.xml;
      out.close();
      // Checked after close(), because a full disk may show up only when the buffer is flushed.
      // The same test also catches a file that could not be opened.
      if (!out)
        return rt::Error(rt::err::kFileAccessDenied,
                         fmt::format("Nu se poate scrie fisierul {}", to.string()));
    }
  }
  return {};
}

rt::Status add_default_print_configuration(rt::Session& session, const std::string& alias) {
  for (const DefaultConfdrs& r : default_confdrs_rows()) {
    // Two answers are told apart: a failed read ends the run, while an empty result means the row
    // is missing and is added. Rows added before a failure stay, and a later run skips them.
    auto have = read_confdrs(session, r.fldo, r.tipd, alias);
    if (!have) return have.error();
    if (*have) continue;
    if (auto st = session.insert_into(alias, {{"fldo", rt::Value::character(r.fldo)},
                                              {"tipd", rt::Value::character(r.tipd)},
                                              {"rfile", rt::Value::character(r.rfile)},
                                              {"port", rt::Value::character(r.port)},
                                              {"nrex", rt::Value::numeric(r.nrex)},
                                              {"mxpoz", rt::Value::numeric(r.mxpoz)},
                                              {"format", rt::Value::numeric(r.format)}});
        !st)
      return st;
  }
  return {};
}

rt::Status install_print_forms(const std::string& ppath, const std::string& rpath) {
  rt::Session session;
  rt::UseOptions o;
  o.alias = "confdrs";
  o.mode = rt::dbf::OpenMode::Shared;
  // The name is joined as plain text, so `ppath` must end with a separator; `rpath` may do without
  // one, as it is joined as a path.
  auto opened = session.use(ppath + "confdrs.dbf", o);
  if (!opened) return opened.error();
  rt::Status added = add_default_print_configuration(session);
  // The table is closed before the outcome is looked at, so a failed insert does not leave it
  // open. The layouts are written only after the rows went in.
  session.close_all();
  if (!added) return added;
  return install_default_layouts(rpath);
}

}  // namespace printing
