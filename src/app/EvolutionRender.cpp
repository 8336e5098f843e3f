#include "app/EvolutionRender.h"

#include "app/FramesInOrder.h"
#include "app/PrintLine.h"
#include "core/sound/EvolutionJingleSynth.h"
#include "core/sound/WavFile.h"
#include "platform/companion/MovieEncoder.h"
#include "platform/companion/MovieModule.h"
#include "ui/companion/EvolutionFramePainting.h"
#include "ui/companion/EvolutionMoviePicture.h"

#include <QFile>
#include <QGuiApplication>

#include <sched.h>

#include <cstdio>
#include <filesystem>
#include <future>
#include <system_error>
#include <thread>
#include <vector>

namespace quellora::app {

namespace {

namespace fs = std::filesystem;
namespace Plan = EvolutionMoviePlan;

QString toQt(const fs::path& path)
{
    return QFile::decodeName(path.c_str());
}

Status makeFolder(const fs::path& folder)
{
    std::error_code error;
    if (fs::exists(folder, error) && !fs::is_directory(folder, error))
        return Status::failure(folder.string() + " is not a folder");
    fs::create_directories(folder, error);
    if (error)
        return Status::failure("cannot create the folder " + folder.string() + ": " + error.message());
    return Status::success();
}

// Takes away what an earlier render left under the render's own names and
// the leftover silent movie: files and links only, never a folder or anything
// else in the folder.
Status clearOwnFiles(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& name : Plan::ownFileNames())
        names.push_back(name);
    names.emplace_back(Plan::silentMovieLeftover);
    for (const auto& name : names) {
        const fs::path path = folder / name;
        std::error_code error;
        const auto status = fs::symlink_status(path, error);
        if (error || !fs::exists(status))
            continue;
        if (fs::is_directory(status))
            return Status::failure(path.string() + " is a folder, not a file the render may replace");
        if (!fs::remove(path, error) && error)
            return Status::failure("cannot replace " + path.string() + ": " + error.message());
    }
    return Status::success();
}

void removeQuietly(const fs::path& path)
{
    std::error_code ignored;
    fs::remove(path, ignored);
}

int workerCount(const EvolutionRenderSettings& settings)
{
    if (settings.workers > 0)
        return settings.workers;
    // The processors this process may run on, not all the machine has: a
    // render pinned to two of eight would otherwise start eight drawing
    // threads that fight the encoder for two processors.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof(allowed), &allowed) == 0)
        return std::max(1, CPU_COUNT(&allowed));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

struct Encoding {
    const EvolutionRenderRequest& request;
    const EvolutionRenderSettings& settings;
    const ui::EvolutionMoviePicture& picture;
    const AudioBuffer& sound;
    fs::path moviePath;
    fs::path folder;
};

// Writes stills beside the encoding: a still takes as long to write as
// several frames take to draw, and written on a drawing thread it held up
// the frame it came with while the encoder ran out of frames.
class StillWriter {
public:
    void write(const QImage& image, fs::path path)
    {
        m_writes.push_back(std::async(std::launch::async, [image, path = std::move(path)]() -> std::string {
            if (!image.save(toQt(path), "PNG"))
                return "cannot write the still " + path.string();
            return {};
        }));
    }

    // Waits for every still; the first that could not be written.
    Status finish()
    {
        std::string failure;
        for (auto& written : m_writes)
            if (std::string reason = written.get(); failure.empty() && !reason.empty())
                failure = std::move(reason);
        m_writes.clear();
        return failure.empty() ? Status::success() : Status::failure(failure);
    }

private:
    // Each waits for its write when dropped, so a render that stops early
    // leaves no write behind.
    std::vector<std::future<std::string>> m_writes;
};

// One pass over every frame into a new movie; the stills are written on
// the way when asked.
Status encodeMovie(const Encoding& job, platform::MovieTools& tools, const platform::MovieFormat& format,
                   bool writeStills)
{
    auto encoder = tools.createEncoder();
    if (!encoder)
        return Status::failure("no movie encoder could be made");
    if (auto status = encoder->open(job.moviePath.string(), format, job.sound); !status)
        return status;
    const EvolutionStages stages = job.request.stages;
    const auto draw = [&job, stages](int n) {
        DrawnFrame drawn;
        drawn.image = job.picture.render({stages.from, stages.to, Plan::frameTime(n)});
        if (drawn.image.isNull())
            drawn.failure = "frame " + std::to_string(n) + " could not be drawn";
        return drawn;
    };
    StillWriter stills;
    // Each drawing thread lets go of what it kept between frames as it stops.
    FramesInOrder frames(job.settings.frameCount, workerCount(job.settings), draw, ui::releaseEvolutionFrameScratch);
    for (int n = 0; n < job.settings.frameCount; ++n) {
        DrawnFrame frame = frames.next();
        if (!frame.failure.empty())
            return Status::failure(frame.failure);
        if (writeStills && Plan::isStillFrame(n))
            stills.write(frame.image, job.folder / Plan::stillFileName(n));
        if (auto status = encoder->addFrame(frame.image.constBits(), static_cast<int>(frame.image.bytesPerLine()));
            !status)
            return status;
    }
    if (auto status = stills.finish(); !status)
        return status;
    return encoder->finish();
}

// Reads the written movie back: it must hold the whole picture with its sound.
Status checkMovie(platform::MovieTools& tools, const fs::path& path, const EvolutionRenderSettings& settings,
                  const platform::MovieFormat& format)
{
    auto facts = tools.inspect(path.string());
    if (!facts)
        return Status::failure(facts.message());
    if (facts->videoStreams != 1 || facts->videoCodec != "h264")
        return Status::failure("the movie has no H.264 picture");
    if (facts->videoFrames != settings.frameCount)
        return Status::failure("the movie holds " + std::to_string(facts->videoFrames) + " frames instead of "
                               + std::to_string(settings.frameCount));
    if (facts->width != format.width || facts->height != format.height)
        return Status::failure("the movie's picture came out at " + std::to_string(facts->width) + " × "
                               + std::to_string(facts->height));
    if (facts->audioStreams != 1 || facts->audioCodec != "aac")
        return Status::failure("the movie has no AAC sound");
    return Status::success();
}

std::string bytesText(std::int64_t bytes)
{
    return std::to_string(bytes) + " bytes";
}

} // namespace

Result<std::string> renderEvolution(const EvolutionRenderRequest& request, platform::MovieTools& tools,
                                    const EvolutionRenderSettings& settings)
{
    std::error_code error;
    const fs::path folder = fs::absolute(fs::path(request.folder), error);
    if (error)
        return Error{"cannot find the folder " + request.folder + ": " + error.message()};
    const double seconds = static_cast<double>(settings.frameCount) / Plan::movieFramesPerSecond;
    platform::MovieFormat format;
    format.sourceWidth = settings.picture.width;
    format.sourceHeight = settings.picture.height;
    format.framesPerSecond = Plan::movieFramesPerSecond;
    format.audioBitRate = Plan::movieAudioBitRate;
    format.videoBitRate = Plan::movieVideoBitRate;
    Plan::PictureSize size = settings.picture;
    if (request.maxBytes) {
        const auto rate = Plan::videoBitRateWithin(*request.maxBytes, seconds);
        if (!rate)
            return Error{bytesText(*request.maxBytes) + " is too small for the movie"};
        format.videoBitRate = *rate;
        format.strictRate = true;
        size = Plan::limitedSize(size);
    }
    format.width = size.width;
    format.height = size.height;

    if (auto status = makeFolder(folder); !status)
        return Error{status.message()};
    if (auto status = clearOwnFiles(folder); !status)
        return Error{status.message()};
    auto jingle = EvolutionJingleSynth::buffer();
    if (!jingle)
        return Error{"the jingle could not be made"};
    const fs::path soundPath = folder / Plan::soundFile;
    if (auto status = WavFile::write(*jingle, soundPath.string()); !status)
        return Error{status.message()};

    const ui::EvolutionMoviePicture picture(QSize(settings.picture.width, settings.picture.height));
    const Encoding job{request, settings, picture, *jingle, folder / Plan::movieFile, folder};
    for (int attempt = 1;; ++attempt) {
        Status status = encodeMovie(job, tools, format, attempt == 1);
        if (status)
            status = checkMovie(tools, job.moviePath, settings, format);
        if (!status) {
            removeQuietly(job.moviePath);
            return Error{status.message()};
        }
        if (!request.maxBytes)
            break;
        const auto bytes = static_cast<std::int64_t>(fs::file_size(job.moviePath, error));
        if (error) {
            removeQuietly(job.moviePath);
            return Error{"cannot measure the movie: " + error.message()};
        }
        if (bytes <= *request.maxBytes)
            break;
        const auto lower = Plan::lowerVideoBitRate(format.videoBitRate, bytes, *request.maxBytes);
        if (!lower || attempt >= Plan::maxEncodings) {
            removeQuietly(job.moviePath);
            return Error{"the movie stays larger than " + bytesText(*request.maxBytes) + " (" + bytesText(bytes) + ")"};
        }
        format.videoBitRate = *lower;
    }
    return job.moviePath.string();
}

int runEvolutionRender(int argc, char** argv)
{
    const auto request = EvolutionCommandLine::renderRequest(std::vector<std::string>(argv, argv + argc));
    if (!request) {
        printLine("Render failed: " + request.message());
        return 1;
    }
    // No window is ever shown: the frames are painted into images, so the
    // render runs the same with or without a graphical session.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    platform::MovieModule module;
    auto tools = module.tools();
    if (!tools) {
        printLine("Render failed: " + tools.message());
        return 1;
    }
    const auto written = renderEvolution(*request, **tools);
    if (!written) {
        printLine("Render failed: " + written.message());
        return 1;
    }
    printLine("Wrote " + *written);
    return 0;
}

} // namespace quellora::app
