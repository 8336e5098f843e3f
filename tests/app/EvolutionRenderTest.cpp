// The evolution's offline render: a whole scene rendered small in this
// process and read back with FFmpeg, and the program's own refusals and
// failures as a user on a terminal sees them.
#include "app/EvolutionRender.h"
#include "ProgramUnderTest.h"
#include "platform/companion/MovieModule.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <cstring>
#include <filesystem>

namespace quellora::app {
namespace {

namespace Plan = EvolutionMoviePlan;

// The whole scene, small enough to render in a moment.
const EvolutionRenderSettings small{Plan::movieFrameCount, {160, 100}, 2};

platform::MovieTools& movieTools()
{
    static platform::MovieModule module;
    auto tools = module.tools();
    if (!tools)
        throw std::runtime_error(tools.message());
    return **tools;
}

std::uint32_t le32(const QByteArray& bytes, int at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.constData() + at, 4);
    return value;
}

std::uint16_t le16(const QByteArray& bytes, int at)
{
    std::uint16_t value = 0;
    std::memcpy(&value, bytes.constData() + at, 2);
    return value;
}

// Passes every call on to the real encoder but drops some frames, as a
// writer that skips frames would.
class DroppingTools final : public platform::MovieTools {
public:
    std::unique_ptr<platform::MovieEncoder> createEncoder() override
    {
        class Dropping final : public platform::MovieEncoder {
        public:
            explicit Dropping(std::unique_ptr<platform::MovieEncoder> real) : m_real(std::move(real)) {}
            Status open(const std::string& path, const platform::MovieFormat& format, AudioBuffer sound) override
            {
                return m_real->open(path, format, std::move(sound));
            }
            Status addFrame(const std::uint8_t* pixels, int bytesPerLine) override
            {
                return ++m_count % 50 == 0 ? Status::success() : m_real->addFrame(pixels, bytesPerLine);
            }
            Status finish() override { return m_real->finish(); }

        private:
            std::unique_ptr<platform::MovieEncoder> m_real;
            int m_count = 0;
        };
        return std::make_unique<Dropping>(movieTools().createEncoder());
    }
    Result<platform::MovieFacts> inspect(const std::string& path) override { return movieTools().inspect(path); }
};

struct EvolutionRenderTest : ::testing::Test {
    QTemporaryDir place;

    QString folder() const { return place.filePath(QStringLiteral("render")); }
    std::string folderPath() const { return folder().toStdString(); }
    QString file(const char* name) const { return folder() + QLatin1Char('/') + QLatin1String(name); }

    EvolutionRenderRequest request(std::optional<std::int64_t> maxBytes = std::nullopt) const
    {
        return {folderPath(), {2, 3}, maxBytes};
    }

    // The program itself, without a display, in the test's folder.
    struct Run {
        int status = -1;
        QString output;
    };
    Run runProgram(const QStringList& arguments)
    {
        QProcess process;
        auto env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"})
            env.remove(QLatin1String(name));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(place.path());
        process.start(programUnderTest, QStringList{QStringLiteral("--render-evolution")} + arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
    }
};

TEST_F(EvolutionRenderTest, WritesTheMovieItsSoundAndTheStills)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    // Someone's own files beside the render's stay; an old movie is replaced.
    ASSERT_TRUE(QDir().mkpath(folder() + QStringLiteral("/mine")));
    QFile keep(file("notes.txt"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("keep me");
    keep.close();
    for (const char* leftover : {"evolution.mp4", "evolution-silent.mov"}) {
        QFile old(file(leftover));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an old movie");
    }

    const auto written = renderEvolution(request(), movieTools(), small);
    ASSERT_TRUE(written.ok()) << written.message();
    EXPECT_EQ(*written, (std::filesystem::path(folderPath()) / "evolution.mp4").string());
    EXPECT_TRUE(QFile::exists(file("notes.txt")));
    EXPECT_TRUE(QDir(folder() + QStringLiteral("/mine")).exists());
    EXPECT_FALSE(QFile::exists(file("evolution-silent.mov"))) << "an earlier render's silent movie would pass for ours";

    const auto facts = movieTools().inspect(*written);
    ASSERT_TRUE(facts.ok()) << facts.message();
    EXPECT_EQ(facts->videoStreams, 1);
    EXPECT_EQ(facts->videoCodec, "h264");
    EXPECT_EQ(facts->videoFrames, 345);
    EXPECT_EQ(facts->width, 160);
    EXPECT_EQ(facts->height, 100);
    EXPECT_DOUBLE_EQ(facts->framesPerSecond, 30);
    EXPECT_NEAR(facts->videoSeconds, 11.5, 0.05);
    EXPECT_EQ(facts->audioStreams, 1);
    EXPECT_EQ(facts->audioCodec, "aac");
    EXPECT_EQ(facts->sampleRate, 44100);
    EXPECT_EQ(facts->channels, 2);
    EXPECT_NEAR(facts->audioSeconds, 11.5, 0.05);

    QFile wav(file("evolution.wav"));
    ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
    const QByteArray sound = wav.readAll();
    ASSERT_GE(sound.size(), 58);
    EXPECT_EQ(sound.left(4), "RIFF");
    EXPECT_EQ(sound.mid(8, 4), "WAVE");
    EXPECT_EQ(le16(sound, 20), 3);           // IEEE float
    EXPECT_EQ(le16(sound, 22), 2);           // channels
    EXPECT_EQ(le32(sound, 24), 44100u);      // sample rate
    EXPECT_EQ(le16(sound, 34), 32);          // bits a sample
    EXPECT_EQ(le32(sound, 46), 507150u);     // frames: 11.5 s
    EXPECT_EQ(le32(sound, 54), 507150u * 8); // data bytes
    EXPECT_EQ(sound.size(), 58 + 507150 * 8);

    const QStringList stills = QDir(folder()).entryList({QStringLiteral("frame-*.png")}, QDir::Files, QDir::Name);
    EXPECT_EQ(stills, (QStringList{"frame-00.90s.png", "frame-02.40s.png", "frame-04.40s.png", "frame-06.60s.png",
                                   "frame-07.50s.png", "frame-08.13s.png", "frame-09.80s.png"}));
    for (const QString& name : stills) {
        const QImage still(folder() + QLatin1Char('/') + name);
        EXPECT_EQ(still.size(), QSize(160, 100)) << name.toStdString();
        // Nothing flattens a still on black: it keeps the picture's alpha
        // (at the movie's own size the sky's slight transparency shows).
        EXPECT_TRUE(still.hasAlphaChannel()) << name.toStdString();
    }
    // Each still shows its own moment: the dimmed rim before the flash, the
    // bright flash itself.
    EXPECT_GT(qGray(QImage(file("frame-07.50s.png")).pixel(80, 50)),
              qGray(QImage(file("frame-00.90s.png")).pixel(80, 50)));
}

TEST_F(EvolutionRenderTest, AByteLimitIsHonouredWithoutCuttingTheMovie)
{
    // Half a second at the movie's full size, made smaller for the limit.
    const EvolutionRenderSettings halfASecond{15, {Plan::movieWidth, Plan::movieHeight}, 2};
    const auto written = renderEvolution(request(400'000), movieTools(), halfASecond);
    ASSERT_TRUE(written.ok()) << written.message();
    EXPECT_LE(QFile(file("evolution.mp4")).size(), 400'000);
    const auto facts = movieTools().inspect(*written);
    ASSERT_TRUE(facts.ok());
    EXPECT_EQ(facts->videoFrames, 15);
    EXPECT_EQ(facts->width, 1152);
    EXPECT_EQ(facts->height, 720);
    EXPECT_EQ(facts->audioStreams, 1);
    EXPECT_NEAR(facts->audioSeconds, 0.5, 0.05);

    // A budget that cannot hold the sound and a picture is refused up front.
    const auto tooSmall = renderEvolution(request(20'000), movieTools(), small);
    ASSERT_FALSE(tooSmall.ok());
    EXPECT_EQ(tooSmall.message(), "20000 bytes is too small for the movie");
}

TEST_F(EvolutionRenderTest, AMovieShortOfFramesIsAFailureAndIsTakenAway)
{
    DroppingTools dropping;
    const auto written = renderEvolution(request(), dropping, {100, {160, 100}, 2});
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.message(), "the movie holds 98 frames instead of 100");
    EXPECT_FALSE(QFile::exists(file("evolution.mp4")));
}

TEST_F(EvolutionRenderTest, AMissingModuleIsAFailure)
{
    platform::MovieModule module({place.filePath(QStringLiteral("nowhere.so")).toStdString()});
    const auto tools = module.tools();
    ASSERT_FALSE(tools.ok());
    EXPECT_NE(tools.message().find("the movie encoder module is missing"), std::string::npos) << tools.message();
}

TEST_F(EvolutionRenderTest, TheProgramRefusesAndFailsInOneLine)
{
    QFile blocker(place.filePath(QStringLiteral("a-file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(QDir().mkpath(folder() + QStringLiteral("/evolution.mp4")));

    struct Case {
        QStringList arguments;
        QString output;
    };
    const QString stages = QStringLiteral("stages go from 0 to 7.");
    // Every rule of the arguments is checked in the core; here one of each
    // kind of failure, as the program reports it.
    const std::vector<Case> cases = {
        {{"out", "--to", "-3"}, "Render failed: \"--to\" -3 is not a stage: " + stages},
        {{"out", "--max-bytes", "0"},
         "Render failed: \"--max-bytes\" 0 is no size: give a positive number of "
         "bytes."},
        {{"out", "--max-bytes", "1000"}, "Render failed: 1000 bytes is too small for the movie"},
        {{"a-file/out"},
         "Render failed: cannot create the folder " + place.filePath("a-file/out") + ": Not a directory"},
        {{"a-file"}, "Render failed: " + place.filePath("a-file") + " is not a folder"},
        {{"render"}, "Render failed: " + file("evolution.mp4") + " is a folder, not a file the render may replace"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const Run run = runProgram(c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, c.output + QLatin1Char('\n'));
    }
    // Nothing was made for a refused request.
    EXPECT_FALSE(QFile::exists(place.filePath(QStringLiteral("out"))));
}

} // namespace
} // namespace quellora::app
