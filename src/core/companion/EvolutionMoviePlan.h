#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// What the offline render of the evolution writes: the movie's frames, size
// and bit rates, the stills and the files' names.
namespace quellora::EvolutionMoviePlan {

inline constexpr int movieFramesPerSecond = 30;
// t = 0 to 344 / 30 s: the scene's 11.5 s at 30 frames a second.
inline constexpr int movieFrameCount = 345;
inline constexpr int movieWidth = 1440;
inline constexpr int movieHeight = 900;
inline constexpr std::int64_t movieVideoBitRate = 12'000'000;
inline constexpr std::int64_t movieAudioBitRate = 128'000;

// A movie held to a byte limit is made smaller too: a picture larger than
// 1280 × 720 is scaled to fit inside it with its proportions, in even pixels
// (1440 × 900 becomes 1152 × 720); a smaller one stays as it is.
struct PictureSize {
    int width = 0;
    int height = 0;
    bool operator==(const PictureSize&) const = default;
};
PictureSize limitedSize(PictureSize picture);

inline constexpr const char* movieFile = "evolution.mp4";
inline constexpr const char* soundFile = "evolution.wav";
// The picture-only movie that other renders of the evolution leave beside
// theirs. Ours writes none, but takes an old one away so that it is not
// mistaken for part of the new render.
inline constexpr const char* silentMovieLeftover = "evolution-silent.mov";

// The moments of the stills, in seconds, and the frames that show them.
inline constexpr std::array<double, 7> stillMoments = {0.9, 2.4, 4.4, 6.6, 7.5, 8.15, 9.8};
int stillFrame(double seconds);
bool isStillFrame(int frame);
// "frame-%05.2fs.png" of the frame's own time: frame 244 is "frame-08.13s.png".
std::string stillFileName(int frame);

double frameTime(int frame);

// Every name the render writes into its folder (movie, sound and stills):
// the only files there that it replaces.
std::array<std::string, 9> ownFileNames();

// The video bit rate that keeps a movie of `seconds` with its sound and the
// container's own bytes within `maxBytes`, at most the unlimited rate; none
// when the limit leaves too little for a watchable picture.
std::optional<std::int64_t> videoBitRateWithin(std::int64_t maxBytes, double seconds);

// After a movie came out at `bytes`, over `maxBytes`: the lower rate for the
// next try, none when it would fall below a watchable picture.
std::optional<std::int64_t> lowerVideoBitRate(std::int64_t rate, std::int64_t bytes, std::int64_t maxBytes);

// How many encodings a byte limit may take before the render gives up.
inline constexpr int maxEncodings = 3;

} // namespace quellora::EvolutionMoviePlan
