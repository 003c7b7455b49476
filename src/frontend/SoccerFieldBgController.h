#pragma once

#include "core/Lists.h"
#include "engine/Component.h"
#include "engine/Render.h"

#include <functional>
#include <vector>

namespace kd {

// Dresses the match screen's pitch in the stored ground when the match starts; a tournament match is
// played on a ground drawn at random instead, leaving the stored choice as it was. Sits on the object
// that draws the pitch surface.
class SoccerFieldBgController : public Component {
public:
    // Pitch surfaces by ground id: the ground screen's order and length.
    LazyList<Material> availableFields;
    // The grass round the boards in the same order, drawn by `surround`; both optional.
    LazyList<Material> surroundFields;
    MeshRenderer* surround = nullptr;
    // Told the ground a tournament match draws, so that the pieces held are that ground's and not the
    // stored one's, made ahead for nothing; optional.
    std::function<void(int)> groundDrawn;

    int selectedFieldId = 0; // "GameField" as the match started
    int randomFieldId = 0;   // drawn for every match, used in tournaments

    void start() override;

private:
    void dress(int groundId);
};

} // namespace kd
