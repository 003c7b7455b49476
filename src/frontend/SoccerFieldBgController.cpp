#include "frontend/SoccerFieldBgController.h"

#include "core/Check.h"
#include "core/Lists.h"
#include "core/PrefKeys.h"
#include "engine/Engine.h"

namespace kd {

void SoccerFieldBgController::start() {
    require(!availableFields.empty(), "SoccerFieldBgController on '" + gameObject().name() + "' has no grounds");
    Preferences& prefs = engine().prefs();
    selectedFieldId = prefs.getInt(keys::kGameField);
    randomFieldId = engine().random().range(0, static_cast<int>(availableFields.size()));
    dress(selectedFieldId);
    if (prefs.getInt(keys::kIsTournament) != 1) return;
    dress(randomFieldId);
    if (groundDrawn) groundDrawn(randomFieldId);
}

void SoccerFieldBgController::dress(int groundId) {
    auto* pitch = gameObject().getComponent<MeshRenderer>();
    require(pitch != nullptr, "'" + gameObject().name() + "' draws no pitch for its SoccerFieldBgController");
    // A stored id from an older list falls back to the first ground rather than reading past the end.
    pitch->material = entryOrFirst(availableFields, groundId);
    if (surround && !surroundFields.empty()) surround->material = entryOrFirst(surroundFields, groundId);
}

} // namespace kd
