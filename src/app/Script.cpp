/*
 * Turns script text into a list of commands and feeds them to the platform input, frame by frame.
 * The text is parsed as a whole first, so a malformed line is reported before a command is played.
 * The player then walks the list with next_: a wait, tap or click ends the batch for that frame,
 * while the other commands run straight on to the next one within the same frame. BeforeFrame has
 * to be called once per frame, before the game reads its input.
 */
#include "app/Script.h"

#include <cmath>
#include <sstream>

#include "platform/input/Input.h"

namespace app {

using platform::Input;

namespace {
// The whole token must be a number: 12px leaves text at end, and inf, nan or an overflowing 1e99
// fails the finite check.
bool ReadFloat(std::istringstream& in, float* v) {
    std::string tok;
    if (!(in >> tok)) return false;
    char* end = nullptr;
    *v = std::strtof(tok.c_str(), &end);
    return end && *end == '\0' && std::isfinite(*v);
}
}  // namespace

bool ParseScript(const std::string& text, const std::string& file, std::vector<ScriptCommand>* out,
                 std::string* error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Captures number by reference, so the message carries the line being parsed at the time.
    // Commands from earlier lines are already in out by then.
    auto fail = [&](const std::string& what) {
        *error = file + ":" + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        std::string word;
        if (!(in >> word)) continue;
        ScriptCommand c{};
        c.line = number;
        if (word == "wait") {
            c.kind = ScriptCommand::Kind::Wait;
            if (!ReadFloat(in, &c.seconds) || c.seconds < 0) return fail("wait expects seconds >= 0");
        } else if (word == "down" || word == "move" || word == "tap") {
            c.kind = word == "down"   ? ScriptCommand::Kind::Down
                     : word == "move" ? ScriptCommand::Kind::Move
                                      : ScriptCommand::Kind::Tap;
            if (!ReadFloat(in, &c.pos.x) || !ReadFloat(in, &c.pos.y))
                return fail(word + " expects two pixel coordinates X Y");
        } else if (word == "up") {
            c.kind = ScriptCommand::Kind::Up;
        } else if (word == "click") {
            c.kind = ScriptCommand::Kind::Click;
            if (!(in >> c.path)) return fail("click expects an object path");
        } else if (word == "key") {
            std::string k;
            if (!(in >> k) || k != "back") return fail("key expects 'back'");
            c.kind = ScriptCommand::Kind::KeyBack;
        } else if (word == "touch") {
            std::string v;
            if (!(in >> v) || (v != "on" && v != "off")) return fail("touch expects on or off");
            c.kind = ScriptCommand::Kind::Touch;
            c.on = v == "on";
        } else {
            return fail("unknown command '" + word +
                        "' (wait, down, move, up, tap, click, key, touch)");
        }
        // A leftover word is an error, so tap 10 20 30 is refused rather than cut short.
        std::string extra;
        if (in >> extra) return fail("unexpected '" + extra + "' after " + word);
        out->push_back(std::move(c));
    }
    return true;
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, std::string file, UiLocator locate)
    : commands_(std::move(commands)), file_(std::move(file)), locate_(std::move(locate)) {}

void ScriptPlayer::Press(glm::vec2 p) {
    // Remembered because the up command carries no position; Release lifts at the last pressed or
    // moved point.
    pointer_ = p;
    if (Input::TouchSupported())
        Input::FingerDown(0, p);
    else
        Input::PointerDown(p);
}

void ScriptPlayer::Release() {
    if (Input::TouchSupported())
        Input::FingerUp(0, pointer_);
    else
        Input::PointerUp(pointer_);
}

bool ScriptPlayer::BeforeFrame(float frameTime, std::string* error) {
    if (pendingUp_) {
        // The release of a tap or click is this frame's input; later commands may follow.
        Release();
        pendingUp_ = false;
    }
    // The tolerance keeps a rounding remainder from costing an extra frame. With 0.02 s frames,
    // wait 0.05 leaves 0.03, 0.01, then -0.01: three frames pass and commands resume on the
    // fourth. The overshoot is not carried into the next wait.
    if (waitLeft_ > 1e-6) {
        waitLeft_ -= frameTime;
        return true;
    }
    while (next_ < commands_.size()) {
        const ScriptCommand& c = commands_[next_++];
        switch (c.kind) {
            case ScriptCommand::Kind::Wait:
                // This frame is the first of the wait.
                waitLeft_ = c.seconds;
                if (waitLeft_ > 1e-6) {
                    waitLeft_ -= frameTime;
                    return true;
                }
                break;
            case ScriptCommand::Kind::Down: Press(c.pos); break;
            case ScriptCommand::Kind::Move:
                pointer_ = c.pos;
                if (Input::TouchSupported())
                    Input::FingerMove(0, c.pos);
                else
                    Input::PointerMove(c.pos);
                break;
            case ScriptCommand::Kind::Up: Release(); break;
            case ScriptCommand::Kind::Tap:
                // Returning after the press keeps press and release in separate frames; the flag
                // makes the next call release before it runs further commands.
                Press(c.pos);
                pendingUp_ = true;
                return true;
            case ScriptCommand::Kind::Click: {
                glm::vec2 p;
                // The element is looked up when the click is due, not at parse time, so it can be
                // one that appeared during the run.
                if (!locate_ || !locate_(c.path, &p)) {
                    *error = file_ + ":" + std::to_string(c.line) + ": click: no UI element at '" +
                             c.path + "'";
                    return false;
                }
                Press(p);
                pendingUp_ = true;
                return true;
            }
            case ScriptCommand::Kind::KeyBack: Input::KeyPress(platform::Key::Back); break;
            case ScriptCommand::Kind::Touch: Input::SetTouchMode(c.on); break;
        }
    }
    return true;
}

}  // namespace app
