/* Watches the screen from outside the program, as a camera would: every change of the X root
 * window wakes it (DAMAGE), it looks at a small area and prints the moment a colour appears
 * there ("up") and the moment it is gone again ("down"), in microseconds of the monotonic clock.
 * A second colour after a comma (a frame's mask) is stamped the same way as "mask-up" and
 * "mask-down", from the same look at the screen: a frame that turns into its mask in one change
 * has its "down" and its mask's "mask-up" at the same moment.
 *
 *   damage_watch X Y W H RRGGBB[,RRGGBB] SECONDS [FRAMES]
 *
 * Prints "ready" on standard error once it is watching; ends after SECONDS, or once FRAMES
 * frames (or, with a mask colour, masks) have come and gone. */
#include "../../tests/common/x_damage.h"

#include <X11/Xutil.h>

#include <poll.h>
#include <stdlib.h>

/* Which of the colours (bit 0 the first, bit 1 the second) any pixel of the area has. */
static int shows(Display *dpy, Window root, int x, int y, int w, int h, const unsigned long colours[2], int n) {
    XImage *image = XGetImage(dpy, root, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    int found = 0;
    if (!image) return 0;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const unsigned long p = XGetPixel(image, i, j) & 0xFFFFFF;
            for (int k = 0; k < n; ++k)
                if (p == colours[k]) found |= 1 << k;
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
    unsigned long colours[2] = {0, 0};
    char *rest = NULL;
    colours[0] = strtoul(argv[5], &rest, 16);
    int n = 1;
    if (rest && *rest == ',') colours[n++] = strtoul(rest + 1, NULL, 16);
    const int last = 1 << (n - 1); /* the colour whose going counts the frames */
    const long long end = monotonic_us() + (long long)(atof(argv[6]) * 1e6);
    const int frames = argc == 8 ? atoi(argv[7]) : 0;
    int gone = 0;
    Window root;
    int damage_event;
    Damage damage;
    Display *dpy = watch_root(&root, &damage_event, &damage);
    if (!dpy) return 1;
    int up = shows(dpy, root, x, y, w, h, colours, n);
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
        const int now_up = shows(dpy, root, x, y, w, h, colours, n);
        /* What went first, then what came: a frame's down before its mask's up. */
        if ((up & 1) && !(now_up & 1)) printf("down %lld\n", t);
        if ((up & 2) && !(now_up & 2)) printf("mask-down %lld\n", t);
        if (!(up & 1) && (now_up & 1)) printf("up %lld\n", t);
        if (!(up & 2) && (now_up & 2)) printf("mask-up %lld\n", t);
        gone += (up & last) && !(now_up & last);
        up = now_up;
    }
    XDamageDestroy(dpy, damage);
    XCloseDisplay(dpy);
    return 0;
}
