#include "output/dorelvo.h"

#include <filesystem>

namespace output {

bool dorelvo(const shell::Bv& bv, Autoitx& autoitx, ProgramWait& wait, lib::Messages& messages,
             const DorelvoRequest& r) {
  const std::string folder = bv.exepath();
  // The folder names the program whether or not it ends in a separator, as the check that
  // the program is installed reads it.
  auto child =
      autoitx.start({(std::filesystem::path(folder) / "bv.exe").string(),
                     {r.action, std::to_string(r.code), r.host, r.folder, folder, r.user, r.set},
                     r.folder});
  if (!child) {
    messages.ww(3, kDorelvoCannotStart);
    return false;
  }
  std::optional<int> status;
  const bool ended = wait.wait(kDorelvoWaiting, [&] {
    status = child->poll();
    return status.has_value();
  });
  return ended && status && *status < 128;
}

}  // namespace output
