#pragma once
// Small videos for tests, made at test time by the ffmpeg command-line tool from its built-in
// pattern sources (never taken from anywhere). Tests skip when the tool is missing.

#include <string>

namespace TestVideos
{
// True when the ffmpeg tool can be run.
bool HaveFfmpeg();
// Writes a video of the given seconds from an ffmpeg pattern source, such as
// "testsrc=size=64x48:rate=10" or "color=c=red:size=32x32:rate=10", in yuv420p; extra options go
// before the output (for example "-movflags +faststart"). False when the tool failed.
bool Make(const std::string& path, const std::string& source, double seconds, const std::string& extra = "");
} // namespace TestVideos
