// The stored form of user and program passwords lives in the data layer (data/password_hash.h),
// where the operation-password checks of the shared procedures use it too; the shell names it
// as its own.
#pragma once

#include "data/password_hash.h"

namespace shell {

using data::is_hashed;
using data::kLegacyPasswordLength;
using data::kPasswordMaxLength;
using data::kStoredFormWidth;
using data::password_text;
using data::PasswordMatch;
using data::upwcheck;
using data::upwhash;
using data::upwok;

}  // namespace shell
