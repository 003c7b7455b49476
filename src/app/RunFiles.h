#pragma once

#include "app/Options.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kd {

// Checks, creating and changing nothing, that the run can write every file it names: the log, the recording,
// each screenshot and dump (its folder is there and may be written; a file already there is no folder and may
// be written), and that the data folder is one or can be made. "" or one line naming the option and why not.
std::string checkRunFiles(const Options& o);

// A folder made for the run (with any missing folders above it), which can be taken back when the run stops
// before using it.
class MadeFolder {
public:
    // Makes `dir` for its owner only, when it is missing; "" when it is there now, else why not.
    std::string make(const std::string& dir);
    // Removes what make() created, deepest first, each only while it is still empty.
    void undo();

private:
    std::vector<std::filesystem::path> made_; // outermost first
};

} // namespace kd
