// rt::os::ShareConnector: connects a network share with an account of its own and
// disconnects it again, the stand-in for the Windows "net use" the protected-data mode needs.
// The password never appears on a command line, in a message or in a log: the program that
// connects receives it on its standard input.
//
// ProgramShareConnector runs a helper program of the installation:
//   <program> connect <share> <user>     password on standard input, exit 0 when connected
//   <program> disconnect <share>
// and counts a share as reachable when its folder (through map_path) exists.
#pragma once

#include <string>

#include "runtime/base/error.h"

namespace rt::os {

class ShareConnector {
 public:
  virtual ~ShareConnector() = default;
  virtual bool reachable(const std::string& share) = 0;
  virtual Status connect(const std::string& share, const std::string& user,
                         const std::string& password) = 0;
  virtual void disconnect(const std::string& share) = 0;
};

class ProgramShareConnector : public ShareConnector {
 public:
  explicit ProgramShareConnector(std::string program) : program_(std::move(program)) {}
  bool reachable(const std::string& share) override;
  Status connect(const std::string& share, const std::string& user,
                 const std::string& password) override;
  void disconnect(const std::string& share) override;

 private:
  std::string program_;
};

}  // namespace rt::os
