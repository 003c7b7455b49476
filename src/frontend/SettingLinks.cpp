/*
 * Reads the settings screen's web links from environment variables; each link starts as its
 * default and is replaced only by a value that passes isWebAddress.
 */
#include "frontend/SettingLinks.h"

#include "core/WebAddress.h"

#include <cstdlib>
#include <string_view>

namespace kd {

namespace {

void takeFromEnvironment(const char* variable, std::string& link, const std::function<void(const std::string&)>& warn) {
    const char* value = std::getenv(variable);
    // Unset and empty both keep the default without a warning.
    if (!value || !*value) return;
    if (isWebAddress(value)) {
        link = value;
        return;
    }
    // An empty `warn` would throw if called. `link` is still the default here.
    if (warn)
        warn(std::string(variable) +
             " is not a web address (http:// or https://, with no spaces or control "
             "characters); using " +
             link);
}

} // namespace

SettingLinks SettingLinks::fromEnvironment(const std::function<void(const std::string&)>& warn) {
    SettingLinks links;
    takeFromEnvironment(kPrivacyPolicyVariable, links.privacyPolicy, warn);
    takeFromEnvironment(kAndroidStoreVariable, links.androidStore, warn);
    takeFromEnvironment(kIosStoreVariable, links.iosStore, warn);
    return links;
}

} // namespace kd
