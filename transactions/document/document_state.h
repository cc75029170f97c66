// trans::Document and trans::Line: the header and line state of the document in entry, as
// typed members named as the windows, the key macros and the automatic programs read them;
// trans::State holds both with the kind flags and offers them by name.
//
// - The name lookup (State is an rt::Resolver) answers the state's names first and passes
//   every other name to the outer resolver (the shell's application context), so that the
//   insert helpers that read a record's fields from variables (ifm, ifm1), the key macros
//   (mk, tk, tmk, tnk) and the automatic programs see the state. `v_fac` and `vtfac` are one
//   value. set() assigns a state name from a value of its type (a number, a text, a date, a
//   logical); any other type is refused naming the variable, and the state is unchanged.
// - LMCLEAR clears the whole document (header, totals, line) into the new-document state;
//   RESMAFTU clears the line after a save. Each ends with the form page's hook of the same
//   name (PageHooks: nothing by default).
// - tran_esimplu and stvai: esimplu() says whether an article row has none of its extra
//   fields filled; stvai is the header's VAT-on-collection mark.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/expr/resolver.h"
#include "runtime/value/date.h"
#include "runtime/value/decimal.h"
#include "runtime/value/value.h"
#include "transactions/document/kinds.h"

namespace trans {

// The line being entered.
struct Line {
  std::string fetr;       // line kind (three letters for a transfer's halves)
  rt::Decimal artnr;      // article
  rt::Decimal cant;       // quantity
  rt::Decimal prun;       // management unit price
  rt::Decimal pftva;      // price without VAT
  rt::Decimal pctva;      // price with VAT
  rt::Decimal prva;       // sale price
  rt::Decimal prvp;       // the stock key's sale price (variant "ia")
  rt::Decimal prin;       // entry price
  rt::Decimal adaos;      // margin
  rt::Decimal redu;       // line discount
  rt::Decimal comi;       // commission
  rt::Decimal sold;       // settled quantity
  rt::Decimal tva;        // VAT rate
  rt::Decimal tvai;       // input VAT rate
  rt::Decimal lp;         // storage place
  rt::Decimal no;         // line number
  rt::Decimal tverde;     // green tax
  rt::Decimal sdrn;       // scanner row number
  rt::Decimal tsp;        // a transfer's new sale price (the receiving key's prvp)
  std::string tl = "  ";  // place type
  std::string lot;
  std::string lopa;      // the place's name
  std::string dema;      // article name
  std::string unma;      // unit
  std::string codbar;    // bar code
  std::string ogm;       // origin mark
  std::string bshtitle;  // title of the line browse
  bool ix = false;       // the line carries a meter index
  bool fst = false;      // the line was taken from a stock row
  bool cver = false;     // the quantity was checked
  bool prel = false;     // the line's price was taken over
  bool dflag = false;    // the line was transferred to accounting
};

// The header of the document being entered.
struct Document {
  std::string fetr, fldo;  // kind, form
  rt::Decimal nrdo;        // number
  rt::Date data;
  bool first = true;  // new document, no line saved yet
  bool kor = false;   // correction of a saved line
  std::string bene, furn, lopad, lopae, cdenu;
  rt::Decimal dest, surs, ccod;
  std::string td = "  ";  // destination type: "c " a client, "s " for stock, "f " a supplier
  std::string codcv, dencv, codem, denem, nota, notam, txt2, gpret;
  rt::Decimal stvai;  // 1: VAT on collection
  rt::Decimal partva, nrdp, nr_bonuri;
  rt::Date dtdp, uscadent;
  bool cli_blocat = false, ptstoc = false, tsc1 = false, tsc2 = false, tsf = false;
  rt::Decimal t_doc, t_inca, t_sold, ntrsfrt, soldl;
  rt::Decimal vtftva, vttva, vtfac, vtbco;  // totals; vtfac is also read as v_fac
  rt::Decimal vfclsd;                       // client-balance check mode
  rt::Decimal admediu;                      // average margin
  bool tspret = false;                      // the transfer changes the sale price
  // The further header fields of fisdoc that the header writer keeps.
  std::string tipd = " ";  // number-range type ("i": a number outside every range)
  rt::Decimal disc;        // header discount percentage
  std::string flpl, srpl, tipi = " ";
  rt::Decimal nrpl, supl, acod, nd, tvat, dcurs;
  rt::Date dtpl, dplp, datacreat;
  std::string ft, fd;  // the chain link: kind and form of the linked document (number nd)
  std::string ndel, tdel, srdo, dvta, docuser;
  bool vali = false, valii = false, listat = false;
  // The client's terms read into the header.
  std::string tred;         // discount class
  rt::Decimal tplata;       // payment term in days
  rt::Decimal disci, stva;  // included discount, VAT-on-collection status
};

// The form page's steps that run last in LMCLEAR and RESMAFTU.
class PageHooks {
 public:
  virtual ~PageHooks() = default;
  virtual void LMCLEAR() {}
  virtual void RESMAFTU() {}
};

class State : public rt::Resolver {
 public:
  explicit State(rt::Resolver* outer = nullptr);
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  Document doc;
  Line line;
  KindFlags flags;
  bool tran_esimplu = false;

  void set_outer(rt::Resolver* outer) { outer_ = outer; }
  rt::Resolver* outer() const { return outer_; }
  void set_page_hooks(PageHooks* hooks) { hooks_ = hooks; }

  // setfex on the document's kind, kept in `flags`.
  void setfex(std::string_view ft, const std::optional<KindRow>& row = std::nullopt);
  void LMCLEAR();
  void RESMAFTU();

  // The state's value of `name` (any case); nullopt for a name that is not the state's.
  std::optional<rt::Value> get(std::string_view name) const;
  rt::Status set(std::string_view name, const rt::Value& value);

  rt::Result<rt::Slot> bind(const rt::NameRef& ref) override;
  rt::Result<rt::Value> value(rt::Slot slot) override;
  bool is_array(std::string_view name) override;
  rt::Result<rt::Value> array_element(std::string_view name, int row, int col) override;
  rt::Array* array(std::string_view name) override;
  rt::Result<rt::Array*> declare_array(std::string_view name) override;
  std::optional<rt::Result<rt::Value>> call(const rt::ExternalCall& call) override;

 private:
  struct Entry {
    std::string name;
    std::function<rt::Value()> get;
    std::function<rt::Status(const rt::Value&)> set;
  };
  void build();
  const Entry* find(std::string_view name) const;

  rt::Resolver* outer_ = nullptr;
  PageHooks* hooks_ = nullptr;
  std::vector<Entry> entries_;
};

// esimplu: whether an article row (its fields by name) has none of the extra fields filled.
bool esimplu(const std::function<std::optional<rt::Value>(std::string_view)>& field);

}  // namespace trans
