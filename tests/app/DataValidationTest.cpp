// The data check's JSON pass reads every data file as the game does: a file the game's own parser
// refuses (comments, a truncated file, nesting beyond the shared limit) fails the check with its name.

#include "app/DataValidation.h"
#include "engine/Files.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class DataValidationJson : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_sOldReadOnly = Paths::ReadOnly();
        Paths::SetReadOnly(m_Folder.Path());
        Files::MakeFolders(m_Folder.File("config"));
    }
    void TearDown() override { Paths::SetReadOnly(m_sOldReadOnly); }

    void Write(const std::string& name, const std::string& text)
    {
        ASSERT_TRUE(Files::WriteAtomic(m_Folder.File(name), text));
    }
    static std::vector<std::string> Problems()
    {
        std::vector<std::string> problems;
        DataValidation::CheckJsonFiles(problems);
        return problems;
    }

    TempFolder m_Folder;
    std::string m_sOldReadOnly;
};

TEST_F(DataValidationJson, GoodFilesPass)
{
    Write("config/good.json", R"({"m_Values": [1, 2, {"x": 0.5}]})");
    Write("notes.md", "not JSON, and not looked at");
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(DataValidationJson, FilesTheGameCannotReadFail)
{
    struct Case
    {
        const char* m_sName;
        std::string m_sText;
    };
    const Case cases[] = {
        // The game's loader takes no comments, so the check must not either.
        {"config/commented.json", "{\n  // the shop's level\n  \"m_iLevel\": 2\n}"},
        {"config/truncated.json", R"({"m_UnlockLevels": {"SHOP": 2,)"},
        {"config/deep.json", std::string(200, '[') + std::string(200, ']')},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_sName);
        TempFolder folder;
        Paths::SetReadOnly(folder.Path());
        Files::MakeFolders(folder.File("config"));
        ASSERT_TRUE(Files::WriteAtomic(folder.File(c.m_sName), c.m_sText));
        const std::vector<std::string> problems = Problems();
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.m_sName), std::string::npos) << problems[0];
    }
}
} // namespace
