#include "teams/OpponentAI.h"

namespace kd {

bool OpponentAI::opponentCanShoot = false;

void OpponentAI::resetStatics() { opponentCanShoot = false; }

} // namespace kd
