// flows::PageFields: a line page's extra-field object (shell::DbFields) as the price chain of
// the currency pages reads and writes it. Reading and writing go to the object's table in the
// session; a table that cannot be reached, or fails, answers false. The object's hooks are set
// so that reading `pret` gives the line's lei price at the page's rate and reading fisdrx
// totals the import costs (PGTRD::bind).
#pragma once

#include <functional>
#include <string>

#include "flows/pgtrd_page.h"
#include "runtime/session/session.h"
#include "runtime/value/date.h"
#include "shell/helpers/dbfields.h"

namespace flows {

class PageFields : public DbFields {
 public:
  // `user` and `today` are what gath() writes into `user` and `datamodif`.
  PageFields(shell::DbFields& fields, rt::Session& session, std::function<std::string()> user,
             std::function<rt::Date()> today);

  std::string name() const override { return fields_.name(); }
  rt::Value get(std::string_view column) const override;
  void set(std::string_view column, const rt::Value& value) override;
  bool scatt(bool from_table) override;
  bool gath() override;
  void initialize() override;

  shell::DbFields& fields() { return fields_; }

 private:
  shell::DbFields& fields_;
  rt::Session& session_;
  std::function<std::string()> user_;
  std::function<rt::Date()> today_;
};

}  // namespace flows
