/*
 * Drives the update checker with a feed that answers only when the test says so, which makes the
 * state during a request visible. check() calls fetch(), the fake keeps the callback, and answer()
 * passes a body to it; the checker then updates its offer and its failure state. The time is an
 * argument of check(), so the daily limit is tested without waiting.
 */
#include "core/update/UpdateChecker.h"

#include <gtest/gtest.h>

#include <deque>

namespace quellora::update {
namespace {

using namespace std::chrono_literals;

constexpr const char* feedAddress = "https://dovrel.com/version.json";

// A feed whose answers the test hands out when it likes.
class FakeFeed final : public UpdateFeed {
public:
    // Counts the request and keeps the callback without calling it, so a check stays in flight
    // until answer() runs.
    void fetch(Done done) override
    {
        ++requests;
        m_pending.push_back(std::move(done));
    }
    // Answers the oldest open request. One must be pending, because front() on an empty deque is
    // undefined behaviour.
    void answer(std::optional<std::string> body)
    {
        // The callback leaves the queue before it runs, so a new fetch made from inside it would
        // simply line up behind the others.
        auto done = std::move(m_pending.front());
        m_pending.pop_front();
        done(std::move(body));
    }
    bool pending() const { return !m_pending.empty(); }
    int requests = 0;

private:
    std::deque<Done> m_pending;
};

// The url goes in unescaped, so it must not contain quotes or backslashes. Checksum and signature
// are left out, which doesn't prevent an offer.
std::string noticeJson(std::int64_t build, const std::string& url = "https://dovrel.com/q.tar")
{
    return R"({"version":"1.5","build":)" + std::to_string(build) + R"(,"url":")" + url + R"("})";
}

const TimePoint checkTime{std::chrono::hours(24 * 20000)};

TEST(UpdateCheckerTest, WithoutAFeedNothingIsEverAsked)
{
    FakeFeed feed;
    UpdateChecker checker(std::nullopt, 3, &feed);
    bool done = false;
    // The callback runs before check() returns even though no request goes out, so a caller
    // waiting for it is not left hanging.
    checker.check(true, checkTime, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(feed.requests, 0);
    EXPECT_FALSE(checker.available());
    EXPECT_FALSE(checker.hasFeed());
}

TEST(UpdateCheckerTest, UnforcedChecksGoOutAtMostDaily)
{
    FakeFeed feed;
    UpdateChecker checker(feedAddress, 3, &feed);
    checker.check(false, checkTime);
    EXPECT_EQ(feed.requests, 1);
    feed.answer(std::nullopt); // no answer still counts for the throttle
    checker.check(false, checkTime + 3600s);
    EXPECT_EQ(feed.requests, 1);
    // 90000 seconds are 25 hours, just past the daily limit; the 3600 seconds above were well
    // inside it.
    checker.check(false, checkTime + 90000s);
    EXPECT_EQ(feed.requests, 2);
    feed.answer(std::nullopt);
    // A forced check ignores the limit and goes out 60 seconds after the last one.
    checker.check(true, checkTime + 90060s);
    EXPECT_EQ(feed.requests, 3);
    // A check in flight is not joined.
    checker.check(true, checkTime + 90070s);
    EXPECT_EQ(feed.requests, 3);
    EXPECT_TRUE(checker.isChecking());
    feed.answer(std::nullopt);
    EXPECT_FALSE(checker.isChecking());
}

TEST(UpdateCheckerTest, OffersANewerBuildAndKeepsItWhenTheFeedFails)
{
    FakeFeed feed;
    UpdateChecker checker(feedAddress, 3, &feed);
    std::vector<ReleaseNotice> news;
    checker.onNews = [&](const ReleaseNotice& notice) { news.push_back(notice); };
    checker.check(true, checkTime);
    feed.answer(noticeJson(4));
    ASSERT_TRUE(checker.available());
    EXPECT_EQ(checker.available()->build, 4);
    EXPECT_EQ(checker.available()->url, "https://dovrel.com/q.tar");
    ASSERT_EQ(news.size(), 1u);
    EXPECT_TRUE(checker.hasAnswer());

    // The next two checks fail in different ways, first with no body and then with one that can't
    // be decoded. Neither says anything about releases, so the known offer stays.
    checker.check(true, checkTime + 60s);
    feed.answer(std::nullopt);
    EXPECT_TRUE(checker.available());
    checker.check(true, checkTime + 120s);
    feed.answer("<html>not json</html>");
    EXPECT_TRUE(checker.available());
    checker.check(true, checkTime + 180s);
    feed.answer(noticeJson(4));
    EXPECT_EQ(news.size(), 2u) << "the listener hears a repeated offer too";
}

TEST(UpdateCheckerTest, AnAnswerWithoutAnOfferClearsTheEarlierOne)
{
    // These bodies decode correctly but hold nothing to offer: the same build, an older one, plain
    // http and another host. Unlike a failed check, such an answer is real news and removes the
    // offer of build 5 made just before.
    for (const auto& body : {noticeJson(3), noticeJson(2), noticeJson(4, "http://dovrel.com/q.tar"),
                             noticeJson(4, "https://elsewhere.example/q.tar")}) {
        FakeFeed feed;
        UpdateChecker checker(feedAddress, 3, &feed);
        checker.check(true, checkTime);
        feed.answer(noticeJson(5));
        ASSERT_TRUE(checker.available());
        checker.check(true, checkTime + 1s);
        feed.answer(body);
        EXPECT_FALSE(checker.available()) << body;
        EXPECT_TRUE(checker.hasAnswer());
    }
}

TEST(UpdateCheckerTest, EachCheckSaysWhetherItFailedWhatWasKnownStays)
{
    FakeFeed feed;
    UpdateChecker checker(feedAddress, 3, &feed);
    EXPECT_FALSE(checker.lastCheckFailed()) << "no check yet";
    checker.check(true, checkTime);
    feed.answer(std::nullopt); // no network
    EXPECT_TRUE(checker.lastCheckFailed());
    checker.check(true, checkTime + 1s);
    feed.answer(noticeJson(4));
    EXPECT_FALSE(checker.lastCheckFailed());
    checker.check(true, checkTime + 2s);
    feed.answer("<html>captive portal</html>");
    EXPECT_TRUE(checker.lastCheckFailed());
    EXPECT_TRUE(checker.hasAnswer());
    EXPECT_TRUE(checker.available()) << "the offer an earlier check found stays";
    // One second after the last check this is throttled, so it must not reset the failure state as
    // a real request would.
    checker.check(false, checkTime + 3s);
    EXPECT_FALSE(checker.isChecking()) << "throttled";
    EXPECT_TRUE(checker.lastCheckFailed()) << "a check that did not go out changes nothing";
}

TEST(UpdateCheckerTest, AnInvalidAnswerLeavesHasAnswerFalse)
{
    FakeFeed feed;
    UpdateChecker checker(feedAddress, 3, &feed);
    checker.check(true, checkTime);
    // A body did arrive, but hasAnswer() turns true only once a notice could be decoded.
    feed.answer("<html></html>");
    EXPECT_FALSE(checker.hasAnswer());
    EXPECT_FALSE(checker.available());
}

TEST(UpdateCheckerTest, AnUnreadableRunningBuildNeverOffers)
{
    FakeFeed feed;
    // INT64_MAX serves as the build when the running one can't be read. No build can be greater,
    // so nothing is offered.
    UpdateChecker checker(feedAddress, INT64_MAX, &feed);
    checker.check(true, checkTime);
    feed.answer(noticeJson(INT64_MAX));
    EXPECT_FALSE(checker.available());
}

TEST(UpdateCheckerTest, AnAnswerAfterTheCheckerIsGoneIsDropped)
{
    FakeFeed feed;
    // Held by pointer so that it can be destroyed while its request is open. The feed outlives it
    // and still owns the callback, which must then neither touch the destroyed checker nor call
    // done.
    auto checker = std::make_unique<UpdateChecker>(feedAddress, 3, &feed);
    bool done = false;
    checker->check(true, checkTime, [&] { done = true; });
    checker.reset();
    feed.answer(noticeJson(4));
    EXPECT_FALSE(done);
}

} // namespace
} // namespace quellora::update
