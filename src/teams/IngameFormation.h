#pragma once

#include "core/Types.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"

#include <optional>
#include <string>
#include <vector>

namespace kd {

class GameObject;
struct FormationRequest;

// The formation panel of a paused match: five formation buttons, a tick on the requesting side's
// formation and a caption naming the side. A tap on a button stores that formation for the side at
// once; the team takes it at its next line-up (after the next goal, or at the next match). Only human
// sides are edited here, and a locked formation (neither free nor bought) cannot be chosen. The side
// edited is the run's FormationRequest.
class IngameFormation : public Component {
public:
    // "BtnFormation-01" … "BtnFormation-05" for formation ids 0 … 4.
    static std::string buttonName(int formationID);

    // The five buttons in formation-id order; each has a collider.
    std::vector<GameObject*> availableFormationButtons;
    // The tick mark; its renderer is on it or on one of its children.
    GameObject* tickGo = nullptr;
    // The caption, a 3-D text.
    GameObject* requestByLabel = nullptr;
    // One badge per button, shown while its formation is locked; entries may be null.
    std::vector<GameObject*> lockBadges;
    // The screen's canvas, where a tap on a locked formation says so; none: only the error sound.
    GameObject* alertCanvas = nullptr;

    int player1Formation = 0;
    int player2Formation = 0;
    // Whether each formation id is locked, worked out when the panel opens.
    std::vector<bool> lockedFormations;
    Ray ray{};
    std::optional<RaycastHit> hitInfo;

    // Reads the stored ids, logs them, works out the locks and places the tick.
    void fetchFormations();
    // A tap released on a formation button moves the tick there and stores the formation.
    void touchManager();
    // Shows the tick one unit in front of `newPos`, towards the camera.
    void moveTickToPosition(Vec3 newPos);
    // Stores `newFormationID` (0 … 4) for the requesting side.
    void saveNewFormationSetting(int newFormationID);

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    const FormationRequest* request_ = nullptr; // the run's, from onEnable on
    bool isLocked(int formationID) const;
    void sayLocked(int formationID);
    void closeAlert();
    bool pressSeen_ = false;  // the pointer went down while the panel was open
    long openedOnFrame_ = -1; // the frame the panel last opened on; a press then is the opening tap
    ObjectHandle alert_;      // the pop-up of the last tap on a locked formation, while it shows
    float alertLeft_ = 0.0f;  // seconds of frames it still shows
};

} // namespace kd
