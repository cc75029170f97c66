/*
 * Opens, reuses or requeries aliases that stand on the firm's remote views, and answers nullopt
 * for names that are not views. ViewOpeners::dcu classifies the request with kind and then tries
 * three ways in turn: the alias already open on the view, the view open under another alias, and a
 * new open. Each way ends by setting the tags, the updatability and the order where they apply.
 * The free functions at the end work on areas that are already open, and drqry goes back through
 * the openers with the requery word.
 */
#include "data/table_opening/view_openers.h"

#include <fmt/format.h>

#include <algorithm>

#include "runtime/expr/expression.h"
#include "runtime/value/ascii.h"

namespace data {
namespace {

// Matches whole words between blanks, so "nodata" is found in "x NODATA" but not in "nodatax".
// Only the clauses are lowered, so the word must be given in lower case.
bool has_word(std::string_view clauses, std::string_view word) {
  const std::string l = rt::ascii_lower(clauses);
  size_t at = 0;
  while ((at = l.find(word, at)) != std::string::npos) {
    const bool starts = at == 0 || l[at - 1] == ' ';
    const size_t end = at + word.size();
    if (starts && (end == l.size() || l[end] == ' ')) return true;
    at = end;
  }
  return false;
}

rt::Result<rt::Buffering> buffering_of(int buf) {
  // Checked before the cast, because a cast would turn any number into a mode without complaint.
  if (buf < 1 || buf > 5) {
    return rt::Error(rt::err::kFunctionArgument,
                     fmt::format("Buffering {} is not a mode (1 to 5)", buf));
  }
  return static_cast<rt::Buffering>(buf);
}

// An alias that is not open is an error, while an open area that is not a view gives a null
// pointer. Callers must tell the two apart.
rt::Result<rt::remote::RemoteCursor*> remote_of(rt::Session& session, std::string_view a) {
  auto area = session.find(a);
  if (!area) return area.error();
  return sql::remote_cursor(**area);
}

}  // namespace

// Cuts the known words out of option in place, whatever their case and however often they occur.
// "/RQRY/supd x" sets rqry and supd and leaves " x".
DcuWords take_dcu_words(std::string& option) {
  DcuWords w;
  auto take = [&option](std::string_view word) {
    bool found = false;
    for (size_t at; (at = rt::ascii_lower(option).find(word)) != std::string::npos;) {
      option.erase(at, word.size());
      found = true;
    }
    return found;
  };
  w.yesdata = take("/yesdata");
  w.supd = take("/supd");
  w.rqry = take("/rqry");
  w.reindview = take("/reindview");
  w.noreind = take("/noreind");
  return w;
}

ViewOpeners::ViewOpeners(rt::Session& session, sql::FirmViews& views, ViewCatalogue catalogue)
    : session_(session), views_(views), catalogue_(std::move(catalogue)) {}

// Gives 0 when neither name is a view, 2 when one is but the catalogue does not know db, 1 when db
// is known, and 3 when db is known and the alias is itself a view. An alias equal to db apart from
// case does not count as a second view.
int ViewOpeners::kind(std::string_view db, std::string_view al) {
  const bool db_view = views_.has_view(db);
  const bool al_view = !al.empty() && !rt::ascii_iequal(al, db) && views_.has_view(al);
  if (!db_view && !al_view) return 0;
  // Any answer for db, true or false, means that the catalogue knows it. Only an empty one means
  // unknown.
  const bool known = catalogue_.small && catalogue_.small(db).has_value();
  if (!known) return 2;
  return al_view ? 3 : 1;
}

// A variable that cannot be compiled or evaluated counts as false, so callers need not define it.
bool ViewOpeners::caller_alldata() {
  auto e = rt::Expression::compile("m.dcualldata", session_.settings());
  if (!e) return false;
  auto v = e->eval(session_, session_.settings());
  return v && rt::is_true(*v);
}

// Does nothing unless the view is small or updates were asked for. Failures are only noted in the
// session, so the cursor stays open and the caller is not told.
void ViewOpeners::apply_updatability(rt::remote::RemoteCursor& cursor, bool small, bool supd,
                                     int buf) {
  if (!small && !supd) return;
  auto mode = buffering_of(buf);
  if (!mode) {
    session_.note_error(mode.error());
    return;
  }
  if (rt::Status s = views_.updatable(cursor, *mode); !s) session_.note_error(s.error());
}

rt::Status ViewOpeners::reindex(rt::WorkArea& area, std::string_view table) {
  if (!catalogue_.tags) return rt::Status::ok();
  // Saved so that the area ends on the order it came with, whatever building the tags does to it.
  const std::string order = area.order();
  const bool table_buffered = area.buffering() == rt::Buffering::OptimisticTable;
  if (table_buffered) {
    // Tags are built under row buffering, so a table-buffered area steps down here and goes back
    // at the end, also when a tag fails.
    if (rt::Status s = area.set_buffering(rt::Buffering::OptimisticRow); !s) return s;
  }
  rt::Status result = rt::Status::ok();
  // A tag the cursor already has as the catalogue gives it is kept: the cursor's tags follow
  // every row written into it (a requery builds them again over its new rows).
  auto present = area.tag_descriptions();
  // A tag must agree in key, condition and flags, not just in name, so one whose definition
  // changed is built again. If the descriptions cannot be read, nothing counts as present and
  // every tag is built.
  const auto has = [&present](const rt::cdx::TagSpec& t) {
    if (!present) return false;
    return std::any_of(present->begin(), present->end(), [&t](const rt::cdx::TagDescription& d) {
      return d.structural && rt::ascii_iequal(d.name, t.tag) && d.key == t.expression &&
             d.condition == t.condition && d.unique == t.unique && d.candidate == t.candidate &&
             d.descending == t.descending && t.of_file.empty();
    });
  };
  for (const rt::cdx::TagSpec& tag : catalogue_.tags(rt::ascii_lower(table))) {
    if (has(tag)) continue;
    if (rt::Status s = area.index_on(tag); !s) {
      result = rt::Error(s.error().number,
                         fmt::format("{}: the index tag {} of the view was not built: {}",
                                     area.alias(), tag.tag, s.error().message));
      // Stops at the first failure but still falls through to the lines that restore buffering and
      // order. Tags built before it remain.
      break;
    }
  }
  if (table_buffered) (void)area.set_buffering(rt::Buffering::OptimisticTable);
  (void)area.set_order(order);
  return result;
}

// False means only that there is no tag catalogue. No current area, or a tag that fails, still
// gives true, and the failure is noted in the session.
bool ViewOpeners::reind_view(std::string_view db, bool talk) {
  (void)talk;
  if (!catalogue_.tags) return false;
  rt::WorkArea* area = session_.current();
  if (!area) return true;
  if (rt::Status s = reindex(*area, db); !s) session_.note_error(s.error());
  return true;
}

// The letter in the result tells which way was taken: s for reuse, a for opened again and u for a
// new open.
std::optional<rt::Result<OpenResult>> ViewOpeners::dcu(std::string_view db, std::string_view al,
                                                       std::string_view od, const DcuWords& words,
                                                       std::string_view clauses, bool read_only,
                                                       int buf) {
  const int k = kind(db, al);
  if (k == 0) return std::nullopt;
  const std::string alias = rt::ascii_upper(al.empty() ? db : al);
  // In case 3 the view opened is the one named by the alias, while the catalogue entry and the
  // tags still come from db.
  const std::string source = rt::ascii_upper(k == 3 ? al : db);
  bool small = false;
  bool alldata = caller_alldata();
  if (k != 2) {
    small = catalogue_.small(db).value_or(false);
    // For a view the catalogue knows, this replaces the caller's variable, which therefore counts
    // only in case 2.
    alldata = small || words.yesdata;
  }
  const bool may_update = !read_only;
  const bool reind_known = (k == 1 || k == 3);
  const std::string tags_of = reind_known ? std::string(db) : alias;
  auto differs = [&](rt::remote::RemoteCursor& c) {
    return c.properties().send_updates != words.supd ||
           static_cast<int>(c.properties().buffering) != buf;
  };
  // Only reuse returns what sod gave, as the alias had an order before. The other two ways pass an
  // empty one.
  auto finish = [&](rt::WorkArea& area, char letter, std::string prev) -> rt::Result<OpenResult> {
    auto order = sod(area, od);
    if (!order) return order.error();
    return OpenResult{letter, letter == 's' ? *order : std::move(prev)};
  };
  // A cursor opened by this call whose tags or order fail is closed again and the caller's
  // area selected, so that the error leaves no alias behind for the next call to reuse.
  const int selected = session_.selected();
  auto undo = [&](rt::WorkArea& area, rt::Error e) -> rt::Result<OpenResult> {
    (void)session_.close(area.number());
    (void)session_.select(selected);
    return e;
  };

  // Reuse: the alias is open on this view.
  if (rt::WorkArea* area = session_.area(alias); area && views_.view_of(*area) == source) {
    if (rt::Status s = session_.select(alias); !s) return rt::Result<OpenResult>(s.error());
    rt::remote::RemoteCursor* cursor = sql::remote_cursor(*area);
    if (words.rqry) {
      // Pending changes are handed to settle_ before the requery brings in new rows. Its result is
      // ignored, so the requery goes ahead either way.
      if (settle_ && area->has_changes()) (void)settle_(alias);
      // Any result but 1 is a failure, reported as the first error the session lists or, if it
      // lists none, as an ODBC error naming the alias.
      if (views_.requery(*cursor, alldata) != 1) {
        const auto& errors = session_.errors();
        return rt::Result<OpenResult>(
            errors.empty() ? rt::Error(rt::err::kOdbc, fmt::format("{} was not requeried", alias))
                           : errors.front());
      }
      if (reind_known) {
        // A failed tag is only noted here, unlike below, because the alias was open before this
        // call and must not be closed.
        if (rt::Status s = reindex(*area, db); !s) session_.note_error(s.error());
      }
    }
    if (may_update && differs(*cursor)) apply_updatability(*cursor, small, words.supd, buf);
    return finish(*area, 's', {});
  }

  // Open again: the view is open under another alias.
  for (const auto& [n, name] : session_.aused()) {
    rt::WorkArea* other = session_.area(n);
    if (!other || views_.view_of(*other) != source) continue;
    auto cursor = views_.open_again(*other, source, alias);
    if (!cursor) return rt::Result<OpenResult>(cursor.error());
    auto area = (*cursor)->area();
    if (!area) return rt::Result<OpenResult>(area.error());
    // Tags are wanted when the catalogue knows the view or when the area already open on it has
    // some.
    if (!other->tags().empty() || reind_known) {
      if (rt::Status s = reindex(**area, tags_of); !s) return undo(**area, s.error());
    }
    if (may_update && differs(**cursor)) apply_updatability(**cursor, small, words.supd, buf);
    auto done = finish(**area, 'a', {});
    if (!done) return undo(**area, done.error());
    return done;
  }

  // New open.
  sql::FirmViews::OpenOptions o;
  o.alldata = alldata;
  o.no_data = has_word(clauses, "nodata");
  auto cursor = views_.open(source, alias, o);
  if (!cursor) return rt::Result<OpenResult>(cursor.error());
  auto area = (*cursor)->area();
  if (!area) return rt::Result<OpenResult>(area.error());
  // Known views get their tags unless /noreind is given, others only with /reindview. With both
  // words, /reindview wins.
  if ((reind_known && !words.noreind) || words.reindview) {
    if (rt::Status s = reindex(**area, tags_of); !s) return undo(**area, s.error());
  }
  // A new cursor has no earlier settings worth keeping, so differs is not asked.
  if (may_update) apply_updatability(**cursor, small, words.supd, buf);
  auto done = finish(**area, 'u', {});
  if (!done) return undo(**area, done.error());
  return done;
}

// Passes the area's present buffering, send-updates switch and order back in, so that the requery
// does not change them. Without /supd, dcu would see an updating view as different from the
// request.
rt::Result<OpenResult> drqry(TableOpeners& openers, rt::Session& session, std::string_view ali) {
  auto area = session.find(ali);
  if (!area) return area.error();
  std::string option = "/rqry";
  int buf = static_cast<int>((*area)->buffering());
  if (rt::remote::RemoteCursor* c = sql::remote_cursor(**area); c && c->properties().send_updates)
    option += "/supd";
  const std::string order = (*area)->order();
  return openers.dcu(ali, ali, order, option, buf);
}

// An ordinary table gives false. Only an alias that is not open is an error.
rt::Result<bool> sendupd(rt::Session& session, std::string_view a) {
  auto c = remote_of(session, a);
  if (!c) return c.error();
  return *c != nullptr && (*c)->properties().send_updates;
}

rt::Status send_upd(rt::Session& session, std::string_view a, bool su) {
  auto c = remote_of(session, a);
  if (!c) return c.error();
  if (*c == nullptr) {
    return rt::Error(rt::err::kFunctionArgument,
                     fmt::format("{} is not a view: it has no send-updates switch", a));
  }
  // Changes a copy and sets it back whole, so the other properties keep their values.
  rt::remote::RemoteProperties p = (*c)->properties();
  p.send_updates = su;
  return (*c)->set_properties(std::move(p));
}

rt::Result<int> cspbuf(rt::Session& session, std::string_view a) {
  auto area = session.find(a);
  if (!area) return area.error();
  return static_cast<int>((*area)->buffering());
}

rt::Status csp_buf(rt::Session& session, int buf, std::string_view a) {
  auto mode = buffering_of(buf);
  if (!mode) return mode.error();
  auto area = session.find(a);
  if (!area) return area.error();
  // For a view the mode goes through the cursor's properties, which is where dcu reads it when
  // deciding whether a reused alias differs.
  if (rt::remote::RemoteCursor* c = sql::remote_cursor(**area)) {
    rt::remote::RemoteProperties p = c->properties();
    p.buffering = *mode;
    return c->set_properties(std::move(p));
  }
  return (*area)->set_buffering(*mode);
}

}  // namespace data
