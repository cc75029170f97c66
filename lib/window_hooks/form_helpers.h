// Form and object helpers: reaching the current form from code outside it, and the
// containers around a control. The current form's name is in the variable `scxf`; the form
// object in the public variable of that name with "_scx" appended; a code path that works on
// another form sets the text variable `oscx` to that object's variable name.
//
// Objects are rt::Object; the helpers read the platform's properties `parent` (the
// containing object, null or absent at the top), `baseclass` (any case), `datasessionid`.
// Windows that want to be reached this way expose them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "lib/collections/coll_list.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/expr/object.h"
#include "runtime/expr/resolver.h"
#include "runtime/value/settings.h"

namespace lib {

// The name of the current form's public variable: scxf + "_scx".
rt::Result<std::string> cscx(rt::Resolver& r);
// The current form object.
rt::Result<rt::Value> oscx(rt::Resolver& r);
// A value of the current form: the base is `oscx` when that variable holds a name, else the
// current form; then "." + path when a path is given; then the suffix as given (".caption").
rt::Result<rt::Value> ecf(rt::Resolver& r, std::string_view path = {}, std::string_view suffix = {},
                          const rt::Settings& s = rt::Settings());

// The object's containers from the nearest outward, keyed by their base class in lower case;
// of two containers with one base class only the nearer one.
std::shared_ptr<COLL_LIST> parents(const rt::Object& o);
// The nearest form / form set that contains the object, or null.
std::shared_ptr<rt::Object> hfrm(const rt::Object& o);
std::shared_ptr<rt::Object> hfrms(const rt::Object& o);
// The form's parent is a form set.
bool isinfrms(const rt::Object& form);
// The data session of the form's form set when it is in one, else the form's own.
rt::Result<rt::Value> dsession(const rt::Object& form);

// Compiling program files at run time belongs to the platform's development run time; this
// build ships no such scripts, so both do nothing.
void compileif(std::string_view file);
void trycomp(std::string_view file, bool only_if_missing = false, bool quiet = false);
// A 32-bit process on a 64-bit Windows: never, for this build.
bool is64os();

// The native tooltip library as the tooltip helper sees it.
class TooltipLibrary {
 public:
  virtual ~TooltipLibrary() = default;
  // The run time's list of loaded libraries (names, any case).
  virtual std::string loaded_libraries() const = 0;
  virtual rt::Result<bool> show_tooltip(const std::shared_ptr<rt::Object>& control,
                                        const std::shared_ptr<rt::Object>& form, int max_width,
                                        int style, int position) = 0;
};
// Shows the native balloon tooltip over the control when `form` is a form and the native
// library is loaded; any error of the call is ignored and nothing else happens.
void shttip(TooltipLibrary* library, const rt::Value& control, const rt::Value& form, int style = 0,
            int max_length = 0, int position = 0);

// aex: the last error of the session (most recent first). Error 1494 with a visible
// `vdefchanged` sets it and shows nothing; any other error is shown in a message box.
void aex(lib::Messages& messages, const std::vector<rt::Error>& errors, std::string_view title = {},
         bool* vdefchanged = nullptr);

}  // namespace lib
