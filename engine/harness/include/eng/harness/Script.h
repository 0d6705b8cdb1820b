#pragma once
// Input scripts for headless runs: one command per line, '#' starts a comment, coordinates in
// design units (origin bottom-left, y up), times in seconds.
//
//   wait S                  let S seconds of frames pass
//   until SCREEN S          let frames pass until SCREEN runs (not fading), at most S seconds
//   tap X Y                 down, one frame, up
//   down X Y | move X Y | up X Y
//   drag X1 Y1 X2 Y2 S      down, moves every frame for S seconds, up at the end point
//   key NAME | key N        press, one frame, release: back, enter, space, tab, backtab, left,
//                           right, up, down, or an engine key code
//   pad BUTTON              the virtual game controller (plugged in on first use): a, b, start,
//                           back, up, down, left, right, lb, rb pressed for one frame
//   stick X Y               its left stick held at (X, Y), each in [-1, 1], y up
//   unplug                  the virtual controller is pulled out
//   shot FILE               PNG of the current frame
//   dump FILE               JSON of the running scene's node tree
//   background | foreground the app leaves / comes back (window minimised / restored)
//   quit                    end the program

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "eng/core/Math.h"

namespace eng {

struct ScriptCommand {
    enum class Kind {
        Wait,
        Tap,
        Click,
        Down,
        Move,
        Up,
        Drag,
        Key,
        Shot,
        Dump,
        Background,
        Foreground,
        Resize,
        Fullscreen,
        Until,
        Pad,
        Stick,
        Unplug,
        Quit
    };
    Kind kind = Kind::Wait;
    int line = 0;       // 1-based line in the script
    Vec2 from, to;      // points (tap/click/down/move/up/resize use `from`)
    float seconds = 0;  // wait, drag
    int key = 0;        // key code; pad: the button (SDL_GameControllerButton's numbering)
    std::string file;   // shot, dump; until: the screen's name
};

struct ScriptParse {
    std::vector<ScriptCommand> commands;
    // "line N: message" for every line that could not be read; empty when all is well.
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

ScriptParse parseScript(std::string_view text);

// What the script does to the program. The harness and the program loop supply these.
struct ScriptHost {
    std::function<void(Vec2)> down, move, up;
    // A point of the frame in pixels, top-down, mapped as the platform's mouse is.
    std::function<void(Vec2)> pixelDown, pixelUp;
    std::function<void(int w, int h)> resize;
    std::function<void()> fullscreen;
    std::function<void(int code)> keyPress, keyRelease;
    std::function<void(int button, bool down)> padButton;
    std::function<void(Vec2)> padStick;
    std::function<void()> padUnplug;
    std::function<void(const std::string&)> shot, dump;
    std::function<void()> background, foreground, quit;
    // The screen on show once no fade is running, or "" (until).
    std::function<std::string()> settledScreen;
    // An until ended: whether its screen came in time.
    std::function<void(const std::string& screen, bool reached)> untilEnded;
};

// Plays a script frame by frame: call frame(dt) once before each frame is updated; it issues this
// frame's input. Commands that take no time run back to back within one frame.
class ScriptRunner {
public:
    ScriptRunner(std::vector<ScriptCommand> commands, ScriptHost host);
    void frame(float dt);
    // True once every command has run (the last one's time included).
    bool finished() const { return next_ >= commands_.size() && !busy_; }

private:
    bool startNext();
    std::vector<ScriptCommand> commands_;
    ScriptHost host_;
    size_t next_ = 0;
    // The command in progress (wait, tap, drag, key) and its clock.
    bool busy_ = false;
    ScriptCommand current_;
    double elapsed_ = 0;
    int framesLeft_ = 0;
};

}  // namespace eng
