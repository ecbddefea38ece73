/* What both X watchers of the screen share: the monotonic clock they stamp with, and the
 * connection that hears every change of the root window through the DAMAGE extension. */
#pragma once
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <stdio.h>
#include <time.h>

static inline long long monotonic_us(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000 + ts.tv_nsec / 1000;
}

/* Opens the display and asks for every rectangle of the root window as it is drawn, so nothing
 * needs to be acknowledged between changes. Returns the display (NULL after a message on
 * standard error), with the root window and the DAMAGE event number. */
static inline Display *watch_root(Window *root, int *damage_event, Damage *damage) {
    int error_base;
    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "no display\n");
        return NULL;
    }
    if (!XDamageQueryExtension(dpy, damage_event, &error_base)) {
        fprintf(stderr, "no DAMAGE extension\n");
        XCloseDisplay(dpy);
        return NULL;
    }
    *damage_event += XDamageNotify;
    *root = DefaultRootWindow(dpy);
    *damage = XDamageCreate(dpy, *root, XDamageReportRawRectangles);
    XSync(dpy, False);
    return dpy;
}
