#include "screens/SoundManagerResource.h"

#include "art/GameAssets.h"
#include "art/MatchSounds.h"
#include "art/SoundArt.h"
#include "engine/Engine.h"
#include "presentation/ConfigChoices.h"
#include "presentation/SoundManager.h"

#include <string>
#include <utility>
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

// Every effect the manager plays.
struct Effects {
    AudioClipPtr tick, error, postHit, whistle, crowdWin, crowdLose, goal, knock;
    std::vector<AudioClipPtr> shots, ballHits;
};

Effects effects(GameAssets& assets) {
    return {.tick = effect(assets, "tick", art::makeTickClip),
            .error = effect(assets, "errorBuzz", art::makeErrorBuzzClip),
            .postHit = effect(assets, "postHit", art::makePostHitClip),
            .whistle = effect(assets, "whistle", art::makeWhistleClip),
            .crowdWin = effect(assets, "crowdCheer", art::makeCrowdCheerClip),
            .crowdLose = effect(assets, "crowdGroan", art::makeCrowdGroanClip),
            .goal = effect(assets, "goal", art::makeGoalClip),
            .knock = effect(assets, "knock", art::makeKnockClip),
            .shots = variants(assets, "shot", art::kShotVariants, art::makeShotClip),
            .ballHits = variants(assets, "ballHit", art::kBallHitVariants, art::makeBallHitClip)};
}

} // namespace

void prepareSoundEffects(GameAssets& assets) {
    assets.prepare([](GameAssets& a) { effects(a); });
}

void registerSoundManager(Engine& engine, GameAssets& assets) {
    engine.registerResource(resources::kSoundManager, [&assets](Engine& e) {
        // The music the manager starts with is made by the library's worker while the effects are made here.
        assets.prepare([ground = e.runState<ConfigChoices>().selectedFieldIndex](GameAssets& a) {
            const LazyList<AudioClipPtr> music = a.groundMusic();
            if (ground >= 0 && ground < static_cast<int>(music.size())) music[static_cast<std::size_t>(ground)];
        });
        GameObject* root = e.createObject(resources::kSoundManager);
        auto* sound = root->addComponent<SoundManager>();
        Effects clips = effects(assets);
        sound->buttonClip = clips.tick;
        sound->ErrorClip = clips.error;
        sound->BallPipeHitClip = clips.postHit;
        sound->StartWhistleClip = clips.whistle;
        sound->CrowdWinClip = clips.crowdWin;
        sound->CrowdLoseClip = clips.crowdLose;
        sound->GoalClip = clips.goal;
        sound->GeneralClip = clips.knock;
        // A ground's loop is made when its ground is first chosen.
        sound->musicClip = assets.groundMusic();
        sound->ShootClip = std::move(clips.shots);
        sound->BallPlayerHitClip = std::move(clips.ballHits);
        return root;
    });
}

} // namespace kd
