// The command line and the script reader: wrong arguments and oversized or unreadable scripts are
// refused with a message instead of running nothing, using the user's own profile or reading
// without end.

#include "app/Options.h"
#include "app/ScriptRunner.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
bool Parse(std::vector<const char*> args, Options& options, std::string& error)
{
    args.insert(args.begin(), "cakeshop");
    return ParseOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(OptionsTest, FoldersAndEmptyNamesAreRefused)
{
    TempFolder folder;
    const std::string script = folder.File("run.script");
    std::ofstream(script) << "frames 1\n";
    struct Case
    {
        std::vector<const char*> m_Args;
        bool m_bOk;
        const char* m_sErrorPart;
    };
    const Case cases[] = {
        {{"--data-dir", ""}, false, "--data-dir needs a folder"},
        {{"--data-dir", folder.Path().c_str()}, true, ""},
        {{"--script", folder.Path().c_str()}, false, "not the folder"},
        {{"--script", ""}, false, "--script needs a script file"},
        {{"--script", script.c_str()}, true, ""},
        {{"--script", "-"}, true, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_Args[0]) + " '" + c.m_Args[1] + "'");
        Options options;
        std::string error;
        EXPECT_EQ(Parse(c.m_Args, options, error), c.m_bOk);
        EXPECT_NE(error.find(c.m_sErrorPart), std::string::npos) << error;
    }
}

TEST(ScriptReaderTest, LinesAreReadUpToTheirLimit)
{
    const std::string longest(ScriptRunner::MAX_LINE_LENGTH, 'x');
    std::istringstream in("frames 1\r\n\n" + longest + "\nwait 2");
    std::string line;
    using eRead = ScriptRunner::eRead;
    EXPECT_EQ(ScriptRunner::ReadLine(in, line), eRead::LINE);
    EXPECT_EQ(line, "frames 1");
    EXPECT_EQ(ScriptRunner::ReadLine(in, line), eRead::LINE);
    EXPECT_EQ(line, "");
    EXPECT_EQ(ScriptRunner::ReadLine(in, line), eRead::LINE);
    EXPECT_EQ(line, longest);
    EXPECT_EQ(ScriptRunner::ReadLine(in, line), eRead::LINE); // the last line has no line end
    EXPECT_EQ(line, "wait 2");
    EXPECT_EQ(ScriptRunner::ReadLine(in, line), eRead::END);
}

TEST(ScriptReaderTest, ALineWithoutEndStopsAtTheLimit)
{
    // As from /dev/zero: ten megabytes and no line end. Reading stops at the limit, and what was
    // read stays within it.
    std::istringstream in(std::string(10'000'000, '\0'));
    std::string line;
    EXPECT_EQ(ScriptRunner::ReadLine(in, line), ScriptRunner::eRead::TOO_LONG);
    EXPECT_LE(line.size(), ScriptRunner::MAX_LINE_LENGTH);
}

TEST(ScriptReaderTest, AFolderOrAMissingFileIsNoScript)
{
    TempFolder folder;
    EXPECT_NE(ScriptRunner::CheckScriptPath(folder.Path()), "");
    EXPECT_NE(ScriptRunner::CheckScriptPath(folder.File("missing.script")), "");
    std::ofstream(folder.File("ok.script")) << "frames 1\n";
    EXPECT_EQ(ScriptRunner::CheckScriptPath(folder.File("ok.script")), "");
}
} // namespace
