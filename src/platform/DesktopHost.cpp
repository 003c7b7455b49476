/*
 * Gives the desktop's answers: frames run in a plain blocking loop, threads are allowed, and the
 * other hooks are empty or do nothing.
 */
#include "platform/Host.h"

namespace kd::host {

void runFrames(const std::function<bool()>& frame) {
    while (frame()) {
    }
}

bool threadsAvailable() { return true; }

std::optional<std::string> storageFolder() { return std::nullopt; }

std::function<void()> afterCommit() { return {}; }

std::function<bool()> internetReachable() { return {}; }

void screenShown(const std::string&) {}

void watchStore(SqlitePreferences&) {}

} // namespace kd::host
