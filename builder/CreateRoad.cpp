/*
 * Lets the user pick a destination folder and builds the installer there. The chooser hands the
 * chosen folder to destinationChosen. That method empties a staging folder and builds one
 * component package into it for each set row. It then has buildProductPackage combine them into
 * one product package, and finally shows the notarization command for that package.
 */
#include "form/MainComponent.h"
#include "builder/ChildPath.h"
#include "builder/CommandLine.h"
#include "builder/Messages.h"
#include "builder/StagedFolder.h"
#include "platform/TemporaryFolder.h"

//==============================================================================
void MainComponent::createInstaller()
{
    auto chooser = std::make_shared<juce::FileChooser> ("Select a folder to save the installer.",
                                                        juce::File::getSpecialLocation (juce::File::userDesktopDirectory),
                                                        juce::String());

    launchChooser (chooser,
                   juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                   [] (MainComponent& form, const juce::File& destination) { form.destinationChosen (destination); });
}

//==============================================================================
void MainComponent::destinationChosen (const juce::File& destination)
{
    // An empty path is taken as a cancelled chooser, and nothing is staged.
    if (destination.getFullPathName().isEmpty())
    {
        writeDiagnosticLine ("User cancelled the save dialog.");
        return;
    }

    if (! destination.isDirectory())
    {
        writeDiagnosticLine ("Selected target is not a directory.");
        return;
    }

    const auto stagingFolder = getBuildTemporaryDirectory().getChildFile ("createInstallerTemp");
    // Its result is not checked: holdsLeftovers below decides, so a folder that is gone and one
    // left empty both let the build go on.
    removeStagedFolder (stagingFolder);

    // A component package that an earlier road left there must never reach productbuild.
    if (holdsLeftovers (stagingFolder))
    {
        writeDiagnosticLine ("Failed to clean up temporary directory: " + stagingFolder.getFullPathName());
        return;
    }

    if (! stagingFolder.createDirectory().wasOk())
    {
        writeDiagnosticLine ("Failed to create directory hierarchy: " + stagingFolder.getFullPathName());
        return;
    }

    const auto stagingPath = stagingFolder.getFullPathName();

    // A component build that fails only writes a diagnostic, so the loop and the product package
    // still go ahead.
    for (auto& kind : getBundleKinds())
    {
        // A copy: the build runs tools and queues dialogs, the row must not change under it.
        const auto row = getRow (kind.kind);

        if (row.isSet())
            buildComponentPackage (row.path, stagingPath, row.packageFileName,
                                   kind.installLocation, row.packageId, row.version);
    }

    // On failure an error dialog has been shown and the notarization command keeps its previous
    // text.
    if (! buildProductPackage (stagingPath, destination.getFullPathName()))
        return;

    const auto packagePath = getChildOf (destination, productNameEditor->getText() + ".pkg").getFullPathName();
    const auto command = makeNotarizationCommand (packagePath, keychainProfileEditor->getText());
    notarizationCommandEditor->setText (command, false);
}
