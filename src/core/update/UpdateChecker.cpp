/*
 * Sends one feed request at a time and keeps what its answer means. check() decides whether a
 * request goes out and marks it as running; the feed's callback passes the body to finish(), which
 * stores the outcome, and then runs the caller's done. A failed check leaves the earlier offer
 * standing.
 */
#include "core/update/UpdateChecker.h"

#include <utility>

namespace quellora::update {

// Without a feed the address is dropped too, so the m_feedUrl test in check() also keeps a null
// m_feed from being used.
UpdateChecker::UpdateChecker(std::optional<std::string> feedUrl, std::int64_t currentBuild, UpdateFeed* feed)
    : m_feedUrl(feed ? std::move(feedUrl) : std::nullopt), m_currentBuild(currentBuild), m_feed(feed)
{
}

UpdateChecker::~UpdateChecker()
{
    *m_alive = false;
}

void UpdateChecker::check(bool force, TimePoint now, std::function<void()> done)
{
    const bool due = !m_lastCheck || now - *m_lastCheck >= throttle;
    if (!m_feedUrl || m_isChecking || (!force && !due)) {
        if (done)
            done();
        return;
    }
    // Counted before the request, so that a check without an answer still
    // holds the next unforced one back for a day.
    m_lastCheck = now;
    // Set before listeners are told, so that a check() called from one of them returns at once.
    m_isChecking = true;
    changed.notify();
    m_feed->fetch(
        [this, alive = std::weak_ptr<bool>(m_alive), done = std::move(done)](std::optional<std::string> body) {
            // The checker may be destroyed while the request is out; no member may be touched
            // then.
            if (alive.expired())
                return;
            finish(body);
            if (done)
                done();
        });
}

void UpdateChecker::finish(const std::optional<std::string>& body)
{
    const auto notice = body ? ReleaseNotice::decode(*body) : std::nullopt;
    m_lastCheckFailed = !notice;
    if (notice) {
        m_hasAnswer = true;
        // A valid notice that is not offered clears an earlier offer.
        m_available = isOffered(*notice, m_currentBuild, *m_feedUrl) ? notice : std::nullopt;
        if (m_available && onNews)
            onNews(*m_available);
    }
    m_isChecking = false;
    changed.notify();
}

} // namespace quellora::update
