// The client-balance sources: the accounting side keeps a client's invoices, collections,
// balance and earliest due date, read from the accounting program's own data folder or from an
// outside accounting database reached over ODBC. BPX holds one BPI per source (the first the
// main one, a second one the slave) as the firm's balpatx chooses; the queries of the outside
// database are here, the reading of a data folder is the client-balance refresh's own.
//
// Outside database: facturic (nrintfact, nrfact, datafact, total, tva, scadenta, codclient),
// factincasat (nrintfact, nrintincasare, suma), incasari (nrintincasare, dataextras,
// tipdocincasare, nrdocincasare), firme_prim (codfirma); only invoices 5000000 to 6999999 are
// read. Mirror tables on the firm's server: vexa_firme (codi, codfirma) and vexa_facturi (codi,
// nrfact, codclient).
//
// Promises:
// - The outside queries go through the command helper on the second connection (server object
//   1) with a fixed result schema; the invoice-number lists and the mirror tables are read on
//   the firm's own connection. The client code is bound where a query filters on it; where it
//   is a result column, and where the invoice numbers are written into a query, they are
//   numbers written as numbers.
// - An empty invoice-number list gives no rows, never every invoice.
// - The statements use only what both server kinds understand (joins, CASE, COALESCE,
//   SUBSTRING, CURRENT_TIMESTAMP).
// - A source that is not the outside database (a data folder, or a connection without the
//   marker) runs no query.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/sql/commands/sqcmd.h"
#include "runtime/base/error.h"

namespace data {

struct BalanceSettings {
  int balpatx = 0;
  std::string balpath;  // firm header: the accounting folder or a connection text
  std::string balpat1;  // the second source's connection text
  // The marker of the outside accounting database's connection text, compared without case.
  std::string balmark = "sql server";
};

// A balance detail window of a source (class frm_detsold).
struct DetailWindow {
  std::string name;
  bool slave = false;
  std::string stype;
  int left = 0;
  int width = 0;
  bool visible = false;
  int64_t client = 0;          // this system's client code
  std::string outside_client;  // the outside client code of the current detail row
};

class BPI {
 public:
  std::string balpath;
  std::string stype;  // native, mssql or mysql
  bool issqs = true;
  std::vector<int64_t> anr;
  std::string nrlst;
  std::vector<std::string> acc;
  std::string cclst;
  bool toti = false;
  std::string cm;
  std::string schema;
  bool slave = false;
  DetailWindow* frm = nullptr;
  bool isflt = true;

  void init(std::string_view bp, bool is_slave, std::string_view balmark);
  // cc 0: none (empty lists).
  rt::Status rdcclst(sql::SqcmdEnv& env, int64_t cc);
  rt::Status rdnrlst(sql::SqcmdEnv& env, int64_t cc);
  // The detail of invoices and collections into the cursor clsg_dd; cc 0: all clients.
  rt::Status clsg_dd(sql::SqcmdEnv& env, int64_t cc);
  // The per-invoice balance of client cc into the cursor clsd_d1.
  rt::Status clsd_d1(sql::SqcmdEnv& env, int64_t cc);
};

class BPX {
 public:
  int i = 0;
  int mode = 1;
  std::string tag;
  std::vector<std::unique_ptr<BPI>> items;
  std::vector<std::unique_ptr<DetailWindow>> windows;

  void savemode() { tag = std::to_string(mode); }
  void restoremode();
  void init(const BalanceSettings& s);
  BPI* first() { return items.empty() ? nullptr : items.front().get(); }

  // For an outside first source: the per-invoice balance of every client into clsd_d, and its
  // grouping per outside client into clsd_dg (tag codclient, codi from vexa_firme).
  rt::Status clsd_d(sql::SqcmdEnv& env);
  rt::Status clsd_dg(sql::SqcmdEnv& env);
  // The refresh step once per source (i set to it) when mode is 0, else once with i = mode.
  rt::Status clsd_ddg_a(const std::function<rt::Status(BPX&)>& step);
  // One detail window per source, frmdetsold, frmdetsold2, ...; a slave's to the right of the
  // first, at its width plus 8 pixels.
  void addfrmd(int width = 400);
  // The first source's window shown for client cc and refreshed.
  void show_detsold(int64_t cc, const std::function<void(DetailWindow&)>& refresh = {});
};

}  // namespace data
