#include "ui/base/dialogs/korvanet_loader.h"

#include <dlfcn.h>
#include <fmt/format.h>

#include <system_error>
#include <utility>

#include "lib/messages/messages.h"

namespace ui {

namespace {

template <class F>
bool bind(void* handle, const char* name, F& f) {
  f = reinterpret_cast<F>(dlsym(handle, name));
  return f != nullptr;
}

}  // namespace

std::vector<std::string> korvanet_missing_message(std::string_view reason, std::string_view file) {
  return {fmt::format("Biblioteca korvanet nu s-a putut incarca: {}.", reason),
          fmt::format("Fisierul: {}", file),
          "Programul continua fara indicatiile de pe controale si fara mesajele pozitionate."};
}

KorvanetLoader::~KorvanetLoader() {
  if (!handle_) return;
  f_.on_destroy();
  dlclose(handle_);
}

bool KorvanetLoader::load_from(const std::filesystem::path& program_root, lib::Messages& messages) {
  return load(program_root / kFileName, messages);
}

bool KorvanetLoader::load(const std::filesystem::path& file, lib::Messages& messages) {
  if (handle_) return true;
  std::error_code ec;
  std::filesystem::path path = std::filesystem::absolute(file, ec);
  if (ec) path = file;
  const std::string shown = rt::cp::from_utf8(path.string(), page_);
  auto refuse = [&](std::string_view reason) {
    messages.msgbox(kKorvanetMissingTitle, korvanet_missing_message(reason, shown));
    return false;
  };

  if (!std::filesystem::is_regular_file(path, ec)) return refuse("fisierul lipseste");
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    return refuse(fmt::format("fisierul nu este o biblioteca ({})",
                              rt::cp::from_utf8(why ? why : "", page_)));
  }
  Functions f;
  for (const auto& [name, ok] : {
           std::pair{"Korvan_ShowToolTip", bind(handle, "Korvan_ShowToolTip", f.show_tooltip)},
           std::pair{"Korvan_SetMaxWidth", bind(handle, "Korvan_SetMaxWidth", f.set_max_width)},
           std::pair{"Korvan_SetStyle", bind(handle, "Korvan_SetStyle", f.set_style)},
           std::pair{"Korvan_SetPosition", bind(handle, "Korvan_SetPosition", f.set_position)},
           std::pair{"Korvan_GetVersion", bind(handle, "Korvan_GetVersion", f.version)},
           std::pair{"Korvan_MessageBox", bind(handle, "Korvan_MessageBox", f.message_box)},
           std::pair{"Korvan_OnDestroy", bind(handle, "Korvan_OnDestroy", f.on_destroy)},
       }) {
    if (!ok) {
      dlclose(handle);
      return refuse(fmt::format("lipseste functia {}", name));
    }
  }
  handle_ = handle;
  file_ = std::move(path);
  f_ = f;
  f_.set_style(kStartStyle);
  return true;
}

std::string KorvanetLoader::loaded_libraries() const {
  return handle_ ? rt::cp::from_utf8(file_.string(), page_) : std::string();
}

bool KorvanetLoader::show_tooltip(QWidget* control, QWidget* form, int max_width, int style,
                                  int position) const {
  return handle_ && f_.show_tooltip(control, form, max_width, style, position);
}

void KorvanetLoader::set_max_width(int width) const {
  if (handle_) f_.set_max_width(width);
}

void KorvanetLoader::set_style(int style) const {
  if (handle_) f_.set_style(style);
}

void KorvanetLoader::set_position(int position) const {
  if (handle_) f_.set_position(position);
}

std::string KorvanetLoader::version() const {
  if (!handle_) return {};
  const char* v = f_.version();
  return v ? std::string(v) : std::string();
}

int KorvanetLoader::message_box(std::string_view text, int type,
                                std::optional<std::string_view> caption, int timeout, int x,
                                int y) const {
  if (!handle_) return 0;
  const std::string utf8_text = rt::cp::to_utf8(text, page_);
  const std::string utf8_caption = caption ? rt::cp::to_utf8(*caption, page_) : std::string();
  return f_.message_box(utf8_text.c_str(), type, caption ? utf8_caption.c_str() : nullptr, timeout,
                        x, y);
}

}  // namespace ui
