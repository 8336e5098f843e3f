#pragma once

#include <QRegion>
#include <QSize>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct wl_client;
struct wl_display;
struct wl_message;
struct wl_resource;
struct wl_interface;
union wl_argument;

namespace quellora::testing {

// What a Wayland compositor needs to offer for a Qt program to show windows
// on it, and no more: one output of `outputSize`, surfaces drawn from shared
// memory, xdg-shell's windows and popups, activation (xdg-activation-v1) and
// idle inhibitors. It draws nothing: it keeps what the client asked for (each
// toplevel's title, each commit's buffer size and damage, the inhibitors on
// its surface) for a test to read, and lets the test configure the toplevels.
// Used on the compositor's thread only.
class TestShell {
public:
    struct Commit {
        QSize size;     // of the buffer shown after it
        QRegion damage; // in buffer pixels
    };
    struct Toplevel {
        QString title;
        bool askedFullScreen = false;
        int fullScreenAsks = 0;                // set_fullscreen requests so far
        std::vector<QString> activationTokens; // each activation asked for, by its token
        std::vector<Commit> commits;
        int idleInhibitors = 0; // on its surface now
        bool open = true;       // not yet destroyed by the client
    };

    TestShell(wl_display* display, QSize outputSize);

    // Every toplevel shown so far, in the order they were made.
    std::vector<Toplevel> toplevels() const;
    int popups() const { return m_popups; }
    // The protocol ids of the surfaces each idle inhibitor is on, in no order.
    std::vector<std::uint32_t> inhibitedSurfaces() const;
    // Sends every toplevel a new size and whether it is full screen.
    void configureToplevels(QSize size, bool fullScreen);
    // Stops drawing the toplevels shown so far, as a compositor does with a
    // window in its scratchpad or on another workspace: their frame callbacks
    // are never answered. Later toplevels are drawn.
    void hideToplevels();
    // Asks every toplevel to close, as a compositor's kill binding does.
    void closeToplevels();
    // Never configures the next toplevel made, as a compositor that never
    // shows a window: its client never draws it.
    void leaveNextToplevelUnconfigured() { m_leaveUnconfigured = true; }
    // Pings the client; it answers once it has handled every event before.
    std::uint32_t ping();
    bool answered(std::uint32_t ping) const;

private:
    struct Surface {
        wl_resource* pendingBuffer = nullptr;
        QRegion pendingDamage;
        std::vector<wl_resource*> frameCallbacks;
        wl_resource* xdgSurface = nullptr;
        wl_resource* role = nullptr; // its xdg_toplevel or xdg_popup
        bool configured = false;
        bool hidden = false;
    };
    struct Offer {
        TestShell* shell;
        const wl_interface* interface;
        int version;
    };

    static void bindGlobal(wl_client* client, void* data, std::uint32_t version, std::uint32_t id);
    static int dispatch(const void* implementation, void* target, std::uint32_t opcode, const wl_message* message,
                        wl_argument* arguments);
    static void resourceGone(wl_resource* resource);
    wl_resource* make(wl_resource* parent, const wl_interface* interface, std::uint32_t id);
    void request(wl_resource* target, const std::string& name, wl_argument* arguments);
    void commit(wl_resource* surface);
    void configure(wl_resource* toplevel, QSize size, bool fullScreen);
    Toplevel* toplevelOf(wl_resource* resource);

    QSize m_outputSize;
    std::vector<std::unique_ptr<Offer>> m_offers;
    std::uint32_t m_serial = 0;
    int m_popups = 0;
    bool m_leaveUnconfigured = false;
    std::map<wl_resource*, Surface> m_surfaces;
    std::map<wl_resource*, QSize> m_buffers;
    std::map<wl_resource*, wl_resource*> m_surfaceOfXdgSurface;
    std::map<wl_resource*, wl_resource*> m_surfaceOfInhibitor;
    std::vector<wl_resource*> m_wmBases;
    std::vector<std::uint32_t> m_pongs;
    // Every toplevel in the order they came, with its resource while it lasts.
    std::vector<std::pair<wl_resource*, Toplevel>> m_toplevels;
};

} // namespace quellora::testing
