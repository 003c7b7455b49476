#include "frontend/SettingLinks.h"

#include <cstdlib>
#include <string_view>

namespace kd {

namespace {

bool isWebAddress(std::string_view value) {
    for (std::string_view scheme : {"https://", "http://"})
        if (value.size() > scheme.size() && value.substr(0, scheme.size()) == scheme) return true;
    return false;
}

void takeFromEnvironment(const char* variable, std::string& link, const std::function<void(const std::string&)>& warn) {
    const char* value = std::getenv(variable);
    if (!value || !*value) return;
    if (isWebAddress(value)) {
        link = value;
        return;
    }
    if (warn) warn(std::string(variable) + " is not an http:// or https:// address; using " + link);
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
