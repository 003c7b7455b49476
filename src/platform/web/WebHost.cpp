#include "platform/Host.h"

#include "platform/SqlitePreferences.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>

// The page's side of these (the storage folder, its write-through, the log) is in kickdisc-pre.js.
namespace kd::host {

namespace {

// The store the page tells of a failed write-through and its tests read (kickdisc_storage_lost,
// kickdisc_stored_int); the page runs one program, and this is its binding.
SqlitePreferences* watchedStore = nullptr;

void oneFrame(void* frame) {
    auto* held = static_cast<std::function<bool()>*>(frame);
    if ((*held)()) return;
    emscripten_cancel_main_loop();
    delete held;
    EM_ASM({ Module.kickdiscEnded(); });
}

} // namespace

void runFrames(const std::function<bool()>& frame) {
    // The browser paces the frames (0: at its own rate, each time it draws); the caller's stack is kept.
    emscripten_set_main_loop_arg(oneFrame, new std::function<bool()>(frame), 0, true);
}

bool threadsAvailable() { return false; }

// The page mounts the folder and reads it back from the browser's storage before the program starts, and
// names it here only when both worked.
std::optional<std::string> storageFolder() {
    const char* folder = std::getenv("KICKDISC_WEB_DATA");
    return std::string(folder ? folder : "");
}

std::function<void()> afterCommit() {
    return [] { EM_ASM({ Module.kickdiscWriteThrough(); }); };
}

std::function<bool()> internetReachable() {
    return [] { return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0; };
}

void screenShown(const std::string& screen) {
    EM_ASM({ Module.kickdiscScreen(UTF8ToString($0)); }, screen.c_str());
}

void watchStore(SqlitePreferences& store) { watchedStore = &store; }

} // namespace kd::host

// The stored value of `key` (`fallback` when it has none or no store is open yet), for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE int kickdisc_stored_int(const char* key, int fallback) {
    const kd::SqlitePreferences* store = kd::host::watchedStore;
    return store && key ? store->getInt(key, fallback) : fallback;
}

// The browser did not keep a write-through: the store plays on in memory and the menu says so.
extern "C" EMSCRIPTEN_KEEPALIVE void kickdisc_storage_lost(const char* why) {
    if (kd::host::watchedStore) kd::host::watchedStore->storageLost(why ? why : "");
}

// Emscripten 3.1.6's socket support calls these without its C library defining them; wasm is little-endian.
extern "C" {
std::uint16_t htons(std::uint16_t value) { return __builtin_bswap16(value); }
std::uint16_t ntohs(std::uint16_t value) { return __builtin_bswap16(value); }
}
