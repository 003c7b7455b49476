#pragma once

namespace kd {

class Engine;
class GameAssets;
struct GameArt;

// The shared aiming objects of the match screen: the pointer follower ("mouseHelperBegin", with
// mouseFollow), the aim point ("mouseHelperEnd"), the flat drag arrow ("helperArrow"), the shoot ring
// ("shootCircle"), the aim pivot ("aimPivot"), the aim arrow ("aimArrow") and its body ("aimArrowBody").
void addAimingObjects(Engine& engine, GameAssets& assets, const GameArt& art);

} // namespace kd
