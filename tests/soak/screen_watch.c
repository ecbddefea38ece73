/* The soak's watch on the X screen: counts the frames as bursts of change on the root window
 * (the DAMAGE extension) and, in the quiet between frames, checks that the screen outside the
 * program's windows is what it was before the first frame.
 *
 *   screen_watch SECONDS [CHECK_EVERY_MS]
 *
 * A burst begins with a change after at least kQuietMs without one. The check runs in a quiet
 * spell at most every CHECK_EVERY_MS (default 1000): a pixel outside every mapped window with a
 * name (the main window, a message box) differing from the reference counts. A difference seen
 * in three checks in a row is a mark left on the screen; one seen once may be the next frame
 * arriving while the screen is read. Prints a line a minute and a summary line:
 *   summary seconds=S frames=F checks=C differing=D marks=M
 */
#include "../common/x_damage.h"

#include <X11/Xutil.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>

enum { kQuietMs = 120, kMaxRects = 64 };

static volatile sig_atomic_t stopped;
static void Stop(int sig) { (void)sig; stopped = 1; }

static double Now(void) { return monotonic_us() / 1e6; }

typedef struct { int x, y, w, h; } Box;

/* The mapped top-level windows that have a name: the program's own windows. */
static int NamedWindows(Display* d, Window root, Box* out) {
    Window r, parent, *kids = NULL;
    unsigned n = 0;
    int count = 0;
    if (!XQueryTree(d, root, &r, &parent, &kids, &n)) return 0;
    for (unsigned i = 0; i < n && count < kMaxRects; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, kids[i], &a) || a.map_state != IsViewable) continue;
        char* name = NULL;
        if (!XFetchName(d, kids[i], &name) || !name) continue;
        int named = name[0] != 0;
        XFree(name);
        if (!named) continue;
        out[count++] = (Box){a.x - a.border_width, a.y - a.border_width, a.width + 2 * a.border_width,
                             a.height + 2 * a.border_width};
    }
    if (kids) XFree(kids);
    return count;
}

static int Inside(const Box* b, int n, int x, int y) {
    for (int i = 0; i < n; ++i)
        if (x >= b[i].x && x < b[i].x + b[i].w && y >= b[i].y && y < b[i].y + b[i].h) return 1;
    return 0;
}

/* Pixels differing from the reference outside the named windows. */
static long Differing(Display* d, Window root, XImage* ref, int w, int h, int* firstX, int* firstY) {
    Box boxes[kMaxRects];
    int nb = NamedWindows(d, root, boxes);
    XImage* now = XGetImage(d, root, 0, 0, w, h, AllPlanes, ZPixmap);
    if (!now) return -1;
    long diff = 0;
    for (int y = 0; y < h; ++y) {
        if (memcmp(now->data + (long)y * now->bytes_per_line, ref->data + (long)y * ref->bytes_per_line,
                   (size_t)now->bytes_per_line) == 0)
            continue;
        for (int x = 0; x < w; ++x)
            if (XGetPixel(now, x, y) != XGetPixel(ref, x, y) && !Inside(boxes, nb, x, y)) {
                if (diff == 0) { *firstX = x; *firstY = y; }
                ++diff;
            }
    }
    XDestroyImage(now);
    return diff;
}

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const double seconds = atof(argv[1]);
    const double checkEvery = (argc > 2 ? atof(argv[2]) : 1000.0) / 1000.0;
    Window root;
    int event;
    Damage damage;
    Display* d = watch_root(&root, &event, &damage);
    if (!d) return 1;
    XWindowAttributes ra;
    XGetWindowAttributes(d, root, &ra);
    const int w = ra.width, h = ra.height;
    XImage* ref = XGetImage(d, root, 0, 0, w, h, AllPlanes, ZPixmap);
    if (!ref) return 1;

    const double start = Now();
    double lastChange = 0, lastCheck = 0, nextReport = start + 60;
    long frames = 0, checks = 0, differing = 0, marks = 0;
    int streak = 0, inBurst = 0;
    const int fd = ConnectionNumber(d);
    signal(SIGTERM, Stop);  /* ended early: the summary still comes */
    for (;;) {
        const double t = Now();
        if (t - start >= seconds || stopped) break;
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == event) {
                if (!inBurst) { ++frames; inBurst = 1; }
                lastChange = Now();
            }
        }
        const double now = Now();
        if (inBurst && now - lastChange >= kQuietMs / 1000.0) inBurst = 0;
        if (!inBurst && now - lastCheck >= checkEvery) {
            lastCheck = now;
            int fx = 0, fy = 0;
            long diff = Differing(d, root, ref, w, h, &fx, &fy);
            ++checks;
            if (diff > 0) {
                ++differing;
                if (++streak == 3) {
                    ++marks;
                    printf("mark t=%.1f pixels=%ld first=%d,%d\n", now - start, diff, fx, fy);
                    fflush(stdout);
                }
            } else {
                streak = 0;
            }
        }
        if (now >= nextReport) {
            printf("t=%.0f frames=%ld checks=%ld differing=%ld marks=%ld\n", now - start, frames, checks,
                   differing, marks);
            fflush(stdout);
            nextReport += 60;
        }
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        struct timeval tv = {0, 20000};
        select(fd + 1, &set, NULL, NULL, &tv);
    }
    printf("summary seconds=%.0f frames=%ld checks=%ld differing=%ld marks=%ld\n", Now() - start, frames,
           checks, differing, marks);
    XDamageDestroy(d, damage);
    XDestroyImage(ref);
    XCloseDisplay(d);
    return 0;
}
