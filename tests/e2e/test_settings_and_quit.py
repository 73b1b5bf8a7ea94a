#!/usr/bin/env python3
"""The built application, started as its own process: its window, the ways a
user ends it, and the settings file that remembers four of its fields.

usage: test_settings_and_quit.py <path to the Quillmere binary>
"""

import os
import shutil
import signal
import stat
import subprocess
import sys
import time

sys.dont_write_bytecode = True   # keep the source folder clean

from quillmere_e2e import (SCREEN_WIDTH, SCREEN_HEIGHT, FORM_WIDTH, FORM_HEIGHT, SETTINGS_KEYS,
                           REMEMBERED_EDITORS, E2EFailure, check, fail, file_fingerprint, log, main,
                           read_settings, settings_file, wait_for)
from test_end_to_end import make_bundle, stand_in_path

# Leading and trailing spaces are part of what the user typed, and stay.
TYPED = {
    "AppleID":         "  dev.jane@example.com",
    "Password":        "abcd-efgh-ijkl-mnop  ",
    "Team":            " Jane Doe (AB12CD34EF) ",
    "KeychainProfile": "notary profile",
}


def check_main_window (session, app, exact):
    # The framework maps a small window of the same title for a moment before the
    # form's own: wait until that one has gone.
    seen = []
    def only_the_form():
        seen[:] = session.windows ("^Quillmere$")
        return seen == [app.window]
    try:
        wait_for ("one visible window titled \"Quillmere\"", only_the_form)
    except E2EFailure:
        fail ("expected one visible window titled \"Quillmere\" (%d), found %s" % (app.window, seen))
    check (session.window_name (app.window) == "Quillmere",
           "window title is %r, expected \"Quillmere\"" % session.window_name (app.window))

    x, y, w, h = session.geometry (app.window)
    check ((w, h) == (FORM_WIDTH, FORM_HEIGHT),
           "the window's content area is %d x %d, expected %d x %d" % (w, h, FORM_WIDTH, FORM_HEIGHT))

    centred_x = (SCREEN_WIDTH - FORM_WIDTH) // 2
    centred_y = (SCREEN_HEIGHT - FORM_HEIGHT) // 2
    left, right, top, bottom = session.frame_extents (app.window)

    if exact:
        check ((x, y) == (centred_x, centred_y),
               "without a window manager the window sits at %d,%d, expected it centred at %d,%d"
               % (x, y, centred_x, centred_y))
    elif not (abs (x - centred_x) <= left + right and abs (y - centred_y) <= top + bottom):
        # The decorations may push the content area by up to their own size. Beyond
        # that, the one excuse is a race inside JUCE 7.0.5 on Linux: when it handles
        # the first ConfigureNotify of the new window before the window manager has
        # read the position hints, it replaces them by size limits alone, and the
        # window manager then places the window where it likes.
        # openbox then puts it in the top-left corner of the screen, and nowhere else.
        check ((x, y) == (left, top),
               "the window's content area sits at %d,%d; centred would be %d,%d (decorations %s)"
               % (x, y, centred_x, centred_y, (left, right, top, bottom)))
        log ("WARNING: the window manager placed the window at %d,%d itself: JUCE had dropped its "
             "position hints (a known race of JUCE 7.0.5 on Linux)" % (x, y))


def check_settings (path, expected):
    values = read_settings (path)
    check (sorted (values) == sorted (SETTINGS_KEYS),
           "settings file keys are %s, expected %s" % (sorted (values), sorted (SETTINGS_KEYS)))
    for key in SETTINGS_KEYS:
        check (values[key] == expected[key],
               "settings file holds %r under %s, expected %r" % (values[key], key, expected[key]))

    mode = stat.S_IMODE (os.stat (path).st_mode)
    check (mode == 0o600, "the settings file has mode %o, expected 600" % mode)
    folder_mode = stat.S_IMODE (os.stat (os.path.dirname (path)).st_mode)
    check (folder_mode == 0o700, "the settings folder has mode %o, expected 700" % folder_mode)


def check_quit_during_build (ctx, session, how):
    """A quit asked for while the packaging tools run is honoured once they are done."""
    home = ctx.folder ("build-home-" + how.replace (" ", "-"))
    bundle = os.path.join (ctx.workdir, "Bundles", "Slow Synth.vst3")
    if not os.path.isdir (bundle):
        make_bundle (os.path.dirname (bundle), os.path.basename (bundle), "com.vostrand.e2e.slow", "1.0")
    destination = ctx.folder ("Installers")
    tools = stand_in_path (ctx.build_dir) or os.path.dirname (shutil.which ("pkgbuild"))

    # A pkgbuild that takes its time, first on PATH, then the real one (or the stand-in).
    slow = ctx.folder ("slow-tools")
    with open (os.path.join (slow, "pkgbuild"), "w") as f:
        f.write ('#!/bin/sh\necho "slow pkgbuild starts" >&2\nsleep 4\n'
                 'echo "slow pkgbuild ends" >&2\nexec "%s/pkgbuild" "$@"\n' % tools)
    os.chmod (os.path.join (slow, "pkgbuild"), 0o755)

    app = ctx.start_app (session, home, extra_path=tools,
                         extra_env={"PATH": slow + os.pathsep + os.environ.get ("PATH", os.defpath)},
                         own_process_group=(how == "Ctrl+C"))
    for key, editor in REMEMBERED_EDITORS:
        app.fill (editor, "%s during a build (%s)" % (key, how))
    app.fill ("productNameEditor", "Slow Synth")
    app.click ("vst3BrowseButton")
    app.choose_in_dialog ("Choose your VST3", bundle)
    app.click ("createButton")
    # The dialog stays on screen until the road has ended: pick the folder without waiting for it to go.
    app.choose_in_dialog ("Select a folder to save the installer.", destination, wait_gone=False)
    app.wait_output ("slow pkgbuild starts")
    time.sleep (1)

    if how == "Ctrl+C":
        # What the terminal does: SIGINT to the app and to the tools it runs.
        # system() keeps it from the app, so the tool's end is the request.
        os.killpg (app.process.pid, signal.SIGINT)
        status = app.wait_exit ("a %s during the build" % how, timeout=10)
        check ("slow pkgbuild ends" not in app.output(), "the Ctrl+C did not end the running tool")
    else:
        if how == "SIGTERM":
            os.kill (app.process.pid, signal.SIGTERM)
        else:
            app.press_close_button()
        app.wait_output ("slow pkgbuild ends", timeout=20)
        status = app.wait_exit ("a %s during the build" % how, timeout=10)
        check (os.path.isfile (os.path.join (destination, "Slow Synth.pkg")),
               "the build that was running at the %s did not finish" % how)

    check (status == 0, "after a %s during the build the app ended with status %d; output:\n%s"
                        % (how, status, app.output()))
    check (read_settings (settings_file (home))["Team"] == "Team during a build (%s)" % how,
           "the team typed before the %s was not saved" % how)


def check_no_display (ctx):
    """Started where no X server answers: one line that says so, status 1, nothing written."""
    home = ctx.folder ("no-display-home")
    env = dict (os.environ, HOME=home, DISPLAY=":987")
    result = subprocess.run ([ctx.app_path], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                             text=True, timeout=60)
    lines = [l for l in result.stderr.splitlines() if not l.startswith ("JUCE v")]
    check (result.returncode == 1, "without a display the app ended with status %d; stderr:\n%s"
                                   % (result.returncode, result.stderr))
    check (lines == ['Quillmere needs a graphical display, and the display ":987" could not be opened.'],
           "without a display the app wrote:\n" + result.stderr)
    check (not os.path.exists (settings_file (home)), "without a display the app wrote a settings file")


def test (ctx):
    home = ctx.folder ("home")
    settings = settings_file (home)

    #==========================================================================
    log ("no display: one line and status 1")
    check_no_display (ctx)

    #==========================================================================
    log ("bare X server, no window manager: the window opens centred; SIGINT ends it")
    bare = ctx.session (window_manager=False)
    app = ctx.start_app (bare, ctx.folder ("bare-home"))
    check_main_window (bare, app, exact=True)
    app.quit_with_signal (signal.SIGINT)
    bare.close()

    session = ctx.session()

    #==========================================================================
    log ("first run, no settings file: close button; the file appears with four empty values")
    check (not os.path.exists (settings), "the fresh home folder already holds a settings file")
    app = ctx.start_app (session, home)
    check_main_window (session, app, exact=False)
    app.quit_with_close_button()
    check_settings (settings, dict.fromkeys (SETTINGS_KEYS, ""))

    #==========================================================================
    log ("second run: type into the four fields at once (no splash eats the clicks), close button")
    app = ctx.start_app (session, home)
    for key, editor in REMEMBERED_EDITORS:
        app.fill (editor, TYPED[key])
    app.fill ("productNameEditor", "Not Remembered")
    app.quit_with_close_button()
    check_settings (settings, TYPED)
    saved = file_fingerprint (settings)

    #==========================================================================
    log ("third run, with command-line arguments and the file left open to others: the fields hold what "
         "was typed; nothing changed, so only the modes were narrowed")
    os.chmod (settings, 0o644)
    os.chmod (os.path.dirname (settings), 0o755)
    app = ctx.start_app (session, home, args=["--help", "-settings", "/nonexistent/other.settings",
                                              os.path.join (ctx.workdir, "Synth.vst3")])
    check_main_window (session, app, exact=False)
    for key, editor in REMEMBERED_EDITORS:
        shown = app.read_field (editor)
        check (shown == TYPED[key], "at the next start %s shows %r, expected %r" % (editor, shown, TYPED[key]))
    app.quit_with_close_button()
    check (file_fingerprint (settings) == saved, "a run that changed nothing rewrote the settings file")
    check_settings (settings, TYPED)
    check (sorted (os.listdir (os.path.dirname (settings))) == ["Quillmere.settings"],
           "the settings folder holds more than the settings file: %s" % os.listdir (os.path.dirname (settings)))

    #==========================================================================
    log ("two instances at once; the unchanged one ends with SIGINT, the changed one with SIGTERM")
    first = ctx.start_app (session, home)
    second = ctx.start_app (session, home)
    check (first.process.poll() is None and second.process.poll() is None, "the two instances do not both run")
    wait_for ("the two instances to show two windows", lambda: len (session.windows ("^Quillmere$")) == 2)
    session.activate (second.window)
    second.fill ("teamEditor", "Other Team (ZZ99ZZ99ZZ)", replace=True)

    first.quit_with_signal (signal.SIGINT)
    check (file_fingerprint (settings) == saved, "the instance that changed nothing rewrote the settings file")

    second.quit_with_signal (signal.SIGTERM)
    stored = dict (TYPED, Team="Other Team (ZZ99ZZ99ZZ)")
    check_settings (settings, stored)

    #==========================================================================
    log ("a chooser open at a hang-up: the dialog goes, the typed team is saved, status 0")
    app = ctx.start_app (session, home)
    app.fill ("teamEditor", "Chooser Team (CH00SER000)", replace=True)
    app.click ("resourcesBrowseButton")
    app.wait_window ("Choose recources folder")
    app.quit_with_signal (signal.SIGHUP)
    check_settings (settings, dict (stored, Team="Chooser Team (CH00SER000)"))

    #==========================================================================
    for how in ("SIGTERM", "close button", "Ctrl+C"):
        log ("a %s while the packaging tools run: the app quits once they are done, and saves" % how)
        check_quit_during_build (ctx, session, how)

    #==========================================================================
    log ("a password that an earlier build stored survives a run that changes another field")
    with open (settings, "w") as f:
        f.write ('<?xml version="1.0" encoding="UTF-8"?>\n\n<PROPERTIES>\n'
                 '  <VALUE name="AppleID" val="dev.jane@example.com"/>\n'
                 '  <VALUE name="Password" val="&lt;Pa55&amp;#word"/>\n'
                 '  <VALUE name="Team" val="Jane Doe (AB12CD34EF)"/>\n</PROPERTIES>\n')
    app = ctx.start_app (session, home)
    shown = app.read_field ("appPasswordEditor")
    check (shown == "<Pa55&#word", "the stored password shows as %r" % shown)
    app.fill ("teamEditor", "Other Team (ZZ99ZZ99ZZ)", replace=True)
    app.quit_with_close_button()
    check_settings (settings, { "AppleID": "dev.jane@example.com", "Password": "<Pa55&#word",
                                "Team": "Other Team (ZZ99ZZ99ZZ)", "KeychainProfile": "" })
    check ("Pa55" not in app.output() and "saved" not in app.output(),
           "the quit wrote about the fields:\n" + app.output())

    #==========================================================================
    log ("values that look like markup are stored as typed and come back exactly")
    markup = { "AppleID":         "<a b='1'/> ",
               "Password":        "<x>&#65;</x>",
               "Team":            "<Tom & Jerry> &#169; 2024",
               # Nested deep (a paste that reaches the app whole is short).
               "KeychainProfile": "<a><?x?>b" + "<a>" * 2000 + "</a>" * 2001 }
    app = ctx.start_app (session, home)
    for key, editor in REMEMBERED_EDITORS:
        if key == "KeychainProfile":
            app.paste (editor, markup[key])
        else:
            app.fill (editor, markup[key], replace=True)
    app.quit_with_close_button()
    check_settings (settings, markup)
    check ("saved" not in app.output(), "the quit wrote about the fields:\n" + app.output())
    saved = file_fingerprint (settings)

    app = ctx.start_app (session, home)
    for key, editor in REMEMBERED_EDITORS[:3]:
        shown = app.read_field (editor)
        check (shown == markup[key], "at the next start %s shows %r, expected %r" % (editor, shown, markup[key]))
    app.quit_with_close_button()
    # Only a text that came back other than stored would have been written again.
    check (file_fingerprint (settings) == saved, "a run that changed nothing rewrote the settings file")

    session.close()


if __name__ == "__main__":
    raise SystemExit (main (test))
