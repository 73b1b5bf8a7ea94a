#include "form/MainComponent.h"
#include "builder/ChildPath.h"
#include "builder/CommandLine.h"
#include "builder/Messages.h"
#include "builder/StagedFolder.h"
#include "builder/ToolRun.h"
#include "platform/FolderCopy.h"
#include "platform/TemporaryFolder.h"

#include <sys/stat.h>

namespace
{
    /** Creates the install folder and every folder above it up to the payload
        root, each rwxr-xr-x whatever the umask: the installer creates the
        folders that a Mac lacks with the modes that the payload gives them, and
        a plug-in folder that only root can read is one that no host can scan.
    */
    bool createInstallFolder (const juce::File& payloadRoot, const juce::File& installFolder)
    {
        if (! installFolder.createDirectory().wasOk())
            return false;

        for (auto folder = installFolder;; folder = folder.getParentDirectory())
        {
            if (::chmod (folder.getFullPathName().toRawUTF8(), 0755) != 0)
                return false;

            if (folder == payloadRoot || ! folder.isAChildOf (payloadRoot))
                return true;
        }
    }
}

void MainComponent::buildComponentPackage (juce::String bundlePath,
                                           juce::String stagingPath,
                                           juce::String packageFileName,
                                           juce::String installLocation,
                                           juce::String packageId,
                                           juce::String version)
{
    const auto componentPackage = getChildOf (juce::File (stagingPath), packageFileName);

    // The name is made from the bundle's own version string: one holding a slash
    // (say "1.0/../../x") would send pkgbuild's output out of the staging folder.
    if (componentPackage.getParentDirectory() != juce::File (stagingPath))
    {
        writeDiagnosticLine ("Failed to create installer package.");
        return;
    }

    // The payload root mirrors the target volume: the bundle lies at its install location.
    const auto payloadRoot = getBuildTemporaryDirectory().getChildFile ("createPkgTemp");
    removeStagedFolder (payloadRoot);

    // Whatever resisted the removal would be packaged beside the bundle.
    if (holdsLeftovers (payloadRoot))
    {
        showErrorDialog ("Failed to clean up temporary directory: " + payloadRoot.getFullPathName());
        return;
    }

    const auto installFolder = payloadRoot.getChildFile (installLocation);
    const auto bundle = juce::File (bundlePath);
    const auto stagedBundle = getChildOf (installFolder, bundle.getFileName());

    if (! createInstallFolder (payloadRoot, installFolder))
    {
        showErrorDialog ("Failed to create directory hierarchy in temporary directory: "
                         + installFolder.getFullPathName());
        return;
    }

    if (! copyBundle (bundle, stagedBundle))
    {
        showErrorDialog ("Failed to copy application to temporary directory.");
        return;
    }

    const auto command = makePkgbuildCommand (payloadRoot.getFullPathName(), packageId, version,
                                              teamEditor->getText(), componentPackage.getFullPathName());
    const auto status = runTool (command);

    const auto removed = removeStagedFolder (payloadRoot);

    if (! removed)
        writeDiagnosticLine ("Warning: Failed to clean up temporary directory.");

    // What appeared beside the bundle while pkgbuild ran, and resists removal,
    // may be in the package: such a package must never reach productbuild.
    const auto holdsOnlyTheBundle = removed || ! holdsLeftovers (payloadRoot);

    if (! holdsOnlyTheBundle)
        componentPackage.deleteFile();

    if (status != 0 || ! holdsOnlyTheBundle)
        writeDiagnosticLine ("Failed to create installer package.");
    else
        writeDiagnosticLine ("Installer created successfully: " + componentPackage.getFullPathName());
}
