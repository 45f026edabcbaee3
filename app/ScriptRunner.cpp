/*
 * Runs scripts of one command a line by looking up the first word in a table shared by all runners
 * and calling the function found there. Each command is called twice, first with run false to
 * check its arguments, then with run true to act. RunFile makes the checking pass over the whole
 * file before the acting pass, while RunStream does both for one line before it reads the next.
 * Errors travel up as texts, empty meaning success, and the two Run methods print them with the
 * line number and return false.
 */
#include "app/ScriptRunner.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace
{
std::map<std::string, ScriptRunner::Command>& Commands()
{
    // Built on the first call, so the table exists however early a command is registered.
    static std::map<std::string, ScriptRunner::Command> commands;
    return commands;
}
} // namespace

void ScriptRunner::RegisterCommand(const std::string& name, Command command)
{
    // A name registered again replaces the earlier command.
    Commands()[name] = std::move(command);
}

bool ScriptRunner::HasCommand(const std::string& name)
{
    return Commands().count(name) != 0;
}

ScriptRunner::ScriptRunner(Context context) : m_Context(std::move(context)) {}

std::vector<std::string> ScriptRunner::Split(const std::string& line)
{
    // Without a '#', find gives npos and the whole line is kept. The cut is made inside words too:
    // "dump a#b" becomes "dump a".
    std::string text = line.substr(0, line.find('#'));
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word)
    {
        words.push_back(word);
    }
    return words;
}

// Takes characters straight from the stream buffer so that the length limit holds while reading;
// std::getline would grow the string until it met a line end.
ScriptRunner::eRead ScriptRunner::ReadLine(std::istream& in, std::string& line)
{
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr)
    {
        return eRead::END;
    }
    // Tells an empty line from the end of the input: "\n" gives LINE with no text, and so does a
    // last line without a line end, with its text.
    bool any = false;
    for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc())
    {
        any = true;
        if (c == '\n')
        {
            if (!line.empty() && line.back() == '\r')
            {
                line.pop_back();
            }
            return eRead::LINE;
        }
        // Tested after the line end, so 4096 characters and then '\n' still pass. A '\r' counts as
        // a character here.
        if (line.size() >= MAX_LINE_LENGTH)
        {
            return eRead::TOO_LONG;
        }
        line.push_back(static_cast<char>(c));
    }
    // sbumpc does not touch the stream's state, so the end is recorded by hand.
    in.setstate(std::ios::eofbit);
    return any ? eRead::LINE : eRead::END;
}

std::string ScriptRunner::CheckScriptPath(const std::string& path)
{
    std::error_code error;
    // The error_code form does not throw; a missing path gives false and is caught by the open
    // below.
    if (std::filesystem::is_directory(path, error))
    {
        return "is a folder, not a script";
    }
    std::ifstream in(path);
    if (!in)
    {
        return "cannot be read";
    }
    return {};
}

std::string ScriptRunner::Execute(const std::vector<std::string>& words, bool run)
{
    // Needs at least one word; both callers skip blank lines first.
    auto it = Commands().find(words.front());
    if (it == Commands().end())
    {
        return "unknown command '" + words.front() + "'";
    }
    std::vector<std::string> args(words.begin() + 1, words.end());
    return it->second(m_Context, args, run);
}

bool ScriptRunner::RunFile(const std::string& path)
{
    if (const std::string problem = CheckScriptPath(path); !problem.empty())
    {
        std::cerr << "script " << path << ": " << problem << "\n";
        return false;
    }
    std::ifstream in(path);
    std::vector<std::pair<int, std::vector<std::string>>> lines;
    std::string line;
    int number = 0;
    for (eRead read = ReadLine(in, line); read != eRead::END; read = ReadLine(in, line))
    {
        // Blank and comment lines count too, so reported numbers match the file.
        ++number;
        if (read == eRead::TOO_LONG)
        {
            std::cerr << path << ":" << number << ": the line is longer than " << MAX_LINE_LENGTH
                      << " characters\n";
            return false;
        }
        if (number > MAX_SCRIPT_LINES)
        {
            std::cerr << path << ": a script holds at most " << MAX_SCRIPT_LINES << " lines\n";
            return false;
        }
        auto words = Split(line);
        if (words.empty())
        {
            continue;
        }
        std::string error = Execute(words, false);
        if (!error.empty())
        {
            std::cerr << path << ":" << number << ": " << error << "\n";
            return false;
        }
        lines.emplace_back(number, std::move(words));
    }
    for (auto& [lineNumber, words] : lines)
    {
        // A command can still fail here on the state of the game, and the lines before it have
        // then already taken effect.
        std::string error = Execute(words, true);
        if (!error.empty())
        {
            std::cerr << path << ":" << lineNumber << ": " << error << "\n";
            return false;
        }
        if (m_Context.m_bQuit)
        {
            break;
        }
    }
    return true;
}

bool ScriptRunner::RunStream(std::istream& in)
{
    std::string line;
    int number = 0;
    // The quit flag is tested before the read, so after quit the loop does not wait for another
    // line.
    for (eRead read = eRead::LINE; !m_Context.m_bQuit && (read = ReadLine(in, line)) != eRead::END;)
    {
        ++number;
        if (read == eRead::TOO_LONG)
        {
            std::cerr << "stdin:" << number << ": the line is longer than " << MAX_LINE_LENGTH
                      << " characters\n";
            return false;
        }
        auto words = Split(line);
        if (words.empty())
        {
            continue;
        }
        std::string error = Execute(words, false);
        if (error.empty())
        {
            error = Execute(words, true);
        }
        if (!error.empty())
        {
            std::cerr << "stdin:" << number << ": " << error << "\n";
            return false;
        }
        // Lets a program that drives the game through a pipe see this command's output before it
        // sends the next.
        std::cout.flush();
    }
    return true;
}
