/*
 * Reads report layouts from XML, writes them back and answers questions about their measures.
 * load() hands the file's text to parse(), where a Reader checks each element and the first
 * refusal ends the reading with the file and element named. Expressions stay plain text until
 * check() compiles them, so a layout can be parsed and edited with expressions that are wrong.
 * Sizes are taken through header(), which supplies defaults when the layout has none; save() goes
 * through to_xml() and a temporary file.
 */
#include "output/report_layout.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>

#include "output/font_metrics.h"
#include "runtime/expr/expression.h"
#include "runtime/value/codepage.h"

namespace output {

namespace {

constexpr int kLayoutError = rt::err::kNotATable;

struct BandName {
  BandType type;
  const char* name;
};
// Used both ways: parse() finds the type by name and band_type_name() the name by type. A new band
// type needs its row here, or it would be saved as "detail".
constexpr BandName kBandNames[] = {
    {BandType::Title, "title"},
    {BandType::PageHeader, "pageheader"},
    {BandType::GroupHeader, "groupheader"},
    {BandType::Detail, "detail"},
    {BandType::GroupFooter, "groupfooter"},
    {BandType::PageFooter, "pagefooter"},
    {BandType::Summary, "summary"},
};

struct CalcName {
  Calc calc;
  const char* name;
};
// to_xml() writes the attribute from this table, so a calculation without a row would be saved
// without one and read back as none.
constexpr CalcName kCalcNames[] = {{Calc::None, "none"}, {Calc::Sum, "sum"}, {Calc::Count, "count"},
                                   {Calc::Avg, "avg"},   {Calc::Min, "min"}, {Calc::Max, "max"}};

struct KindName {
  ObjectKind kind;
  const char* name;
};
// write_object() uses the row it finds without a test, so each ObjectKind must have one.
constexpr KindName kKindNames[] = {{ObjectKind::Label, "label"},
                                   {ObjectKind::Field, "field"},
                                   {ObjectKind::Line, "line"},
                                   {ObjectKind::Box, "box"}};

// Changes A to Z alone, whatever the locale; the bytes of UTF-8 letters pass through untouched.
std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Reads one layout file's elements, naming the file and the element in every refusal.
class Reader {
 public:
  explicit Reader(std::string_view file) : file_(file) {}

  // A refusal reads, for example, "Raport stoc.rlx: <band> 2, <field> 1: camp fara expresie".
  rt::Error fail(std::string_view where, std::string_view what) const {
    return rt::Error(kLayoutError, fmt::format("Raport {}: {}: {}", file_, where, what));
  }

  // A missing attribute gives the fallback, but one that is present must be a whole number to its
  // last character: "12pt", " 12" and an empty value are refused. The limit of ten million either
  // way keeps sums such as x + w far from overflowing an int.
  rt::Result<int> length(const pugi::xml_node& n, const char* attr, std::string_view where,
                         int fallback = 0) const {
    const pugi::xml_attribute a = n.attribute(attr);
    if (!a) return fallback;
    const std::string_view t = a.value();
    int v = 0;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || p != t.data() + t.size() || v < -10000000 || v > 10000000)
      return fail(where, fmt::format("{}=\"{}\" nu este un numar intreg", attr, t));
    return v;
  }

  rt::Result<double> number(const pugi::xml_node& n, const char* attr, std::string_view where,
                            double fallback) const {
    const pugi::xml_attribute a = n.attribute(attr);
    if (!a) return fallback;
    const std::string t = a.value();
    double v = 0;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // Written as !(v > 0) so that "nan", which from_chars accepts, is refused along with zero and
    // negative sizes; "inf" fails the upper limit.
    if (ec != std::errc() || p != t.data() + t.size() || !(v > 0) || v > 1000)
      return fail(where, fmt::format("{}=\"{}\" nu este o marime de font", attr, t));
    return v;
  }

  rt::Result<bool> flag(const pugi::xml_node& n, const char* attr, std::string_view where) const {
    // A missing attribute reads as an empty text and so counts as false.
    const std::string t = lower_ascii(n.attribute(attr).value());
    if (t.empty() || t == "false" || t == "0") return false;
    if (t == "true" || t == "1") return true;
    return fail(where, fmt::format("{}=\"{}\" nu este true sau false", attr, t));
  }

  rt::Result<LayoutObject> object(const pugi::xml_node& n, std::string_view where) const {
    LayoutObject o;
    const std::string kind = n.name();
    // Element names must match exactly, so <Field> is refused, whereas values such as type and
    // align are taken in any case.
    const auto k = std::find_if(std::begin(kKindNames), std::end(kKindNames),
                                [&](const KindName& x) { return kind == x.name; });
    if (k == std::end(kKindNames)) return fail(where, "element necunoscut");
    o.kind = k->kind;
    for (auto [attr, out] : {std::pair{"x", &o.x}, {"y", &o.y}, {"w", &o.w}, {"h", &o.h}}) {
      auto v = length(n, attr, where);
      if (!v) return v.error();
      *out = *v;
    }
    // x and y may be negative; a size may not.
    if (o.w < 0 || o.h < 0) return fail(where, "latime sau inaltime negativa");
    if (o.kind == ObjectKind::Label) o.text = n.text().get();
    o.expr = n.attribute("expr").value();
    // The other kinds may carry an expression too, but a field has nothing to print without one.
    if (o.kind == ObjectKind::Field && o.expr.empty()) return fail(where, "camp fara expresie");
    o.picture = n.attribute("picture").value();
    const std::string type = lower_ascii(n.attribute("type").value());
    if (type.size() > 1) return fail(where, fmt::format("type=\"{}\" necunoscut", type));
    // The type is a single letter, 'c' when left out; numeric_fields() looks for 'n'.
    o.type = type.empty() ? 'c' : type[0];
    auto stretch = flag(n, "stretch", where);
    if (!stretch) return stretch.error();
    o.stretch = *stretch;
    if (const char* f = n.attribute("font").value(); *f) o.font.name = f;
    // The fallback is the size a new LayoutObject already has, so its default is kept in one
    // place.
    auto size = number(n, "size", where, o.font.size);
    if (!size) return size.error();
    o.font.size = *size;
    auto bold = flag(n, "bold", where);
    if (!bold) return bold.error();
    o.font.bold = *bold;
    auto italic = flag(n, "italic", where);
    if (!italic) return italic.error();
    o.font.italic = *italic;
    const std::string align = lower_ascii(n.attribute("align").value());
    if (align.empty() || align == "left")
      o.align = Align::Left;
    else if (align == "center")
      o.align = Align::Center;
    else if (align == "right")
      o.align = Align::Right;
    else
      return fail(where, fmt::format("align=\"{}\" necunoscut", align));
    o.print_when = n.attribute("printwhen").value();
    o.export_name = n.attribute("export").value();
    return o;
  }

  rt::Result<Variable> variable(const pugi::xml_node& n, std::string_view where) const {
    Variable v;
    // Lower case here matches add_variable(), which lowers the new name before it looks for an
    // existing one.
    v.name = lower_ascii(n.attribute("name").value());
    if (v.name.empty()) return fail(where, "variabila fara nume");
    v.value = n.attribute("value").value();
    v.initial = n.attribute("initial").value();
    const std::string calc = lower_ascii(n.attribute("calc").value());
    // An empty calc matches the first row, which keeps it out of the refusal below; the value is
    // then set to None explicitly.
    const auto c = std::find_if(std::begin(kCalcNames), std::end(kCalcNames),
                                [&](const CalcName& x) { return calc.empty() || calc == x.name; });
    if (c == std::end(kCalcNames)) return fail(where, fmt::format("calc=\"{}\" necunoscut", calc));
    v.calc = calc.empty() ? Calc::None : c->calc;
    const std::string reset = lower_ascii(n.attribute("reset").value());
    if (reset.empty() || reset == "report")
      v.reset = Reset::Report;
    else if (reset == "page")
      v.reset = Reset::Page;
    else if (reset == "group")
      v.reset = Reset::Group;
    else
      return fail(where, fmt::format("reset=\"{}\" necunoscut", reset));
    // The group number is not compared with the groups here because their bands may come later in
    // the file; check() does that.
    auto group = length(n, "group", where, 1);
    if (!group) return group.error();
    v.group = *group;
    auto keep = flag(n, "keep", where);
    if (!keep) return keep.error();
    v.keep = *keep;
    return v;
  }

 private:
  std::string file_;
};

void write_length(pugi::xml_node& n, const char* attr, int v) {
  n.append_attribute(attr).set_value(v);
}

// Writes an object so that Reader::object() gets it back. Attributes that equal the reader's
// defaults, such as a false flag or left alignment, are left out, and font and alignment are
// written for labels and fields alone, so a line or box comes back with the default ones.
void write_object(pugi::xml_node& band, const LayoutObject& o) {
  const auto k = std::find_if(std::begin(kKindNames), std::end(kKindNames),
                              [&](const KindName& x) { return x.kind == o.kind; });
  pugi::xml_node n = band.append_child(k->name);
  write_length(n, "x", o.x);
  write_length(n, "y", o.y);
  write_length(n, "w", o.w);
  write_length(n, "h", o.h);
  if (!o.expr.empty()) n.append_attribute("expr").set_value(o.expr.c_str());
  if (!o.picture.empty()) n.append_attribute("picture").set_value(o.picture.c_str());
  if (o.kind == ObjectKind::Field)
    n.append_attribute("type").set_value(std::string(1, o.type).c_str());
  if (o.stretch) n.append_attribute("stretch").set_value("true");
  if (o.kind == ObjectKind::Label || o.kind == ObjectKind::Field) {
    n.append_attribute("font").set_value(o.font.name.c_str());
    n.append_attribute("size").set_value(o.font.size);
    if (o.font.bold) n.append_attribute("bold").set_value("true");
    if (o.font.italic) n.append_attribute("italic").set_value("true");
    if (o.align != Align::Left)
      n.append_attribute("align").set_value(o.align == Align::Center ? "center" : "right");
  }
  if (!o.print_when.empty()) n.append_attribute("printwhen").set_value(o.print_when.c_str());
  if (!o.export_name.empty()) n.append_attribute("export").set_value(o.export_name.c_str());
  if (o.kind == ObjectKind::Label) n.text().set(o.text.c_str());
}

// Looks for the three fragments anywhere in the expression and in any case, so "EDENU(cod)"
// counts. name_field_width() picks its field by this.
bool prints_name(const LayoutObject& o) {
  if (o.kind != ObjectKind::Field) return false;
  const std::string e = lower_ascii(o.expr);
  return e.find("edenu(") != std::string::npos || e.find("dema") != std::string::npos ||
         e.find("denu1") != std::string::npos;
}

}  // namespace

const char* band_type_name(BandType t) {
  for (const BandName& b : kBandNames)
    if (b.type == t) return b.name;
  return "detail";
}

rt::Result<ReportLayout> ReportLayout::load(const std::filesystem::path& file) {
  // Opened as binary so that the bytes reach the parser unaltered.
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return rt::Error(rt::err::kFileNotFound, fmt::format("Raportul {} nu exista", file.string()));
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad())
    return rt::Error(rt::err::kFileNotFound,
                     fmt::format("Raportul {} nu se poate citi", file.string()));
  return parse(text.str(), file.string());
}

// The name is not opened as a file; it goes into the messages and is kept as the layout's name.
// The text must have a <report> root; nothing of a refused layout is returned.
rt::Result<ReportLayout> ReportLayout::parse(std::string_view xml, std::string_view name) {
  const Reader r(name);
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  if (!parsed) return r.fail(fmt::format("la octetul {}", parsed.offset), parsed.description());
  const pugi::xml_node root = doc.child("report");
  if (!root) return r.fail("<report>", "lipseste");
  ReportLayout l;
  l.name_ = std::string(name);
  l.platform_ = root.attribute("platform").as_string("WINDOWS");
  auto columns = r.length(root, "columns", "<report>", 80);
  if (!columns) return columns.error();
  if (*columns < 1 || *columns > 1000)
    return r.fail("<report>", "numar de coloane in afara limitelor");
  l.columns_ = *columns;

  // Bands and variables are numbered from 1, each in their own sequence. check() counts the same
  // way, so both name an element by the same number.
  int band_no = 0;
  int var_no = 0;
  for (const pugi::xml_node& n : root.children()) {
    // Passes over comments and loose text between the elements.
    if (n.type() != pugi::node_element) continue;
    const std::string tag = n.name();
    if (tag == "header") {
      if (l.header_) return r.fail("<header>", "apare de doua ori");
      Header h;
      auto summary = r.flag(n, "summary", "<header>");
      if (!summary) return summary.error();
      h.summary = *summary;
      h.paper = n.attribute("paper").as_string("A4");
      const std::string o = lower_ascii(n.attribute("orientation").value());
      if (!o.empty() && o != "portrait" && o != "landscape")
        return r.fail("<header>", fmt::format("orientation=\"{}\" necunoscut", o));
      // A missing orientation means portrait.
      h.landscape = o == "landscape";
      for (auto [attr, out] : {std::pair{"height", &h.height},
                               {"width", &h.width},
                               {"left", &h.left},
                               {"top", &h.top}}) {
        // A measure left out becomes 0, which page_height() and page_width() take as a sign to
        // work the size out from the paper or the columns.
        auto v = r.length(n, attr, "<header>");
        if (!v) return v.error();
        if (*v < 0) return r.fail("<header>", fmt::format("{} negativ", attr));
        *out = *v;
      }
      l.header_ = h;
    } else if (tag == "variable") {
      ++var_no;
      auto v = r.variable(n, fmt::format("<variable> {}", var_no));
      if (!v) return v.error();
      l.variables_.push_back(std::move(*v));
    } else if (tag == "band") {
      ++band_no;
      const std::string where = fmt::format("<band> {}", band_no);
      Band b;
      const std::string type = lower_ascii(n.attribute("type").value());
      const auto t = std::find_if(std::begin(kBandNames), std::end(kBandNames),
                                  [&](const BandName& x) { return type == x.name; });
      if (t == std::end(kBandNames))
        return r.fail(where, fmt::format("type=\"{}\" necunoscut", type));
      b.type = t->type;
      auto height = r.length(n, "height", where);
      if (!height) return height.error();
      if (*height < 0) return r.fail(where, "inaltime negativa");
      b.height = *height;
      b.expr = n.attribute("expr").value();
      // Its expression tells one group from the next, so a group header cannot do without it; for
      // the other bands it is optional.
      if ((b.type == BandType::GroupHeader) && b.expr.empty())
        return r.fail(where, "grup fara expresie");
      auto np = r.flag(n, "newpage", where);
      if (!np) return np.error();
      b.new_page = *np;
      int obj_no = 0;
      for (const pugi::xml_node& c : n.children()) {
        if (c.type() != pugi::node_element) continue;
        ++obj_no;
        auto o = r.object(c, fmt::format("{}, <{}> {}", where, c.name(), obj_no));
        if (!o) return o.error();
        b.objects.push_back(std::move(*o));
      }
      l.bands_.push_back(std::move(b));
    } else {
      // Refused instead of skipped: an element passed over here would be gone from the file after
      // the next save.
      return r.fail(fmt::format("<{}>", tag), "element necunoscut");
    }
  }
  return l;
}

// Writes header, variables and bands in that order, keeping the order within variables and within
// bands. A layout without a header gets no <header>, so reading the text back keeps that
// difference, which name_field_width() depends on. Comments in the original XML are not kept.
std::string ReportLayout::to_xml() const {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("report");
  root.append_attribute("platform").set_value(platform_.c_str());
  root.append_attribute("columns").set_value(columns_);
  if (header_) {
    pugi::xml_node h = root.append_child("header");
    h.append_attribute("summary").set_value(header_->summary ? "true" : "false");
    h.append_attribute("paper").set_value(header_->paper.c_str());
    h.append_attribute("orientation").set_value(header_->landscape ? "landscape" : "portrait");
    write_length(h, "height", header_->height);
    write_length(h, "width", header_->width);
    write_length(h, "left", header_->left);
    write_length(h, "top", header_->top);
  }
  for (const Variable& v : variables_) {
    pugi::xml_node n = root.append_child("variable");
    n.append_attribute("name").set_value(v.name.c_str());
    n.append_attribute("value").set_value(v.value.c_str());
    n.append_attribute("initial").set_value(v.initial.c_str());
    for (const CalcName& c : kCalcNames)
      if (c.calc == v.calc) n.append_attribute("calc").set_value(c.name);
    n.append_attribute("reset").set_value(v.reset == Reset::Report ? "report"
                                          : v.reset == Reset::Page ? "page"
                                                                   : "group");
    // The number matters for a group reset alone; for the others the reader falls back to 1.
    if (v.reset == Reset::Group) n.append_attribute("group").set_value(v.group);
    if (v.keep) n.append_attribute("keep").set_value("true");
  }
  for (const Band& b : bands_) {
    pugi::xml_node n = root.append_child("band");
    n.append_attribute("type").set_value(band_type_name(b.type));
    n.append_attribute("height").set_value(b.height);
    if (!b.expr.empty()) n.append_attribute("expr").set_value(b.expr.c_str());
    if (b.new_page) n.append_attribute("newpage").set_value("true");
    for (const LayoutObject& o : b.objects) write_object(n, o);
  }
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

rt::Status ReportLayout::save(const std::filesystem::path& file) const {
  const std::string text = to_xml();
  std::filesystem::path temp = file;
  // The text is written beside the target and renamed over it, so a failed write leaves the
  // earlier layout as it was.
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    // Closed before the test because buffered text may fail to reach the disk only at this point;
    // a full disk would otherwise go unnoticed.
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return rt::Error(rt::err::kFileAccessDenied,
                       fmt::format("Raportul {} nu se poate scrie", file.string()));
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    // A separate code for the removal keeps ec, whose message goes into the error below.
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return rt::Error(rt::err::kFileAccessDenied,
                     fmt::format("Raportul {} nu se poate scrie: {}", file.string(), ec.message()));
  }
  return {};
}

// Compiles each expression without running it and stops at the first failure. Also makes sure that
// variables reset by group name a group the layout has.
rt::Status ReportLayout::check() const {
  const auto compile = [&](std::string_view text, std::string_view where) -> rt::Status {
    // An empty text means that no expression was given, which is allowed.
    if (text.empty()) return {};
    // The layout holds UTF-8, while the expression is compiled from Cp1250 text, so it is
    // converted first.
    auto e = rt::Expression::compile(rt::cp::from_utf8(text, rt::CodePage::Cp1250));
    if (!e)
      return rt::Error(rt::err::kSyntax,
                       fmt::format("Raport {}: {}: expresia \"{}\" nu se poate compila: {}", name_,
                                   where, text, e.error().message));
    return {};
  };
  int var_no = 0;
  for (const Variable& v : variables_) {
    ++var_no;
    const std::string where = fmt::format("<variable> {} ({})", var_no, v.name);
    if (auto s = compile(v.value, where); !s) return s;
    if (auto s = compile(v.initial, where); !s) return s;
    // Groups count from 1: with two group headers 1 and 2 pass, while 0 and 3 are refused.
    if (v.reset == Reset::Group &&
        (v.group < 1 || v.group > static_cast<int>(group_expressions().size())))
      return rt::Error(kLayoutError,
                       fmt::format("Raport {}: {}: grupul {} nu exista", name_, where, v.group));
  }
  int band_no = 0;
  for (const Band& b : bands_) {
    ++band_no;
    const std::string where = fmt::format("<band> {}", band_no);
    if (auto s = compile(b.expr, where); !s) return s;
    int obj_no = 0;
    for (const LayoutObject& o : b.objects) {
      ++obj_no;
      const std::string ow = fmt::format("{}, obiectul {}", where, obj_no);
      if (auto s = compile(o.expr, ow); !s) return s;
      if (auto s = compile(o.print_when, ow); !s) return s;
    }
  }
  return {};
}

// The platform may come padded with blanks, which the comparison ignores.
bool ReportLayout::graphical() const {
  // A platform of blanks alone is not graphical, while "  Windows " is, since the comparison also
  // ignores case.
  const size_t b = platform_.find_first_not_of(' ');
  if (b == std::string::npos) return false;
  const size_t e = platform_.find_last_not_of(' ');
  return lower_ascii(std::string_view(platform_).substr(b, e - b + 1)) == "windows";
}

// Without a header the callers get a shared default one. header_ itself stays empty, so merely
// asking for a measure does not add a header to the saved layout.
const Header& ReportLayout::header() const {
  static const Header kDefault;
  return header_ ? *header_ : kDefault;
}

// Creates the header when there is none; from then on to_xml() writes it and name_field_width() no
// longer answers -1.
Header& ReportLayout::header_mut() {
  if (!header_) header_ = Header{};
  return *header_;
}

// The header's own height comes first, then 66 lines for a character layout, then the paper.
// Landscape turns the sheet, so its height is the paper's width. Any paper other than A5 is
// measured as A4.
int ReportLayout::page_height() const {
  const Header& h = header();
  if (h.height > 0) return h.height;
  if (!graphical()) return 66;
  // A5 is half an A4 sheet: as wide as A4, 58200 high.
  const int tall = lower_ascii(h.paper) == "a5" ? kA5Height : kA4Height;
  return h.landscape ? kA4Width : tall;
}

// Follows the same order as page_height(), with the column count as the width of a character
// layout.
int ReportLayout::page_width() const {
  const Header& h = header();
  if (h.width > 0) return h.width;
  if (!graphical()) return columns_;
  const int tall = lower_ascii(h.paper) == "a5" ? kA5Height : kA4Height;
  return h.landscape ? tall : kA4Width;
}

// A height of 0 gives the page back its default height. Callers must pass values that are not
// negative, since parse() refuses a header with negative ones.
void ReportLayout::set_margins(int left, int top, int height) {
  Header& h = header_mut();
  h.left = left;
  h.top = top;
  h.height = height;
}

// In a character layout the width is already a number of characters. In a graphical one it is
// turned into points and divided by the font's average character width: 20000 units are 144
// points, which at 6 points a character makes 24. The fraction is cut off, and wide letters may
// need more room than this average.
int ReportLayout::chars_fit(const LayoutObject& o) const {
  if (!graphical()) return o.w;
  const FontMetrics& m = FontMetrics::dejavu(o.font.bold);
  const double em = m.average_char_width(font_size(o));  // points
  if (!(em > 0)) return 0;
  const double width_points = o.w * 72.0 / 10000.0;
  return static_cast<int>(width_points / em);
}

// Finds the first field that prints a name, makes it stretch, and returns how many characters fit
// in it. Negative answers say why there is none: -1 without a header, -2 for a summary layout, -3
// when no field matches. In those cases nothing is changed.
int ReportLayout::name_field_width() {
  if (!header_) return -1;
  if (header_->summary) return -2;
  for (Band& b : bands_)
    for (LayoutObject& o : b.objects)
      if (prints_name(o)) {
        o.stretch = true;
        return chars_fit(o);
      }
  return -3;
}

// Gives one entry for each group header, in band order; check() takes the number of entries as the
// highest group number.
std::vector<std::string> ReportLayout::group_expressions() const {
  std::vector<std::string> out;
  for (const Band& b : bands_)
    if (b.type == BandType::GroupHeader) out.push_back(b.expr);
  return out;
}

int ReportLayout::detail_height() const {
  int h = 0;
  for (const Band& b : bands_)
    if (b.type == BandType::Detail) h += b.height;
  return h;
}

int ReportLayout::other_bands_height() const {
  int h = 0;
  for (const Band& b : bands_)
    if (b.type != BandType::Detail) h += b.height;
  return h;
}

// Takes the height as an argument, so a caller can try one that differs from page_height(). With a
// page of 100000, other bands of 20000 and a detail of 5000, 77460 is left, which holds 15 rows,
// and one is held back: 14. Without bands or detail height the answer is 0, which also avoids
// dividing by zero; a page too small for its other bands gives a negative number.
int ReportLayout::detail_rows_fit(int page_height) const {
  const int det = detail_height();
  if (bands_.empty() || det <= 0) return 0;
  return (page_height - other_bands_height() - 1270 - 1270) / det - 1;
}

// The pointers lead into the layout's own vectors, so changes through them alter the layout. They
// stop being valid when add_object() makes a band's list grow or the layout is destroyed.
std::vector<LayoutObject*> ReportLayout::numeric_fields() {
  std::vector<LayoutObject*> out;
  for (Band& b : bands_)
    for (LayoutObject& o : b.objects)
      if (o.kind == ObjectKind::Field && o.type == 'n') out.push_back(&o);
  return out;
}

// The expression must match exactly, including case and blanks. Every field with it gets the
// picture, and the count returned is 0 when none has it.
int ReportLayout::set_picture(std::string_view expr, std::string_view picture) {
  int n = 0;
  for (Band& b : bands_)
    for (LayoutObject& o : b.objects)
      if (o.kind == ObjectKind::Field && o.expr == expr) {
        o.picture = std::string(picture);
        ++n;
      }
  return n;
}

// Lists the fields from left to right, whichever band they stand in. Names longer than 50 bytes
// are passed over.
std::vector<ExportField> ReportLayout::export_fields() const {
  std::vector<std::pair<int, ExportField>> found;
  for (const Band& b : bands_)
    for (const LayoutObject& o : b.objects)
      if (o.kind == ObjectKind::Field && !o.export_name.empty() && o.export_name.size() <= 50)
        found.push_back({o.x, {o.export_name, o.expr}});
  // A stable sort keeps fields with the same x in band order: x values of 3000, 0 and 3000 give
  // the second field, then the first, then the third.
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<ExportField> out;
  for (auto& f : found) out.push_back(std::move(f.second));
  return out;
}

void ReportLayout::add_variable(Variable v) {
  v.name = lower_ascii(v.name);
  for (Variable& have : variables_)
    if (have.name == v.name) {
      // Replaced in place, so the variable keeps its position among the others.
      have = std::move(v);
      return;
    }
  variables_.push_back(std::move(v));
}

// Appends the object to the first band of that type, even when there are several. Bands are not
// created here: if the type is missing, the layout stays as it was and the error names it.
rt::Status ReportLayout::add_object(BandType band, LayoutObject o) {
  for (Band& b : bands_)
    if (b.type == band) {
      b.objects.push_back(std::move(o));
      return {};
    }
  return rt::Error(kLayoutError,
                   fmt::format("Raport {}: nu are banda {}", name_, band_type_name(band)));
}

}  // namespace output
