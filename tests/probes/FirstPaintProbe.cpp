// Watches an X display from outside for the first paint of any top-level
// window, so that start-up is measured the same way for every program (the
// alarm clock, the bare Qt floor) with nothing inside them. Used by the idle
// benchmark and the program's X tests.
//
//   first_paint_probe [timeout seconds, default 30]
//
// On $DISPLAY it takes the window manager's place (substructure redirect on
// the root), says "ready" on standard output, and from then on maps each
// window a client asks to map only after it watches the window's contents
// (the DAMAGE extension). A paint can therefore not slip past between the map
// and the watch. The first drawing into a mapped top-level window prints the
// wall clock at that moment, in nanoseconds since the epoch, and the probe
// ends; its requests let go with its connection, so the program carries on
// under no window manager, as under a bare Xvfb. Exit status 1 when the display
// or the extension is missing or another window manager runs, 2 on timeout.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>

namespace {

using Reply = std::unique_ptr<void, decltype(&std::free)>;

long long wallClockNanoseconds()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

int fail(const char* why)
{
    std::fprintf(stderr, "first_paint_probe: %s\n", why);
    return 1;
}

bool becomeWindowManager(xcb_connection_t* connection, xcb_window_t root)
{
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_generic_error_t* error = xcb_request_check(
        connection, xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &events));
    std::free(error);
    return error == nullptr;
}

// Requests that a window manager answers, passed on unchanged.
void passOnConfigure(xcb_connection_t* connection, const xcb_configure_request_event_t& request)
{
    uint32_t values[7];
    int count = 0;
    const uint16_t mask = request.value_mask;
    if (mask & XCB_CONFIG_WINDOW_X)
        values[count++] = static_cast<uint32_t>(request.x);
    if (mask & XCB_CONFIG_WINDOW_Y)
        values[count++] = static_cast<uint32_t>(request.y);
    if (mask & XCB_CONFIG_WINDOW_WIDTH)
        values[count++] = request.width;
    if (mask & XCB_CONFIG_WINDOW_HEIGHT)
        values[count++] = request.height;
    if (mask & XCB_CONFIG_WINDOW_BORDER_WIDTH)
        values[count++] = request.border_width;
    if (mask & XCB_CONFIG_WINDOW_SIBLING)
        values[count++] = request.sibling;
    if (mask & XCB_CONFIG_WINDOW_STACK_MODE)
        values[count++] = request.stack_mode;
    xcb_configure_window(connection, request.window, mask, values);
}

} // namespace

int main(int argc, char** argv)
{
    const int timeoutSeconds = argc > 1 ? std::atoi(argv[1]) : 30;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection))
        return fail("cannot reach the display");
    const xcb_setup_t* setup = xcb_get_setup(connection);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;

    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damage || !damage->present)
        return fail("the display has no DAMAGE extension");
    Reply version(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1), nullptr),
                  &std::free);
    if (!version)
        return fail("the DAMAGE extension did not answer");
    if (!becomeWindowManager(connection, root))
        return fail("another window manager runs on the display");
    std::printf("ready\n");
    std::fflush(stdout);

    std::set<xcb_window_t> watched;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    pollfd display{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (true) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (!event) {
            if (xcb_connection_has_error(connection))
                return fail("lost the display");
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return 2;
            poll(&display, 1, static_cast<int>(left.count()));
            continue;
        }
        const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
        const uint8_t type = event->response_type & 0x7f;
        if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            const auto* notify = reinterpret_cast<const xcb_damage_notify_event_t*>(event);
            if (watched.count(notify->drawable)) {
                std::printf("%lld\n", wallClockNanoseconds());
                std::fflush(stdout);
                xcb_disconnect(connection);
                return 0;
            }
        } else if (type == XCB_MAP_REQUEST) {
            const auto* request = reinterpret_cast<const xcb_map_request_event_t*>(event);
            if (watched.insert(request->window).second) {
                xcb_damage_create(connection, xcb_generate_id(connection), request->window,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            }
            xcb_map_window(connection, request->window);
            xcb_flush(connection);
        } else if (type == XCB_CONFIGURE_REQUEST) {
            passOnConfigure(connection, *reinterpret_cast<const xcb_configure_request_event_t*>(event));
            xcb_flush(connection);
        } else if (type == XCB_CIRCULATE_REQUEST) {
            const auto* request = reinterpret_cast<const xcb_circulate_request_event_t*>(event);
            xcb_circulate_window(connection, request->place, request->window);
            xcb_flush(connection);
        }
    }
}
