#pragma once

namespace kd {

class Engine;
class GameAssets;
class PauseManager;

struct PauseLayoutDef {
    bool formations = true;   // the way into the formation panel (the match; not the shoot-out)
    bool secondHuman = false; // a second way in, for the second human's formation
    bool tournament = false;  // on to the tournament's bracket
};

// The pause panel and the formation panel of a match screen: 3-D objects in front of the pitch, seen by
// the main camera as the screen frames it, whose buttons the pause menu and the formation panel find by
// ray. Both are built hidden and wired into `pause`; call once the camera is framed (a match screen
// calls it at its first pause, through PauseManager::buildPanels).
void addPausePanels(Engine& engine, GameAssets& assets, PauseManager& pause, const PauseLayoutDef& def);
// Has the library's worker paint the pictures of those panels during the match, so that the first pause
// finds them ready; a match never paused makes none of them on the screens' thread.
void preparePausePanels(GameAssets& assets, const PauseLayoutDef& def);

} // namespace kd
