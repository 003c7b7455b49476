#pragma once

#include "core/Lists.h"
#include "engine/Audio.h"
#include "engine/Component.h"

#include <vector>

namespace kd {

class Engine;
class GameObject;
class Preferences;
struct ConfigChoices;
struct LiveSound;

// Plays the music of the chosen ground and every short sound event outside the shop. One manager lives
// for the whole run: it is kept alive across screens and a copy that comes with a later screen removes
// itself. "SoundPref" gates the events, "MusicPref" the music volume.
class SoundManager : public Component {
public:
    AudioClipPtr buttonClip;
    AudioClipPtr ErrorClip;
    AudioClipPtr BallPipeHitClip;
    AudioClipPtr StartWhistleClip;
    AudioClipPtr CrowdWinClip;
    AudioClipPtr CrowdLoseClip;
    AudioClipPtr GoalClip;
    AudioClipPtr GeneralClip;
    LazyList<AudioClipPtr> musicClip;            // one per ground id, in ground-id order
    std::vector<AudioClipPtr> ShootClip;         // one picked at random per shot
    std::vector<AudioClipPtr> BallPlayerHitClip; // one picked at random per hit

    GameObject* musicObj = nullptr;
    AudioSource* musicAudio = nullptr;
    AudioSource* selfAudioSource = nullptr;
    int selectedFieldIndex = 0;

    // The run's manager (LiveSound); before its first frame, the copy that came with this screen; null
    // when there is neither.
    static SoundManager* find(Engine& engine);
    // The same, where a screen that plays sound without one is a layout fault and stops the program.
    static SoundManager& of(Engine& engine);

    // What the manager makes of the stored switches, which the settings screen shows. Sound effects play only
    // when "SoundPref" is 1.
    static bool effectsOn(const Preferences& prefs);
    // Whether the music is heard: "MusicPref" 1 sets it to be and 0 not to be; any other value leaves the
    // volume as it was, so then the live music tells (music that has not started yet plays at full volume).
    static bool musicHeard(Engine& engine);

    // Plays one event at `volume` (0 … 1); overlapping events get a temporary source each.
    void PlayClip(const AudioClipPtr& clip, float volume);
    // Loads and starts the music of the current ground.
    void musicSetup();

    void OnButtonTap();
    void OnError();
    void OnShoot();
    void OnBallPlayerHit();
    void OnBallPipeHit();
    void OnStartWhistle();
    void OnCrowdWin();
    void OnCrowdLose();
    void OnGoal();
    void OnGeneralHit();

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    static constexpr float kEventVolume = 0.65f;
    static constexpr float kMusicVolume = 0.6f;

private:
    const ConfigChoices* choices_ = nullptr; // the run's, from awake on
    LiveSound* live_ = nullptr;              // the run's, from awake on
    void playRandom(const std::vector<AudioClipPtr>& clips);
    bool removing_ = false;
};

} // namespace kd
