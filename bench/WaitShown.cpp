// Starts a program and measures how long it takes to show its main window, and how much memory it holds then.
//
//   bench_wait_shown <title part> <settle ms> <program> [arguments...]
//
// Watches the X server's root window for top-level windows being mapped; the first whose title contains
// <title part> (any window when it is empty) counts as shown. Under a window manager the program's window is mapped
// inside the manager's frame, so a mapped frame counts by the title of the window it holds. Prints one line: the milliseconds from starting
// the program to that map, and the program's resident memory in KiB <settle ms> later. The program is then
// ended. Exit status 1 when no such window shows within 30 s.

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

using Clock = std::chrono::steady_clock;

struct Free {
    void operator()(void *p) const { std::free(p); }
};

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, Free> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::string property(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    std::unique_ptr<xcb_get_property_reply_t, Free> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, name, type, 0, 1024), nullptr));
    if (!reply) {
        return {};
    }
    const auto *data = static_cast<const char *>(xcb_get_property_value(reply.get()));
    return std::string(data, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

long residentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

void end(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

std::string title(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t netName, xcb_atom_t utf8)
{
    std::string name = property(connection, window, netName, utf8);
    return name.empty() ? property(connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) : name;
}

// Whether the window, or a window it holds (a frame holds the program's window a level or two down), has a title
// that contains wanted.
bool holdsTitle(xcb_connection_t *connection, xcb_window_t window, const std::string &wanted, xcb_atom_t netName,
                xcb_atom_t utf8, int depth = 0)
{
    if (wanted.empty()) {
        return true;
    }
    const std::string name = title(connection, window, netName, utf8);
    if (!name.empty() && name.find(wanted) != std::string::npos) {
        return true;
    }
    if (depth >= 3) {
        return false;
    }
    std::unique_ptr<xcb_query_tree_reply_t, Free> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!tree) {
        return false;
    }
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        if (holdsTitle(connection, children[i], wanted, netName, utf8, depth + 1)) {
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <title part> <settle ms> <program> [arguments...]\n", argv[0]);
        return 2;
    }
    const std::string wanted = argv[1];
    const int settle = std::atoi(argv[2]);

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t netName = atom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    xcb_flush(connection);

    const Clock::time_point started = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp(argv[3], argv + 3);
        _exit(127);
    }

    const Clock::time_point deadline = started + std::chrono::seconds(30);
    pollfd watch{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (Clock::now() < deadline) {
        std::unique_ptr<xcb_generic_event_t, Free> event(xcb_poll_for_event(connection));
        if (!event) {
            poll(&watch, 1, 50);
            continue;
        }
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) {
            continue;
        }
        const Clock::time_point shown = Clock::now();
        const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event.get());
        if (map->override_redirect || !holdsTitle(connection, map->window, wanted, netName, utf8)) {
            continue;
        }
        const double ms = std::chrono::duration<double, std::milli>(shown - started).count();
        std::this_thread::sleep_for(std::chrono::milliseconds(settle));
        const long rss = residentKiB(pid);
        std::printf("%.1f %ld\n", ms, rss);
        end(pid);
        xcb_disconnect(connection);
        return 0;
    }
    end(pid);
    xcb_disconnect(connection);
    std::fprintf(stderr, "no window with \"%s\" in its title was shown\n", wanted.c_str());
    return 1;
}
