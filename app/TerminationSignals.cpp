#include "app/TerminationSignals.h"

#include <atomic>
#include <csignal>
#include <signal.h>

namespace
{
    // Set on whichever thread takes the signal, read on the message thread:
    // a lock-free atomic is safe both in a handler and across threads.
    std::atomic<bool> quitRequested { false };
    static_assert (std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

    void recordQuitRequest (int)
    {
        quitRequested.store (true);
    }

    /** Installs the handler, unless the process was started to ignore the signal
        (nohup, or a background job of a shell without job control).
    */
    void installHandlerUnlessIgnored (int signalNumber)
    {
        struct sigaction current {};

        if (sigaction (signalNumber, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            return;

        struct sigaction action {};
        action.sa_handler = recordQuitRequest;
        action.sa_flags = SA_RESTART;
        sigemptyset (&action.sa_mask);
        sigaction (signalNumber, &action, nullptr);
    }

    /** Often enough that a quit feels immediate, seldom enough to cost nothing. */
    constexpr int checkIntervalMs = 100;
}

//==============================================================================
TerminationSignals::TerminationSignals()
{
    installHandlerUnlessIgnored (SIGTERM);
    installHandlerUnlessIgnored (SIGHUP);
    installHandlerUnlessIgnored (SIGINT);

    startTimer (checkIntervalMs);
}

// The handlers stay: a request that comes after the message loop has ended
// finds the quit already under way, and must not cut the saving short.
TerminationSignals::~TerminationSignals() = default;

void TerminationSignals::timerCallback()
{
    if (! quitRequested.exchange (false))
        return;

    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}
