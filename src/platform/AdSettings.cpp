/*
 * Builds the ad settings of a run from the defaults, then the environment, then an optional file,
 * each overriding the one before. A single table ties each key to a function that checks and
 * stores its value and to a phrase for the error message, and both sources go through it by way of
 * apply. The two differ in how they take a bad value: an environment variable is reported and
 * skipped, while the file is read only up to its first bad line. Nothing is thrown or logged here;
 * notes and errors are returned beside the settings.
 */
#include "platform/AdSettings.h"

#include "core/DecimalText.h"
#include "core/Printable.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>

namespace kd {

namespace {

using Apply = std::function<bool(AdSettings&, const std::string& value)>;

// A settings file holds a few dozen short lines; the bound only keeps a wrong path from filling memory.
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

// Makes the setter of a text setting. It takes two member pointers, one to the group of ids inside
// AdSettings and one to the field inside that group, so one template serves both networks. Any
// text is accepted, even an empty one.
template <class Ids> Apply id(Ids AdSettings::*ids, std::string Ids::*field) {
    return [ids, field](AdSettings& s, const std::string& value) {
        (s.*ids).*field = value;
        return true;
    };
}

std::optional<double> number(const std::string& value) { return finiteDecimal(value); }

Apply rate(double SimulatedAdBehaviour::*field) {
    return [field](AdSettings& s, const std::string& value) {
        const auto r = number(value);
        // The check comes before the assignment, so a refused value leaves the field as it was.
        // Both ends are allowed: 0 and 1 pass, 1.5 does not.
        if (!r || *r < 0.0 || *r > 1.0) return false;
        s.behaviour.*field = *r;
        return true;
    };
}

Apply seconds(float SimulatedAdBehaviour::*field) {
    return [field](AdSettings& s, const std::string& value) {
        const auto r = number(value);
        // Zero is allowed and means no wait; the upper bound is ten minutes.
        if (!r || *r < 0.0 || *r > 600.0) return false;
        s.behaviour.*field = static_cast<float>(*r);
        return true;
    };
}

// One row of the table. The expected text completes the sentence "... is not ..." that apply
// builds, so it has to read well there.
struct Setting {
    const char* key;
    Apply apply;
    const char* expected;
};

std::vector<Setting> settings() {
    {
        using P = PrimaryAdIds;
        using S = SecondaryAdIds;
        using B = SimulatedAdBehaviour;
        const auto one = [](std::string P::*f) { return id(&AdSettings::primaryIds, f); };
        const auto two = [](std::string S::*f) { return id(&AdSettings::secondaryIds, f); };
        const char* anyText = "any text";
        const char* share = "a share from 0 to 1";
        const char* time = "seconds from 0 to 600";
        // A new setting needs only a row here: the environment name is derived from the key, and
        // the file looks the key up as written. Environment variables are read in this order.
        return std::vector<Setting>{
            {"net-one.banner-id", one(&P::banner), anyText},
            {"net-one.interstitial-id", one(&P::interstitial), anyText},
            {"net-one.rewarded-id", one(&P::rewarded), anyText},
            {"net-one.test-banner-id", one(&P::testBanner), anyText},
            {"net-one.test-interstitial-id", one(&P::testInterstitial), anyText},
            {"net-one.test-rewarded-id", one(&P::testRewarded), anyText},
            {"net-one.test-device-id", one(&P::testDevice), anyText},
            {"net-two.game-id", two(&S::gameId), anyText},
            {"net-two.banner-id", two(&S::banner), anyText},
            {"net-two.interstitial-id", two(&S::interstitial), anyText},
            {"net-two.rewarded-id", two(&S::rewarded), anyText},
            {"test-mode",
             [](AdSettings& s, const std::string& value) {
                 // Only these two spellings count, so words such as true or yes are refused and
                 // reported.
                 if (value != "0" && value != "1") return false;
                 s.testMode = value == "1";
                 return true;
             },
             "0 or 1"},
            {"sim.fill-rate", rate(&B::fillRate), share},
            {"sim.load-failure-rate", rate(&B::loadFailureRate), share},
            {"sim.show-failure-rate", rate(&B::showFailureRate), share},
            {"sim.skip-rate", rate(&B::skipRate), share},
            {"sim.load-seconds", seconds(&B::loadSeconds), time},
            {"sim.video-seconds", seconds(&B::videoSeconds), time},
        };
    }
}

std::string environmentName(const std::string& key) {
    std::string name = "KICKDISC_ADS_";
    // The key sim.fill-rate becomes KICKDISC_ADS_SIM_FILL_RATE. The cast to unsigned char is
    // needed because toupper is undefined for negative values other than EOF.
    for (char c : key)
        name += (c == '.' || c == '-') ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

std::string trimmed(const std::string& s) {
    // The carriage return is among the trimmed characters, so files with Windows line ends read
    // the same.
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// The result points into the table, so it is valid only while the table lives and is not changed.
// Keys are compared exactly, including upper and lower case.
const Setting* settingNamed(const std::vector<Setting>& table, const std::string& key) {
    for (const Setting& s : table)
        if (key == s.key) return &s;
    return nullptr;
}

// Applies one setting; what is wrong with its value, or nothing when it was used.
std::string apply(LoadedAdSettings& out, const Setting& setting, const std::string& value, const std::string& where) {
    if (setting.apply(out.settings, value)) return {};
    return where + ": " + setting.key + " " + inQuotes(value) + " is not " + setting.expected;
}

// What is wrong with one line of the file, or "" when it is blank, a comment or a setting that was used.
std::string readLine(LoadedAdSettings& out, const std::vector<Setting>& table, std::string_view line,
                     const std::string& where, int& used) {
    // Everything from the first # is dropped, so a value cannot contain one. The line
    // "sim.skip-rate = 0.25 # test" leaves "sim.skip-rate = 0.25", which the first equals sign
    // splits into key and value; further equals signs belong to the value.
    const std::string content = trimmed(std::string(line.substr(0, line.find('#'))));
    if (content.empty()) return {};
    const std::size_t equals = content.find('=');
    if (equals == std::string::npos) return where + ": expected KEY = VALUE";
    const std::string key = trimmed(content.substr(0, equals));
    const Setting* setting = settingNamed(table, key);
    if (!setting) return where + ": no setting named " + inQuotes(key);
    // Counted before the value is checked, which does no harm: a refused value ends the reading,
    // and the count is then not reported.
    ++used;
    return apply(out, *setting, trimmed(content.substr(equals + 1)), where);
}

// Stops at the first line that cannot be used: the file is wrong, and one message says where.
void readFile(LoadedAdSettings& out, const std::vector<Setting>& table, const std::string& path) {
    const TextFileRead read = readTextFile(path, TextFileDef{.maxBytes = kMaxFileBytes, .regularOnly = true});
    if (!read.error.empty()) {
        out.fileErrors.push_back("--ads-config " + inQuotes(path, kWholeText) + ": cannot read (" + read.error + ")");
        return;
    }
    TextLines lines(read.text);
    int used = 0;
    while (lines.next()) {
        const std::string where = printable(path) + ":" + std::to_string(lines.number());
        // At most one error is kept per line, and a line that is too long is not parsed at all.
        // Settings from the lines before a bad one stay applied, so a caller has to look at
        // fileErrors before using the result. When a key is repeated, the last line wins.
        std::string error = lines.tooLong();
        if (!error.empty()) error = where + ": " + error;
        if (error.empty()) error = readLine(out, table, lines.line(), where, used);
        if (!error.empty()) {
            out.fileErrors.push_back(error);
            return;
        }
    }
    out.notes.push_back("ads: " + std::to_string(used) + " settings read from " + inQuotes(path, kWholeText));
}

} // namespace

LoadedAdSettings loadAdSettings(const AdSettingsSource& source) {
    LoadedAdSettings out;
    const std::vector<Setting> table = settings();
    // An empty function means that the environment is not consulted. A variable that is unset
    // leaves its default alone.
    if (source.environment)
        for (const Setting& setting : table) {
            const std::string name = environmentName(setting.key);
            if (auto value = source.environment(name))
                if (std::string problem = apply(out, setting, trimmed(*value), name); !problem.empty())
                    out.problems.push_back(problem + "; keeping the default");
        }
    // Has to come after the environment, since the later assignment is what makes the file win.
    if (source.file) readFile(out, table, *source.file);
    return out;
}

} // namespace kd
