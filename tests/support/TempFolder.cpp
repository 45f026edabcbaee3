/*
 * Makes a uniquely named folder under the system's temporary directory and later deletes it,
 * ignoring removal errors so that the destructor does not throw.
 */
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

TempFolder::TempFolder()
{
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "cakeshop-test-XXXXXX").string();
    if (ec || ::mkdtemp(pattern.data()) == nullptr)
    {
        throw std::runtime_error("cannot make a temporary folder");
    }
    m_sPath = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(m_sPath, ec);
}
