#include "screens/SoundManagerResource.h"

#include "art/GameAssets.h"
#include "art/MatchSounds.h"
#include "art/SoundArt.h"
#include "engine/Engine.h"
#include "presentation/ConfigChoices.h"
#include "presentation/SoundManager.h"

#include <string>
#include <vector>

namespace kd {

namespace {

// One effect from the library, made on first use.
AudioClipPtr effect(GameAssets& assets, const std::string& name, AudioClipPtr (*make)()) {
    return assets.clip(artKey("effect", name), make);
}

std::vector<AudioClipPtr> variants(GameAssets& assets, const std::string& name, int count, AudioClipPtr (*make)(int)) {
    std::vector<AudioClipPtr> clips;
    for (int i = 0; i < count; ++i) clips.push_back(assets.clip(artKey("effect", name, i), [=] { return make(i); }));
    return clips;
}

} // namespace

void registerSoundManager(Engine& engine, GameAssets& assets) {
    engine.registerResource(resources::kSoundManager, [&assets](Engine& e) {
        // The music the manager starts with is made by the library's worker while the effects are made here.
        assets.prepare([ground = e.runState<ConfigChoices>().selectedFieldIndex](GameAssets& a) {
            const LazyList<AudioClipPtr> music = a.groundMusic();
            if (ground >= 0 && ground < static_cast<int>(music.size())) music[static_cast<std::size_t>(ground)];
        });
        GameObject* root = e.createObject(resources::kSoundManager);
        auto* sound = root->addComponent<SoundManager>();
        sound->buttonClip = effect(assets, "tick", art::makeTickClip);
        sound->ErrorClip = effect(assets, "errorBuzz", art::makeErrorBuzzClip);
        sound->BallPipeHitClip = effect(assets, "postHit", art::makePostHitClip);
        sound->StartWhistleClip = effect(assets, "whistle", art::makeWhistleClip);
        sound->CrowdWinClip = effect(assets, "crowdCheer", art::makeCrowdCheerClip);
        sound->CrowdLoseClip = effect(assets, "crowdGroan", art::makeCrowdGroanClip);
        sound->GoalClip = effect(assets, "goal", art::makeGoalClip);
        sound->GeneralClip = effect(assets, "knock", art::makeKnockClip);
        // A ground's loop is made when its ground is first chosen.
        sound->musicClip = assets.groundMusic();
        sound->ShootClip = variants(assets, "shot", art::kShotVariants, art::makeShotClip);
        sound->BallPlayerHitClip = variants(assets, "ballHit", art::kBallHitVariants, art::makeBallHitClip);
        return root;
    });
}

} // namespace kd
