// output::ReportLayout: a report layout, as the report folder keeps it in `<rpath><name>.rlx`
// (XML). A layout is either graphical (platform "WINDOWS": lengths in 1/10000 inch) or
// character-mode (any other platform: lengths in columns and lines). It holds the report's
// header record (summary flag, page set-up and margins), its bands in print order, the objects
// of each band and the report variables.
//
// The file:
//   <report platform="WINDOWS" columns="80">
//     <header summary="false" paper="A4" orientation="portrait" height="116900"
//             width="82700" left="0" top="0"/>
//     <variable name="tot" value="val" initial="0" calc="sum" reset="report" keep="true"/>
//     <band type="groupheader" height="2000" expr="cod" newpage="false">
//       <label x="0" y="0" w="3000" h="1800" font="DejaVu Sans" size="10" bold="true"
//              align="left">Text</label>
//       <field x=".." y=".." w=".." h=".." expr="denu" picture="" type="c" stretch="true"
//              printwhen="" export="denumire"/>
//       <line .../> <box .../>
//     </band>
//   </report>
// Band types: title, pageheader, groupheader, detail, groupfooter, pagefooter, summary. A
// group header and its footer share their expression by their order (the n-th group header
// opens the n-th group; the footers close them innermost first). Variable reset: "report",
// "page" or "group" (the group named by `group`, 1-based). calc: none, sum, count, avg, min,
// max.
//
// Texts in the file are UTF-8 and stay UTF-8 here; the runner converts expressions to the
// firm's code page when it compiles them. Loading refuses damage with an Error that names the
// file and the element; check() compiles every expression and names the one that fails.
// Per-run overrides (a font size for one print) are kept apart and never saved.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "runtime/base/error.h"

namespace output {

enum class BandType { Title, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, Summary };
enum class ObjectKind { Label, Field, Line, Box };
enum class Align { Left, Center, Right };
enum class Calc { None, Sum, Count, Avg, Min, Max };
enum class Reset { Report, Page, Group };

// Page heights of the graphical layouts, in 1/10000 inch.
inline constexpr int kA4Height = 116900;
inline constexpr int kA5Height = 58200;
inline constexpr int kA4Width = 82700;

struct Font {
  std::string name = "DejaVu Sans";
  double size = 10;  // points
  bool bold = false;
  bool italic = false;
};

struct LayoutObject {
  ObjectKind kind = ObjectKind::Label;
  int x = 0, y = 0, w = 0, h = 0;  // within the band
  std::string text;                // a label's text
  std::string expr;                // a field's expression
  std::string picture;             // TRANSFORM picture of a field
  char type = 'c';                 // the field's kind: 'c' text, 'n' number, 'd' date
  bool stretch = false;            // a field whose text wraps and grows the band
  Font font;
  Align align = Align::Left;
  std::string print_when;   // condition; empty: always
  std::string export_name;  // name under which exporters take the field; empty: not exported
};

struct Band {
  BandType type = BandType::Detail;
  int height = 0;
  std::string expr;       // a group's expression
  bool new_page = false;  // a group header that starts each group on a new page
  std::vector<LayoutObject> objects;
};

struct Variable {
  std::string name;  // lower case
  std::string value;
  std::string initial;
  Calc calc = Calc::None;
  Reset reset = Reset::Report;
  int group = 0;      // with Reset::Group: 1-based group number
  bool keep = false;  // handed back to the caller after the run
};

struct Header {
  bool summary = false;
  std::string paper = "A4";
  bool landscape = false;
  int height = 0;  // page length; 0: the paper's
  int width = 0;   // 0: the paper's
  int left = 0;    // left margin (the original's `offset`)
  int top = 0;     // top margin
};

// Where an export field comes from: its name and expression, in horizontal order.
struct ExportField {
  std::string name;
  std::string expr;
};

class ReportLayout {
 public:
  // Loads a layout file; an Error names the file and the element at fault.
  static rt::Result<ReportLayout> load(const std::filesystem::path& file);
  // Parses a layout from text; `name` stands for the file in messages.
  static rt::Result<ReportLayout> parse(std::string_view xml, std::string_view name);
  // Writes the layout (never the per-run overrides); the file is replaced whole.
  rt::Status save(const std::filesystem::path& file) const;
  std::string to_xml() const;

  // Compiles every expression; the Error names the layout, the element and the expression.
  rt::Status check() const;

  // platform: "WINDOWS" (blanks around it ignored, case too) for a graphical layout.
  const std::string& platform() const { return platform_; }
  void set_platform(std::string p) { platform_ = std::move(p); }
  bool graphical() const;
  int columns() const { return columns_; }  // a text layout's line width
  void set_columns(int c) { columns_ = c; }

  bool has_header() const { return header_.has_value(); }
  const Header& header() const;  // a default header when the file has none
  Header& header_mut();          // creates the header record when missing
  // Page length and width in the layout's units.
  int page_height() const;
  int page_width() const;
  // The margins record of a maintenance pass: left offset, top margin and page length.
  void set_margins(int left, int top, int height);

  std::vector<Band>& bands() { return bands_; }
  const std::vector<Band>& bands() const { return bands_; }
  std::vector<Variable>& variables() { return variables_; }
  const std::vector<Variable>& variables() const { return variables_; }

  // Width of the article-name field, in characters: -1 without a header record, -2 for a
  // summary-only layout, -3 when no field prints the name ("edenu(", "dema", "denu1" in its
  // expression); else the characters that fit the first such field, whose stretch flag is set
  // on the way (the caller saves the layout to keep it).
  int name_field_width();
  // Characters of the object's font that fit its width (text layouts: its columns).
  int chars_fit(const LayoutObject& o) const;
  // The group-header expressions, outermost first.
  std::vector<std::string> group_expressions() const;
  // Heights: the detail bands summed, and every other band summed.
  int detail_height() const;
  int other_bands_height() const;
  // Detail rows a page of the given height holds with two 1270 margins, one row kept back;
  // 0 when the layout has no detail height.
  int detail_rows_fit(int page_height) const;
  // Field objects of kind 'n' (numbers), for passes that rewrite their pictures.
  std::vector<LayoutObject*> numeric_fields();
  // Sets the picture of every field whose expression is exactly `expr`; how many.
  int set_picture(std::string_view expr, std::string_view picture);
  // Fields with an export name (at most 50 characters), in order of their left edge.
  std::vector<ExportField> export_fields() const;
  // Adds a variable (replacing one of the same name) and an object to the first band of a type.
  void add_variable(Variable v);
  rt::Status add_object(BandType band, LayoutObject o);

  // Per-run font size for every text object; never saved.
  void set_run_font_size(std::optional<double> size) { run_font_size_ = size; }
  double font_size(const LayoutObject& o) const {
    return run_font_size_ ? *run_font_size_ : o.font.size;
  }

  const std::string& name() const { return name_; }

 private:
  std::string name_;
  std::string platform_ = "WINDOWS";
  int columns_ = 80;
  std::optional<Header> header_;
  std::vector<Band> bands_;
  std::vector<Variable> variables_;
  std::optional<double> run_font_size_;
};

const char* band_type_name(BandType t);

}  // namespace output
