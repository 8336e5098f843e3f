#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quellora::update {

// The parts of an absolute address that the update rules compare: the scheme
// as written and the host in lower case. Absent for text that is not an
// absolute address ("scheme://host/..."), or that holds spaces, control
// characters or user information, which no address of the maker's carries.
struct WebAddress {
    std::string scheme;
    std::string host;
    std::string port; // empty when none is written

    static std::optional<WebAddress> parse(std::string_view text);
};

} // namespace quellora::update
