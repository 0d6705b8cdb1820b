/*
 * Parses a line-based test script into commands and plays them back over successive frames through
 * callbacks of a host. The parser looks up a line's first word in a table that tells how to read
 * its arguments, and collects an error for a bad line while going on with the rest. The runner
 * holds at most one command in progress: each frame advances it, and once it is done, starts
 * further commands until one needs more frames. Input therefore reaches the host in script order,
 * with presses and their releases in different frames.
 */
#include "eng/harness/Script.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "eng/input/EventListener.h"

namespace eng {

namespace {

// Splits at any whitespace, so the carriage return of a Windows line ending vanishes. It also
// means that a file or screen name cannot contain a space.
std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Accepts a word only if all of it is one finite number: "3px" stops before the end and "inf"
// fails the last test. Callers must not use the output after a false.
bool number(const std::string& s, float& out) {
    const char* end = s.data() + s.size();
#if defined(__EMSCRIPTEN__)
    // The web build's C++ library has no floating-point from_chars; strtof reads the same decimal
    // numbers in the C locale, and hexadecimal ones are refused as from_chars refuses them.
    if (s.empty() || s.find_first_of("xX \t") != std::string::npos) return false;
    // No separate error flag is needed here: on failure strtof leaves stop at the start, which
    // differs from the end of a non-empty word, and an overflow gives infinity.
    char* stop = nullptr;
    out = std::strtof(s.c_str(), &stop);
    const char* p = stop;
    const bool ok = true;
#else
    auto [p, ec] = std::from_chars(s.data(), end, out);
    const bool ok = ec == std::errc();
#endif
    return ok && p == end && std::isfinite(out);
}

// How to read a command's arguments. Zero or more is the exact count of numbers; negative values
// choose a special form in parseScript.
struct Shape {
    const char* name;
    ScriptCommand::Kind kind;
    int numbers;  // -1: special (key), -2: one file name, -3: a button (pad), -4: a name and a time
};

// The largest count here, 5 for drag, is also the size of the array that parseScript fills. A
// command with more numbers needs that array enlarged.
const Shape kShapes[] = {
    {"wait", ScriptCommand::Kind::Wait, 1},
    {"until", ScriptCommand::Kind::Until, -4},
    {"tap", ScriptCommand::Kind::Tap, 2},
    {"click", ScriptCommand::Kind::Click, 2},
    {"resize", ScriptCommand::Kind::Resize, 2},
    {"fullscreen", ScriptCommand::Kind::Fullscreen, 0},
    {"down", ScriptCommand::Kind::Down, 2},
    {"move", ScriptCommand::Kind::Move, 2},
    {"up", ScriptCommand::Kind::Up, 2},
    {"drag", ScriptCommand::Kind::Drag, 5},
    {"key", ScriptCommand::Kind::Key, -1},
    {"shot", ScriptCommand::Kind::Shot, -2},
    {"dump", ScriptCommand::Kind::Dump, -2},
    {"background", ScriptCommand::Kind::Background, 0},
    {"foreground", ScriptCommand::Kind::Foreground, 0},
    {"pad", ScriptCommand::Kind::Pad, -3},
    {"stick", ScriptCommand::Kind::Stick, 2},
    {"unplug", ScriptCommand::Kind::Unplug, 0},
    {"quit", ScriptCommand::Kind::Quit, 0},
};

struct Named {
    const char* name;
    int code;
};

const Named kKeys[] = {{"back", KEY_BACK},   {"enter", KEY_ENTER},     {"space", KEY_SPACE},
                       {"tab", KEY_TAB},     {"backtab", KEY_BACKTAB}, {"left", KEY_LEFT},
                       {"right", KEY_RIGHT}, {"up", KEY_UP},           {"down", KEY_DOWN}};

// The controller's buttons in SDL_GameControllerButton's numbering.
const Named kPadButtons[] = {{"a", 0},   {"b", 1},   {"back", 4},  {"start", 6}, {"lb", 9},
                             {"rb", 10}, {"up", 11}, {"down", 12}, {"left", 13}, {"right", 14}};

// Returns the entry in the static table, or null for an unknown name. The array's length is
// deduced, so a table can grow without a count to keep in step.
template <size_t N>
const Named* named(const Named (&table)[N], const std::string& w) {
    for (const auto& n : table)
        if (w == n.name) return &n;
    return nullptr;
}

}  // namespace

// A faulty line adds one error and no command, so a single pass reports the bad lines together.
// The caller has to look at errors, since commands still holds the good lines around them.
ScriptParse parseScript(std::string_view text) {
    ScriptParse out;
    int lineNo = 0;
    size_t pos = 0;
    // The <= lets a last line without a newline through. At the end pos becomes size + 1, which
    // stops the loop; empty text is read as one blank line.
    while (pos <= text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        // Counted before blank and comment lines are skipped, so messages match the line numbers
        // of the script.
        ++lineNo;
        // Cuts at the first # anywhere in the line, so a name cannot contain one either.
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto w = words(line);
        if (w.empty()) continue;
        auto fail = [&](const std::string& msg) {
            out.errors.push_back("line " + std::to_string(lineNo) + ": " + msg);
        };
        const Shape* shape = nullptr;
        for (const auto& s : kShapes)
            if (w[0] == s.name) shape = &s;
        if (!shape) {
            fail("unknown command '" + w[0] + "'");
            continue;
        }
        ScriptCommand c;
        c.kind = shape->kind;
        c.line = lineNo;
        const size_t args = w.size() - 1;
        if (shape->numbers == -4) {
            float seconds = 0;
            if (args != 2 || !number(w[2], seconds) || seconds < 0) {
                fail(w[0] + " needs a screen's name and a time");
                continue;
            }
            // The file field carries the screen's name here: "until Menu 5" stores Menu and a
            // limit of 5 seconds.
            c.file = w[1];
            c.seconds = seconds;
        } else if (shape->numbers == -2) {
            if (args != 1) {
                fail(w[0] + " needs one file name");
                continue;
            }
            c.file = w[1];
        } else if (shape->numbers == -1) {
            float code = 0;
            // Names are tried first, then a whole, non-negative code, which reaches keys that have
            // no name in the table.
            if (const Named* k = args == 1 ? named(kKeys, w[1]) : nullptr) {
                c.key = k->code;
            } else if (args == 1 && number(w[1], code) && code >= 0 && code == std::floor(code)) {
                c.key = static_cast<int>(code);
            } else {
                fail("key needs a key's name or a key code");
                continue;
            }
        } else if (shape->numbers == -3) {
            const Named* b = args == 1 ? named(kPadButtons, w[1]) : nullptr;
            if (!b) {
                fail("pad needs a button: a, b, start, back, up, down, left, right, lb or rb");
                continue;
            }
            c.key = b->code;
        } else {
            // Checked before the loop below, so args cannot run past the array. "tap 10" gives
            // "tap needs 2 number(s), got 1".
            if (args != static_cast<size_t>(shape->numbers)) {
                fail(w[0] + " needs " + std::to_string(shape->numbers) + " number(s), got " +
                     std::to_string(args));
                continue;
            }
            float v[5] = {};
            bool good = true;
            for (size_t i = 0; i < args; ++i) {
                if (!number(w[i + 1], v[i])) {
                    fail("'" + w[i + 1] + "' is not a number");
                    good = false;
                    break;
                }
            }
            if (!good) continue;
            if (c.kind == ScriptCommand::Kind::Wait) {
                c.seconds = v[0];
            } else if (c.kind == ScriptCommand::Kind::Drag) {
                // "drag 10 20 110 20 0.5" goes from 10, 20 to 110, 20 in half a second.
                c.from = {v[0], v[1]};
                c.to = {v[2], v[3]};
                c.seconds = v[4];
            } else if (shape->numbers == 2) {
                // Any other pair lands in from, whatever it means: a point, a stick position or a
                // window size. The range checks below rely on this.
                c.from = {v[0], v[1]};
            }
            if (c.kind == ScriptCommand::Kind::Stick &&
                (std::fabs(c.from.x) > 1 || std::fabs(c.from.y) > 1)) {
                fail("stick needs two numbers from -1 to 1");
                continue;
            }
            if (c.seconds < 0) {
                fail("a time cannot be negative");
                continue;
            }
            // The size is turned into integers when the command runs, so fractions are refused
            // here rather than cut off silently.
            if (c.kind == ScriptCommand::Kind::Resize &&
                (c.from.x < 1 || c.from.y < 1 || c.from.x != std::floor(c.from.x) ||
                 c.from.y != std::floor(c.from.y))) {
                fail("resize needs a width and a height in whole pixels");
                continue;
            }
        }
        out.commands.push_back(std::move(c));
    }
    return out;
}

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, ScriptHost host)
    : commands_(std::move(commands)), host_(std::move(host)) {}

namespace {
// An empty std::function throws when called, so a callback the host left unset is skipped. A host
// can supply just the ones it needs.
template <class F, class... A>
void call(const F& f, A&&... a) {
    if (f) f(std::forward<A>(a)...);
}
}  // namespace

// Runs the next command; returns false when it occupies the following frames.
bool ScriptRunner::startNext() {
    // The index moves on before the command runs; commands that last keep a copy in current_ for
    // frame() to work on.
    const ScriptCommand& c = commands_[next_++];
    using K = ScriptCommand::Kind;
    switch (c.kind) {
        case K::Wait:
            current_ = c;
            elapsed_ = 0;
            // "wait 0" takes no frame, and the next command starts at once.
            busy_ = c.seconds > 0;
            return !busy_;
        case K::Until:
            // A screen that is already there is reported without using up a frame. If the host
            // gives no settledScreen, the command can end only by its time limit.
            if (host_.settledScreen && host_.settledScreen() == c.file) {
                call(host_.untilEnded, c.file, true);
                return true;
            }
            current_ = c;
            elapsed_ = 0;
            busy_ = true;
            return false;
        case K::Tap:
        case K::Click:
        case K::Key:
        case K::Pad:
            current_ = c;
            if (c.kind == K::Tap)
                call(host_.down, c.from);
            else if (c.kind == K::Click)
                call(host_.pixelDown, c.from);
            else if (c.kind == K::Pad)
                call(host_.padButton, c.key, true);
            else
                call(host_.keyPress, c.key);
            // The press goes out now, and the next call of frame() counts this down to 0 and sends
            // the release, so the input is held across a frame.
            framesLeft_ = 1;
            busy_ = true;
            return false;
        case K::Drag:
            current_ = c;
            elapsed_ = 0;
            // Only the press is sent in this frame; the moves begin with the next one.
            call(host_.down, c.from);
            busy_ = true;
            return false;
        case K::Down:
            call(host_.down, c.from);
            return true;
        case K::Move:
            call(host_.move, c.from);
            return true;
        case K::Up:
            call(host_.up, c.from);
            return true;
        case K::Shot:
            call(host_.shot, c.file);
            return true;
        case K::Dump:
            call(host_.dump, c.file);
            return true;
        case K::Background:
            call(host_.background);
            return true;
        case K::Foreground:
            call(host_.foreground);
            return true;
        case K::Resize:
            call(host_.resize, static_cast<int>(c.from.x), static_cast<int>(c.from.y));
            return true;
        case K::Fullscreen:
            call(host_.fullscreen);
            return true;
        case K::Stick:
            call(host_.padStick, c.from);
            return true;
        case K::Unplug:
            call(host_.padUnplug);
            return true;
        case K::Quit:
            call(host_.quit);
            return true;
    }
    return true;
}

// Call once per frame with the time passed in seconds. That time goes only to the command already
// in progress: one started in this call begins at zero, and time left over from a finished wait is
// not carried on.
void ScriptRunner::frame(float dt) {
    using K = ScriptCommand::Kind;
    if (busy_) {
        switch (current_.kind) {
            case K::Wait:
                elapsed_ += dt;
                // Within a thousandth of a frame counts as reached (float steps do not add up exactly).
                if (elapsed_ + 1e-3 * dt >= current_.seconds) busy_ = false;
                break;
            case K::Until: {
                elapsed_ += dt;
                // The screen is tested before the time, so arriving in the very frame in which the
                // limit runs out still counts as reached.
                const bool reached = host_.settledScreen && host_.settledScreen() == current_.file;
                if (reached || elapsed_ + 1e-3 * dt >= current_.seconds) {
                    call(host_.untilEnded, current_.file, reached);
                    busy_ = false;
                }
                break;
            }
            case K::Tap:
            case K::Click:
            case K::Key:
            case K::Pad:
                if (--framesLeft_ <= 0) {
                    if (current_.kind == K::Tap)
                        call(host_.up, current_.from);
                    else if (current_.kind == K::Click)
                        call(host_.pixelUp, current_.from);
                    else if (current_.kind == K::Pad)
                        call(host_.padButton, current_.key, false);
                    else
                        call(host_.keyRelease, current_.key);
                    busy_ = false;
                }
                break;
            case K::Drag: {
                elapsed_ += dt;
                // A drag of 0 seconds would divide by zero; it goes straight to 1, giving one move
                // to the target and then the release.
                double t = current_.seconds > 0 ? std::min(1.0, elapsed_ / current_.seconds) : 1.0;
                // For a half-second drag from 10, 20 to 110, 20, an elapsed 0.1 gives t = 0.2 and
                // the point 30, 20.
                Vec2 p = current_.from + (current_.to - current_.from) * static_cast<float>(t);
                call(host_.move, p);
                // The small margin absorbs rounding in t. The release uses the target itself, not
                // the computed point, so the drag ends exactly where the script says.
                if (t >= 1.0 - 1e-6) {
                    call(host_.up, current_.to);
                    busy_ = false;
                }
                break;
            }
            default:
                busy_ = false;
        }
        // A command that has just finished falls through, so the release of one tap and the press
        // of the next can happen in the same frame.
        if (busy_) return;
    }
    // Instant commands run back to back within this frame, until one takes time or the script
    // ends.
    while (next_ < commands_.size())
        if (!startNext()) return;
}

}  // namespace eng
