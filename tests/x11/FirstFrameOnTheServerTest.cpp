// On a real X server: a request only sent may not have happened yet for
// another client, and what waits for a window's first frame finds that frame
// already on the server.
#include "app/AfterFirstPaint.h"
#include "platform/util/X11Connection.h"
#include "support/qt/OwnXServer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include <xcb/xcb.h>

namespace {

using quellora::testing::OwnXServer;

constexpr std::uint32_t green = 0x20C060;

class Filled final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor::fromRgb(green)); }
};

// Another client of the same X server.
class Reader {
public:
    explicit Reader(const QByteArray& display) : m_connection(xcb_connect(display.constData(), nullptr)) {}
    ~Reader() { xcb_disconnect(m_connection); }

    // The middle pixel of `window`, as 0xRRGGBB; nothing when it cannot be read.
    std::optional<std::uint32_t> pixel(xcb_window_t window, QSize size)
    {
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
            xcb_get_image_reply(m_connection,
                                xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window,
                                              static_cast<int16_t>(size.width() / 2),
                                              static_cast<int16_t>(size.height() / 2), 1, 1, ~0u),
                                nullptr),
            &std::free);
        if (!image || xcb_get_image_data_length(image.get()) < 4)
            return std::nullopt;
        std::uint32_t value = 0;
        std::memcpy(&value, xcb_get_image_data(image.get()), sizeof value);
        return value & 0xFFFFFF;
    }

    // The 32-bit value of `property` on `window`; nothing when it is not set.
    std::optional<std::uint32_t> cardinal(xcb_window_t window, xcb_atom_t property)
    {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(
                m_connection, xcb_get_property(m_connection, 0, window, property, XCB_ATOM_CARDINAL, 0, 1), nullptr),
            &std::free);
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
            return std::nullopt;
        return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    }

private:
    xcb_connection_t* m_connection;
};

struct FirstFrameOnTheServer : ::testing::Test {
    std::unique_ptr<OwnXServer> server;
    std::unique_ptr<QApplication> application;
    int argc = 1;
    char name[10] = "x11_tests";
    char* argv[2] = {name, nullptr};

    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            GTEST_SKIP() << "Xvfb is not installed";
        server = std::make_unique<OwnXServer>();
        ASSERT_FALSE(server->display().isEmpty()) << "Xvfb did not start";
        qputenv("DISPLAY", server->display());
        qputenv("QT_QPA_PLATFORM", "xcb");
        application = std::make_unique<QApplication>(argc, argv);
    }
};

TEST_F(FirstFrameOnTheServer, AWaitedRequestHasHappenedForEveryOtherClient)
{
    xcb_connection_t* own = quellora::platform::applicationX11Connection();
    ASSERT_NE(own, nullptr);
    QWidget window;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const std::uint32_t value = 46;
    // Queued on the connection, not sent: only the wait brings it to the server.
    xcb_change_property(own, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_CARDINAL, 32, 1, &value);
    quellora::platform::waitForX11Server(own);
    Reader reader(server->display());
    EXPECT_EQ(reader.cardinal(id, XCB_ATOM_WM_NAME), value);
}

TEST_F(FirstFrameOnTheServer, WhatFollowsTheFirstFrameFindsItInTheWindow)
{
    Reader reader(server->display());
    Filled window;
    window.resize(200, 100);
    const auto id = static_cast<xcb_window_t>(window.winId());
    std::optional<std::uint32_t> seen;
    new quellora::app::AfterFirstPaint(
        window, [&] { seen = reader.pixel(id, window.size()).value_or(0); }, std::chrono::minutes(10));
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.has_value(); }, OwnXServer::deadlineMs));
    EXPECT_EQ(*seen, green) << "the frame was not in the window yet";
}

} // namespace
