#pragma once

// Old place of core/PrefKeys.h, kept while code elsewhere still includes it.
#include "core/PrefKeys.h"
