#pragma once
#include "lib/browse/column_array.h"  // IWYU pragma: export
