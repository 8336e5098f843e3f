#include "core/companion/EvolutionMoviePlan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quellora::EvolutionMoviePlan {

namespace {

// Below this the picture breaks up into blocks: better to fail and say so.
constexpr std::int64_t lowestVideoBitRate = 150'000;
// The MP4 boxes, sample tables and the encoder's own headers, generously.
constexpr double containerBytes = 64 * 1024;
// Single-pass rate control overshoots a little; aim below the limit.
constexpr double headroom = 0.9;

} // namespace

int stillFrame(double seconds)
{
    return static_cast<int>(std::floor(seconds * movieFramesPerSecond));
}

bool isStillFrame(int frame)
{
    return std::any_of(stillMoments.begin(), stillMoments.end(),
                       [frame](double moment) { return stillFrame(moment) == frame; });
}

std::string stillFileName(int frame)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame-%05.2fs.png", frameTime(frame));
    return name;
}

double frameTime(int frame)
{
    return static_cast<double>(frame) / movieFramesPerSecond;
}

std::array<std::string, 9> ownFileNames()
{
    std::array<std::string, 9> names;
    names[0] = movieFile;
    names[1] = soundFile;
    for (std::size_t i = 0; i < stillMoments.size(); ++i)
        names[i + 2] = stillFileName(stillFrame(stillMoments[i]));
    return names;
}

PictureSize limitedSize(PictureSize picture)
{
    constexpr double maxWidth = 1280;
    constexpr double maxHeight = 720;
    const double fit = std::min({1.0, maxWidth / picture.width, maxHeight / picture.height});
    auto even = [fit](int length) { return std::max(2, 2 * static_cast<int>(std::lround(length * fit / 2))); };
    return {even(picture.width), even(picture.height)};
}

std::optional<std::int64_t> videoBitRateWithin(std::int64_t maxBytes, double seconds)
{
    if (maxBytes <= 0 || seconds <= 0)
        return std::nullopt;
    const double soundBytes = movieAudioBitRate / 8.0 * seconds;
    const double pictureBytes = static_cast<double>(maxBytes) * headroom - soundBytes - containerBytes;
    const double rate = std::floor(pictureBytes * 8 / seconds);
    if (!(rate >= lowestVideoBitRate))
        return std::nullopt;
    return std::min(movieVideoBitRate, static_cast<std::int64_t>(rate));
}

std::optional<std::int64_t> lowerVideoBitRate(std::int64_t rate, std::int64_t bytes, std::int64_t maxBytes)
{
    if (bytes <= 0 || maxBytes <= 0)
        return std::nullopt;
    // The picture takes nearly all of the bytes: shrink the rate by the
    // overshoot and a little more, and always by a tenth at least.
    const double factor = std::min(0.9, static_cast<double>(maxBytes) / static_cast<double>(bytes) * headroom);
    const auto lower = static_cast<std::int64_t>(std::floor(static_cast<double>(rate) * factor));
    if (lower < lowestVideoBitRate)
        return std::nullopt;
    return lower;
}

} // namespace quellora::EvolutionMoviePlan
