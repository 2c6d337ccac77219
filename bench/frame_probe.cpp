// An xcb client that watches the X server from outside the program being measured.
//
// frame_probe FOLDER PROGRAM [ARGS]: starts PROGRAM in FOLDER and prints
//   "<pid> <ms to the map> <ms to the first full frame>"
// once a top-level window of that process is mapped and everything inside the window has been
// drawn at least once since (X DAMAGE on the root window, rectangles added up over the window's
// area), then exits and leaves the program running. The clock starts just before the fork, so
// process start-up is included. Run without a window manager: the program's own window is then a
// child of the root window.
//
// frame_probe scroll PID SECONDS X Y W H: watches the rectangle (X, Y, W, H) inside the mapped
// window of process PID for SECONDS and prints
//   "<frames per second> <pixels moved per second>"
// frames being the moments the server drew into the rectangle (damage reports less than 2 ms apart
// count as one frame), and pixels the distance its picture moved upwards, found by matching the
// picture at the start and end of each half second.
//
// frame_probe close PID: asks the window of process PID to close, as a window manager does when
// the user closes it (WM_DELETE_WINDOW), and prints the milliseconds until the process has ended.
#include <xcb/damage.h>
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
    xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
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

// The first event number of the DAMAGE extension, or -1 without it.
static int damage_events(xcb_connection_t *c)
{
    const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c, &xcb_damage_id);
    if (!ext || !ext->present)
        return -1;
    free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), NULL));
    return ext->first_event;
}

static xcb_damage_damage_t watch_damage(xcb_connection_t *c, xcb_drawable_t d)
{
    xcb_damage_damage_t damage = xcb_generate_id(c);
    xcb_damage_create(c, damage, d, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    return damage;
}

// Which pixels of a rectangle have been drawn since it was set up.
struct coverage
{
    int x, y, w, h;
    long left;
    unsigned char *drawn;
};

static void coverage_init(struct coverage *cov, int x, int y, int w, int h)
{
    cov->x = x, cov->y = y, cov->w = w, cov->h = h;
    cov->left = (long)w * h;
    cov->drawn = (unsigned char *)calloc((size_t)w * h, 1);
}

static void coverage_add(struct coverage *cov, int x, int y, int w, int h)
{
    int x0 = x > cov->x ? x : cov->x, y0 = y > cov->y ? y : cov->y;
    int x1 = x + w < cov->x + cov->w ? x + w : cov->x + cov->w;
    int y1 = y + h < cov->y + cov->h ? y + h : cov->y + cov->h;
    for (int yy = y0; yy < y1; ++yy) {
        unsigned char *row = cov->drawn + (size_t)(yy - cov->y) * cov->w;
        for (int xx = x0; xx < x1; ++xx) {
            if (!row[xx - cov->x]) {
                row[xx - cov->x] = 1;
                --cov->left;
            }
        }
    }
}

// The display and its first screen, or NULL after saying why.
static xcb_connection_t *connect_display(xcb_screen_t **screen)
{
    xcb_connection_t *c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "frame_probe: no X display\n");
        xcb_disconnect(c);
        return NULL;
    }
    *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return c;
}

static int start_program(int argc, char **argv)
{
    xcb_screen_t *screen;
    xcb_connection_t *c = connect_display(&screen);
    if (!c)
        return 1;
    uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_atom_t pid_atom = atom(c, "_NET_WM_PID");
    const int damage_base = damage_events(c);
    if (damage_base < 0) {
        fprintf(stderr, "frame_probe: the X server has no DAMAGE extension\n");
        return 1;
    }
    // Drawing into any window shows as damage on the root window, from before the program runs.
    watch_damage(c, screen->root);
    xcb_flush(c);
    (void)argc;

    double start = now_ms();
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(argv[1]) != 0)
            _exit(127);
        execv(argv[2], argv + 2);
        _exit(127);
    }
    double mapped = -1;
    struct coverage cov = {0, 0, 0, 0, 0, NULL};
    xcb_generic_event_t *e;
    while ((e = xcb_wait_for_event(c))) {
        const int type = e->response_type & 0x7f;
        if (mapped < 0 && type == XCB_MAP_NOTIFY) {
            xcb_map_notify_event_t *m = (xcb_map_notify_event_t *)e;
            if (window_pid(c, m->window, pid_atom) == pid) {
                mapped = now_ms() - start;
                xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, m->window), NULL);
                if (!g) {
                    fprintf(stderr, "frame_probe: the window went away\n");
                    return 1;
                }
                coverage_init(&cov, g->x + g->border_width, g->y + g->border_width, g->width, g->height);
                free(g);
            }
        } else if (mapped >= 0 && type == damage_base + XCB_DAMAGE_NOTIFY) {
            xcb_damage_notify_event_t *d = (xcb_damage_notify_event_t *)e;
            coverage_add(&cov, d->area.x, d->area.y, d->area.width, d->area.height);
            if (cov.left == 0) {
                printf("%d %.1f %.1f\n", (int)pid, mapped, now_ms() - start);
                free(e);
                return 0;
            }
        }
        free(e);
    }
    fprintf(stderr, "frame_probe: display connection lost\n");
    return 1;
}

// A top-level window of the process, searched among the root window's children.
static xcb_window_t find_window(xcb_connection_t *c, xcb_window_t root, long pid)
{
    xcb_atom_t pid_atom = atom(c, "_NET_WM_PID");
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), NULL);
    xcb_window_t found = XCB_WINDOW_NONE;
    if (!tree)
        return found;
    xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && found == XCB_WINDOW_NONE; ++i) {
        xcb_get_window_attributes_reply_t *a =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), NULL);
        if (a && a->map_state == XCB_MAP_STATE_VIEWABLE && window_pid(c, children[i], pid_atom) == pid)
            found = children[i];
        free(a);
    }
    free(tree);
    return found;
}

struct picture
{
    int w, h;
    uint32_t *pixels; // w * h, 32 bits a pixel
};

static int grab(xcb_connection_t *c, xcb_window_t w, int x, int y, int width, int height, struct picture *p)
{
    xcb_get_image_reply_t *r =
        xcb_get_image_reply(c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, x, y, width, height, ~0u), NULL);
    if (!r || xcb_get_image_data_length(r) < width * height * 4) {
        free(r);
        return 0;
    }
    p->w = width, p->h = height;
    p->pixels = (uint32_t *)malloc((size_t)width * height * 4);
    memcpy(p->pixels, xcb_get_image_data(r), (size_t)width * height * 4);
    free(r);
    return 1;
}

// How far the later picture has moved up against the earlier one: the smallest shift at which
// every row that both show is the same, or -1 when none fits (the text started again).
static int moved_up(const struct picture *a, const struct picture *b)
{
    for (int k = 0; k < a->h / 2; ++k) {
        if (memcmp(a->pixels + (size_t)k * a->w, b->pixels, (size_t)(a->h - k) * a->w * 4) == 0)
            return k;
    }
    return -1;
}

static int count_scrolling(char **argv)
{
    const long pid = atol(argv[2]);
    const double seconds = atof(argv[3]);
    const int x = atoi(argv[4]), y = atoi(argv[5]), w = atoi(argv[6]), h = atoi(argv[7]);
    xcb_screen_t *screen;
    xcb_connection_t *c = connect_display(&screen);
    if (!c)
        return 1;
    const int damage_base = damage_events(c);
    xcb_window_t win = find_window(c, screen->root, pid);
    if (damage_base < 0 || win == XCB_WINDOW_NONE) {
        fprintf(stderr, "frame_probe: no DAMAGE extension or no window of process %ld\n", pid);
        return 1;
    }
    watch_damage(c, win);
    xcb_flush(c);

    long frames = 0, pixels = 0;
    double measured = 0, last_frame = -1e9;
    const double start = now_ms(), slice = 500;
    double slice_start = start;
    struct picture before;
    if (!grab(c, win, x, y, w, h, &before))
        return 1;
    while (now_ms() - start < seconds * 1000) {
        xcb_generic_event_t *e;
        while ((e = xcb_poll_for_event(c))) {
            xcb_damage_notify_event_t *d = (xcb_damage_notify_event_t *)e;
            if ((e->response_type & 0x7f) == damage_base + XCB_DAMAGE_NOTIFY && d->area.x < x + w
                && d->area.x + d->area.width > x && d->area.y < y + h && d->area.y + d->area.height > y) {
                const double t = now_ms();
                if (t - last_frame >= 2)
                    ++frames;
                last_frame = t;
            }
            free(e);
        }
        if (now_ms() - slice_start >= slice) {
            struct picture after;
            if (!grab(c, win, x, y, w, h, &after))
                return 1;
            const double t = now_ms();
            const int k = moved_up(&before, &after);
            if (k >= 0) {
                pixels += k;
                measured += t - slice_start;
            }
            free(before.pixels);
            before = after;
            slice_start = t;
        }
        usleep(500);
    }
    const double elapsed = (now_ms() - start) / 1000;
    printf("%.1f %.1f\n", frames / elapsed, measured > 0 ? pixels / (measured / 1000) : 0.0);
    return 0;
}

// Whether the process has ended: gone, or a zombie no one has reaped yet.
static int process_ended(long pid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    FILE *f = fopen(path, "r");
    if (!f)
        return 1;
    char state = 0;
    const int fields = fscanf(f, "%*d (%*[^)]) %c", &state);
    fclose(f);
    return fields != 1 || state == 'Z' || state == 'X';
}

static int close_and_time(char **argv)
{
    const long pid = atol(argv[2]);
    xcb_screen_t *screen;
    xcb_connection_t *c = connect_display(&screen);
    if (!c)
        return 1;
    xcb_window_t win = find_window(c, screen->root, pid);
    if (win == XCB_WINDOW_NONE) {
        fprintf(stderr, "frame_probe: no window of process %ld\n", pid);
        return 1;
    }
    xcb_client_message_event_t message;
    memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = win;
    message.type = atom(c, "WM_PROTOCOLS");
    message.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    const double start = now_ms();
    xcb_send_event(c, 0, win, XCB_EVENT_MASK_NO_EVENT, (const char *)&message);
    xcb_flush(c);
    while (!process_ended(pid)) {
        if (now_ms() - start > 30000) {
            fprintf(stderr, "frame_probe: process %ld did not end\n", pid);
            return 1;
        }
        usleep(200);
    }
    printf("%.1f\n", now_ms() - start);
    return 0;
}

int main(int argc, char **argv)
{
    if (argc >= 8 && strcmp(argv[1], "scroll") == 0)
        return count_scrolling(argv);
    if (argc >= 3 && strcmp(argv[1], "close") == 0)
        return close_and_time(argv);
    if (argc < 3) {
        fprintf(stderr, "usage: frame_probe FOLDER PROGRAM [ARGS] | frame_probe scroll PID SECONDS X Y W H | frame_probe close PID\n");
        return 2;
    }
    return start_program(argc, argv);
}
