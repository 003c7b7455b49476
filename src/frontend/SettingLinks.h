#pragma once

#include <functional>
#include <string>

namespace kd {

// Web pages the settings screen opens. Set per build or per install from the environment; the
// defaults stand in until the real pages exist.
struct SettingLinks {
    static constexpr const char* kDefaultPrivacyPolicy = "https://kickdisc.example/privacy";
    static constexpr const char* kDefaultAndroidStore = "https://kickdisc.example/store/android";
    static constexpr const char* kDefaultIosStore = "https://kickdisc.example/store/ios";

    static constexpr const char* kPrivacyPolicyVariable = "KICKDISC_PRIVACY_URL";
    static constexpr const char* kAndroidStoreVariable = "KICKDISC_ANDROID_STORE_URL";
    static constexpr const char* kIosStoreVariable = "KICKDISC_IOS_STORE_URL";

    std::string privacyPolicy = kDefaultPrivacyPolicy;
    std::string androidStore = kDefaultAndroidStore;
    std::string iosStore = kDefaultIosStore;

    // The defaults, with each variable that is set to a web address (isWebAddress) taking its place.
    // Any other value is refused (it would be handed to the system's opener) and reported through
    // `warn` with the variable's name, not its value.
    static SettingLinks fromEnvironment(const std::function<void(const std::string&)>& warn = {});
};

} // namespace kd
