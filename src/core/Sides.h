#pragma once

// Old name of core/Tags.h, kept while code elsewhere still includes it.
#include "core/Tags.h"
