// QCMDX: the result collection of a script run. It holds the command objects of the
// statements that ran, keyed by their position in the script ("1", "2", ...), and after
// finish() their summary: `rezult` the last member's, `time` the sum of the members' times
// rounded to 3 decimals, `tally` the sum of the members' positive counts (an object held
// twice counted once), and `log`, one block per member (wrlog).
//
// A member is an object value whose properties give `cmd` (its statement), `name`, `rezult`
// (a number, positive on success, negative on a server failure; a logical for a schema
// fill), `tally` and `time`; the entries of its error array come from the method `a_err(n)`,
// as the expression language reads an array property. A member without one of these reads
// as empty.
#pragma once

#include <string>

#include "lib/collections/coll_list.h"
#include "runtime/value/decimal.h"
#include "runtime/value/value.h"

namespace sql {

class QCMDX : public lib::COLL_LIST {
 public:
  rt::Value rezult = rt::Value::numeric(rt::Decimal(0));
  rt::Decimal time{0};
  long long tally = 0;
  std::string log;
  bool ign0 = false;     // members with neither count nor time are left out of the log
  bool logname = false;  // the log shows each member's name instead of its statement

  // Sets rezult, time, tally and log from the members; changes nothing without members.
  void finish();
  // Per member in order: "[<position>.] <statement>" on a line, then for a member whose
  // rezult is negative the second and third entries of its error array, each on its own
  // line indented by a tab when not empty; otherwise a line "<count> records in <time> sec"
  // (with ign0: only "<count> records" when its time is 0). Lines end with CR LF.
  std::string wrlog() const;

  std::shared_ptr<Collection> make_empty() const override;
  std::string class_name() const override { return "qcmdx"; }
  bool has_member(std::string_view name) const override;
  rt::Result<rt::Value> get_property(std::string_view name) const override;
  rt::Status set_property(std::string_view name, rt::Value v) override;
  rt::Result<rt::Value> call_method(std::string_view name,
                                    std::span<const rt::Value> args) override;
};

// Whether a command object's rezult counts as success: a number above 0 or a true logical.
bool succeeded(const rt::Value& rezult);
// Whether it is a server failure: a number below 0.
bool failed_on_server(const rt::Value& rezult);

}  // namespace sql
