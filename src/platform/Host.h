#pragma once

#include <functional>

#include <optional>
#include <string>

// What the program asks of the place it runs in, where a desktop and a browser page differ: who drives the
// frames, whether threads may be started, where the player's data is kept and what follows a commit.
namespace kd {
class SqlitePreferences;
}

namespace kd::host {

// Runs `frame` until it returns false. On the desktop a plain loop that returns when it ends; in a page the
// browser calls it once each time it draws, and this never returns (what the caller holds stays alive).
void runFrames(const std::function<bool()>& frame);

// Whether the program may start threads of its own (a page may not).
bool threadsAvailable();

// The folder for the player's data when the place has one of its own (a page's folder kept in the
// browser's storage); empty text when that storage was refused, so the store keeps its values in memory;
// nullopt on the desktop, which uses the per-user folder.
std::optional<std::string> storageFolder();

// Called after every commit that reached the store's file: a page writes the folder through to the
// browser's storage (a failure is logged by the page). Nothing to do on the desktop.
std::function<void()> afterCommit();

// Whether there is internet, where the place knows better than the network interfaces (a page asks its
// browser); empty on the desktop.
std::function<bool()> internetReachable();

// The screen now shown, for whoever watches the run from outside (a page's tests). The store, for a page
// whose storage may give out (the store then plays on in memory) and whose tests read its values; it must
// outlive the run's frames. Nothing to do on the desktop.
void screenShown(const std::string& screen);
void watchStore(SqlitePreferences& store);

} // namespace kd::host
