#pragma once
// The headless driver's script language: one command a line, "#" starts a comment.
//
//   frames N | wait SECONDS | clock +SECONDS | clock ISO-TIME
//   touch down|move|up X Y | tap X Y | drag X1 Y1 X2 Y2 [STEPS]
//   key back | pause | resume | focus on|off | quit | restart
//   alert-answer 0|1 | screenshot FILE.png | dump [FILE]
//
// Parts of the game add commands of their own (tap-slot, press, ...) with RegisterCommand. Every
// line of a script file is checked before the first one runs, so a misspelt command fails the run
// before anything happens; from standard input each line is checked as it arrives.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

class GameSession;

class ScriptRunner
{
public:
    // What a command needs: the session and a way to run frames.
    struct Context
    {
        GameSession& m_Session;
        float m_fDeltaTime;
        std::function<void()> m_RunFrame;
        // Set by quit: the script ends.
        bool m_bQuit = false;
    };

    // Checks the arguments; when run is true, also carries the command out. Returns an error text,
    // empty on success.
    using Command =
        std::function<std::string(Context& context, const std::vector<std::string>& args, bool run)>;

    static void RegisterCommand(const std::string& name, Command command);
    static bool HasCommand(const std::string& name);

    explicit ScriptRunner(Context context);

    // Runs a whole script file; false with a message on stderr for a bad line.
    bool RunFile(const std::string& path);
    // Runs commands from a stream line by line as they arrive.
    bool RunStream(std::istream& in);
    bool QuitRequested() const { return m_Context.m_bQuit; }

    // Splits a line into words; empty for a blank or comment line.
    static std::vector<std::string> Split(const std::string& line);

private:
    std::string Execute(const std::vector<std::string>& words, bool run);

    Context m_Context;
};

// Registers the built-in commands (called once at start-up).
void RegisterBuiltInCommands();
