/*
 * Counts the pointer's raw motion events over a connection of its own to the X server. The first
 * watch opens the connection and selects the events on each root window; later watches share that
 * selection, and the last one to end cancels it while the connection stays open for the next. A
 * socket notifier drains the events on the Qt event loop. A server that cannot be reached, is too
 * old or refuses the selection is not tried again by this object.
 */
#include "platform/input/X11PointerMoves.h"

#include "core/util/Log.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace quellora::platform {

namespace {

constexpr const char* watching = "watching the pointer's moves";

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// xcb allocates replies, errors and events with malloc and leaves them to the caller, so they are
// released with free.
template <typename T>
Reply<T> owned(T* reply)
{
    return Reply<T>(reply, &std::free);
}

} // namespace

struct X11PointerMoves::Link {
    xcb_connection_t* connection = nullptr;
    std::uint8_t opcode = 0;
    std::uint32_t mask = 0;
    std::vector<xcb_window_t> roots;
    std::unique_ptr<QSocketNotifier> notifier;
    // Number of open watches, which decides when events are selected and whether they count in
    // seen; read counts them regardless.
    int watches = 0;
    std::uint64_t seen = 0;
    std::uint64_t read = 0;

    ~Link()
    {
        // The notifier watches the connection's descriptor, so it must go before the disconnect
        // closes that descriptor.
        notifier.reset();
        if (connection)
            xcb_disconnect(connection);
    }

    // Raw events of the pointer on every screen's root window. Checked, so a
    // server that refuses is known before anyone relies on it.
    bool selectMoves()
    {
        bool accepted = true;
        for (const xcb_window_t root : roots) {
            // The check waits for the server's answer. A refusal does not end the loop, so every
            // screen that refuses is logged.
            if (auto error = owned(xcb_request_check(connection, selectOn(root, mask, true)))) {
                log::failure(watching, "the X server refused raw pointer events (error "
                                           + std::to_string(error->error_code) + ")");
                accepted = false;
            }
        }
        // What came with the replies is read now: the socket will not announce it.
        readEvents();
        return accepted;
    }

    // Sent without waiting: hiding a window never waits for the server.
    void deselectMoves()
    {
        for (const xcb_window_t root : roots)
            selectOn(root, 0, false);
        // xcb buffers requests; without the flush the server might not hear of the change until
        // later.
        xcb_flush(connection);
    }

    xcb_void_cookie_t selectOn(xcb_window_t root, std::uint32_t bits, bool checked)
    {
        // The request is a header followed by its mask words. The length of 1 announces one 32-bit
        // word, which the struct places right behind the header; a word of 0 clears the selection.
        struct {
            xcb_input_event_mask_t head;
            std::uint32_t bits;
        } selection{{XCB_INPUT_DEVICE_ALL, 1}, bits};
        return checked ? xcb_input_xi_select_events_checked(connection, root, 1, &selection.head)
                       : xcb_input_xi_select_events(connection, root, 1, &selection.head);
    }

    void readEvents()
    {
        while (auto event = owned(xcb_poll_for_event(connection))) {
            // The top bit only marks events sent by another client, so it is masked off before the
            // type is compared.
            if ((event->response_type & 0x7f) != XCB_GE_GENERIC)
                continue;
            const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event.get());
            if (generic->extension != opcode)
                continue;
            ++read;
            // Moves that were on their way when the last watch ended are not
            // counted.
            if (watches > 0)
                ++seen;
        }
        // A broken connection can leave its socket readable, and the notifier would then fire
        // without end. Turning it off also keeps this to a single log line.
        if (xcb_connection_has_error(connection) && notifier && notifier->isEnabled()) {
            notifier->setEnabled(false);
            log::failure(watching, "the connection to the X server was lost");
        }
    }
};

X11PointerMoves::X11PointerMoves(QString displayName) : m_displayName(std::move(displayName))
{
    m_unavailable = m_displayName.isEmpty();
}

X11PointerMoves::~X11PointerMoves() = default;

std::optional<Connection> X11PointerMoves::watch()
{
    if (m_unavailable)
        return std::nullopt;
    if (!m_link) {
        auto link = std::make_shared<Link>();
        link->connection = xcb_connect(m_displayName.toLocal8Bit().constData(), nullptr);
        // xcb_connect returns an object even on failure, and that object must be disconnected too;
        // the link's destructor does it on this return.
        if (xcb_connection_has_error(link->connection)) {
            log::failure(watching, "the X server " + m_displayName.toStdString() + " cannot be reached");
            m_unavailable = true;
            return std::nullopt;
        }
        // This reply belongs to the connection's cache and must not be freed, hence no owned()
        // here.
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(link->connection, &xcb_input_id);
        if (!extension || !extension->present) {
            m_unavailable = true;
            return std::nullopt;
        }
        // The server answers with the lower of its version and the one asked.
        const auto version = owned(xcb_input_xi_query_version_reply(
            link->connection, xcb_input_xi_query_version(link->connection, 2, 2), nullptr));
        // Version 2.0 is turned down, 2.1 gives raw motion, and 2.2 adds the touch events below.
        if (!version || version->major_version < 2 || (version->major_version == 2 && version->minor_version < 1)) {
            m_unavailable = true;
            return std::nullopt;
        }
        link->opcode = extension->major_opcode;
        link->mask = XCB_INPUT_XI_EVENT_MASK_RAW_MOTION;
        // A touch screen moves the pointer too.
        if (version->major_version > 2 || version->minor_version >= 2)
            link->mask |= XCB_INPUT_XI_EVENT_MASK_RAW_TOUCH_BEGIN | XCB_INPUT_XI_EVENT_MASK_RAW_TOUCH_UPDATE;
        for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(link->connection)); screens.rem;
             xcb_screen_next(&screens))
            link->roots.push_back(screens.data->root);
        link->notifier =
            std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(link->connection), QSocketNotifier::Read);
        // The lambda holds a plain pointer, since a shared one would make the link own itself
        // through its notifier and never be freed. The notifier dies with the link, so the pointer
        // stays valid.
        QObject::connect(link->notifier.get(), &QSocketNotifier::activated, link->notifier.get(),
                         [raw = link.get()] { raw->readEvents(); });
        m_link = std::move(link);
    }
    // Only a first watch selects; with one already open, another just raises the count.
    if (m_link->watches == 0 && !m_link->selectMoves()) {
        m_link.reset();
        m_unavailable = true;
        return std::nullopt;
    }
    // Raised after the selection, so events read during selectMoves count as read but not as seen.
    ++m_link->watches;
    // Held weakly, so ending a watch after this object is gone does nothing.
    return Connection([weak = std::weak_ptr<Link>(m_link)] {
        const auto link = weak.lock();
        if (!link || --link->watches > 0)
            return;
        link->deselectMoves();
    });
}

std::uint64_t X11PointerMoves::seen() const
{
    // The total carries on from one watch to the next, as the link is kept; it is 0 before the
    // first watch.
    return m_link ? m_link->seen : 0;
}

std::uint64_t X11PointerMoves::rawEventsRead() const
{
    return m_link ? m_link->read : 0;
}

} // namespace quellora::platform
