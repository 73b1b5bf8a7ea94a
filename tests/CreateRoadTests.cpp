// The Create road as a whole: the destination chooser, the checks on its
// answer, the staging folder, and the notarization command that a successful
// road leaves in its field.

#include "tests/BuilderTestTools.h"

using namespace builder_testing;

namespace
{
    // Fixture that adds helpers for the destination chooser and the notarization command to
    // RoadTest.
    class CreateRoadTest  : public RoadTest
    {
    protected:
        /** A staging folder as an earlier road left it. */
        juce::File makeEarlierStagingFolder()
        {
            // Makes a component package inside the staging folder, as an earlier road would have
            // left it; tests check that it survives when the road ends early and is gone when the
            // road runs.
            stagingFolder().createDirectory();
            auto earlier = stagingFolder().getChildFile ("Earlier AU v0.9.pkg");
            earlier.replaceWithText ("earlier package");
            return earlier;
        }

        // Three commands joined by " && ", so each runs only when the one before it succeeded; the
        // package path and the profile are in double quotes, and the archive is the package path
        // with ".zip" appended.
        static juce::String expectedCommand (const juce::String& package, const juce::String& profile)
        {
            return "xcrun notarytool submit \"" + package + "\""
                   " --keychain-profile \"" + profile + "\""
                   " --wait"
                   " && "
                   "xcrun stapler staple -v \"" + package + "\""
                   " && "
                   "ditto -c -k -rsrc --sequesterRsrc"
                   " \"" + package + "\""
                   " \"" + package + ".zip\"";
        }

        /** The framework's own chooser dialog, while it is open. */
        static juce::Component* findChooserWindow()
        {
            // Scans every top-level window for the chooser by its title and returns the first one
            // that matches.
            for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
                if (auto* window = juce::TopLevelWindow::getTopLevelWindow (i))
                    if (window->getName() == "Select a folder to save the installer.")
                        return window;

            return nullptr;
        }

        /** Presses the way "Create" does and waits for the chooser dialog to open;
            nullptr when the dialog is a program of its own on this machine.
        */
        juce::Component* openDestinationChooser()
        {
            // Gives the form one filled row, so that a confirmed answer has something to package.
            addBundle (BundleKind::au, "Synth", "com.vostrand.synth", "1.0");
            // The chooser does not open within this call, so the loop below pumps messages for up
            // to 100 rounds until it shows.
            form->createInstaller();

            for (int i = 0; i < 100 && findChooserWindow() == nullptr; ++i)
                testing_helpers::pump (20);

            // nullptr when no window with that title ever appeared.
            return findChooserWindow();
        }

        /** Runs the message loop until the dialog's answer has come through. */
        static void waitForTheAnswer (const DiagnosticCapture& capture)
        {
            // First waits up to 40 rounds for the dialog to close, then up to 40 more until the
            // answer has written a diagnostic line; each loop stops as soon as its condition is
            // met.
            for (int i = 0; i < 40 && findChooserWindow() != nullptr; ++i)
                testing_helpers::pump (25);

            for (int i = 0; i < 40 && capture.lines().empty(); ++i)
                testing_helpers::pump (25);
        }
    };
}

//==============================================================================
TEST_F (CreateRoadTest, CancelledDialogWritesOneLineAndTouchesNothing)
{
    // A filled row, an earlier package and an earlier command: the cancelled road must leave all
    // three as they are.
    addBundle (BundleKind::au, "Synth", "com.vostrand.synth", "1.0");
    auto earlier = makeEarlierStagingFolder();
    probe->notarizationCommandEditor().setText ("earlier command", false);

    // A default-constructed File is passed as the answer of a cancelled dialog.
    EXPECT_EQ (runRoad (juce::File()), Texts { "User cancelled the save dialog." });

    EXPECT_TRUE (tools->calls().empty());
    // The staging folder was not emptied, so no work began.
    EXPECT_EQ (earlier.loadFileAsString(), "earlier package");
    EXPECT_EQ (commandField(), "earlier command");
    EXPECT_TRUE (alertTexts().empty());
}

// Two answers that are not folders: a path that no longer exists and a plain file.
TEST_F (CreateRoadTest, DestinationThatIsNoFolderWritesOneLineAndTouchesNothing)
{
    addBundle (BundleKind::au, "Synth", "com.vostrand.synth", "1.0");
    auto earlier = makeEarlierStagingFolder();
    probe->notarizationCommandEditor().setText ("earlier command", false);

    // Created and then deleted, so the path is well-formed but names nothing.
    auto vanished = scratch.folder.getChildFile ("Vanished");
    vanished.createDirectory();
    vanished.deleteRecursively();

    auto plainFile = scratch.folder.getChildFile ("a file");
    plainFile.replaceWithText ("not a folder");

    // Both answers give the same single line.
    for (auto& chosen : { vanished, plainFile })
        EXPECT_EQ (runRoad (chosen), Texts { "Selected target is not a directory." });

    EXPECT_TRUE (tools->calls().empty());
    EXPECT_EQ (earlier.loadFileAsString(), "earlier package");
    EXPECT_EQ (commandField(), "earlier command");
    // The road does not create a chosen folder that is missing.
    EXPECT_FALSE (vanished.exists());
}

// TMPDIR points below a plain file, so the staging folder cannot be created.
TEST_F (CreateRoadTest, StagingFolderThatCannotBeCreatedEndsTheRoad)
{
    addBundle (BundleKind::au, "Synth", "com.vostrand.synth", "1.0");
    probe->notarizationCommandEditor().setText ("earlier command", false);

    // A temporary directory below a plain file: no folder can be made there.
    auto plainFile = scratch.folder.getChildFile ("plain");
    plainFile.replaceWithText ("x");
    // The previous TMPDIR is kept so it can be put back after the road.
    const juce::String previousTmp (std::getenv ("TMPDIR"));
    setenv ("TMPDIR", plainFile.getChildFile ("tmp").getFullPathName().toRawUTF8(), 1);

    // The staging path is read while TMPDIR is changed, so it lies below the plain file.
    const auto staging = stagingFolder();
    const auto lines = runRoad();

    // Restored before the checks, so later tests get the usual temporary folder.
    setenv ("TMPDIR", previousTmp.toRawUTF8(), 1);

    // Confirms the temporary folder really followed TMPDIR; otherwise the failure line below would
    // prove nothing.
    EXPECT_TRUE (staging.getFullPathName().startsWith (plainFile.getFullPathName()));
    EXPECT_EQ (lines, Texts { "Failed to create directory hierarchy: " + staging.getFullPathName() });
    EXPECT_TRUE (tools->calls().empty());
    EXPECT_EQ (commandField(), "earlier command");
    EXPECT_TRUE (alertTexts().empty());
}

// An immutable earlier package makes emptying the staging folder fail, and the road must stop
// before any tool runs.
TEST_F (CreateRoadTest, StagingFolderThatCannotBeEmptiedEndsTheRoadBeforeAnyTool)
{
    addBundle (BundleKind::au, "Synth", "com.vostrand.synth", "1.0");
    probe->notarizationCommandEditor().setText ("earlier command", false);

    // A component package of an earlier road that nobody can remove.
    ImmutableFile earlier (makeEarlierStagingFolder());

    if (! earlier.isImmutable())
        GTEST_SKIP() << "files cannot be made immutable here (it needs the super-user and ext4 or alike)";

    // The line names the staging folder that could not be emptied.
    EXPECT_EQ (runRoad(), Texts { "Failed to clean up temporary directory: " + stagingFolder().getFullPathName() });
    EXPECT_TRUE (tools->calls().empty());
    EXPECT_EQ (commandField(), "earlier command");
    EXPECT_TRUE (alertTexts().empty());
}

//==============================================================================
TEST_F (CreateRoadTest, SuccessfulRoadPutsTheNotarizationCommandIntoItsField)
{
    probe->keychainProfileEditor().setText ("My Notary Profile", false);
    addBundle (BundleKind::vst3, "Synth", "com.vostrand.synth", "1.0");

    const auto lines = runRoad();

    // "My Great Synth" is the product name put in place by fillTexts; the product package goes
    // into the chosen folder.
    const auto package = destination.getChildFile ("My Great Synth.pkg").getFullPathName();
    EXPECT_EQ (commandField(), expectedCommand (package, "My Notary Profile"));
    // The length adds up piece by piece: each +1 is a closing quote, each +4 is " && ", each 2 is
    // the ' "' before a ditto path, and the final 4 and 1 are ".zip" and its closing quote, so no
    // extra character such as a trailing space can hide in the field.
    EXPECT_EQ (commandField().length(),
               juce::String ("xcrun notarytool submit \"").length() + package.length() + 1
                 + juce::String (" --keychain-profile \"").length() + juce::String ("My Notary Profile").length() + 1
                 + juce::String (" --wait").length() + 4
                 + juce::String ("xcrun stapler staple -v \"").length() + package.length() + 1 + 4
                 + juce::String ("ditto -c -k -rsrc --sequesterRsrc").length()
                 + 2 + package.length() + 1 + 2 + package.length() + 4 + 1);
    // The field holds one line, to be pasted as a single command.
    EXPECT_FALSE (commandField().containsChar ('\n'));

    // Success shows nothing else: the component package line only.
    EXPECT_EQ (lines.size(), 1u);
    EXPECT_TRUE (alertTexts().empty());
    EXPECT_EQ (tools->calls(), Texts ({ "pkgbuild", "productbuild" }));
}

// A second road must replace the staging folder's content and the command left by the first.
TEST_F (CreateRoadTest, TwoRoadsInARowReplaceTheStagingFolderAndTheCommand)
{
    addBundle (BundleKind::au, "Synth", "com.vostrand.synth", "1.0");
    auto earlier = makeEarlierStagingFolder();

    runRoad();
    // The earlier package is gone, so the staging folder is emptied at the start of a road.
    EXPECT_FALSE (earlier.exists()) << "the staging folder is emptied before a road";
    const auto first = commandField();
    EXPECT_TRUE (stagingFolder().getChildFile ("Synth AU v1.0.pkg").existsAsFile());

    // Clears the AU row so the second road has only the VST row.
    form->setAuPath ({});
    addBundle (BundleKind::vst, "Other", "com.vostrand.other", "2.0");
    probe->productNameEditor().setText ("Other Product", false);
    probe->keychainProfileEditor().setText ("second", false);

    runRoad();

    // The second command uses the new product name and profile.
    EXPECT_EQ (commandField(), expectedCommand (destination.getChildFile ("Other Product.pkg").getFullPathName(), "second"));
    EXPECT_NE (commandField(), first);

    // Only the second road's files remain in the staging folder.
    auto staged = listTree (stagingFolder());
    EXPECT_EQ (staged, Texts ({ "Other VST v2.0.pkg", "distribution_pkg.xml" }));
    // The new definition holds no reference to the AU package of the first road.
    EXPECT_FALSE (juce::String (stagingFolder().getChildFile ("distribution_pkg.xml").loadFileAsString()).contains ("pkg.au"));
}

// Spaces in the product name and profile stay inside the quotes of a command that is otherwise
// written out in full here.
TEST_F (CreateRoadTest, NotarizationCommandKeepsSpacesAndRunsAsThreeCommands)
{
    probe->productNameEditor().setText ("My Great Synth", false);
    probe->keychainProfileEditor().setText ("AC notary profile", false);
    addBundle (BundleKind::app, "Synth", "com.vostrand.synth", "1.0");

    runRoad();

    const auto package = destination.getChildFile ("My Great Synth.pkg").getFullPathName();
    EXPECT_EQ (commandField(),
               "xcrun notarytool submit \"" + package + "\" --keychain-profile \"AC notary profile\" --wait"
               " && xcrun stapler staple -v \"" + package + "\""
               " && ditto -c -k -rsrc --sequesterRsrc \"" + package + "\" \"" + package + ".zip\"");
}

// Values with quotes, $(…), backticks, backslashes and ${PATH} must reach both tools literally,
// and the command field must then run in a real shell without executing any of them.
TEST_F (CreateRoadTest, HostileValuesReachTheToolsLiterallyAndTheCommandRunsNothing)
{
    const juce::String team ("Jane \"Q\" $(touch hacked) `touch hacked` \\");
    const juce::String product ("Synth $(touch hacked) \"pro\" `touch hacked` \\ $HOME");
    const juce::String profile ("prof\"ile $(touch hacked) `touch hacked` \\ ${PATH}");
    const juce::String id ("com.$(touch hacked).`touch hacked`");
    const juce::String version ("1.0\"$(touch hacked)\\");

    probe->teamEditor().setText (team, false);
    probe->productNameEditor().setText (product, false);
    probe->keychainProfileEditor().setText (profile, false);
    addBundle (BundleKind::app, "Synth", id, version);

    runRoad();

    // The marker would appear in the test's own working folder.
    const auto marker = juce::File::getCurrentWorkingDirectory().getChildFile ("hacked");
    EXPECT_FALSE (marker.exists()) << "a value ran as a command";

    EXPECT_EQ (tools->option ("pkgbuild", 1, "--identifier"), id + ".pkg.app");
    EXPECT_EQ (tools->option ("pkgbuild", 1, "--version"), version);
    EXPECT_EQ (tools->option ("pkgbuild", 1, "--sign"), "Developer ID Installer: " + team);
    // Both tools get the same sign text.
    EXPECT_EQ (tools->option ("productbuild", 1, "--sign"), "Developer ID Installer: " + team);

    // The product package goes to the chosen folder under the product name with ".pkg" appended;
    // the recording productbuild wrote it there.
    const auto package = destination.getChildFile (product + ".pkg").getFullPathName();
    EXPECT_EQ (tools->option ("productbuild", 1, "--output"), package);
    EXPECT_TRUE (juce::File (package).existsAsFile());

    // The command, pasted into a shell where xcrun and ditto only record what they get.
    auto record = scratch.folder.getChildFile ("notarization-record");
    // Ends each shell function: its record goes to the file, "; }" closes the body, and the
    // newline separates the definitions.
    const auto to = " >> '" + record.getFullPathName() + "'; }\n";
    juce::ChildProcess shell;
    // The functions defined ahead of the command take the place of xcrun and ditto in that shell;
    // each writes its name and arguments NUL-terminated into the record.
    ASSERT_TRUE (shell.start (juce::StringArray { "/bin/sh", "-c",
                                                  "xcrun() { printf '%s\\0' xcrun \"$@\"" + to
                                                  + "ditto() { printf '%s\\0' ditto \"$@\"" + to
                                                  + commandField() }));
    // Waits at most 10000 ms for the shell.
    shell.waitForProcessToFinish (10000);

    // All three commands ran, since each function returns printf's success, and every value
    // arrived as exactly one argument.
    EXPECT_EQ (readNulSeparated (record),
               Texts ({ "xcrun", "notarytool", "submit", package, "--keychain-profile", profile, "--wait",
                                    "xcrun", "stapler", "staple", "-v", package,
                                    "ditto", "-c", "-k", "-rsrc", "--sequesterRsrc", package, package + ".zip" }));
    EXPECT_FALSE (marker.exists()) << "the notarization command ran a value";
}

// TMPDIR gets a space, single quotes and "$x", so the payload root and definition paths contain
// all three.
TEST_F (CreateRoadTest, PathsWithSpacesAndQuotesInTheTemporaryFolderStayOneArgument)
{
    // The payload root and the definition go onto the command lines unquoted when
    // they are plain; a temporary folder with a space or a quote must not split them.
    auto odd = scratch.folder.getChildFile ("tmp dir 'q' $x");
    ASSERT_TRUE (odd.createDirectory().wasOk());
    const juce::String previousTmp (std::getenv ("TMPDIR"));
    setenv ("TMPDIR", odd.getFullPathName().toRawUTF8(), 1);

    addBundle (BundleKind::vst, "Synth", "com.vostrand.synth", "1.0");
    runRoad();

    setenv ("TMPDIR", previousTmp.toRawUTF8(), 1);

    const auto base = odd;
    ASSERT_EQ (tools->count ("pkgbuild"), 1);
    // The paths start below the odd folder and end with the fixed names, so they arrived whole.
    EXPECT_TRUE (tools->option ("pkgbuild", 1, "--root").startsWith (base.getFullPathName()));
    EXPECT_TRUE (tools->option ("pkgbuild", 1, "--root").endsWith ("/createPkgTemp"));
    EXPECT_TRUE (tools->option ("productbuild", 1, "--distribution").endsWith ("/createInstallerTemp/distribution_pkg.xml"));
    EXPECT_TRUE (tools->option ("productbuild", 1, "--distribution").startsWith (base.getFullPathName()));
    // The recording scripts found the root and the definition, which they could only do from
    // unsplit paths.
    EXPECT_TRUE (tools->payload (1).getChildFile ("Library/Audio/Plug-Ins/VST/Synth.vst/Contents/Info.plist").existsAsFile());
    EXPECT_TRUE (tools->distribution (1).existsAsFile());
    EXPECT_TRUE (commandField().isNotEmpty());
}

// A product name and a bundle name that begin with "~" after "./" must not turn into paths under a
// home folder.
TEST_F (CreateRoadTest, NamesBeginningWithATildeStayInsideTheirFolders)
{
    // The framework reads a name beginning with "~" as a path from a home folder.
    probe->productNameEditor().setText ("~Synth", false);
    probe->keychainProfileEditor().setText ("profile", false);
    // getChildFile resolves "./" to the bundles folder itself, so the bundle is "~Fx.vst3" and its
    // name is read as "~Fx".
    addBundle (BundleKind::vst3, "./~Fx", "com.vostrand.fx", "1");

    const auto lines = runRoad();

    // The expected paths are joined with "/" by hand, so they do not depend on the framework's own
    // path parsing.
    const auto componentPackage = stagingFolder().getFullPathName() + "/~Fx VST3 v1.pkg";
    const auto package = destination.getFullPathName() + "/~Synth.pkg";

    EXPECT_EQ (lines, Texts { "Installer created successfully: " + componentPackage });
    // The last pkgbuild argument is the output path.
    EXPECT_EQ (tools->arguments ("pkgbuild", 1).back(), componentPackage);
    EXPECT_TRUE (tools->payload (1).getChildFile ("Library/Audio/Plug-Ins/VST3/./~Fx.vst3/Contents/Info.plist").existsAsFile());
    // Case-sensitive sort puts "~" after "d".
    EXPECT_EQ (tools->stagingListing (1), Texts ({ "distribution_pkg.xml", "~Fx VST3 v1.pkg" }));
    EXPECT_EQ (tools->option ("productbuild", 1, "--output"), package);
    EXPECT_EQ (commandField(), expectedCommand (package, "profile"));
}

//==============================================================================
TEST_F (CreateRoadTest, ChooserAsksForAFolderAndItsAnswerRunsTheRoadWithTheValuesOfThatMoment)
{
    // Opens the real chooser through createInstaller.
    auto* window = openDestinationChooser();

    if (window == nullptr)
        GTEST_SKIP() << "the chooser is a separate program (zenity or kdialog) on this machine";

    // The values are read when the answer comes, not when Create was pressed.
    probe->productNameEditor().setText ("Renamed Synth", false);

    // Depth-first search over the window's children for the file browser; std::function lets the
    // lambda call itself.
    std::function<juce::FileBrowserComponent* (juce::Component&)> findBrowser = [&] (juce::Component& c)
        -> juce::FileBrowserComponent*
    {
        if (auto* b = dynamic_cast<juce::FileBrowserComponent*> (&c))
            return b;

        for (auto* child : c.getChildren())
            if (auto* b = findBrowser (*child))
                return b;

        return nullptr;
    };

    auto* browser = findBrowser (*window);
    ASSERT_NE (browser, nullptr);
    // A folder chooser, not a save dialog.
    EXPECT_FALSE (browser->isSaveMode());

    // Pick the destination folder itself, as a user does by opening it and pressing "Open".
    browser->setRoot (destination);
    // With an empty file name, the answer is the root folder itself.
    browser->setFileName ({});
    testing_helpers::pump (50);

    // Capture begins before the answer, so its line is caught.
    DiagnosticCapture capture;
    // Result 1 confirms the dialog; the cancel test uses 0.
    window->exitModalState (1);
    waitForTheAnswer (capture);

    EXPECT_EQ (tools->calls(), Texts ({ "pkgbuild", "productbuild" }));
    // The output uses the name typed after Create was pressed.
    EXPECT_EQ (tools->option ("productbuild", 1, "--output"),
               destination.getChildFile ("Renamed Synth.pkg").getFullPathName());
    EXPECT_EQ (capture.lines().size(), 1u);
}

TEST_F (CreateRoadTest, CancelledChooserWritesTheCancelLine)
{
    auto* window = openDestinationChooser();

    if (window == nullptr)
        GTEST_SKIP() << "the chooser is a separate program (zenity or kdialog) on this machine";

    // Capture begins before the dialog is dismissed with result 0.
    DiagnosticCapture capture;
    window->exitModalState (0);
    waitForTheAnswer (capture);

    EXPECT_EQ (capture.lines(), Texts { "User cancelled the save dialog." });
    EXPECT_TRUE (tools->calls().empty());
}

// Destroying the form while its chooser is open must close the chooser and let no answer run.
TEST_F (CreateRoadTest, ChooserOpenWhenTheFormGoesClosesWithItAndDoesNothing)
{
    auto* window = openDestinationChooser();

    if (window == nullptr)
        GTEST_SKIP() << "the chooser is a separate program (zenity or kdialog) on this machine";

    DiagnosticCapture capture;
    // The probe goes first, since it refers to the form.
    probe = nullptr;
    form = nullptr;

    EXPECT_EQ (findChooserWindow(), nullptr);
    // Pumps so any pending answer would arrive; none may write a line or run a tool.
    testing_helpers::pump (100);

    EXPECT_TRUE (capture.lines().empty());
    EXPECT_TRUE (tools->calls().empty());
}

//==============================================================================
namespace
{
    /** Puts the project's own stand-in tools first on the PATH; false when they are not built. */
    bool useProjectsStandInTools (const RecordingTools& tools)
    {
        // The project's own tools folder, given at build time.
        const juce::File toolsFolder (QUILLMERE_TOOLS_DIR);

        // Both tools must be built, or the caller skips.
        if (! toolsFolder.getChildFile ("pkgbuild").existsAsFile()
            || ! toolsFolder.getChildFile ("productbuild").existsAsFile())
            return false;

        // The folder goes before the PATH saved before the recording bin was added, so the
        // recording tools are no longer found; RecordingTools restores that PATH when destroyed.
        setenv ("PATH", (toolsFolder.getFullPathName() + ":" + tools.previousPath).toRawUTF8(), 1);
        return true;
    }
}

// With the project's tools, a missing component package makes productbuild fail, and the road must
// report it and keep the earlier command.
TEST_F (CreateRoadTest, RoadWithTheProjectsOwnStandInToolsFailsWithTheDialog)
{
    if (! useProjectsStandInTools (*tools))
        GTEST_SKIP() << "the stand-in packaging tools are not built";

    probe->notarizationCommandEditor().setText ("earlier command", false);

    // A component package that is missing: its bundle went away after it was chosen.
    addBundle (BundleKind::au, "Synth", "com.vostrand.synth", "1.0");
    // The VST3 bundle is deleted just after the form took it.
    addBundle (BundleKind::vst3, "Synth", "com.vostrand.synth", "1.0").deleteRecursively();

    auto lines = runRoad();

    EXPECT_EQ (lines, Texts ({ "Installer created successfully: "
                                 + stagingFolder().getChildFile ("Synth AU v1.0.pkg").getFullPathName() }));
    // Two dialogs: the failed copy, then the failed product package with its result code.
    EXPECT_EQ (alertTexts(), Texts ({ "(warning) Error: Failed to copy application to temporary directory.",
                                      "(warning) Error: Failed to create product package. (result code = 256)" }));
    // No product package was made, and the command field keeps its earlier text.
    EXPECT_FALSE (destination.getChildFile ("My Great Synth.pkg").exists());
    EXPECT_EQ (commandField(), "earlier command");
    testing_helpers::closeAllDialogs();

    // A definition that is not well-formed: a product name with a character XML cannot hold.
    form->setVst3Path ({});
    // Character code 1 is not allowed in XML 1.0, so the definition holding this name is not
    // well-formed.
    probe->productNameEditor().setText (juce::String ("Synth") + juce::String::charToString (1), false);
    lines = runRoad();

    // This time only the product package fails; the command still stays unchanged.
    EXPECT_EQ (alertTexts(), Texts ({ "(warning) Error: Failed to create product package. (result code = 256)" }));
    EXPECT_EQ (commandField(), "earlier command");
}

// A successful road with the project's own tools, from component packages to the notarization
// command.
TEST_F (CreateRoadTest, RoadWithTheProjectsOwnStandInTools)
{
    if (! useProjectsStandInTools (*tools))
        GTEST_SKIP() << "the stand-in packaging tools are not built";

    addBundle (BundleKind::app, "Synth", "com.vostrand.synth", "1.0");
    addBundle (BundleKind::vst3, "Synth", "com.vostrand.synth", "1.0");

    const auto lines = runRoad();

    EXPECT_EQ (lines, Texts ({
        "Installer created successfully: " + stagingFolder().getChildFile ("Synth App v1.0.pkg").getFullPathName(),
        "Installer created successfully: " + stagingFolder().getChildFile ("Synth VST3 v1.0.pkg").getFullPathName() }));
    EXPECT_TRUE (stagingFolder().getChildFile ("Synth App v1.0.pkg").existsAsFile());
    EXPECT_TRUE (destination.getChildFile ("My Great Synth.pkg").existsAsFile());
    EXPECT_TRUE (alertTexts().empty());
    // "notary" is the keychain profile put in place by fillTexts.
    EXPECT_EQ (commandField(), expectedCommand (destination.getChildFile ("My Great Synth.pkg").getFullPathName(), "notary"));
}
