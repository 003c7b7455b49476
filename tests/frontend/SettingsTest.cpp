// The settings screen: switch pictures mirror the store, a switch flips only 0 and 1, the tap sound
// follows the old setting, the back key acts on release, and the page buttons reach the device.

#include "support/FrontendFixture.h"

#include "core/PrefKeys.h"
#include "core/ScreenNames.h"
#include "core/WebAddress.h"
#include "frontend/SettingController.h"
#include "frontend/SettingLinks.h"
#include "presentation/SoundManager.h"

#include <cstdlib>

namespace kd::test {
namespace {

// Fills the store, opens the settings screen, taps its buttons by name and compares pictures,
// stored values, tap sounds, the active scene and the addresses handed to the device. openSettings
// wipes the recorded writes and the audio history as its last step, so what a test counts
// afterwards comes from its own input. The tests at the end need no screen: they set environment
// variables for one scope and check which addresses SettingLinks accepts.
struct Switch {
    const char* key;
    const char* button;
};
const Switch kSwitches[] = {
    {keys::kSoundPref, "BtnOnSoundBtn"}, {keys::kMusicPref, "BtnOnMusicBtn"}, {keys::kVibroPref, "BtnOnVibroBtn"}};

class Settings : public FrontendFixture {
protected:
    SettingController* controller() const { return engine->findObjectOfType<SettingController>(); }
    SpritePtr pictureOf(const char* button) const {
        const Image* image = on<Image>(button);
        return image ? image->sprite : nullptr;
    }
    // ASSERT_NE ends only this helper, not the test that called it. The frame runs before the two
    // histories are cleared, so the screen's own start-up is not charged to a later tap.
    void openSettings() {
        open(screens::kSettings);
        ASSERT_NE(controller(), nullptr);
        frames(1);
        recorder->writes.clear();
        engine->audio().clearHistory();
    }
};

// With no key stored all three switches read as off. The frame after loading the menu lets it
// write its defaults, which the next visit to settings then shows as on.
TEST_F(Settings, FreshInstallShowsEverySwitchOffAndTheMenuDefaultsShowThemOn) {
    openSettings();
    for (const Switch& s : kSwitches) EXPECT_EQ(pictureOf(s.button), controller()->offBtn) << s.key;

    engine->loadScene(screens::kMenu);
    frames(1);
    engine->loadScene(screens::kSettings);
    frames(1);
    for (const Switch& s : kSwitches) EXPECT_EQ(pictureOf(s.button), controller()->onBtn) << s.key;
}

// With 5 stored, sound shows off and a tap stores 1, while music shows on and a tap stores 0;
// hence two expectations for one starting value.
struct ToggleCase {
    std::optional<int> before;
    int after;      // sound and vibration: any value but 1 is off
    int musicAfter; // music: any value but 0 and 1 leaves music playing at its start volume, so it is on
};

// gtest takes no minus sign in a test name, so -1 becomes Minus1; 5 becomes Stored5 and no value
// Absent.
std::string storedName(std::optional<int> value) {
    if (!value) return "Absent";
    return *value < 0 ? "Minus" + std::to_string(-*value) : "Stored" + std::to_string(*value);
}

class SettingsToggle : public Settings, public ::testing::WithParamInterface<ToggleCase> {};

// Each switch in turn, in a fresh run; vibration is stored on so the sound switch's own tap rule plays no
// part here. The tap stores the opposite of what the switch showed, and the picture follows.
TEST_P(SettingsToggle, StoresTheOppositeOfWhatTheSwitchShows) {
    const ToggleCase& c = GetParam();
    for (const Switch& s : kSwitches) {
        SCOPED_TRACE(s.key);
        startEngine();
        // All three start at 1 and only then is the tested key deleted, so the nullopt case is
        // truly absent and the other two have a known value for the last check.
        for (const Switch& other : kSwitches) store({{other.key, 1}});
        prefs->deleteKey(s.key);
        if (c.before) store({{s.key, *c.before}});
        openSettings();
        const int after = s.key == std::string(keys::kMusicPref) ? c.musicAfter : c.after;
        // The expected result also tells what was shown before: a tap that stores 1 must have
        // started from off, one that stores 0 from on.
        EXPECT_EQ(pictureOf(s.button), after == 1 ? controller()->offBtn : controller()->onBtn) << "before the tap";
        EXPECT_TRUE(recorder->writes.empty()) << "showing a switch stores nothing";

        click(s.button);
        EXPECT_EQ(prefs->getInt(s.key), after);
        EXPECT_EQ(pictureOf(s.button), after == 1 ? controller()->onBtn : controller()->offBtn);
        for (const Switch& other : kSwitches) {
            // This compares addresses, not text, which is enough because both pointers come from
            // the same table.
            if (other.key == s.key) continue;
            EXPECT_EQ(prefs->getInt(other.key), 1) << other.key;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Values, SettingsToggle,
                         ::testing::Values(ToggleCase{std::nullopt, 1, 1}, ToggleCase{0, 1, 1}, ToggleCase{1, 0, 0},
                                           ToggleCase{5, 1, 0}, ToggleCase{-1, 1, 0}),
                         [](const auto& info) { return storedName(info.param.before); });

// What the music switch shows is what is heard, whatever the stored value and whatever played before it.
TEST_F(Settings, TheMusicSwitchShowsWhetherTheMusicIsHeard) {
    // The screen is opened twice in one engine: the first value settles the volume, the second
    // meets it. Only 0 and 1 change the volume, so 5 after 1 stays audible and shows on, while 5
    // after 0 stays silent and shows off.
    for (const int earlier : {0, 1}) {
        for (const int stored : {0, 1, 5, -1}) {
            SCOPED_TRACE(std::to_string(earlier) + " then " + std::to_string(stored));
            startEngine();
            store({{keys::kMusicPref, earlier}});
            openSettings();
            frames(2);
            store({{keys::kMusicPref, stored}});
            engine->loadScene(screens::kSettings);
            frames(3);
            const SoundManager* sound = run.sound.SoundInstance;
            ASSERT_TRUE(sound && sound->musicAudio);
            const bool heard = sound->musicAudio->volume() > 0.0f;
            EXPECT_EQ(heard, stored == 1 || (stored != 0 && earlier == 1));
            EXPECT_EQ(pictureOf("BtnOnMusicBtn"), heard ? controller()->onBtn : controller()->offBtn);
            EXPECT_EQ(prefs->getInt(keys::kMusicPref), stored);
        }
    }
}

// The 5 is stored while the screen is already open and music shows on. Even if tapping vibration
// redraws every switch, music must stay on and its 5 must survive.
TEST_F(Settings, AnOddValueKeepsItsPictureWhenAnotherSwitchIsTapped) {
    store({{keys::kSoundPref, 1}, {keys::kMusicPref, 1}, {keys::kVibroPref, 1}});
    openSettings();
    ASSERT_EQ(pictureOf("BtnOnMusicBtn"), controller()->onBtn);
    store({{keys::kMusicPref, 5}});
    click("BtnOnVibroBtn");
    EXPECT_EQ(pictureOf("BtnOnMusicBtn"), controller()->onBtn);
    EXPECT_EQ(pictureOf("BtnOnVibroBtn"), controller()->offBtn);
    EXPECT_EQ(prefs->getInt(keys::kMusicPref), 5);
}

// taps() adds up over the whole test, so the counts 0, 1, 1 mean a silent tap, a heard one and a
// silent one. The sound rule uses the value from before the tap changes it.
TEST_F(Settings, TheTapFollowsTheOldSoundSetting) {
    store({{keys::kSoundPref, 0}});
    openSettings();
    click("BtnOnSoundBtn");
    EXPECT_EQ(prefs->getInt(keys::kSoundPref), 1);
    EXPECT_EQ(taps(), 0) << "switching sound on from off is silent";
    click("BtnOnSoundBtn");
    EXPECT_EQ(prefs->getInt(keys::kSoundPref), 0);
    EXPECT_EQ(taps(), 1) << "switching sound off is heard";
    click("BtnOnMusicBtn");
    EXPECT_EQ(taps(), 1) << "with sound off no switch is heard";
}

// Sound is on, so the missing tap belongs to the back key and not to a muted game. The frame
// between press and release shows that holding the key does not leave the screen.
TEST_F(Settings, BackKeyLeavesOnReleaseWithoutATap) {
    store({{keys::kSoundPref, 1}});
    openSettings();
    key(SettingController::kBackKey, true);
    frames(1);
    EXPECT_EQ(engine->activeSceneName(), screens::kSettings);
    key(SettingController::kBackKey, false);
    EXPECT_EQ(engine->activeSceneName(), screens::kMenu);
    EXPECT_EQ(taps(), 0);
}

TEST_F(Settings, BackButtonLeavesWithATap) {
    store({{keys::kSoundPref, 1}});
    openSettings();
    click("BtnBackButton");
    EXPECT_EQ(engine->activeSceneName(), screens::kMenu);
    EXPECT_EQ(taps(), 1);
}

// The policy button opens the same address on Other and Android, rating picks the store by
// platform and opens nothing on Other, and sharing opens nothing. Even a button that opens nothing
// is heard once.
TEST_F(Settings, PageButtonsOpenTheConfiguredAddressesForThePlatform) {
    struct Case {
        const char* button;
        DevicePlatform platform;
        std::vector<std::string> opened;
    };
    SettingLinks links;
    links.privacyPolicy = "https://policy.test/p";
    links.androidStore = "https://store.test/android";
    links.iosStore = "https://store.test/ios";
    const Case cases[] = {
        {"BtnPolicyButton", DevicePlatform::Other, {links.privacyPolicy}},
        {"BtnPolicyButton", DevicePlatform::Android, {links.privacyPolicy}},
        {"BtnRateButton", DevicePlatform::Android, {links.androidStore}},
        {"BtnRateButton", DevicePlatform::IPhone, {links.iosStore}},
        {"BtnRateButton", DevicePlatform::Other, {}},
        {"BtnShareButton", DevicePlatform::Android, {}},
    };
    // Stored once, ahead of the loop: the tap expected in each case relies on this value outliving
    // startEngine.
    store({{keys::kSoundPref, 1}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        startEngine();
        device.opened.clear();
        device.platformValue = c.platform;
        openSettings();
        // The controller can be reached only once the screen is open, so the test addresses go in
        // between opening and the click.
        controller()->links = links;
        click(c.button);
        EXPECT_EQ(device.opened, c.opened);
        EXPECT_EQ(taps(), 1);
        EXPECT_EQ(engine->activeSceneName(), screens::kSettings);
        EXPECT_TRUE(recorder->writes.empty());
    }
}

// Sets an environment variable for one scope and puts back what was there.
class ScopedVariable {
public:
    // A null value removes the variable. The old value is copied because the pointer from getenv
    // may become invalid once the variable is changed. The name is kept as a bare pointer, so it
    // must outlive this object.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // An empty old_ means the variable was unset, so it is removed again rather than left behind
    // as an empty string.
    ~ScopedVariable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // A copy would put the old value back when it died, while the first object's scope was still
    // running.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SettingLinksTest, WebAddressesFromTheEnvironmentReplaceTheDefaults) {
    std::vector<std::string> warnings;
    const auto warn = [&](const std::string& line) { warnings.push_back(line); };
    {
        ScopedVariable a(SettingLinks::kPrivacyPolicyVariable, nullptr);
        ScopedVariable b(SettingLinks::kAndroidStoreVariable, "");
        ScopedVariable c(SettingLinks::kIosStoreVariable, nullptr);
        const SettingLinks links = SettingLinks::fromEnvironment(warn);
        EXPECT_EQ(links.privacyPolicy, SettingLinks::kDefaultPrivacyPolicy);
        EXPECT_EQ(links.androidStore, SettingLinks::kDefaultAndroidStore);
        EXPECT_EQ(links.iosStore, SettingLinks::kDefaultIosStore);
        EXPECT_TRUE(warnings.empty());
    }
    {
        ScopedVariable a(SettingLinks::kPrivacyPolicyVariable, "https://example.org/privacy?lang=en");
        ScopedVariable b(SettingLinks::kAndroidStoreVariable, "http://example.org/a");
        ScopedVariable c(SettingLinks::kIosStoreVariable, "https://example.org/i");
        const SettingLinks links = SettingLinks::fromEnvironment(warn);
        EXPECT_EQ(links.privacyPolicy, "https://example.org/privacy?lang=en");
        EXPECT_EQ(links.androidStore, "http://example.org/a");
        EXPECT_EQ(links.iosStore, "https://example.org/i");
        EXPECT_TRUE(warnings.empty());
    }
    // Anything but a web address would reach the system's opener as something else: a file, a program; a
    // newline would write a line of its own into the log that shows the address.
    for (const char* bad : {"file:///etc/passwd", "--help", "javascript:alert(1)", "https://", "ftp://example.org",
                            "https://example.org/\nsettings: warning: forged", "https://example.org/a b",
                            "https://example.org/\t", "https://example.org/\x7f"}) {
        SCOPED_TRACE(bad);
        // The list is shared by all parts of this test, so without this the count of one would
        // include warnings about earlier addresses.
        warnings.clear();
        ScopedVariable a(SettingLinks::kPrivacyPolicyVariable, bad);
        const SettingLinks links = SettingLinks::fromEnvironment(warn);
        EXPECT_EQ(links.privacyPolicy, SettingLinks::kDefaultPrivacyPolicy);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(SettingLinks::kPrivacyPolicyVariable), std::string::npos) << warnings[0];
        EXPECT_EQ(warnings[0].find('\n'), std::string::npos) << warnings[0];
    }
}

// The settings screen takes from the environment exactly the addresses that the device would open.
TEST(SettingLinksTest, TheEnvironmentAndTheDeviceAgreeOnEveryAddress) {
    const struct {
        const char* url;
        bool web;
    } cases[] = {
        {"https://example.org/p", true},
        {"HTTPS://Example.org/p", true},
        {"Http://example.org", true},
        {"hTtPs://example.org/?q=a&b=%20", true},
        {"https://", false},
        {"https:/example.org", false},
        {" https://example.org", false},
        {"https://example.org/\r", false},
        {"mailto:a@example.org", false},
        {"https://exa mple.org", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(isWebAddress(c.url), c.web);
        ScopedVariable a(SettingLinks::kPrivacyPolicyVariable, c.url);
        // An accepted address must come back letter for letter, so HTTPS stays in capitals; a
        // refused one gives the default, which must differ from the address tried. Both checks
        // answer to the same column, so neither can drift from the other.
        EXPECT_EQ(SettingLinks::fromEnvironment().privacyPolicy == c.url, c.web);
    }
}

} // namespace
} // namespace kd::test
