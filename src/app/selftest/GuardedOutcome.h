#pragma once

#include <exception>
#include <functional>

namespace quellora::app::selftest {

// The outcome of one check's statement: an exception thrown while it is
// worked out fails that check instead of ending the run.
inline bool guardedOutcome(const std::function<bool()>& statement)
{
    try {
        return statement();
    } catch (const std::exception&) {
        return false;
    } catch (...) {
        return false;
    }
}

} // namespace quellora::app::selftest
