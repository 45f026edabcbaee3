/*
 * Runs ffmpeg through the shell to make test videos, probing for the tool once per process.
 */
#include "tests/support/TestVideos.h"

#include <fmt/format.h>

#include <cstdlib>

namespace TestVideos
{
bool HaveFfmpeg()
{
    static const bool have = std::system("ffmpeg -hide_banner -version > /dev/null 2>&1") == 0;
    return have;
}

bool Make(const std::string& path, const std::string& source, double seconds, const std::string& extra)
{
    // Source and path stand in single quotes, so neither may contain one; extra is unquoted so
    // that it splits into separate options.
    const std::string command = fmt::format(
        "ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i '{}' -t {} -pix_fmt yuv420p {} '{}'",
        source, seconds, extra, path);
    return std::system(command.c_str()) == 0;
}
} // namespace TestVideos
