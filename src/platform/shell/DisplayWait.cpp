#include "platform/shell/DisplayWait.h"

#include <QProcess>
#include <QStringList>

#include <array>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace quellora::platform {

namespace {

constexpr std::array<const char*, 3> displayNames = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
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

} // namespace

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
    for (const char* name : displayNames) {
        if (found.count(name))
            return found;
    }
    return {};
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
