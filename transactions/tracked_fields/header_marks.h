// trans::HeaderMarks: the stored side of a document's tracked header fields (FDM "tv" and
// FDMS), on local tables and on the SQL back end.
//
// - fdm_mxi(alias, field): the select expression of a field, prefixed "fd." for fisdoc, "dl."
//   for delegat, "ag." for agenti (no prefix for another alias); a field or alias that is not a
//   plain name is refused naming it, so data never shapes a statement.
// - schema(set): for a real table, each field of the set with its type, width and decimals as
//   the header table holds it (the local table's structure, or the server's catalogue); a field
//   the table has not is refused naming the field and the table. blank(): the empty value of
//   a field of the schema.
// - query(set): the set's database query `cm`: its fields' expressions from the header of the
//   set's document key (fetr, fldo, nrdo), the key bound as values.
// - read(set, start): "tv": each field from the stored header (the query's result on the
//   server, the header row locally), a null taking `start`; false when there is no header.
// - stored(fetr, fldo, nrdo, name): one field as stored now (the header read again), for FDMS.
// - fgath(fdms, ...): when the controller counts changes, the fields of its `g_lst` that the
//   window changed (current value apart from the memory value) and the header holds are
//   written from the variables into the header of the document key (locally under the
//   record's lock, on the server bound and committed); a field changed only by another station
//   keeps that station's value. false when the window changed nothing; an error naming the
//   document when its header is missing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "transactions/line_writer/line_writer.h"
#include "transactions/tracked_fields/fdm.h"
#include "transactions/tracked_fields/tracked_fields.h"

namespace trans {

rt::Result<std::string> fdm_mxi(std::string_view alias, std::string_view field);

struct FdmField {
  std::string name;
  char type = 'C';
  int width = 0;
  int decimals = 0;
};

struct FdmQuery {
  std::string sql;
  std::vector<rt::Value> values;
};

class HeaderMarks {
 public:
  explicit HeaderMarks(rt::Session& session, std::string header_alias = "fisdoc",
                       std::string header_tag = "ffn");
  void set_server(ServerLink* server) { server_ = server; }

  rt::Result<std::vector<FdmField>> schema(const FDM& set) const;
  static rt::Value blank(const FdmField& f);
  rt::Result<FdmQuery> query(const FDM& set) const;

  rt::Result<bool> read(FDM& set, const FDM::Reader& start);
  rt::Result<std::optional<rt::Value>> stored(const std::string& fetr, const std::string& fldo,
                                              const rt::Decimal& nrdo, std::string_view name);

  rt::Result<bool> fgath(FDMS& fdms, const std::string& fetr, const std::string& fldo,
                         const rt::Decimal& nrdo, const FDM::Reader& variables);

  // Writes `values` (field name, value) into the header of the document key in one write:
  // locally one record replace under the record's lock, on the server one bound UPDATE,
  // committed. False when the document has no header.
  rt::Result<bool> write(const std::string& fetr, const std::string& fldo,
                         const rt::Decimal& nrdo,
                         const std::vector<std::pair<std::string, rt::Value>>& values);

 private:
  using Row = std::vector<std::pair<std::string, rt::Value>>;
  // The stored values of `names` of the document's header; nullopt when it has none.
  rt::Result<std::optional<Row>> row(const std::string& fetr, const std::string& fldo,
                                     const rt::Decimal& nrdo,
                                     const std::vector<std::string>& names);
  rt::Result<std::optional<Row>> row_local(const std::string& fetr, const std::string& fldo,
                                           const rt::Decimal& nrdo,
                                           const std::vector<std::string>& names);
  rt::Result<std::optional<Row>> row_server(const std::string& fetr, const std::string& fldo,
                                            const rt::Decimal& nrdo,
                                            const std::vector<std::string>& names);
  rt::Result<bool> write_local(const std::string& fetr, const std::string& fldo,
                               const rt::Decimal& nrdo, const Row& values);
  rt::Result<bool> write_server(const std::string& fetr, const std::string& fldo,
                                const rt::Decimal& nrdo, const Row& values);
  // The header table's fields (lower case) with their types.
  rt::Result<std::vector<FdmField>> table_fields() const;

  rt::Session& session_;
  std::string alias_, tag_;
  ServerLink* server_ = nullptr;
};

}  // namespace trans
