#pragma once

#include <juce_core/juce_core.h>

/** Removes a folder that the build staged (the payload root, the staging
    folder), with everything in it.

    What the build staged, it can remove: folders copied read-only are opened to
    their owner first, and on macOS and the BSDs the user-immutable and
    append-only flags (the Finder's "Locked" box, which a copy keeps) are
    cleared. Links are removed, never followed. Returns true when nothing stands
    at the folder's path any more.
*/
bool removeStagedFolder (const juce::File& folder);

/** True when something stands inside the folder, such as what a removal could
    not take away. A folder that is gone, or empty, holds nothing; one that
    cannot be read, or a file in its place, counts as holding something.
*/
bool holdsLeftovers (const juce::File& folder);
