/*
 * Binds an adapter to a view of the container and opens its cursor during construction. The
 * constructor finds the view's connection, opens it as the adapter's own and calls afterinit(),
 * which loads the statement and update properties from the view, fills, and then restores tags,
 * order and work area. Failures are shown in message boxes and not thrown, so callers read rezult
 * to learn whether the fill worked.
 */
#include "data/sql/cursor_adapters/cax.h"

#include <fmt/format.h>

#include "data/sql/catalogue/reind_tags.h"
#include "data/sql/catalogue/vztru.h"
#include "data/sql/views/firm_views.h"
#include "lib/cursors/cursor_info.h"
#include "lib/window_hooks/form_helpers.h"
#include "runtime/value/ascii.h"

namespace sql {

namespace {

// A connection string for a named connection given by data source, user and password.
std::string connect_string_of(const rt::dbc::ConnectionEntry& c) {
  if (!c.connect_string.empty()) return c.connect_string;
  // Braces let a value hold semicolons; a closing brace inside is doubled to keep it from ending
  // the value, so a}b;c becomes {a}}b;c}.
  auto braced = [](const std::string& v) {
    std::string out = "{";
    for (char ch : v) {
      out += ch;
      if (ch == '}') out += '}';
    }
    return out + "}";
  };
  std::string cs = "DSN=" + braced(c.data_source) + ";";
  if (!c.user_id.empty()) cs += "UID=" + braced(c.user_id) + ";";
  if (!c.password.empty()) cs += "PWD=" + braced(c.password) + ";";
  if (!c.database.empty()) cs += "DATABASE=" + braced(c.database) + ";";
  return cs;
}

}  // namespace

CAX::CAX(AdapterServices services, const rt::dbc::Catalogue& container, CaxSetup setup,
         const Vztru* vztru)
    : SQSCSA(services, {.alias = std::move(setup.alias)}),
      vname(std::move(setup.vname)),
      reind(setup.reind),
      nosel(setup.nosel),
      container_(container),
      vztru_(vztru) {
  reindalias = rt::ascii_upper(alias);
  const rt::dbc::ConnectionEntry* c = container_.connection(setup.connection);
  if (c == nullptr) {
    note_failure(rt::Error(rt::err::kConnectionHandleInvalid,
                           fmt::format("The connection '{}' of view '{}' is not in the "
                                       "container '{}'",
                                       setup.connection, vname, dbc)));
    show_failure();
  } else if (!native()) {
    // The structure update keeps the firm's connection in the container without its
    // password: that entry connects with the server object's own connection string.
    std::string cs = connect_string_of(*c);
    if (!c->connect_string.empty() && c->connect_string == rt::dbc::mask_password(sqs().cs()))
      cs = sqs().cs();
    auto h = sqs().handles().connect(cs);
    if (h) {
      adopt_handle(*h);
    } else {
      note_failure(h.error());
      show_failure();
    }
  }
  // Virtual calls do not reach derived classes during construction, so this runs CAX's version
  // even for an object of a class derived from it.
  afterinit();
}

std::string CAX::scmd() const {
  const rt::dbc::ViewEntry* v = container_.view(vname);
  return v ? v->sql : std::string();
}

void CAX::afterinit() {
  rt::Session& s = session();
  // The selected area, the open state and the order are read before anything below can change
  // them.
  const int previous = s.selected();
  used = s.used(alias);
  od_ = used ? s.area(alias)->order() : std::string();
  cursorschema.clear();
  selectcmd = scmd();
  properties = {};
  if (const rt::dbc::ViewEntry* v = container_.view(vname)) {
    // The adapter's own fetch size, so that a timer lent later fetches progressively.
    const size_t fetch_size = properties.fetch_size;
    properties = view_properties(*v, static_cast<rt::Buffering>(buffering));
    properties.fetch_size = fetch_size;
  }
  if (selectcmd.empty()) {
    note_failure(rt::Error(rt::err::kFunctionArgument,
                           fmt::format("The view '{}' is not in the container '{}'", vname, dbc)));
    show_failure();
    rezult = false;
    // No other area has been selected up to here, so there is nothing to put back.
    return;
  }
  if (used && !lib::isca(s, alias)) (void)cattach(alias);
  (void)cfill();
  // Looked up only after the fill, and null when a failed fill left no cursor; the steps below
  // check for that.
  rt::WorkArea* a = s.area(alias);
  if (a != nullptr && reind && vztru_ != nullptr && a->tags().empty()) {
    (void)s.select(a->number());
    if (rt::Status r = sql::reind(*vztru_, s, reindalias); !r)
      lib::aex(messages(), {r.error()}, alias);
  }
  // Must follow the rebuilding of the tags, since the order names one of them: an earlier order NM
  // can be set only once the tag NM is there again.
  if (a != nullptr && keeporder && used) (void)a->set_order(od_);
  if (nosel) (void)s.select(previous);
}

}  // namespace sql
