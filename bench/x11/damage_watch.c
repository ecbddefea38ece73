/* Watches the screen from outside the program, as a camera would: every change of the X root
 * window wakes it (DAMAGE), it looks at a small area and prints the moment a colour appears
 * there ("up") and the moment it is gone again ("down"), in microseconds of the monotonic clock.
 *
 *   damage_watch X Y W H RRGGBB SECONDS [FRAMES]
 *
 * Prints "ready" on standard error once it is watching; ends after SECONDS, or once FRAMES
 * frames have come and gone. */
#include "../../tests/common/x_damage.h"

#include <X11/Xutil.h>

#include <poll.h>
#include <stdlib.h>

/* Whether any pixel of the area has the colour. */
static int shows(Display *dpy, Window root, int x, int y, int w, int h, unsigned long colour) {
    XImage *image = XGetImage(dpy, root, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    int found = 0;
    if (!image) return 0;
    for (int j = 0; j < h && !found; ++j)
        for (int i = 0; i < w; ++i)
            if ((XGetPixel(image, i, j) & 0xFFFFFF) == colour) {
                found = 1;
                break;
            }
    XDestroyImage(image);
    return found;
}

int main(int argc, char **argv) {
    if (argc != 7 && argc != 8) {
        fprintf(stderr, "usage: %s X Y W H RRGGBB SECONDS [FRAMES]\n", argv[0]);
        return 2;
    }
    const int x = atoi(argv[1]), y = atoi(argv[2]), w = atoi(argv[3]), h = atoi(argv[4]);
    const unsigned long colour = strtoul(argv[5], NULL, 16);
    const long long end = monotonic_us() + (long long)(atof(argv[6]) * 1e6);
    const int frames = argc == 8 ? atoi(argv[7]) : 0;
    int gone = 0;
    Window root;
    int damage_event;
    Damage damage;
    Display *dpy = watch_root(&root, &damage_event, &damage);
    if (!dpy) return 1;
    int up = shows(dpy, root, x, y, w, h, colour);
    fprintf(stderr, "ready\n");
    setvbuf(stdout, NULL, _IOLBF, 0);
    struct pollfd pfd = {ConnectionNumber(dpy), POLLIN, 0};
    while (monotonic_us() < end && (frames == 0 || gone < frames)) {
        if (!XPending(dpy)) {
            int left = (int)((end - monotonic_us()) / 1000);
            if (left <= 0 || poll(&pfd, 1, left < 200 ? left : 200) <= 0) continue;
        }
        /* The change happened no later than now: stamp it before anything else. */
        const long long t = monotonic_us();
        int damaged = 0;
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == damage_event) {
                XDamageNotifyEvent *d = (XDamageNotifyEvent *)&e;
                if (d->area.x < x + w && d->area.x + d->area.width > x && d->area.y < y + h &&
                    d->area.y + d->area.height > y)
                    damaged = 1;
            }
        }
        if (!damaged) continue;
        const int now_up = shows(dpy, root, x, y, w, h, colour);
        if (now_up != up) {
            printf("%s %lld\n", now_up ? "up" : "down", t);
            gone += !now_up;
        }
        up = now_up;
    }
    XDamageDestroy(dpy, damage);
    XCloseDisplay(dpy);
    return 0;
}
