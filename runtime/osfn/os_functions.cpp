#include "runtime/osfn/os_functions.h"

#include <fmt/format.h>

#include <algorithm>

#include "runtime/expr/function_library.h"
#include "runtime/os/environment.h"
#include "runtime/os/file_ops.h"
#include "runtime/value/array.h"
#include "runtime/value/codepage.h"
#include "runtime/value/date.h"

namespace rt {

struct OsFunctions::Entry {
  std::string_view name;  // upper case
  int min_args;
  int max_args;
  Type result;  // the type of the null a null argument gives
  Result<Value> (OsFunctions::*fn)(const ExternalCall&);
  bool array_first = false;  // the first argument is an array passed by name
};

const OsFunctions::Entry OsFunctions::kEntries[] = {
    {"FILE", 1, 2, Type::Logical, &OsFunctions::file},
    {"ADIR", 1, 4, Type::Numeric, &OsFunctions::adir, true},
    {"DIRECTORY", 1, 2, Type::Logical, &OsFunctions::directory},
    {"FDATE", 1, 2, Type::Date, &OsFunctions::fdate},
    {"FTIME", 1, 1, Type::Character, &OsFunctions::ftime},
    {"FILETOSTR", 1, 1, Type::Character, &OsFunctions::filetostr},
    {"STRTOFILE", 2, 3, Type::Numeric, &OsFunctions::strtofile},
    {"FCREATE", 1, 2, Type::Numeric, &OsFunctions::fcreate},
    {"FOPEN", 1, 2, Type::Numeric, &OsFunctions::fopen},
    {"FSEEK", 2, 3, Type::Numeric, &OsFunctions::fseek},
    {"FREAD", 2, 2, Type::Character, &OsFunctions::fread},
    {"FGETS", 1, 2, Type::Character, &OsFunctions::fgets},
    {"FPUTS", 2, 3, Type::Numeric, &OsFunctions::fputs},
    {"FWRITE", 2, 3, Type::Numeric, &OsFunctions::fwrite},
    {"FEOF", 1, 1, Type::Logical, &OsFunctions::feof},
    {"FCLOSE", 1, 1, Type::Logical, &OsFunctions::fclose},
    {"GETENV", 1, 1, Type::Character, &OsFunctions::getenv},
    {"SYS", 1, 3, Type::Character, &OsFunctions::sys},
    {"CURDIR", 0, 1, Type::Character, &OsFunctions::curdir},
    {"FULLPATH", 1, 2, Type::Character, &OsFunctions::fullpath},
};

namespace {

Value number(long long n) { return Value::numeric(Decimal(n)); }

Error bad_arg(const ExternalCall& c, size_t i, std::string_view want) {
  return Error(err::kFunctionArgument,
               fmt::format("{}(): argument {} must be {}", c.name, i + 1, want));
}

Result<std::string_view> text_arg(const ExternalCall& c, size_t i) {
  if (!c.args[i].is_text()) return bad_arg(c, i, "text");
  return std::string_view(c.args[i].text());
}

Result<long long> whole_arg(const ExternalCall& c, size_t i) {
  const Value& v = c.args[i];
  if (!v.is_number()) return bad_arg(c, i, "a number");
  if (v.type() == Type::Integer) return static_cast<long long>(v.as_int());
  return v.number().trunc().to_int64();
}

// An optional number argument: `fallback` when it is not given.
Result<long long> whole_arg(const ExternalCall& c, size_t i, long long fallback) {
  if (c.args.size() <= i) return fallback;
  return whole_arg(c, i);
}

// An optional number argument: nullopt when it is not given.
Result<std::optional<long long>> optional_whole_arg(const ExternalCall& c, size_t i) {
  if (c.args.size() <= i) return std::optional<long long>();
  auto n = whole_arg(c, i);
  if (!n) return n.status();
  return std::optional<long long>(*n);
}

std::string two(int n) { return fmt::format("{:02}", n); }

std::string clock_text(const os::FileTime& t) {
  return two(t.hour) + ":" + two(t.minute) + ":" + two(t.second);
}

std::string with_slash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder.push_back('/');
  return folder;
}

#define RT_TRY(var, expr)                         \
  auto var##_result = (expr);                     \
  if (!var##_result) return var##_result.error(); \
  auto var = *std::move(var##_result)

}  // namespace

std::string OsFunctions::host_path(std::string_view name, CodePage page) const {
  // Windows ignores trailing blanks of a name, and names often come from padded fields.
  const size_t end = name.find_last_not_of(' ');
  name = end == std::string_view::npos ? std::string_view() : name.substr(0, end + 1);
  return os::map_path(cp::to_utf8(name, page), drives_);
}

void OsFunctions::register_in(FunctionRegistry& registry, std::string_view layer) {
  for (const Entry& e : kEntries) {
    Callable fn = [this, &e](const ExternalCall& c) -> Result<Value> {
      const ExternalCall call{e.name, c.args, c.arg_names, c.settings, c.resolver};
      const int n = static_cast<int>(c.args.size());
      if (n < e.min_args || n > e.max_args) {
        return Error(err::kFunctionArgument,
                     fmt::format("{}(): {} arguments given, {} to {} expected", e.name, n,
                                 e.min_args, e.max_args));
      }
      for (size_t i = e.array_first ? 1 : 0; i < c.args.size(); ++i) {
        if (c.args[i].is_null()) return Value::null(e.result);
      }
      return (this->*e.fn)(call);
    };
    registry.add(layer, e.name, fn);
    // The cuts to four letters or more that name only this function; a cut the built-in
    // library also answers (STRT is STRTRAN) never reaches a registry.
    for (size_t len = 4; len < e.name.size(); ++len) {
      const std::string_view cut = e.name.substr(0, len);
      const bool shared =
          std::any_of(std::begin(kEntries), std::end(kEntries), [&](const Entry& o) {
            return &o != &e && o.name.substr(0, std::min(len, o.name.size())) == cut;
          });
      if (!shared && find_function(cut) == nullptr) registry.add(layer, cut, fn);
    }
  }
}

Result<Value> OsFunctions::file(const ExternalCall& c) {
  RT_TRY(name, text_arg(c, 0));
  return Value::logical(os::file_exists(host_path(name, c.settings.code_page)));
}

Result<Value> OsFunctions::directory(const ExternalCall& c) {
  RT_TRY(name, text_arg(c, 0));
  return Value::logical(os::folder_exists(host_path(name, c.settings.code_page)));
}

Result<Value> OsFunctions::adir(const ExternalCall& c) {
  const std::string_view array_name = c.arg_names.empty() ? std::string_view() : c.arg_names[0];
  if (array_name.empty()) return bad_arg(c, 0, "the name of an array");
  if (c.resolver == nullptr) {
    return Error(err::kFunctionArgument,
                 fmt::format("ADIR(): no variables here to hold array {}", array_name));
  }
  std::string pattern = "*.*";
  if (c.args.size() > 1) {
    RT_TRY(p, text_arg(c, 1));
    pattern = std::string(p);
  }
  if (pattern.empty() || pattern.back() == '\\' || pattern.back() == '/') pattern += "*.*";
  std::string attributes;
  if (c.args.size() > 2) {
    RT_TRY(a, text_arg(c, 2));
    attributes = std::string(a);
  }
  RT_TRY(flag, whole_arg(c, 3, 0));
  const CodePage page = c.settings.code_page;
  const std::vector<os::DirEntry> rows = os::list(host_path(pattern, page), attributes);
  // The platform leaves the array as it was when nothing matches.
  if (rows.empty()) return number(0);
  RT_TRY(array, c.resolver->declare_array(array_name));
  if (Status s = array->dimension(rows.size(), 5); !s) return s.error();
  for (size_t i = 0; i < rows.size(); ++i) {
    const os::DirEntry& r = rows[i];
    std::string name = cp::from_utf8(r.name, page);
    if (flag != 1) name = cp::upper(name, page);
    const auto day = Date::from_ymd(r.written.year, r.written.month, r.written.day);
    array->at(i + 1, 1) = Value::character(std::move(name));
    array->at(i + 1, 2) = number(static_cast<long long>(r.size));
    array->at(i + 1, 3) = Value::date(day.value_or(Date()));
    array->at(i + 1, 4) = Value::character(clock_text(r.written));
    array->at(i + 1, 5) = Value::character(r.attributes);
  }
  return number(static_cast<long long>(rows.size()));
}

Result<Value> OsFunctions::fdate(const ExternalCall& c) {
  RT_TRY(name, text_arg(c, 0));
  RT_TRY(kind, whole_arg(c, 1, 0));
  const std::string path = host_path(name, c.settings.code_page);
  RT_TRY(t, os::last_write(path));
  if (kind == 1) {
    auto dt = DateTime::from_parts(t.year, t.month, t.day, t.hour, t.minute, t.second);
    return Value::datetime(dt.value_or(DateTime()));
  }
  return Value::date(Date::from_ymd(t.year, t.month, t.day).value_or(Date()));
}

Result<Value> OsFunctions::ftime(const ExternalCall& c) {
  RT_TRY(name, text_arg(c, 0));
  RT_TRY(t, os::last_write(host_path(name, c.settings.code_page)));
  return Value::character(clock_text(t));
}

Result<Value> OsFunctions::filetostr(const ExternalCall& c) {
  RT_TRY(name, text_arg(c, 0));
  RT_TRY(bytes, os::read_whole(host_path(name, c.settings.code_page)));
  return Value::character(std::move(bytes));
}

Result<Value> OsFunctions::strtofile(const ExternalCall& c) {
  RT_TRY(text, text_arg(c, 0));
  RT_TRY(name, text_arg(c, 1));
  bool append = false;
  if (c.args.size() > 2) {
    const Value& v = c.args[2];
    if (v.type() == Type::Logical) {
      append = v.logical();
    } else {
      RT_TRY(flag, whole_arg(c, 2));
      if (flag != 0 && flag != 1) return bad_arg(c, 2, ".T., .F., 0 or 1");
      append = flag == 1;
    }
  }
  RT_TRY(n, os::write_whole(host_path(name, c.settings.code_page), text, append));
  return number(static_cast<long long>(n));
}

Result<Value> OsFunctions::fcreate(const ExternalCall& c) {
  RT_TRY(name, text_arg(c, 0));
  RT_TRY(attribute, whole_arg(c, 1, 0));
  return number(files_.fcreate(host_path(name, c.settings.code_page), static_cast<int>(attribute)));
}

Result<Value> OsFunctions::fopen(const ExternalCall& c) {
  RT_TRY(name, text_arg(c, 0));
  RT_TRY(mode, whole_arg(c, 1, 0));
  return number(files_.fopen(host_path(name, c.settings.code_page), static_cast<int>(mode)));
}

Result<Value> OsFunctions::fseek(const ExternalCall& c) {
  RT_TRY(h, whole_arg(c, 0));
  RT_TRY(offset, whole_arg(c, 1));
  RT_TRY(origin, whole_arg(c, 2, 0));
  return number(files_.fseek(static_cast<int>(h), offset, static_cast<int>(origin)));
}

Result<Value> OsFunctions::fread(const ExternalCall& c) {
  RT_TRY(h, whole_arg(c, 0));
  RT_TRY(bytes, whole_arg(c, 1));
  return Value::character(files_.fread(static_cast<int>(h), bytes));
}

Result<Value> OsFunctions::fgets(const ExternalCall& c) {
  RT_TRY(h, whole_arg(c, 0));
  RT_TRY(bytes, whole_arg(c, 1, os::LowLevelFiles::kLineDefault));
  return Value::character(files_.fgets(static_cast<int>(h), bytes));
}

Result<Value> OsFunctions::fputs(const ExternalCall& c) {
  RT_TRY(h, whole_arg(c, 0));
  RT_TRY(text, text_arg(c, 1));
  RT_TRY(bytes, optional_whole_arg(c, 2));
  return number(files_.fputs(static_cast<int>(h), text, bytes));
}

Result<Value> OsFunctions::fwrite(const ExternalCall& c) {
  RT_TRY(h, whole_arg(c, 0));
  RT_TRY(text, text_arg(c, 1));
  RT_TRY(bytes, optional_whole_arg(c, 2));
  return number(files_.fwrite(static_cast<int>(h), text, bytes));
}

Result<Value> OsFunctions::feof(const ExternalCall& c) {
  RT_TRY(h, whole_arg(c, 0));
  return Value::logical(files_.feof(static_cast<int>(h)));
}

Result<Value> OsFunctions::fclose(const ExternalCall& c) {
  RT_TRY(h, whole_arg(c, 0));
  return Value::logical(files_.fclose(static_cast<int>(h)));
}

Result<Value> OsFunctions::getenv(const ExternalCall& c) {
  RT_TRY(name, text_arg(c, 0));
  const CodePage page = c.settings.code_page;
  return Value::character(cp::from_utf8(os::get_env(cp::to_utf8(name, page)), page));
}

Result<Value> OsFunctions::sys(const ExternalCall& c) {
  RT_TRY(n, whole_arg(c, 0));
  const CodePage page = c.settings.code_page;
  switch (n) {
    case 0:
      return Value::character(cp::from_utf8(os::machine_and_user(), page));
    case 16: {
      RT_TRY(level, whole_arg(c, 1, 0));
      if (!program_file_) return Value::character("");
      return Value::character(cp::from_utf8(program_file_(static_cast<int>(level)), page));
    }
    case 2023:
      return Value::character(cp::from_utf8(os::temp_folder(), page));
    default:
      return Error(err::kFunctionArgument, fmt::format("SYS({}) is not provided here", n));
  }
}

Result<Value> OsFunctions::curdir(const ExternalCall& c) {
  return Value::character(cp::from_utf8(with_slash(os::current_folder()), c.settings.code_page));
}

Result<Value> OsFunctions::fullpath(const ExternalCall& c) {
  RT_TRY(name, text_arg(c, 0));
  const CodePage page = c.settings.code_page;
  const std::string host = host_path(name, page);
  if (host.empty()) return curdir(c);
  return Value::character(cp::from_utf8(os::full_path(host), page));
}

}  // namespace rt
