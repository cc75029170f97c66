/*
 * Turns the rows of the selected work area into pages, following a layout made of bands. prepare
 * binds the expressions first; then, for each accepted row, the main loop closes and opens groups,
 * updates the variables and sends the detail bands through emit. lay evaluates and measures a
 * band, emit decides whether a page break comes first, and place copies the band onto the last
 * page at `y_`. Expressions read the current record and the variables as they stand at that
 * moment, so the order of moves, resets and prints decides what is printed. A Runner gathers its
 * state in members and serves one run.
 */
#include "output/report_runner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "output/font_metrics.h"
#include "runtime/expr/expression.h"
#include "runtime/session/work_area.h"
#include "runtime/value/codepage.h"
#include "runtime/value/format.h"

namespace output {

namespace {

std::string trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(b, e - b));
}

// `word` must be given in lower case, as only `s` is lowered. The next character must be a blank,
// a tab or the end, so "format" does not match "for".
bool starts_word(std::string_view s, std::string_view word) {
  if (s.size() < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != word[i]) return false;
  return s.size() == word.size() || s[word.size()] == ' ' || s[word.size()] == '\t';
}

// The report's own variables in front of the session.
class ReportResolver : public rt::Resolver {
 public:
  struct Var {
    std::string name;
    rt::Value value;
  };

  ReportResolver(rt::Session& session, const ModuleFunctions& functions)
      : session_(session), functions_(functions) {}

  // Slots hold positions in this vector, so after binding nothing may be removed or reordered.
  std::vector<Var> vars;

  int var_index(std::string_view name) const {
    for (size_t i = 0; i < vars.size(); ++i)
      if (vars[i].name == name) return static_cast<int>(i);
    return -1;
  }

  rt::Result<rt::Slot> bind(const rt::NameRef& ref) override {
    // A name without an alias is sought among the report's variables first, so a variable hides a
    // table field of the same name. A name with an alias goes straight to the session.
    if (ref.alias.empty()) {
      const int i = var_index(ref.name);
      if (i >= 0) return add({true, i, 0});
    }
    auto inner = session_.bind(ref);
    if (!inner) return inner.error();
    return add({false, 0, *inner});
  }
  rt::Result<rt::Value> value(rt::Slot slot) override {
    const Entry& e = slots_[static_cast<size_t>(slot)];
    if (e.own) return vars[static_cast<size_t>(e.var)].value;
    return session_.value(e.inner);
  }
  const rt::Value* peek(rt::Slot slot) override {
    const Entry& e = slots_[static_cast<size_t>(slot)];
    // The pointer leads into `vars`: it is good until the vector grows, and what it shows changes
    // as rows are added.
    if (e.own) return &vars[static_cast<size_t>(e.var)].value;
    return session_.peek(e.inner);
  }
  bool text_in_place(rt::Slot slot, std::string_view& out) override {
    const Entry& e = slots_[static_cast<size_t>(slot)];
    // A report variable is held in `vars` and not in a record, so it offers no view in place.
    return !e.own && session_.text_in_place(e.inner, out);
  }
  bool field_in_place(rt::Slot slot, rt::FieldInPlace& out) override {
    const Entry& e = slots_[static_cast<size_t>(slot)];
    return !e.own && session_.field_in_place(e.inner, out);
  }
  bool is_array(std::string_view name) override { return session_.is_array(name); }
  rt::Result<rt::Value> array_element(std::string_view name, int row, int col) override {
    return session_.array_element(name, row, col);
  }
  rt::Array* array(std::string_view name) override { return session_.array(name); }
  rt::Result<rt::Array*> declare_array(std::string_view name) override {
    return session_.declare_array(name);
  }
  std::optional<rt::Result<rt::Value>> call(const rt::ExternalCall& call) override {
    // The running module's own functions win over same-named ones of the caller's scope.
    if (functions_)
      if (auto r = functions_(call)) return r;
    return session_.call(call);
  }

 private:
  struct Entry {
    bool own;
    int var;
    rt::Slot inner;
  };
  // The slot given out is the entry's index, so `slots_` may only grow.
  rt::Slot add(Entry e) {
    slots_.push_back(e);
    return static_cast<rt::Slot>(slots_.size() - 1);
  }
  rt::Session& session_;
  // Held by reference, so the caller's functions must outlive the run.
  const ModuleFunctions& functions_;
  std::vector<Entry> slots_;
};

// One for each layout object. `expr` is set only for fields, and `print_when` only where the
// layout gives a condition.
struct Compiled {
  std::optional<rt::BoundExpression> expr;
  std::optional<rt::BoundExpression> print_when;
};

// The running state behind one layout variable; the value that expressions read is in the resolver
// at `index`. `sum` is the total for Sum and Avg but the best value so far for Min and Max. `has`
// tells whether Avg, Min or Max has met a number since the last reset.
struct VarState {
  const Variable* def = nullptr;
  int index = 0;  // in the resolver
  std::optional<rt::BoundExpression> value, initial;
  rt::Decimal sum;
  long long count = 0;
  bool has = false;
};

// One evaluated band, measured, waiting to be placed.
struct Laid {
  const Band* band = nullptr;
  int height = 0;
  // Positions are still relative to the band; place adds the left margin and `y_`.
  std::vector<PageText> texts;
  std::vector<PageLine> lines;
  std::vector<PageBox> boxes;
};

class Runner {
 public:
  Runner(rt::Session& session, const ReportLayout& layout, const ModuleFunctions& functions)
      : session_(session), layout_(layout), resolver_(session, functions) {}

  rt::Result<RunResult> run(std::string_view range_text) {
    auto range = parse_range(range_text);
    if (!range) return range.error();
    if (auto s = layout_.check(); !s) return s.error();
    rt::WorkArea* area = session_.current();
    if (area == nullptr)
      return rt::Error(rt::err::kNoTableInUse,
                       fmt::format("Raport {}: nu este selectata nici o tabela", layout_.name()));
    if (auto s = prepare(*range); !s) return s.error();

    run_.pages.graphical = layout_.graphical();
    run_.pages.width = layout_.page_width();
    run_.pages.height = layout_.page_height();
    const Header& h = layout_.header();
    top_ = h.top;
    // A graphical page keeps the top margin's height free at the bottom too; a character page is
    // used to its full height.
    bottom_ = run_.pages.height - (layout_.graphical() ? h.top : 0);
    // Headers are gathered in band order, the order in which prepare fills `groups_`, so one index
    // means the same group in both.
    for (const Band& b : layout_.bands()) {
      if (b.type == BandType::PageFooter) footer_height_ += b.height;
      if (b.type == BandType::GroupHeader) group_headers_.push_back(&b);
      if (b.type == BandType::GroupFooter) group_footers_.push_back(&b);
    }

    // WHILE starts from the current record; the other ranges start from the top.
    if (range->kind != RowRange::Kind::While) {
      if (auto s = area->go_top(); !s) return s.error();
    }
    // The title and the first page header are laid out before the loop, so they print even when no
    // row qualifies.
    if (auto s = new_page(true); !s) return s.error();

    std::vector<rt::Value> prev_keys;
    bool first = true;
    int32_t last_recno = 0;
    while (!area->eof()) {
      // A false WHILE ends the run at this row, while a false FOR below only passes over it.
      if (while_) {
        auto ok = while_->condition(session_.settings());
        if (!ok) return ok.error();
        if (!*ok) break;
      }
      if (for_) {
        auto ok = for_->condition(session_.settings());
        if (!ok) return ok.error();
        if (!*ok) {
          if (auto s = area->skip(1); !s) return s.error();
          continue;
        }
      }
      std::vector<rt::Value> keys;
      for (const auto& g : groups_) {
        auto v = g.eval(session_.settings());
        if (!v) return v.error();
        keys.push_back(std::move(*v));
      }
      // `changed` is the outermost level whose key differs, and every level from there inward
      // starts again. Keys (A, 1) followed by (B, 1) give 0, so both groups close and open
      // although the second key is equal. When no key differs it stays at keys.size() and no group
      // is touched.
      size_t changed = keys.size();
      if (first) {
        changed = 0;
      } else {
        for (size_t i = 0; i < keys.size(); ++i)
          if (!same(keys[i], prev_keys[i])) {
            changed = i;
            break;
          }
      }
      if (!first && changed < keys.size()) {
        // Footers read the group's last row.
        const int32_t here = area->recno();
        if (auto s = area->go(last_recno); !s) return s.error();
        if (auto s = close_groups(changed); !s) return s.error();
        // The new row must be current again before its group headers and variables are evaluated.
        if (auto s = area->go(here); !s) return s.error();
      }
      // The reset comes before the header, so the header shows fresh variables. add_row comes
      // after it, so the header does not yet include the group's first row.
      for (size_t i = changed; i < keys.size(); ++i) {
        if (auto s = reset_group(static_cast<int>(i) + 1); !s) return s.error();
        if (auto s = open_group(i); !s) return s.error();
      }
      prev_keys = std::move(keys);
      first = false;
      if (auto s = add_row(); !s) return s.error();
      // A summary-only layout counts every row but prints no detail line.
      if (!layout_.header().summary) {
        // Until the first detail band is placed, a page break has to take this row's amounts along
        // to the new page.
        row_pending_ = true;
        if (auto s = emit_all(BandType::Detail); !s) return s.error();
        row_pending_ = false;
      }
      ++run_.rows;
      last_recno = area->recno();
      if (auto s = area->skip(1); !s) return s.error();
    }
    if (!first) {
      // 0 stands for the end of the table. The last footers and the summary read the last printed
      // row, so the area goes back to it and is then returned to where the loop stopped.
      const int32_t here = area->eof() ? 0 : area->recno();
      if (auto s = area->go(last_recno); !s) return s.error();
      if (auto s = close_groups(0); !s) return s.error();
      if (auto s = emit_all(BandType::Summary); !s) return s.error();
      if (here != 0) {
        if (auto s = area->go(here); !s) return s.error();
      } else if (auto s = area->go_eof(); !s) {
        return s.error();
      }
    } else if (auto s = emit_all(BandType::Summary); !s) {
      return s.error();
    }
    // emit prints a footer only when it breaks a page, so the last page gets its footer here.
    if (auto s = page_footer(); !s) return s.error();
    // Read at the very end: a variable that resets by group or page hands back what it gathered
    // since its last reset.
    for (const VarState& v : vars_)
      if (v.def->keep) run_.kept.emplace_back(v.def->name, resolver_.vars[v.index].value);
    return std::move(run_);
  }

 private:
  rt::Result<rt::BoundExpression> bind(std::string_view utf8, std::string_view where) {
    // Layout text is UTF-8, but expressions are compiled in the session's code page. `where` tells
    // the user which variable, field or condition failed to compile.
    const std::string bytes = rt::cp::from_utf8(utf8, session_.settings().code_page);
    auto e = rt::Expression::compile(bytes, session_.settings());
    if (!e)
      return rt::Error(rt::err::kSyntax,
                       fmt::format("Raport {}: {}: {}", layout_.name(), where, e.error().message));
    return e->bind(resolver_);
  }

  rt::Status prepare(const RowRange& range) {
    // Must stay first, because new_page writes the page number to position 0.
    resolver_.vars.push_back({"_pageno", rt::Value::numeric(0)});
    for (const Variable& v : layout_.variables()) {
      VarState st;
      st.def = &v;
      st.index = static_cast<int>(resolver_.vars.size());
      resolver_.vars.push_back({v.name, rt::Value::numeric(0)});
      vars_.push_back(std::move(st));
    }
    // Bound after every variable exists, so that one variable may read another.
    for (VarState& st : vars_) {
      const std::string where = fmt::format("variabila {}", st.def->name);
      if (!st.def->value.empty()) {
        auto b = bind(st.def->value, where);
        if (!b) return b.error();
        st.value = std::move(*b);
      }
      if (!st.def->initial.empty()) {
        auto b = bind(st.def->initial, where);
        if (!b) return b.error();
        st.initial = std::move(*b);
      }
    }
    if (range.kind != RowRange::Kind::All) {
      auto b = bind(range.condition, "domeniul");
      if (!b) return b.error();
      (range.kind == RowRange::Kind::For ? for_ : while_) = std::move(*b);
    }
    for (const Band& band : layout_.bands()) {
      if (band.type == BandType::GroupHeader) {
        auto b = bind(band.expr, fmt::format("grupul {}", band.expr));
        if (!b) return b.error();
        groups_.push_back(std::move(*b));
      }
      // Labels, lines and boxes get an entry as well, so that band and object indexes in
      // `compiled_` match the layout.
      std::vector<Compiled> objs;
      for (const LayoutObject& o : band.objects) {
        Compiled c;
        if (o.kind == ObjectKind::Field) {
          auto b = bind(o.expr, fmt::format("campul {}", o.expr));
          if (!b) return b.error();
          c.expr = std::move(*b);
        }
        if (!o.print_when.empty()) {
          auto b = bind(o.print_when, fmt::format("conditia {}", o.print_when));
          if (!b) return b.error();
          c.print_when = std::move(*b);
        }
        objs.push_back(std::move(c));
      }
      compiled_.push_back(std::move(objs));
    }
    // Initial values are evaluated once all is bound, and before the run moves the area to its
    // first row.
    for (VarState& st : vars_)
      if (auto s = reset_var(st); !s) return s;
    return {};
  }

  static bool same(const rt::Value& a, const rt::Value& b) {
    // Two nulls of the same type count as equal, so neighbouring rows with a null key stay in one
    // group. Values that are neither text nor number are compared by their printed form.
    if (a.type() != b.type() || a.is_null() != b.is_null()) return false;
    if (a.is_null()) return true;
    if (a.is_text()) return a.text() == b.text();
    if (a.is_number()) return a.number() == b.number();
    return rt::transform(a, {}) == rt::transform(b, {});
  }

  rt::Status reset_var(VarState& st) {
    rt::Value init = rt::Value::numeric(0);
    if (st.initial) {
      auto v = st.initial->eval(session_.settings());
      if (!v) return v.error();
      init = std::move(*v);
    }
    resolver_.vars[st.index].value = init;
    // A numeric initial value seeds the total: initial 100 and rows of 5 and 7 give a Sum of 112.
    // With any other initial value the total starts from zero.
    st.sum = init.is_number() && !init.is_null() ? init.number() : rt::Decimal();
    st.count = 0;
    st.has = false;
    return {};
  }

  rt::Status reset_group(int level) {
    // Levels count from 1 for the outermost group. Level 1 also resets the variables of group 2,
    // while level 2 leaves those of group 1 alone.
    for (VarState& st : vars_)
      if (st.def->reset == Reset::Group && st.def->group >= level)
        if (auto s = reset_var(st); !s) return s;
    return {};
  }

  // Evaluates each variable's value once for the row and adds it by its calc, in the order of
  // the layout, so that a variable reads those before it as they stand after this row.
  rt::Status add_row() {
    // The variables as they stood before this row, should the row move to a new page.
    before_row_.clear();
    for (size_t i = 0; i < vars_.size(); ++i)
      before_row_.push_back(
          {i, vars_[i].sum, vars_[i].count, vars_[i].has, resolver_.vars[vars_[i].index].value});
    // An empty entry marks a variable that took nothing from this row, so a move to a new page
    // skips it as well.
    row_values_.assign(vars_.size(), std::nullopt);
    for (size_t i = 0; i < vars_.size(); ++i) {
      VarState& st = vars_[i];
      // Count works without a value expression: it counts rows.
      if (!st.value && st.def->calc != Calc::Count) continue;
      rt::Value v = rt::Value::numeric(0);
      if (st.value) {
        auto r = st.value->eval(session_.settings());
        if (!r) return r.error();
        v = std::move(*r);
      }
      accumulate(st, v);
      row_values_[i] = std::move(v);
    }
    return {};
  }

  // A row that starts a new page is counted on that page: the footer of the page it leaves
  // reads the variables without it, and the new page's variables start with it.
  rt::Status move_row_to_new_page() {
    // Take a page total of 5 + 7 and a row of 9 that does not fit. The total stands at 21, goes
    // back to 12 for the old page's footer, is reset by new_page and then becomes 9.
    for (const RowSnapshot& s : before_row_) {
      VarState& st = vars_[s.var];
      st.sum = s.sum;
      st.count = s.count;
      st.has = s.has;
      resolver_.vars[st.index].value = s.value;
    }
    if (auto s = page_footer(); !s) return s;
    if (auto s = new_page(); !s) return s;
    // The stored values are added again rather than evaluated again, so a function that counts its
    // calls is not called twice for one row.
    for (size_t i = 0; i < vars_.size(); ++i)
      if (row_values_[i]) accumulate(vars_[i], *row_values_[i]);
    return {};
  }

  void accumulate(VarState& st, const rt::Value& v) {
    rt::Value& out = resolver_.vars[st.index].value;
    // Nulls and non-numbers are left out of Sum, Avg, Min and Max, but Count includes them: 4,
    // null and 6 give Count 3, Sum 10 and Avg 5.
    const bool number = v.is_number() && !v.is_null();
    switch (st.def->calc) {
      case Calc::None:
        out = v;
        break;
      case Calc::Count:
        ++st.count;
        out = rt::Value::numeric(rt::Decimal(st.count));
        break;
      case Calc::Sum:
        if (number) st.sum += v.number();
        out = rt::Value::numeric(st.sum);
        break;
      case Calc::Avg:
        if (number) {
          // The first number drops the initial value: with initial 10, the values 4 and 6 average
          // 5. Until a number comes, the variable shows its initial value.
          if (!st.has) st.sum = 0;
          st.sum += v.number();
          ++st.count;
          st.has = true;
          out = rt::Value::numeric(st.sum / rt::Decimal(st.count));
        }
        break;
      case Calc::Min:
      case Calc::Max:
        if (number) {
          // The first number always wins; otherwise an initial 0 would beat 7 and 3 in a Min,
          // which gives 3.
          const bool better =
              !st.has || (st.def->calc == Calc::Min ? v.number() < st.sum : v.number() > st.sum);
          if (better) st.sum = v.number();
          st.has = true;
          out = rt::Value::numeric(st.sum);
        }
        break;
    }
  }

  std::string display(const rt::Value& v, const LayoutObject& o) {
    std::string bytes;
    if (v.is_null())
      bytes = session_.settings().null_display;
    else if (!o.picture.empty())
      bytes = rt::transform(v, o.picture, session_.settings());
    else if (v.is_text())
      bytes = v.text();
    else
      bytes = rt::transform(v, session_.settings());
    // Text loses only its padding on the right. Other values lose blanks on both sides, but only
    // without a picture, since a picture sets its own width.
    if (v.is_text()) {
      while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
    } else if (o.picture.empty()) {
      bytes = trim(bytes);
    }
    return rt::cp::to_utf8(bytes, session_.settings().code_page);
  }

  int line_height(const LayoutObject& o) const {
    if (!layout_.graphical()) return 1;
    // 1.2 line spacing, in 1/10000 inch.
    return static_cast<int>(std::lround(layout_.font_size(o) * 1.2 * 10000.0 / 72.0));
  }

  // Evaluates and measures a band without touching the page or `y_`, so emit knows the true height
  // before it decides on a page break.
  rt::Result<Laid> lay(size_t band_index) {
    const Band& band = layout_.bands()[band_index];
    Laid out;
    out.band = &band;
    out.height = band.height;
    int grow = 0;
    for (size_t i = 0; i < band.objects.size(); ++i) {
      const LayoutObject& o = band.objects[i];
      Compiled& c = compiled_[band_index][i];
      if (c.print_when) {
        auto ok = c.print_when->condition(session_.settings());
        if (!ok) return ok.error();
        if (!*ok) continue;
      }
      switch (o.kind) {
        case ObjectKind::Line:
          out.lines.push_back({o.x, o.y, o.x + o.w, o.y + o.h});
          continue;
        case ObjectKind::Box:
          out.boxes.push_back({o.x, o.y, o.w, o.h});
          continue;
        case ObjectKind::Label:
        case ObjectKind::Field:
          break;
      }
      std::string text = o.text;
      if (o.kind == ObjectKind::Field) {
        auto v = c.expr->eval(session_.settings());
        if (!v) return v.error();
        text = display(*v, o);
      }
      Font font = o.font;
      font.size = layout_.font_size(o);
      std::vector<std::string> lines;
      if (o.stretch) {
        // Graphical widths are turned into points to match the font metrics. In character mode the
        // width is a number of columns, and size 0 makes wrap_text count characters.
        const double width = layout_.graphical() ? o.w * kPointsPerUnit : o.w;
        lines = wrap_text(text, width, font, layout_.graphical() ? font.size : 0);
      } else {
        lines.push_back(text);
      }
      const int lh = o.stretch ? line_height(o) : o.h;
      for (size_t k = 0; k < lines.size(); ++k)
        out.texts.push_back({o.x, o.y + static_cast<int>(k) * lh, o.w, o.stretch ? lh : o.h,
                             lines[k], font, o.align});
      if (o.stretch && lines.size() > 1) {
        // Growth is measured from the band's bottom or the object's own, whichever is lower, and
        // the largest growth counts, not the sum. In character mode, a one-line field in a band of
        // height 1 that wraps to three lines needs 3, grows by 2 and makes the band 3 high.
        const int need = o.y + static_cast<int>(lines.size()) * lh;
        grow = std::max(grow, need - std::max(band.height, o.y + o.h));
      }
    }
    out.height += std::max(grow, 0);
    return out;
  }

  void place(const Laid& l) {
    // Needs an open page, so new_page must have run before the first band is placed.
    Page& p = run_.pages.pages.back();
    const int dx = layout_.header().left;
    for (PageText t : l.texts) {
      t.x += dx;
      t.y += y_;
      p.texts.push_back(std::move(t));
    }
    for (PageLine ln : l.lines) {
      ln.x1 += dx;
      ln.x2 += dx;
      ln.y1 += y_;
      ln.y2 += y_;
      p.lines.push_back(ln);
    }
    for (PageBox b : l.boxes) {
      b.x += dx;
      b.y += y_;
      p.boxes.push_back(b);
    }
    y_ += l.height;
    content_on_page_ = true;
  }

  // The first page opens with the title bands, above the page header.
  rt::Status new_page(bool first = false) {
    run_.pages.pages.emplace_back();
    ++page_no_;
    // Set before any band of the page is laid out, so the page header prints the new number. The
    // page variables are reset first for the same reason.
    resolver_.vars[0].value = rt::Value::numeric(rt::Decimal(page_no_));
    for (VarState& st : vars_)
      if (st.def->reset == Reset::Page)
        if (auto s = reset_var(st); !s) return s;
    y_ = top_;
    for (const BandType type : {BandType::Title, BandType::PageHeader}) {
      if (type == BandType::Title && !first) continue;
      for (size_t i = 0; i < layout_.bands().size(); ++i)
        if (layout_.bands()[i].type == type) {
          auto l = lay(i);
          if (!l) return l.error();
          place(*l);
        }
    }
    // place has just set this for the title and header, which do not count as content. emit relies
    // on it: a band too tall for any page goes on the fresh page instead of asking for another
    // one.
    content_on_page_ = false;
    return {};
  }

  rt::Status page_footer() {
    const int save = y_;
    // Footers stand at a fixed height whatever the page holds, stacked downward when there are
    // several. `y_` is put back afterwards.
    y_ = bottom_ - footer_height_;
    for (size_t i = 0; i < layout_.bands().size(); ++i)
      if (layout_.bands()[i].type == BandType::PageFooter) {
        auto l = lay(i);
        if (!l) return l.error();
        place(*l);
      }
    y_ = save;
    return {};
  }

  rt::Status emit(size_t band_index) {
    // Laid out once, before the break is decided, and the same result is placed on either page, so
    // its expressions are not evaluated twice.
    auto l = lay(band_index);
    if (!l) return l.error();
    // A band that ends exactly at the limit still fits. With `bottom_` 60 and a footer of 2, a
    // band of height 1 at 57 ends at 58 and stays; at 58 it would end at 59 and breaks the page.
    if (content_on_page_ && y_ + l->height > bottom_ - footer_height_) {
      if (row_pending_) {
        if (auto s = move_row_to_new_page(); !s) return s;
      } else {
        if (auto s = page_footer(); !s) return s;
        if (auto s = new_page(); !s) return s;
      }
    }
    // The row now belongs to this page. If a later detail band of the same row breaks the page,
    // the variables stay as they are.
    row_pending_ = false;
    place(*l);
    return {};
  }

  rt::Status emit_all(BandType type) {
    for (size_t i = 0; i < layout_.bands().size(); ++i)
      if (layout_.bands()[i].type == type)
        if (auto s = emit(i); !s) return s;
    return {};
  }

  // `b` must point into the layout's own band vector, as the group lists do, or the subtraction
  // has no meaning.
  size_t band_index(const Band* b) const { return static_cast<size_t>(b - layout_.bands().data()); }

  rt::Status open_group(size_t level) {
    const Band* h = group_headers_[level];
    // Without these tests the first group, or one that begins on a fresh page, would leave an
    // empty page behind.
    if (h->new_page && content_on_page_ && run_.rows > 0) {
      if (auto s = page_footer(); !s) return s;
      if (auto s = new_page(); !s) return s;
    }
    return emit(band_index(h));
  }

  // Footers of the groups from the innermost out to `level`. The footers pair with the
  // headers innermost first: the first footer closes the innermost group.
  rt::Status close_groups(size_t level) {
    const size_t n = group_headers_.size();
    // The test comes before the decrement, so the unsigned index cannot wrap at level 0. With two
    // groups and level 0, header 1 takes footer 0 and header 0 takes footer 1; a group with no
    // footer is passed over.
    for (size_t i = n; i-- > level;) {
      const size_t footer = n - 1 - i;
      if (footer < group_footers_.size())
        if (auto s = emit(band_index(group_footers_[footer])); !s) return s;
    }
    return {};
  }

  rt::Session& session_;
  const ReportLayout& layout_;
  ReportResolver resolver_;
  // At most one of the two is set, as a range has one condition.
  std::optional<rt::BoundExpression> for_, while_;
  std::vector<rt::BoundExpression> groups_;
  std::vector<std::vector<Compiled>> compiled_;  // per band, per object
  std::vector<VarState> vars_;
  std::vector<const Band*> group_headers_, group_footers_;
  RunResult run_;
  // `y_` is where the next band goes. `bottom_` does not include the footers, so emit takes
  // `footer_height_` off when it tests for space.
  int top_ = 0, bottom_ = 0, footer_height_ = 0, y_ = 0, page_no_ = 0;
  bool content_on_page_ = false;
  struct RowSnapshot {
    size_t var;
    rt::Decimal sum;
    long long count;
    bool has;
    rt::Value value;
  };
  std::vector<std::optional<rt::Value>> row_values_;  // this row's value of each variable
  std::vector<RowSnapshot> before_row_;
  bool row_pending_ = false;  // no band of the current row is placed yet
};

}  // namespace

rt::Result<RowRange> parse_range(std::string_view text) {
  const std::string t = trim(text);
  // An empty range and a bare ALL both mean every row. ALL may also stand before a condition: "ALL
  // FOR val > 2" gives kind For with "val > 2", while "REST" is refused.
  if (t.empty() || (starts_word(t, "all") && trim(t.substr(3)).empty())) return RowRange{};
  RowRange r;
  std::string_view rest = t;
  if (starts_word(rest, "all")) rest = rest.substr(3);
  const std::string body = trim(rest);
  if (starts_word(body, "for")) {
    r.kind = RowRange::Kind::For;
    r.condition = trim(std::string_view(body).substr(3));
  } else if (starts_word(body, "while")) {
    r.kind = RowRange::Kind::While;
    r.condition = trim(std::string_view(body).substr(5));
  } else {
    return rt::Error(rt::err::kSyntax, fmt::format("Domeniul \"{}\" nu este FOR sau WHILE", t));
  }
  // A lone FOR or WHILE is refused here, before anything is compiled.
  if (r.condition.empty())
    return rt::Error(rt::err::kSyntax, fmt::format("Domeniul \"{}\" nu are conditie", t));
  return r;
}

std::vector<std::string> wrap_text(std::string_view utf8, double width, const Font& font,
                                   double size) {
  // Decoded first, so that width is counted by character and not by byte.
  const std::u32string text = decode_utf8(utf8);
  const FontMetrics& m = FontMetrics::dejavu(font.bold);
  const auto advance = [&](char32_t c) { return size > 0 ? m.char_width(c, size) : 1.0; };
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    while (start < text.size() && text[start] == U' ') ++start;
    if (start >= text.size()) break;
    size_t end = start;  // the longest prefix that fits, at a blank where possible
    size_t last_blank = std::u32string::npos;
    size_t i = start;
    double used = 0;
    while (i < text.size()) {
      used += advance(text[i]);
      // The small tolerance keeps rounding in the summed widths from pushing out a character that
      // fits exactly.
      if (used > width + 1e-9) break;
      // With "ab cde" and width 5, the blank at 2 is noted and "e" no longer fits, so the line
      // ends at 2. The next line drops the blank and takes "cde".
      if (text[i] == U' ') last_blank = i;
      ++i;
    }
    if (i >= text.size()) {
      end = text.size();
    } else if (last_blank != std::u32string::npos && last_blank > start) {
      end = last_blank;
    } else {
      // A word too long for the line is cut where the width ends. At least one character is taken,
      // or a width below one character would loop forever.
      end = std::max(i, start + 1);
    }
    std::u32string line = text.substr(start, end - start);
    while (!line.empty() && line.back() == U' ') line.pop_back();
    lines.push_back(encode_utf8(line));
    start = end;
  }
  // Empty or blank text still gives one empty line, so callers can count on at least one.
  if (lines.empty()) lines.emplace_back();
  return lines;
}

rt::Result<RunResult> run_report(rt::Session& session, const ReportLayout& layout,
                                 std::string_view range, const ModuleFunctions& functions) {
  // A new Runner for each call, so totals and pages from one report never reach the next.
  Runner r(session, layout, functions);
  return r.run(range);
}

}  // namespace output
