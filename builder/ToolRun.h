#pragma once

#include <juce_core/juce_core.h>

/** Runs a packaging tool's command line through the shell with system(), and
    returns the status that system() gives.

    While the tool runs, system() keeps SIGINT and SIGQUIT away from this
    process, so a Ctrl+C in the terminal ends only the tool. A tool that one of
    them ended is taken as the user's request to quit: the application is asked
    to quit once the message loop runs again, after the build has gone its way.
*/
int runTool (const juce::String& commandLine);
