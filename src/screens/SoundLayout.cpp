/*
 * Registers the recipe for the sound manager object. Each time the resource is instantiated, the
 * recipe creates the object, adds a SoundManager and fills its clip fields from one bank. The
 * first run makes the whole bank, every ground's music included; later runs only hand out its
 * clips.
 */
#include "screens/SoundLayout.h"

#include "art/MatchSounds.h"
#include "art/SoundArt.h"
#include "engine/Engine.h"
#include "presentation/SoundManager.h"

#include <memory>
#include <optional>

namespace kd {

namespace {

struct SoundBank {
    AudioClipPtr tap, error, post, whistle, cheer, groan, goal, general;
    std::vector<AudioClipPtr> music, shots, ballHits;
};

SoundBank makeSoundBank() {
    SoundBank bank;
    bank.tap = art::makeTickClip();
    bank.error = art::makeErrorBuzzClip();
    bank.post = art::makePostHitClip();
    bank.whistle = art::makeWhistleClip();
    bank.cheer = art::makeCrowdCheerClip();
    bank.groan = art::makeCrowdGroanClip();
    bank.goal = art::makeGoalClip();
    bank.general = art::makeKnockClip();
    // Pushed in ground order, so an entry's place in the list is its ground's number.
    for (int ground = 0; ground < art::groundMusicCount(); ++ground) bank.music.push_back(art::makeGroundMusic(ground));
    bank.shots = art::makeShotClips();
    bank.ballHits = art::makeBallHitClips();
    return bank;
}

} // namespace

void registerSoundManager(Engine& engine) {
    // Made on first use and shared by every later copy, so a screen change costs no synthesis.
    auto bank = std::make_shared<std::optional<SoundBank>>();
    engine.registerResource(resources::kSoundManager, [bank](Engine& e) {
        // The optional sits behind a shared pointer so that copies of this callback see the same
        // bank; held by value, each copy would make its own.
        if (!*bank) *bank = makeSoundBank();
        const SoundBank& b = **bank;
        GameObject* root = e.createObject(resources::kSoundManager);
        auto* sound = root->addComponent<SoundManager>();
        sound->buttonClip = b.tap;
        sound->ErrorClip = b.error;
        sound->BallPipeHitClip = b.post;
        sound->StartWhistleClip = b.whistle;
        sound->CrowdWinClip = b.cheer;
        sound->CrowdLoseClip = b.groan;
        sound->GoalClip = b.goal;
        sound->GeneralClip = b.general;
        sound->musicClip = b.music;
        sound->ShootClip = b.shots;
        sound->BallPlayerHitClip = b.ballHits;
        return root;
    });
}

} // namespace kd
