/*
 * Runs a tool through system() and, when SIGINT or SIGQUIT ended it, queues the application's
 * normal quit on the message thread.
 */
#include "builder/ToolRun.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <cstdlib>

#include <sys/wait.h>

int runTool (const juce::String& commandLine)
{
    const auto status = std::system (commandLine.toRawUTF8());

    // -1 means no shell ran.
    if (status != -1 && WIFSIGNALED (status) && (WTERMSIG (status) == SIGINT || WTERMSIG (status) == SIGQUIT))
    {
        juce::MessageManager::callAsync ([]
        {
            if (auto* app = juce::JUCEApplicationBase::getInstance())
                app->systemRequestedQuit();
        });
    }

    return status;
}
