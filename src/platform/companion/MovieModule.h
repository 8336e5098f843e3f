#pragma once

#include "platform/companion/MovieEncoder.h"

#include <memory>
#include <string>
#include <vector>

// The module's entry point for movies: new tools, owned by the caller.
extern "C" quellora::platform::MovieTools* quellora_create_movie_tools();

namespace quellora::platform {

// The movie encoder and reader, loaded from the FFmpeg module when first
// asked for: the program maps FFmpeg only when it renders a movie. The module
// stays loaded for the life of the process (FFmpeg does not expect to be
// unloaded).
class MovieModule {
public:
    explicit MovieModule(std::vector<std::string> modulePaths = defaultModulePaths());
    ~MovieModule();

    // The tools, or why the module could not give them.
    Result<MovieTools*> tools();

    static std::vector<std::string> defaultModulePaths();

private:
    std::vector<std::string> m_modulePaths;
    std::unique_ptr<MovieTools> m_tools;
    std::string m_failure;
    bool m_tried = false;
};

} // namespace quellora::platform
