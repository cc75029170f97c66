/*
 * Carries out the rules of the result windows on work areas, with no widgets involved. Frmga and
 * Grda change the filter, order, tags or records of an area they only refer to, and the grids then
 * read the area again. The area's own filter is the state that counts: Frmga copies it after each
 * change, and Grda compares it to learn whether marked rows are hidden. QHelp opens a table of its
 * own and restores the caller's selection.
 */
#include "ui/result/result_grids.h"

#include <filesystem>

#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"
#include "ui/result/typed_filter.h"

namespace ui {

Frmga::Frmga(rt::WorkArea& area, lib::Messages& messages) : area_(area), messages_(messages) {
  if (area_.is_cursor()) {
    for (const std::string& tag : area_.tags()) (void)area_.delete_tag(tag);
  }
  // A filter set before the window opened thus appears in its box.
  filtexpr_ = area_.filter();
}

// The text is taken from the area whether or not the condition was accepted, so a refused one
// never stays in filtexpr_.
bool Frmga::filter_box_left(std::string_view condition) {
  const bool ok = apply_typed_filter(area_, condition, messages_);
  filtexpr_ = area_.filter();
  return ok;
}

void Frmga::rfilt() {
  (void)area_.set_filter("");
  (void)area_.go_top();
  filtexpr_.clear();
}

std::vector<GrdaColumn> Grda::columns() const {
  std::vector<GrdaColumn> out;
  const std::vector<std::string> tags = area_.tags();
  for (const rt::FieldInfo& f : area_.afields()) {
    GrdaColumn c;
    c.field = rt::ascii_upper(f.name);
    bool tagged = false;
    // Case is ignored: a field denu with a tag DENU is captioned ".DENU".
    for (const std::string& t : tags) tagged = tagged || rt::ascii_iequal(t, f.name);
    c.caption = (tagged ? "." : "") + c.field;
    // The name is looked up in lower case with its brackets, so rdonlylist must be lower case, and
    // a field dis is not mistaken for "[dist]".
    c.check_box = f.type == 'L';
    c.check_shown =
        c.check_box && rdonlylist.find("[" + rt::ascii_lower(f.name) + "]") == std::string::npos;
    out.push_back(std::move(c));
  }
  return out;
}

// The dot is tested first, so a hide field that has its own tag, captioned ".HIDE", orders the
// rows instead of filtering them. italic_ changes only after the area has accepted the step.
rt::Status Grda::header_click(std::string_view caption) {
  if (!caption.empty() && caption.front() == '.') {
    if (rt::Status s = area_.set_order(caption.substr(1)); !s) return s;
    italic_ = std::string(caption);
    return rt::Status::ok();
  }
  if (rt::ascii_lower(caption.substr(0, 4)) == "hide") {
    const std::string hiding = "!" + rt::ascii_lower(hidefield);
    // The filter text itself tells whether rows are hidden. With hidefield "hide" it is "!hide"; a
    // different filter is replaced by it, not combined with it.
    if (rt::ascii_iequal(area_.filter(), hiding)) {
      if (rt::Status s = area_.set_filter(""); !s) return s;
      // If an ordering header was clicked in the meantime, it keeps its italics.
      if (italic_ == caption) italic_.clear();
    } else {
      if (rt::Status s = area_.set_filter(hiding); !s) return s;
      italic_ = std::string(caption);
    }
    // The current row may have just been filtered out, so the area starts again from the top.
    return area_.go_top();
  }
  return rt::Status::ok();
}

// A missing field, a null or a value that is not logical counts as not greyed.
bool Grda::greyed() const {
  auto v = area_.value(hidefield);
  return v && v->type() == rt::Type::Logical && !v->is_null() && v->logical();
}

rt::Status Grda::ctrl_t() {
  if (area_.eof()) return rt::Status::ok();
  return area_.deleted() ? area_.recall() : area_.delete_records();
}

// Returns ok without a change unless the current row is deleted and the field is of type C; an
// unknown name leaves `type` at 0 and ends the same way. Otherwise the replacement covers every
// deleted row that meets the extra condition.
rt::Status Grda::on_deleted_text(std::string_view field, const std::string& value_expr,
                                 const std::string& extra_condition) {
  if (area_.eof() || !area_.deleted()) return rt::Status::ok();
  char type = 0;
  std::string name;
  for (const rt::FieldInfo& f : area_.afields()) {
    if (rt::ascii_iequal(f.name, field)) {
      type = f.type;
      name = rt::ascii_lower(f.name);
    }
  }
  if (type != 'C') return rt::Status::ok();
  // The replacement runs through the whole table, so the row is remembered here and restored
  // below, even when the replacement fails.
  const int32_t here = area_.recno();
  rt::Scope all = rt::Scope::all();
  all.for_cond = "deleted()" + extra_condition;
  rt::Status s = area_.replace_expr({{name, value_expr}}, all);
  if (here > 0 && static_cast<uint32_t>(here) <= area_.reccount()) (void)area_.go(here);
  return s;
}

rt::Status Grda::indent_deleted(std::string_view field) {
  const std::string f = rt::ascii_lower(field);
  return on_deleted_text(field, "' ' + " + f, "");
}

// The condition protects text with no blank in front: " bb" becomes "bb", but without the check a
// further call would cut it to "b".
rt::Status Grda::unindent_deleted(std::string_view field) {
  const std::string f = rt::ascii_lower(field);
  return on_deleted_text(field, "substr(" + f + ", 2)", " and left(" + f + ", 1) == ' '");
}

rt::Result<QHelp> QHelp::open(rt::Session& session, const std::string& root,
                              std::string_view condition) {
  // The selection is restored right after the open and before its result is tested, so a failed
  // open leaves the caller's area selected as well.
  const int selected = session.selected();
  rt::UseOptions o = rt::UseOptions::again_in_free_area("qhelp", rt::dbf::OpenMode::ReadOnly);
  auto a = session.use((std::filesystem::path(root) / "q" / "qhelp.dbf").string(), o);
  (void)session.select(selected);
  if (!a) return a.status();
  if (rt::Status s = (*a)->set_filter(condition); !s) {
    // Closes the area opened above, which would otherwise stay open with no QHelp to refer to it.
    session.close((*a)->number());
    return s;
  }
  (void)(*a)->go_top();
  // With no matching row, or a topic that is not text, the caption is only the fixed ending.
  std::string topic;
  if (!(*a)->eof()) {
    auto t = (*a)->value("topic");
    if (t && t->is_text()) topic = std::string(rt::trim_right_blanks(t->text()));
  }
  return QHelp(*a, topic + std::string(kQhelpCaptionEnd));
}

// Reads the area at each call, so the text follows its current row; a value that is missing or not
// text gives an empty string.
std::string QHelp::details() const {
  auto v = area_->value("details");
  return v && v->is_text() ? v->text() : std::string();
}

}  // namespace ui
