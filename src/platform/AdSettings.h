#pragma once

#include "core/AdSdks.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kd {

// How the simulated networks of the desktop build behave. Rates are shares from 0 to 1.
struct SimulatedAdBehaviour {
    double fillRate = 1.0;        // loads that get an ad; the rest report "no fill"
    double loadFailureRate = 0.0; // loads that fail on the way, before fill is decided
    double showFailureRate = 0.0; // shows of a loaded ad that fail
    double skipRate = 0.0;        // rewarded videos the simulated viewer skips halfway
    float loadSeconds = 1.0f;     // from a request to its result
    float videoSeconds = 5.0f;    // length of a rewarded video
    bool offline = false;         // no request reaches the network
};

// The ad settings of a run: the identifiers the game hands its networks, and the simulation's behaviour.
struct AdSettings {
    PrimaryAdIds primaryIds;
    SecondaryAdIds secondaryIds;
    bool testMode = true;
    SimulatedAdBehaviour behaviour;
};

struct AdSettingsSource {
    // Reads an environment variable; empty when unset. Each setting KEY is read from KICKDISC_ADS_KEY,
    // upper case with '.' and '-' as '_' (net-one.banner-id: KICKDISC_ADS_NET_ONE_BANNER_ID). Spaces round a
    // value are dropped, as in the file.
    std::function<std::optional<std::string>(const std::string& name)> environment;
    // A file of `key = value` lines (`#` starts a comment); its values win over the environment's. A regular
    // file of at most 1 MiB, lines of at most 4096 bytes; a UTF-8 byte-order mark at its start is skipped.
    std::optional<std::string> file;
};

struct LoadedAdSettings {
    AdSettings settings;
    std::vector<std::string> notes;      // what the log should say about where the settings came from
    std::vector<std::string> problems;   // environment settings that could not be used, each kept at its default
    std::vector<std::string> fileErrors; // what is wrong with the file (unreadable, the first line that does not parse)
};

LoadedAdSettings loadAdSettings(const AdSettingsSource& source);

} // namespace kd
