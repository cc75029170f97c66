// ui::SessionContext: the data context of windows that work on a data session. A control
// source "alias.field" is that field of the area's current record (read and written through
// the area, so buffering applies); a bare name is a field of the selected area when it has one,
// else a variable; "m.name" is always a variable. Variables live in the Variables given.
#pragma once

#include "runtime/session/session.h"
#include "ui/base/forms/data_context.h"

namespace ui {

class SessionContext : public DataContext {
 public:
  SessionContext(rt::Session& session, Variables& vars) : session_(session), vars_(vars) {}

  rt::Result<std::unique_ptr<Binding>> bind(std::string_view control_source) override;
  const rt::Settings& settings() const override { return session_.settings(); }

 private:
  rt::Session& session_;
  Variables& vars_;
};

}  // namespace ui
