// Starts a desktop entry the way GLib-based sessions (GNOME, Cinnamon, Budgie,
// XFCE's and MATE's GIO) do: GDesktopAppInfo reads the file, drops it when its
// command names no program, expands its field codes and runs it.
// Usage: desktop_entry_launch_probe <file>. Exit status 2 when GLib drops the
// entry, 1 when the launch fails, 0 once the command has been started.
#include <gio/gdesktopappinfo.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: desktop_entry_launch_probe <file>\n", stderr);
        return 1;
    }
    GDesktopAppInfo* entry = g_desktop_app_info_new_from_filename(argv[1]);
    if (!entry) {
        std::fputs("GLib drops the entry\n", stderr);
        return 2;
    }
    GError* error = nullptr;
    const gboolean started = g_app_info_launch(G_APP_INFO(entry), nullptr, nullptr, &error);
    if (!started) {
        std::fprintf(stderr, "the launch failed: %s\n", error ? error->message : "no reason");
        g_clear_error(&error);
    }
    g_object_unref(entry);
    return started ? 0 : 1;
}
