#pragma once

#include "core/ports/PointerMoves.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace quellora::platform {

// Pointer moves on an X display, told by the XInput extension's raw motion
// events, which the server sends to the root window whatever window the
// pointer is over. On a connection of its own, opened at the first watch:
// Qt's connection has already agreed its XInput version with the server, and
// these events would reach the main thread through Qt's reader thread. While
// watched, each move wakes the main loop once and only adds to a count; while
// nothing watches, nothing is selected and the connection stays quiet.
//
// Moves cannot be watched without a display, or where the server's XInput is
// older than 2.1: before it, raw events go to a client that grabs the pointer
// instead of to the root window, so a drag in another program or an open menu
// would hide the user's moves for as long as it lasts.
class X11PointerMoves final : public PointerMoves {
public:
    // `displayName` empty: not on X11, nothing to watch.
    explicit X11PointerMoves(QString displayName);
    ~X11PointerMoves() override;
    X11PointerMoves(const X11PointerMoves&) = delete;
    X11PointerMoves& operator=(const X11PointerMoves&) = delete;

    std::optional<Connection> watch() override;
    std::uint64_t seen() const override;
    // The raw events that have reached the program, watched or not: each
    // batch of them woke it.
    std::uint64_t rawEventsRead() const;

private:
    struct Link;

    QString m_displayName;
    std::shared_ptr<Link> m_link;
    bool m_unavailable = false;
};

} // namespace quellora::platform
