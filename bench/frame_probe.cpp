// frame_probe FOLDER PROGRAM: starts PROGRAM in FOLDER and prints "<pid> <milliseconds>" once a
// top-level window of that process is mapped on the X screen, then exits and leaves the program
// running. The clock starts just before the fork, so process start-up is included.
// Run without a window manager: the program's own window is then a child of the root window.
#include <xcb/xcb.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(name), name), NULL);
    xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    free(r);
    return a;
}

static long window_pid(xcb_connection_t *c, xcb_window_t w, xcb_atom_t pid_atom)
{
    xcb_get_property_reply_t *r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, pid_atom, XCB_ATOM_CARDINAL, 0, 1), NULL);
    long pid = -1;
    if (r && xcb_get_property_value_length(r) == 4)
        pid = *(uint32_t *)xcb_get_property_value(r);
    free(r);
    return pid;
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: frame_probe FOLDER PROGRAM\n");
        return 2;
    }
    int screen_number;
    xcb_connection_t *c = xcb_connect(NULL, &screen_number);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "frame_probe: no X display\n");
        return 1;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_atom_t pid_atom = atom(c, "_NET_WM_PID");
    xcb_flush(c);

    double start = now_ms();
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(argv[1]) != 0)
            _exit(127);
        execv(argv[2], argv + 2);
        _exit(127);
    }
    xcb_generic_event_t *e;
    while ((e = xcb_wait_for_event(c))) {
        if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            xcb_map_notify_event_t *m = (xcb_map_notify_event_t *)e;
            if (window_pid(c, m->window, pid_atom) == pid) {
                printf("%d %.1f\n", (int)pid, now_ms() - start);
                free(e);
                return 0;
            }
        }
        free(e);
    }
    fprintf(stderr, "frame_probe: display connection lost\n");
    return 1;
}
