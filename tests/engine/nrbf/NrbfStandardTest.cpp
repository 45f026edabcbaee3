// Checks the written streams with a separate reading of the format (tests/tools/nrbf_dump.py).

#include "engine/nrbf/Nrbf.h"
#include "tests/engine/nrbf/NrbfSamples.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace NrbfSamples;

namespace
{
// A status of -1 means that the script could not be started or did not exit normally.
struct DumpResult
{
    int m_iStatus = -1;
    std::string m_Output;
};

// Tries to run an empty program; the shell returns a status other than zero if python3 is not
// found. The tests then skip and do not fail.
bool HavePython()
{
    return std::system("python3 -c pass > /dev/null 2>&1") == 0;
}

// Writes the bytes to a temporary file, runs the dump script on it and collects its text and exit
// code. It must be called from inside a running test, because the file name uses the current
// test's name.
DumpResult Dump(const Nrbf::Bytes& bytes)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("cakeshop_nrbf_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".bin");
    {
        // The inner block closes the file, so all bytes are on disk before the script opens it.
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The quotes keep a path with spaces in one piece, and 2>&1 brings the script's error text
    // into the output that failed checks print.
    const std::string command =
        "python3 " CAKESHOP_SOURCE_DIR "/tests/tools/nrbf_dump.py '" + file.string() + "' 2>&1";
    DumpResult result;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[4096];
        std::size_t read = 0;
        // Reads to the end before closing, so that long output cannot block the script on a full
        // pipe.
        while ((read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
            result.m_Output.append(buffer, read);
        const int status = pclose(pipe);
        // pclose returns a wait status, from which the exit code must be taken; a script ended by
        // a signal has none.
        result.m_iStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::filesystem::remove(file);
    return result;
}

TEST(NrbfStandard, RichRecordParsesToTheEndWithItsNames)
{
    if (!HavePython())
        GTEST_SKIP() << "python3 is not installed";
    const DumpResult dump = Dump(Nrbf::Serialize(FilledRich()));
    // Stops here on failure, since the text searches below would only repeat the same error.
    ASSERT_EQ(dump.m_iStatus, 0) << dump.m_Output;
    const std::string& out = dump.m_Output;
    EXPECT_NE(
        out.find(
            "BinaryLibrary id=2 name=Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"),
        std::string::npos);
    EXPECT_NE(
        out.find("ClassWithMembersAndTypes id=1 class=cSample+cRich library=2 members=m_bFlag,m_nByte,"
                 "m_iCount,m_TimeStamp,m_fSpeed,m_dRatio,m_sName,m_Coins,m_Box,m_Settings,m_Slots,m_Stamps,"
                 "m_Names,m_MaybeNames,m_Nested,m_Items,m_Requests,m_Texts,m_Empty,m_ItemArray,m_Jagged,"
                 "m_MaybeCount,m_MaybeNested,m_Balances"),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("class=cSample+cNested library=2 members=m_sLabel,m_Position"), std::string::npos);
    EXPECT_NE(
        out.find("class=System.Collections.Generic.List`1[[cSample+cItem, Assembly-CSharp, Version=0.0.0.0, "
                 "Culture=neutral, PublicKeyToken=null]] members=_items,_size,_version"),
        std::string::npos);
    EXPECT_NE(out.find("element=Class(cSample+cItem, library 2)"), std::string::npos);
    EXPECT_NE(out.find("class=cSample+cItem library=2 members=m_iLevel,m_BoxType,m_UnlockStartTime"),
              std::string::npos);
    // Shows that later items refer back to a class already described.
    EXPECT_NE(out.find("ClassWithId"), std::string::npos);
    EXPECT_NE(out.find("ObjectNullMultiple256 count=29"), std::string::npos); // the item list's unused room
    EXPECT_NE(out.find("class=cSample+cStrInt library=2 members=Version,Comparer,HashSize,KeyValuePairs"),
              std::string::npos);
    EXPECT_NE(out.find("members=key,value"), std::string::npos);
    EXPECT_NE(out.find("value='Gems_starting'"), std::string::npos);
    EXPECT_NE(out.find("BinaryArray id="), std::string::npos);
    EXPECT_NE(out.find("element=PrimitiveArray(Int32)"), std::string::npos); // the jagged array
    EXPECT_NE(out.find("MemberPrimitiveTyped Int32=77"), std::string::npos);
    // The last MessageEnd must be followed by a newline and nothing else, so the script found no
    // records after it.
    EXPECT_EQ(out.rfind("MessageEnd"), out.size() - std::string("MessageEnd\n").size());
}

TEST(NrbfStandard, TheDumpRefusesADamagedStream)
{
    if (!HavePython())
        GTEST_SKIP() << "python3 is not installed";
    Nrbf::Bytes bytes = Nrbf::Serialize(FilledRich());
    // The end record is a single byte, so this removes exactly that record and leaves the rest
    // whole.
    bytes.pop_back();
    const DumpResult dump = Dump(bytes);
    // Without this case, a script that accepted anything would make the test above meaningless.
    EXPECT_EQ(dump.m_iStatus, 1);
    EXPECT_NE(dump.m_Output.find("bad stream: no MessageEnd"), std::string::npos) << dump.m_Output;
}
} // namespace
