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

#include <cstddef>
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

    // The longest line a script may hold, and the most lines a script file may hold: a stream
    // without line ends (--script /dev/zero) ends the run instead of filling the memory.
    static constexpr std::size_t MAX_LINE_LENGTH = 4096;
    static constexpr int MAX_SCRIPT_LINES = 1'000'000;
    enum class eRead
    {
        LINE,     // a line was read (its end, or the end of the input, was reached)
        END,      // nothing was left to read
        TOO_LONG, // the line goes on past MAX_LINE_LENGTH; the rest is left unread
    };
    // Reads one line of at most MAX_LINE_LENGTH characters, without its line end.
    static eRead ReadLine(std::istream& in, std::string& line);
    // Why a script file cannot be run (a folder, a missing file), or empty when it can be opened.
    static std::string CheckScriptPath(const std::string& path);

private:
    std::string Execute(const std::vector<std::string>& words, bool run);

    Context m_Context;
};

// Registers the built-in commands (called once at start-up).
void RegisterBuiltInCommands();
