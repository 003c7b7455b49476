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

// Every effect the manager plays.
struct Effects {
    AudioClipPtr tick, error, postHit, whistle, crowdWin, crowdLose, goal, knock;
    std::vector<AudioClipPtr> shots, ballHits;
};

struct SingleEffect {
    const char* name;
    AudioClipPtr (*make)();
    AudioClipPtr Effects::*field;
};
const SingleEffect kSingleEffects[] = {
    {"tick", art::makeTickClip, &Effects::tick},
    {"errorBuzz", art::makeErrorBuzzClip, &Effects::error},
    {"postHit", art::makePostHitClip, &Effects::postHit},
    {"whistle", art::makeWhistleClip, &Effects::whistle},
    {"crowdCheer", art::makeCrowdCheerClip, &Effects::crowdWin},
    {"crowdGroan", art::makeCrowdGroanClip, &Effects::crowdLose},
    {"goal", art::makeGoalClip, &Effects::goal},
    {"knock", art::makeKnockClip, &Effects::knock},
};

// An effect played in several variants, picked at random each time.
struct VariantEffect {
    const char* name;
    int count;
    AudioClipPtr (*make)(int);
    std::vector<AudioClipPtr> Effects::*field;
};
const VariantEffect kVariantEffects[] = {
    {"shot", art::kShotVariants, art::makeShotClip, &Effects::shots},
    {"ballHit", art::kBallHitVariants, art::makeBallHitClip, &Effects::ballHits},
};

AudioClipPtr variant(GameAssets& assets, const VariantEffect& v, int i) {
    return assets.clip(artKey("effect", v.name, i), [make = v.make, i] { return make(i); });
}

Effects effects(GameAssets& assets) {
    Effects out;
    for (const SingleEffect& e : kSingleEffects) out.*e.field = effect(assets, e.name, e.make);
    for (const VariantEffect& v : kVariantEffects)
        for (int i = 0; i < v.count; ++i) (out.*v.field).push_back(variant(assets, v, i));
    return out;
}

} // namespace

// One job a clip: where the jobs run between frames (a page), a slice then makes one clip, not all of them.
void prepareSoundEffects(GameAssets& assets) {
    for (const SingleEffect& e : kSingleEffects) assets.prepare([&e](GameAssets& a) { effect(a, e.name, e.make); });
    for (const VariantEffect& v : kVariantEffects)
        for (int i = 0; i < v.count; ++i) assets.prepare([&v, i](GameAssets& a) { variant(a, v, i); });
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
