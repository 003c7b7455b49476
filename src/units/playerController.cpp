#include "units/playerController.h"

namespace kd {

bool playerController::canShoot = false;

void playerController::resetStatics() { canShoot = false; }

} // namespace kd
