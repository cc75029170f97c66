// POZ: remembers where a browsed master alias stands, and the one slave alias it drives
// through a one-to-many relation, and puts both back after something moved them (a re-query
// of a grid's source, a print that scans the table, a change of filter or order). A position
// is kept by the current index key (robust against re-queries that renumber records) or by
// record number, chosen per call. The slave is restored after the master, because moving the
// master through the relation puts the slave on its first child row.
//
// Promises: save() only reads; go() and goslave() never raise: any failure of the table
// commands (a record that is gone, a tag that is missing) makes the result false, the table
// staying where the failed command left it. The selected work area is the same afterwards.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/session/session.h"

namespace lib {

class POZ {
 public:
  std::string master;    // alias of the master
  bool emindex = false;  // the master's index key is used for positioning
  std::string mtag;      // the master's index tag
  std::string mkey;      // the master's index key expression
  int32_t mrn = 0;       // saved record number of the master
  rt::Value mpz;         // saved key value of the master
  bool doslave = false;  // a slave is handled
  std::string slave;     // alias of the slave
  bool eslindex = false;
  std::string sltag;
  std::string slkey;
  int32_t slrn = 0;
  rt::Value slpz;
  std::string sskip;  // the master's one-to-many list, lower case, read once
  bool ok = false;    // result of the last go / goslave
  int mode = 0;       // default of save and go: 1 master only, else master and slave

  // The master alias; whether to use the master's index (looked up unless false); whether to
  // handle a slave (looked up unless false); the slave alias (then positioned by record
  // number). A grid constructs it with the master alone.
  explicit POZ(rt::Session& session, std::optional<std::string> master = std::nullopt,
               std::optional<bool> use_index = std::nullopt,
               std::optional<bool> with_slave = std::nullopt,
               std::optional<std::string> slave = std::nullopt);

  // The master's current order becomes the positioning index; nothing changes without one.
  void find_mindex();
  // The first relation target of the master that its one-to-many list begins with.
  void find_slave();
  void find_slindex();

  // Without the key argument (true) positions are saved by record number.
  void save(std::optional<bool> by_key = std::nullopt, std::optional<int> mode = std::nullopt);
  bool go(std::optional<bool> by_key = std::nullopt, std::optional<int> mode = std::nullopt);
  bool goslave();
  const std::string& sskip1();

  // Answers for the master (1) and the slave (2), whether or not they are selected; an alias
  // not open answers empty text, 0 or false.
  std::string targ1(int i) const;
  rt::Result<rt::Value> ekey1() const { return eval_in(master, mkey); }
  rt::Result<rt::Value> ekey2() const { return eval_in(slave, slkey); }
  std::string key1() const { return key_of(master); }
  std::string key2() const { return key_of(slave); }
  std::string orde1() const { return order_of(master); }
  std::string orde2() const { return order_of(slave); }
  uint32_t recc1() const;
  uint32_t recc2() const;
  bool eof1() const;
  bool eof2() const;
  bool bof1() const;
  bool bof2() const;
  int32_t recn1() const;
  int32_t recn2() const;

 private:
  rt::WorkArea* area(const std::string& alias) const;
  rt::Result<rt::Value> eval_in(const std::string& alias, const std::string& expr) const;
  std::string key_of(const std::string& alias) const;
  std::string order_of(const std::string& alias) const;
  // Record number to save: 0 for an empty table, 1 at either end, else the record.
  int32_t saved_recno(const std::string& alias) const;
  // Seeks `key` in the alias: in its current order when it is selected, else by `tag`.
  bool seek_in(const std::string& alias, const std::string& tag, const rt::Value& key);
  bool go_record(const std::string& alias, int32_t recno);

  rt::Session& session_;
};

}  // namespace lib
