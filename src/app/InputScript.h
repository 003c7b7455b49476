#pragma once

#include "engine/Input.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kd {

// One line of an input script: the event and the frame it is fed to (0 = the first frame run).
struct ScriptEvent {
    long frame = 0;
    InputEvent event;
};

// Why a script cannot be played: "FILE:LINE: what is wrong", or "FILE: why it cannot be read".
struct ScriptError {
    std::string message;
};

// A recorded or hand-written sequence of input, one event a line:
//   FRAME down X Y | move X Y | up X Y          mouse button 0
//   FRAME touch ID began|moved|ended X Y       (stationary and canceled too, so recordings round-trip)
//   FRAME key NAME down|up                     NAME as the backend reports it, spaces allowed
//   FRAME click OBJECTNAME                     the rest of the line names the object
//   FRAME quit
// X and Y are reference pixels (1280 × 720, origin bottom-left); '#' starts a comment.
// Lines may come in any frame order; events of one frame keep the order they were written in.
class InputScript {
public:
    // Parses script text, lines of at most 4096 bytes; `fileName` names the source in error messages, which
    // are one line each and quote at most 80 bytes of what they found.
    static std::variant<InputScript, ScriptError> parse(std::string_view text, const std::string& fileName);
    // Reads (at most 32 MiB; a read error is an error; a UTF-8 byte-order mark is skipped) and parses the file
    // at `path`.
    static std::variant<InputScript, ScriptError> load(const std::string& path);

    // The events fed to frame `frame`, in script order.
    std::vector<InputEvent> eventsAt(long frame) const;
    // Every event, sorted by frame.
    const std::vector<ScriptEvent>& events() const { return events_; }
    bool empty() const { return events_.empty(); }

    // The script line that replays `event` on `frame`; empty for events a script cannot express (mouse
    // buttons other than 0, key names holding '#').
    static std::optional<std::string> formatLine(long frame, const InputEvent& event);

private:
    std::vector<ScriptEvent> events_;
};

} // namespace kd
