// ui::KorvanetLoader: binds the native library korvanet (positioned and timed message boxes,
// tips over controls) when the program starts, and keeps it for the whole run.
//
// The start-up calls load_from(program root): the library's file there is opened, its
// functions bound, and balloon tips made the run's default. When the file is missing, is no
// library, or lacks one of the functions, the user is told once, by the message interface, that
// the program goes on without them; nothing is loaded and every call below answers as
// "not there" (false, 0, empty text), so callers need no test of their own.
// Going away, the loader takes any tip down (the library's destroy hook) and unloads the file.
// Texts are in the firm's code page. GUI thread only.
#pragma once

#include <QWidget>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "native/korvanet.h"
#include "runtime/value/codepage.h"

namespace lib {
class Messages;
}  // namespace lib

namespace ui {


class KorvanetLoader {
 public:
  // The library's file in the program root.
  static constexpr std::string_view kFileName = "libkorvanet.so";
  // The style the program sets at start: balloon tips.
  static constexpr int kStartStyle = 2;

  explicit KorvanetLoader(rt::CodePage page = rt::CodePage::Cp1250) : page_(page) {}
  ~KorvanetLoader();
  KorvanetLoader(const KorvanetLoader&) = delete;
  KorvanetLoader& operator=(const KorvanetLoader&) = delete;

  // Loads <program_root>/libkorvanet.so; see load.
  bool load_from(const std::filesystem::path& program_root, lib::Messages& messages);
  // Loads the library from that file (made absolute, so no search path can put another in its
  // place) and sets the start style. False, after telling the user, when it cannot be loaded.
  // Once loaded, a further call changes nothing and gives true.
  bool load(const std::filesystem::path& file, lib::Messages& messages);

  bool loaded() const { return handle_ != nullptr; }
  // The loaded libraries as the tooltip helper looks for them: the file's path, or empty text.
  std::string loaded_libraries() const;

  // The library's functions (korvanet.h). Without the library: false, nothing, "", 0.
  bool show_tooltip(QWidget* control, QWidget* form, int max_width = 0, int style = 0,
                    int position = 0) const;
  void set_max_width(int width) const;
  void set_style(int style) const;
  void set_position(int position) const;
  std::string version() const;
  // caption: none for the main window's title.
  int message_box(std::string_view text, int type = 0,
                  std::optional<std::string_view> caption = std::nullopt, int timeout = 0,
                  int x = -1, int y = -1) const;

 private:
  // Bound from the file; the declarations of korvanet.h give their types.
  struct Functions {
    decltype(&Korvan_ShowToolTip) show_tooltip = nullptr;
    decltype(&Korvan_SetMaxWidth) set_max_width = nullptr;
    decltype(&Korvan_SetStyle) set_style = nullptr;
    decltype(&Korvan_SetPosition) set_position = nullptr;
    decltype(&Korvan_GetVersion) version = nullptr;
    decltype(&Korvan_MessageBox) message_box = nullptr;
    decltype(&Korvan_OnDestroy) on_destroy = nullptr;
  };

  rt::CodePage page_;
  void* handle_ = nullptr;
  std::filesystem::path file_;
  Functions f_;
};

// What the user is told when the library cannot be loaded, with the reason and the file.
std::vector<std::string> korvanet_missing_message(std::string_view reason, std::string_view file);
inline constexpr std::string_view kKorvanetMissingTitle = "Atentie";

}  // namespace ui
