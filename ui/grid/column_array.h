#pragma once
#include "lib/column_array.h"  // IWYU pragma: export
