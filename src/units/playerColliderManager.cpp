#include "units/playerColliderManager.h"

#include "core/Check.h"
#include "core/Tags.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "presentation/SoundManager.h"

namespace kd {

// A human unit meeting a CPU unit is reported to both; only this side reacts, so the knock sounds once.
// Its own side, the second human's units, walls and posts stay silent.
void playerColliderManager::onCollisionEnter(const Collision& collision) {
    const std::string& tag = collision.tag();
    if (tag == tags::kOpponent)
        SoundManager::of(engine()).OnGeneralHit();
    else if (tag == tags::kBall)
        SoundManager::of(engine()).OnBallPlayerHit();
}

void playerColliderManager::PlaySfx(const AudioClipPtr& _clip) { AudioSource::on(gameObject()).playUnlessBusy(_clip); }

} // namespace kd
