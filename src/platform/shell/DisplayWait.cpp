#include "platform/shell/DisplayWait.h"

#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace quellora::platform {

namespace {

constexpr std::array<const char*, 2> displayNames = {"DISPLAY", "WAYLAND_DISPLAY"};
constexpr const char* platformName = "QT_QPA_PLATFORM";
constexpr std::array<const char*, 2> platformsWithoutDisplay = {"offscreen", "minimal"};
constexpr std::array<const char*, 4> importedNames = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"};

// systemctl writes a value with anything a shell would read differently as
// $'...'; a display name or an authority path never needs that.
bool plainValue(const std::string& value)
{
    return !value.empty() && value.find_first_of("'\"$\\`") == std::string::npos;
}

std::string managerEnvironment()
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStringLiteral("systemctl"), {QStringLiteral("--user"), QStringLiteral("show-environment")});
    if (!process.waitForStarted(5000))
        return {};
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput().toStdString();
}

// Qt takes a list of platforms to try in order ("wayland;offscreen"), each
// with options after a colon ("offscreen:configfile=..."). The first one is
// the one meant: a later one is only what Qt falls back to when the first
// finds no display, so a start before the compositor is up would come up
// invisible ("wayland;offscreen").
bool platformNeedsNoDisplay(const std::string& value)
{
    const std::string first = value.substr(0, value.find(';'));
    const std::string name = first.substr(0, first.find(':'));
    return std::find(platformsWithoutDisplay.begin(), platformsWithoutDisplay.end(), name)
           != platformsWithoutDisplay.end();
}

} // namespace

bool namesDisplay(const std::map<std::string, std::string>& variables)
{
    const auto named = [&variables](const char* name) {
        const auto found = variables.find(name);
        return found != variables.end() && !found->second.empty();
    };
    for (const char* name : displayNames) {
        if (named(name))
            return true;
    }
    return named(platformName) && platformNeedsNoDisplay(variables.at(platformName));
}

bool processHasDisplay()
{
    std::map<std::string, std::string> variables;
    for (const char* name : importedNames) {
        if (const char* value = std::getenv(name))
            variables[name] = value;
    }
    return namesDisplay(variables);
}

std::map<std::string, std::string> displayVariables(const std::string& showEnvironmentOutput)
{
    std::map<std::string, std::string> found;
    std::istringstream lines(showEnvironmentOutput);
    std::string line;
    while (std::getline(lines, line)) {
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string name = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        for (const char* wanted : importedNames) {
            if (name == wanted && plainValue(value))
                found[name] = value;
        }
    }
    if (!namesDisplay(found))
        return {};
    return found;
}

bool waitForDisplay(std::chrono::milliseconds interval, const std::function<bool()>& stopWaiting)
{
    for (;;) {
        const auto variables = displayVariables(managerEnvironment());
        if (!variables.empty()) {
            for (const auto& [name, value] : variables)
                ::setenv(name.c_str(), value.c_str(), 1);
            return true;
        }
        if (stopWaiting && stopWaiting())
            return false;
        std::this_thread::sleep_for(interval);
    }
}

} // namespace quellora::platform
