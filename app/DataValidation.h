#pragma once
// `cakeshop --validate-data`: loads every data file the game reads and reports every problem. Each
// part of the game that reads data adds a check of its own files.

#include <functional>
#include <string>
#include <vector>

namespace DataValidation
{
using Check = std::function<void(std::vector<std::string>& problems)>;

void Register(const std::string& name, Check check);
// The "json" check: every .json file under the read-only data folder parses as the game parses it
// (Json::Parse: standard JSON without comments, within the shared size and nesting limits).
void CheckJsonFiles(std::vector<std::string>& problems);
// Runs every check; the problems found, each naming its file and key.
std::vector<std::string> Run();
// Registers the game's checks (called once at start-up).
void RegisterGameChecks();
} // namespace DataValidation
