// printing::PortMap (`cfgr`, "Configurare imprimanta"): the station's printer ports, each
// naming the device or file that what is printed to it goes to; the report output writes
// text prints there (output::ReportRequest::port_map). The port "WIN" is the system printer
// and is never mapped. The map is kept in the option file "wcfgr.mem" of the station's folder,
// as the two-column array `cfgr_port` (port, device or file); a station without the file has
// no mapped port.
//
// check() refuses, with a message naming the port, a row without a port or a target, a port
// given twice (in any case) and "WIN"; save() writes only a map that passes.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "runtime/base/error.h"

namespace printing {

struct PortTarget {
  std::string port;
  std::string target;
};

class PortMap {
 public:
  static rt::Result<PortMap> load(const std::string& folder, bool windowed = true);
  rt::Status save(const std::string& folder, bool windowed = true) const;
  rt::Status check() const;

  std::vector<PortTarget> rows;

  // The map the report output reads: ports trimmed and in capitals.
  std::map<std::string, std::filesystem::path> port_map() const;
};

inline constexpr const char* kCfgrCaption = "Configurare imprimanta";

}  // namespace printing
