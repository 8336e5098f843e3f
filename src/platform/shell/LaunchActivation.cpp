#include "platform/shell/LaunchActivation.h"

#include "platform/util/X11Atoms.h"
#include "platform/util/X11Connection.h"

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <utility>

#include <xcb/xcb.h>

namespace quellora::platform {

namespace {

constexpr const char* activationTokenVariable = "XDG_ACTIVATION_TOKEN";
constexpr const char* startupIdVariable = "DESKTOP_STARTUP_ID";

// Ends the launch's startup notification (the busy pointer, the launcher's
// spinner): a "remove" message in 20-byte pieces on the root window.
void endStartupNotification(xcb_connection_t* connection, xcb_window_t sender, const std::string& startupId)
{
    std::string message = "remove: ID=\"";
    for (const char c : startupId) {
        if (c == '"' || c == '\\')
            message += '\\';
        message += c;
    }
    message += '"';
    message += '\0';
    const xcb_atom_t begin = internAtom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = internAtom(connection, "_NET_STARTUP_INFO");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (begin == XCB_ATOM_NONE || more == XCB_ATOM_NONE || !screen)
        return;
    for (std::size_t sent = 0; sent < message.size(); sent += 20) {
        xcb_client_message_event_t piece{};
        piece.response_type = XCB_CLIENT_MESSAGE;
        piece.format = 8;
        piece.window = sender;
        piece.type = sent == 0 ? begin : more;
        const std::size_t length = std::min<std::size_t>(20, message.size() - sent);
        std::memcpy(piece.data.data8, message.data() + sent, length);
        xcb_send_event(connection, 0, screen->root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&piece));
    }
}

// Asks the window manager to activate `window` as the user's own act at `time`.
void requestActiveWindow(xcb_connection_t* connection, xcb_window_t window, std::uint32_t time)
{
    const xcb_atom_t active = internAtom(connection, "_NET_ACTIVE_WINDOW");
    if (active == XCB_ATOM_NONE)
        return;
    // From a normal application, at `time`, with no window of ours active.
    sendToWindowManager(connection, window, active, {1, time, XCB_NONE});
}

bool onPlatform(const char* name)
{
    return QGuiApplication::platformName() == QLatin1String(name);
}

} // namespace

LaunchActivation::LaunchActivation(LaunchTokens tokens) : m_tokens(std::move(tokens)) {}

void LaunchActivation::takeStartupIdAsWaylandToken()
{
    if (!onPlatform("wayland") || !qEnvironmentVariableIsEmpty(activationTokenVariable))
        return;
    const QByteArray startupId = qgetenv(startupIdVariable);
    if (startupId.isEmpty())
        return;
    // Qt's first activation of a window takes it from there; the id itself
    // means nothing on Wayland, and no process started later is to have it.
    qputenv(activationTokenVariable, startupId);
    qunsetenv(startupIdVariable);
}

std::optional<std::uint32_t> LaunchActivation::startupTime(const std::string& startupId)
{
    const auto mark = startupId.rfind("_TIME");
    if (mark == std::string::npos)
        return std::nullopt;
    const std::string digits = startupId.substr(mark + 5);
    if (digits.empty() || digits.size() > 10
        || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const unsigned long long time = std::stoull(digits);
    if (time == 0 || time > 0xffffffffULL)
        return std::nullopt;
    return static_cast<std::uint32_t>(time);
}

void LaunchActivation::beforeShow(QWindow& window)
{
    // The window manager reads the id as the window maps and stamps its
    // focus with the launch's time, as for a window the launch opened.
    xcb_connection_t* connection = onPlatform("xcb") ? applicationX11Connection() : nullptr;
    if (!connection || m_tokens.startupId.empty())
        return;
    const xcb_atom_t startupIdAtom = internAtom(connection, "_NET_STARTUP_ID");
    const xcb_atom_t utf8 = internAtom(connection, "UTF8_STRING");
    if (startupIdAtom == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), startupIdAtom,
                        utf8, 8, static_cast<std::uint32_t>(m_tokens.startupId.size()), m_tokens.startupId.data());
}

void LaunchActivation::activate(QWindow& window, bool wasShown)
{
    if (onPlatform("xcb")) {
        activateOnX11(window, wasShown);
        return;
    }
    if (onPlatform("wayland") && !m_tokens.waylandToken().empty()) {
        qputenv(activationTokenVariable, QByteArray::fromStdString(m_tokens.waylandToken()));
        window.requestActivate();
        // Taken by Qt's request; without the compositor's activation it
        // stays, and must not be mistaken for a later launch's.
        qunsetenv(activationTokenVariable);
        return;
    }
    window.requestActivate();
}

void LaunchActivation::activateOnX11(QWindow& window, bool wasShown)
{
    xcb_connection_t* connection = applicationX11Connection();
    if (!connection || m_tokens.startupId.empty()) {
        window.requestActivate();
        return;
    }
    // A window mapped just now carries the id (beforeShow). One already
    // there is asked for with the launch's time: Qt stamps its own request
    // with the last event it saw, older than the launch, and a window manager
    // that keeps focus from being stolen would only mark the window as
    // wanting attention ("Quellora is ready").
    const xcb_window_t id = static_cast<xcb_window_t>(window.winId());
    if (wasShown) {
        if (const auto time = startupTime(m_tokens.startupId))
            requestActiveWindow(connection, id, *time);
        else
            window.requestActivate();
    }
    // After the map and the request, which the window manager takes first.
    endStartupNotification(connection, id, m_tokens.startupId);
    xcb_flush(connection);
}

} // namespace quellora::platform
