#include "app/ScriptRunner.h"

#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace
{
std::map<std::string, ScriptRunner::Command>& Commands()
{
    static std::map<std::string, ScriptRunner::Command> commands;
    return commands;
}
} // namespace

void ScriptRunner::RegisterCommand(const std::string& name, Command command)
{
    Commands()[name] = std::move(command);
}

bool ScriptRunner::HasCommand(const std::string& name)
{
    return Commands().count(name) != 0;
}

ScriptRunner::ScriptRunner(Context context) : m_Context(std::move(context)) {}

std::vector<std::string> ScriptRunner::Split(const std::string& line)
{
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

std::string ScriptRunner::Execute(const std::vector<std::string>& words, bool run)
{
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
    std::ifstream in(path);
    if (!in)
    {
        std::cerr << "script " << path << ": cannot be read\n";
        return false;
    }
    std::vector<std::pair<int, std::vector<std::string>>> lines;
    std::string line;
    int number = 0;
    while (std::getline(in, line))
    {
        ++number;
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
    while (!m_Context.m_bQuit && std::getline(in, line))
    {
        ++number;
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
        std::cout.flush();
    }
    return true;
}
