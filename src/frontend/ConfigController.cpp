#include "frontend/ConfigController.h"

namespace kd {

int ConfigController::selectedFieldIndex = 0;

void ConfigController::resetStatics() { selectedFieldIndex = 0; }

} // namespace kd
