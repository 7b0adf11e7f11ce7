#!/usr/bin/env python3
"""Sends keys to the X display's focused window as the keyboard would (XTEST), all in one flush, and
prints the moment of that flush on the monotonic clock in microseconds, the clock the game's key trace
reads: so a measurement can tell how long a key waited before the game took it. xdotool cannot serve
here, as it asks the X server for the keyboard's state between keys, which waits behind whatever the
server is drawing for the game.
Usage: sendkeys.py KEY... with KEY an X keysym name, or modifier+name ("shift+Return")."""
import ctypes
import sys
import time

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

MODIFIERS = {"shift": "Shift_L", "ctrl": "Control_L", "alt": "Alt_L"}

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("sendkeys.py: no X display")


def keycode(name):
    code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(name.encode()))
    if code == 0:
        sys.exit(f"sendkeys.py: no key for {name}")
    return code


def fake(code, down):
    xtst.XTestFakeKeyEvent(display, code, 1 if down else 0, 0)


# The codes are looked up first: a lookup may ask the server, and nothing may stand between the keys.
chords = []
for arg in sys.argv[1:]:
    parts = arg.split("+")
    chords.append(([keycode(MODIFIERS.get(m.lower(), m)) for m in parts[:-1]], keycode(parts[-1])))
for mods, key in chords:
    for m in mods:
        fake(m, True)
    fake(key, True)
    fake(key, False)
    for m in reversed(mods):
        fake(m, False)
sent = time.clock_gettime_ns(time.CLOCK_MONOTONIC) // 1000
x11.XFlush(display)
print(sent)
x11.XSync(display, 0)
x11.XCloseDisplay(display)
