#pragma once
// Scripted input for headless runs, one command per line, '#' starts a comment:
//   wait S        advance S seconds
//   down X Y      press the primary pointer (finger 0 in touch mode) at pixel X, Y
//   move X Y      move it
//   up            release it
//   tap X Y       down, one frame, up
//   click PATH    press and release at the centre of the UI element at that object path
//   key back      the device back key
//   touch on|off  read fingers or the pointer
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace app {

struct ScriptCommand {
    enum class Kind { Wait, Down, Move, Up, Tap, Click, KeyBack, Touch } kind;
    int line = 0;
    float seconds = 0;
    glm::vec2 pos{0};
    std::string path;
    bool on = false;
};

// Parses a script; false with "<file>:<line>: <what>" on the first bad line.
bool ParseScript(const std::string& text, const std::string& file,
                 std::vector<ScriptCommand>* out, std::string* error);

// Plays a parsed script into platform::Input, frame by frame.
class ScriptPlayer {
public:
    // Finds the screen centre of a UI element by object path (false if there is none).
    using UiLocator = std::function<bool(const std::string& path, glm::vec2* centre)>;

    ScriptPlayer(std::vector<ScriptCommand> commands, std::string file, UiLocator locate);
    // Runs the commands due before the coming frame. False with a message when a command
    // cannot be carried out (a click on nothing).
    bool BeforeFrame(float frameTime, std::string* error);
    bool Finished() const { return next_ >= commands_.size() && !pendingUp_; }

private:
    void Press(glm::vec2 p);
    void Release();
    std::vector<ScriptCommand> commands_;
    std::string file_;
    UiLocator locate_;
    size_t next_ = 0;
    double waitLeft_ = 0;
    bool pendingUp_ = false;  // a tap or click releases on the frame after its press
    glm::vec2 pointer_{0};
};

}  // namespace app
