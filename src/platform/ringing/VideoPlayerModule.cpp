#include "platform/ringing/VideoPlayerModule.h"

#include "core/engine/RingingActions.h"
#include "core/util/Log.h"

#include "platform/ringing/SharedGlContexts.h"
#include "platform/util/ModulePaths.h"

#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace quellora::platform {

VideoPlayerModule::VideoPlayerModule(std::vector<std::string> modulePaths) : m_modulePaths(std::move(modulePaths)) {}

std::vector<std::string> VideoPlayerModule::defaultModulePaths()
{
    return modulePaths(moduleFileName);
}

QWidget* VideoPlayerModule::createPlayer(const VideoPlayerSetup& setup)
{
    if (!m_tried) {
        m_tried = true;
        // Before the module: the web engine looks for the shared contexts as
        // it loads. Only when there is a module to load, so a missing one
        // costs no GL and says one thing.
        if (std::any_of(m_modulePaths.begin(), m_modulePaths.end(), [](const std::string& path) {
                std::error_code ignored;
                return std::filesystem::exists(path, ignored);
            }))
            shareGlContexts();
        const ModuleSymbol found = findModuleSymbol(m_modulePaths, "quellora_create_video_player", "no player inside");
        m_create = reinterpret_cast<Create>(found.address);
        if (!m_create)
            log::failure("loading the video player", "the web video module is missing (" + found.reasons + ")");
    }
    QWidget* player = m_create ? m_create(setup) : nullptr;
    // Dropped on a turn of its own: the caller is usually the ring screen in
    // the middle of laying itself out for this very session.
    if (!player && setup.session) {
        QTimer::singleShot(0, [weak = std::weak_ptr<const RingingSession>(setup.session)] {
            if (const auto session = weak.lock())
                session->actions().videoFailed(*session);
        });
    }
    return player;
}

} // namespace quellora::platform
