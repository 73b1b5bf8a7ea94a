// One component package per filled bundle row: what pkgbuild is given, what the
// payload tree looks like when it runs, and what the user is told.

#include "tests/BuilderTestTools.h"
#include "tests/PermissionOverride.h"

#include <sys/stat.h>

using namespace builder_testing;

namespace
{
    // Fixture with nothing of its own: each test gets the RoadTest set-up, meaning a fresh scratch
    // folder, recording pkgbuild and productbuild first on the PATH, a working folder of its own
    // and a form whose texts are already filled.
    class ComponentPackageTest  : public RoadTest {};

    // Builds the argument list that the recording pkgbuild should have stored, in the exact order,
    // since Texts compare element by element; the sign value is the team text prefixed with
    // "Developer ID Installer: " and kept exactly as typed, surrounding spaces included.
    Texts expectedPkgbuildArguments (const juce::String& id, const juce::String& version,
                                                 const juce::String& team, const juce::String& packageFileName)
    {
        // "--timestamp" takes no value, so the component package path is the last argument, and
        // the recording script writes its output file to that last argument.
        return { "--root", payloadRoot().getFullPathName(),
                 "--identifier", id,
                 "--version", version,
                 "--sign", "Developer ID Installer: " + team,
                 "--timestamp", stagingFolder().getChildFile (packageFileName).getFullPathName() };
    }
}

//==============================================================================
TEST_F (ComponentPackageTest, OneRowGivesOnePkgbuildRunWithItsRowValues)
{
    // The team value expected below is not set here: it comes from probe->fillTexts() in SetUp.
    addBundle (BundleKind::vst3, "Synth", "com.vostrand.synth", "1.2.0");

    // runRoad calls destinationChosen directly, so no chooser dialog opens, and it returns the
    // lines written to std::cerr during the road.
    const auto lines = runRoad();

    // One filled row gives exactly one pkgbuild run, followed by the single productbuild run.
    EXPECT_EQ (tools->calls(), Texts ({ "pkgbuild", "productbuild" }));
    // The identifier is the bundle identifier with ".pkg." and the kind appended ("com…synth"
    // becomes "com…synth.pkg.vst3"), and the file name is "<name> <KIND> v<version>.pkg", here
    // "Synth VST3 v1.2.0.pkg".
    EXPECT_EQ (tools->arguments ("pkgbuild", 1),
               expectedPkgbuildArguments ("com.vostrand.synth.pkg.vst3", "1.2.0", "Jane Doe (ABCDE12345)",
                                          "Synth VST3 v1.2.0.pkg"));

    // The bundle alone, at its install location below the payload root.
    EXPECT_EQ (listTree (tools->payload (1)),
               Texts ({ "Library/", "Library/Audio/", "Library/Audio/Plug-Ins/",
                                    "Library/Audio/Plug-Ins/VST3/", "Library/Audio/Plug-Ins/VST3/Synth.vst3/",
                                    "Library/Audio/Plug-Ins/VST3/Synth.vst3/Contents/",
                                    "Library/Audio/Plug-Ins/VST3/Synth.vst3/Contents/Info.plist",
                                    "Library/Audio/Plug-Ins/VST3/Synth.vst3/Contents/MacOS/",
                                    "Library/Audio/Plug-Ins/VST3/Synth.vst3/Contents/MacOS/binary" }));
    // Checking the binary's text, and not only the names in the tree, shows that the bundle's
    // files were copied with their content.
    EXPECT_EQ (tools->payload (1).getChildFile ("Library/Audio/Plug-Ins/VST3/Synth.vst3/Contents/MacOS/binary")
                                 .loadFileAsString(), "binary of Synth.vst3");

    // The file exists because the recording pkgbuild writes "component package" to its last
    // argument whenever its status is 0.
    const auto package = stagingFolder().getChildFile ("Synth VST3 v1.2.0.pkg");
    EXPECT_TRUE (package.existsAsFile());
    EXPECT_EQ (lines, Texts { "Installer created successfully: " + package.getFullPathName() });
    // The payload root must be gone after the run, so a later row or road cannot package what this
    // one staged.
    EXPECT_FALSE (payloadRoot().exists()) << "the payload root is removed after pkgbuild";
    EXPECT_TRUE (alertTexts().empty());
}

// Rows filled as VST, App, VST3, AU; the expected table below is in App, AU, VST3, VST order,
// which is the order the pkgbuild runs must follow.
TEST_F (ComponentPackageTest, EveryKindIsStagedAtItsInstallLocationUnderItsOwnPackageId)
{
    // Filled in an order unlike the kind order.
    addBundle (BundleKind::vst, "Synth", "com.vostrand.synth.vst", "1.0.4");
    addBundle (BundleKind::app, "Synth", "com.vostrand.synth.app", "1.0.1");
    addBundle (BundleKind::vst3, "Synth", "com.vostrand.synth.vst3", "1.0.3");
    addBundle (BundleKind::au, "Synth", "com.vostrand.synth.au", "1.0.2");

    const auto lines = runRoad();

    // Four filled rows give four pkgbuild runs and then one productbuild run.
    EXPECT_EQ (tools->calls(), Texts ({ "pkgbuild", "pkgbuild", "pkgbuild", "pkgbuild", "productbuild" }));

    // One entry per pkgbuild run, in run order; "staged" is the bundle's path below the payload
    // root.
    struct Expected { const char* id; const char* version; const char* file; const char* staged; };
    // The suffix is appended even when the identifier already ends in the kind, so "com…synth.app"
    // becomes "com…synth.app.pkg.app".
    const Expected expected[] =
    {
        { "com.vostrand.synth.app.pkg.app",   "1.0.1", "Synth App v1.0.1.pkg",  "Applications/Synth.app" },
        { "com.vostrand.synth.au.pkg.au",     "1.0.2", "Synth AU v1.0.2.pkg",   "Library/Audio/Plug-Ins/Components/Synth.component" },
        { "com.vostrand.synth.vst3.pkg.vst3", "1.0.3", "Synth VST3 v1.0.3.pkg", "Library/Audio/Plug-Ins/VST3/Synth.vst3" },
        { "com.vostrand.synth.vst.pkg.vst",   "1.0.4", "Synth VST v1.0.4.pkg",  "Library/Audio/Plug-Ins/VST/Synth.vst" }
    };

    // The success lines are expected in the same order as the pkgbuild runs.
    Texts expectedLines;

    // Index i matches the (i + 1)-th pkgbuild call, because the recording script's per-tool
    // counter starts at 1.
    for (int i = 0; i < 4; ++i)
    {
        const auto& e = expected[i];
        // Labels any failure in this loop with the package file name.
        SCOPED_TRACE (e.file);

        EXPECT_EQ (tools->arguments ("pkgbuild", i + 1),
                   expectedPkgbuildArguments (e.id, e.version, "Jane Doe (ABCDE12345)", e.file));

        // Each run saw only its own bundle: the payload root was emptied before each copy.
        Texts files;

        // Folders are left out so that only files are compared; a bundle left from an earlier row
        // would show up here as extra files.
        for (auto& f : listTree (tools->payload (i + 1)))
            if (! f.endsWith ("/"))
                files.push_back (f);

        // Exactly the two files of this row's bundle, at its own install location.
        EXPECT_EQ (files, Texts ({ juce::String (e.staged) + "/Contents/Info.plist",
                                       juce::String (e.staged) + "/Contents/MacOS/binary" }));

        expectedLines.push_back ("Installer created successfully: "
                           + stagingFolder().getChildFile (e.file).getFullPathName());
    }

    EXPECT_EQ (lines, expectedLines);
    // The listing is sorted case-sensitively: "Synth AU" comes before "Synth App" because 'U'
    // sorts before 'p', "Synth VST v" comes before "Synth VST3" because a space sorts before '3',
    // and the lowercase "distribution_pkg.xml" comes last.
    EXPECT_EQ (tools->stagingListing (1),
               Texts ({ "Synth AU v1.0.2.pkg", "Synth App v1.0.1.pkg", "Synth VST v1.0.4.pkg",
                                    "Synth VST3 v1.0.3.pkg", "distribution_pkg.xml" }));
}

// The team text with surrounding spaces, an identifier with a space and a version with spaces must
// each reach pkgbuild as one argument; the script stores arguments NUL-terminated, so a split
// would show as extra elements.
TEST_F (ComponentPackageTest, ValuesWithSpacesStayOneArgument)
{
    // false means no change message is sent for this edit.
    probe->teamEditor().setText ("  Jane Doe (ABCDE12345)  ", false);
    addBundle (BundleKind::au, "My Great Synth", "com.vostrand.my synth", "1.0 beta 2");

    runRoad();

    EXPECT_EQ (tools->arguments ("pkgbuild", 1),
               expectedPkgbuildArguments ("com.vostrand.my synth.pkg.au", "1.0 beta 2", "  Jane Doe (ABCDE12345)  ",
                                          "My Great Synth AU v1.0 beta 2.pkg"));
    // The bundle keeps its spaced name under its install location.
    EXPECT_TRUE (tools->payload (1).getChildFile ("Library/Audio/Plug-Ins/Components/My Great Synth.component")
                                   .isDirectory());
}

// The values carry $(…), backticks, quotes and backslashes; if any went through a shell, "touch
// hacked" would create a file in the test's working folder.
TEST_F (ComponentPackageTest, HostileValuesReachPkgbuildLiterallyAndRunNothing)
{
    const juce::String team ("Jane \"$(touch hacked)\" `touch hacked` \\ $HOME");
    const juce::String id ("com.vostrand.$(touch hacked).\"q\"");
    const juce::String version ("1.0`touch hacked`\\");

    probe->teamEditor().setText (team, false);
    // The bundle name carries $(…) too, so the package file name and the staged folder must hold
    // it literally.
    addBundle (BundleKind::vst, "Synth $(touch hacked)", id, version);

    const auto lines = runRoad();

    // The version goes into the file name verbatim, backtick and trailing backslash included.
    const auto fileName = "Synth $(touch hacked) VST v" + version + ".pkg";
    EXPECT_EQ (tools->arguments ("pkgbuild", 1), expectedPkgbuildArguments (id + ".pkg.vst", version, team, fileName));
    EXPECT_TRUE (tools->payload (1).getChildFile ("Library/Audio/Plug-Ins/VST/Synth $(touch hacked).vst").isDirectory());
    EXPECT_EQ (lines[0], "Installer created successfully: " + stagingFolder().getChildFile (fileName).getFullPathName());
    // The current folder is the WorkingFolder set in SetUp, where an executed "touch hacked" would
    // have left its file.
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("hacked").exists()) << "a value ran as a command";
}

//==============================================================================
TEST_F (ComponentPackageTest, BundleDeletedAfterItWasChosenIsReportedAndTheRoadGoesOn)
{
    // Three rows with the same identifier and version; two of the bundles are deleted after the
    // form has taken their paths.
    auto au = addBundle (BundleKind::au, "Synth", "com.vostrand.synth", "2.0");
    addBundle (BundleKind::vst3, "Synth", "com.vostrand.synth", "2.0");
    auto vst = addBundle (BundleKind::vst, "Synth", "com.vostrand.synth", "2.0");

    // The form still holds these paths, so the road tries to copy bundles that no longer exist.
    au.deleteRecursively();
    vst.deleteRecursively();

    const auto lines = runRoad();

    // Only VST3 reached pkgbuild; the product package was still built.
    EXPECT_EQ (tools->calls(), Texts ({ "pkgbuild", "productbuild" }));
    // The only pkgbuild call carries the VST3 identifier, so neither failed row reached pkgbuild.
    EXPECT_EQ (tools->option ("pkgbuild", 1, "--identifier"), "com.vostrand.synth.pkg.vst3");
    EXPECT_EQ (lines, Texts { "Installer created successfully: "
                                + stagingFolder().getChildFile ("Synth VST3 v2.0.pkg").getFullPathName() });
    // One warning dialog per missing bundle; the text is the same whatever the kind of bundle.
    EXPECT_EQ (alertTexts(), Texts ({ "(warning) Error: Failed to copy application to temporary directory.",
                                                  "(warning) Error: Failed to copy application to temporary directory." }));

    // The last failed copy left the payload root with its empty install folder.
    EXPECT_EQ (listTree (payloadRoot()),
               Texts ({ "Library/", "Library/Audio/", "Library/Audio/Plug-Ins/", "Library/Audio/Plug-Ins/VST/" }));
    // productbuild still succeeded, so the road counts as successful and fills the notarization
    // command field.
    EXPECT_TRUE (commandField().isNotEmpty());
}

// A leftover tree under the payload root from an earlier run must be gone before the AU bundle is
// staged, or it would be packaged as well.
TEST_F (ComponentPackageTest, LeftoverPayloadRootIsRemovedBeforeStaging)
{
    // createDirectory makes the whole chain down to Contents.
    auto stray = payloadRoot().getChildFile ("Applications/Old.app/Contents");
    ASSERT_TRUE (stray.createDirectory().wasOk());
    stray.getChildFile ("Info.plist").replaceWithText ("old");

    addBundle (BundleKind::au, "Synth", "com.vostrand.synth", "1.0");
    runRoad();

    // The AU payload lacks the leftover Applications folder but holds its own bundle.
    auto files = listTree (tools->payload (1));
    EXPECT_FALSE (contains (files, "Applications/"));
    EXPECT_TRUE (contains (files, "Library/Audio/Plug-Ins/Components/Synth.component/Contents/Info.plist"));
}

TEST_F (ComponentPackageTest, FailingPkgbuildIsReportedAfterTheCleanUp)
{
    // Each pkgbuild run exits with status 1, and on a nonzero status the recording script writes
    // no output file.
    tools->setStatus ("pkgbuild", 1);
    addBundle (BundleKind::app, "Synth", "com.vostrand.synth", "1.0");
    addBundle (BundleKind::au, "Synth", "com.vostrand.synth", "1.0");

    const auto lines = runRoad();

    // One failure line per row and no success line; the payload root is still removed after each
    // failed run.
    EXPECT_EQ (lines, Texts ({ "Failed to create installer package.", "Failed to create installer package." }));
    EXPECT_FALSE (payloadRoot().exists());
    // productbuild still runs after both component packages failed.
    EXPECT_EQ (tools->calls(), Texts ({ "pkgbuild", "pkgbuild", "productbuild" }));
    // A failed component package is reported only as a diagnostic line.
    EXPECT_TRUE (alertTexts().empty()) << "no dialog for a failed component package";
}

// The pkgbuild script is rewritten so that, before it exits, it sets the folder holding the
// payload root to mode 500: read and search only, so no entry in it can be removed or renamed.
TEST_F (ComponentPackageTest, PayloadRootThatCannotBeRemovedGivesTheWarningBeforeTheOutcome)
{
    // pkgbuild takes away the right to remove entries from the folder around the payload root.
    auto script = tools->binFolder.getChildFile ("pkgbuild");
    // Only the closing "exit \"$status\"" line is replaced, so recording and output stay as
    // before.
    auto text = script.loadFileAsString();
    text = text.replace ("exit \"$status\"", "chmod 500 \"$(dirname \"$root\")\"\nexit \"$status\"");
    script.replaceWithText (text, false, false, "\n");
    // The execute permission is set again after the script is rewritten.
    script.setExecutePermission (true);

    addBundle (BundleKind::vst, "Synth", "com.vostrand.synth", "1.0");
    Texts lines;

    {
        // The road runs only inside this scope; the folder's mode is restored after it, once the
        // scope has ended.
        testing_helpers::WithoutPermissionOverride asAnOrdinaryUser;
        lines = runRoad();
    }

    ::chmod (payloadRoot().getParentDirectory().getFullPathName().toRawUTF8(), 0700);

    // The clean-up warning comes before the success line, so clean-up after pkgbuild happens
    // before its result is reported, and the root that could not be removed is still there.
    EXPECT_EQ (lines, Texts ({ "Warning: Failed to clean up temporary directory.",
                               "Installer created successfully: "
                                 + stagingFolder().getChildFile ("Synth VST v1.0.pkg").getFullPathName() }));
    EXPECT_TRUE (payloadRoot().exists());
}

// The AU bundle gets read-only folders (mode 0555); since the payload copy keeps modes, the staged
// copy is read-only as well, and removing it before the VST3 row must still succeed.
TEST_F (ComponentPackageTest, ABundleWithReadOnlyFoldersIsRemovedBeforeTheNextRow)
{
    auto au = addBundle (BundleKind::au, "Synth", "com.vostrand.synth.au", "1.0");
    addBundle (BundleKind::vst3, "Synth", "com.vostrand.synth.vst3", "1.0");

    // Contents/Resources with a file inside, so the locked folder is not empty.
    auto locked = au.getChildFile ("Contents/Resources");
    locked.createDirectory();
    locked.getChildFile ("preset.xml").replaceWithText ("<preset/>");
    ::chmod (locked.getFullPathName().toRawUTF8(), 0555);
    ::chmod (au.getChildFile ("Contents").getFullPathName().toRawUTF8(), 0555);

    Texts lines;

    {
        testing_helpers::WithoutPermissionOverride asAnOrdinaryUser;
        lines = runRoad();
    }

    ::chmod (au.getChildFile ("Contents").getFullPathName().toRawUTF8(), 0755);
    ::chmod (locked.getFullPathName().toRawUTF8(), 0755);

    // Both rows succeeded despite the read-only folders.
    ASSERT_EQ (lines.size(), 2u);
    EXPECT_TRUE (lines[0].startsWith ("Installer created successfully: "));
    EXPECT_TRUE (lines[1].startsWith ("Installer created successfully: "));

    // The AU bundle arrived whole, and was gone before the VST3 bundle was staged.
    EXPECT_TRUE (contains (listTree (tools->payload (1)),
                           "Library/Audio/Plug-Ins/Components/Synth.component/Contents/Resources/preset.xml"));
    // The second pkgbuild run saw no Components folder, so the AU copy was removed before the VST3
    // bundle was staged.
    EXPECT_FALSE (contains (listTree (tools->payload (2)), "Library/Audio/Plug-Ins/Components/"));
    EXPECT_FALSE (payloadRoot().exists());
}

// Appended to the staging folder, "Synth AU v1.0/../../../escaped.pkg" resolves to the staging
// folder's grandparent: the first ".." undoes "Synth AU v1.0", and the next two climb two levels.
TEST_F (ComponentPackageTest, AVersionThatWouldLeaveTheStagingFolderBuildsNothing)
{
    // A bundle's version string with path separators in it.
    addBundle (BundleKind::au, "Synth", "com.vostrand.synth", "1.0/../../../escaped");
    addBundle (BundleKind::vst3, "Synth", "com.vostrand.synth", "1.0");

    // Expected: one failure line for the AU row, then success for VST3.
    const auto lines = runRoad();

    EXPECT_EQ (lines, Texts ({ "Failed to create installer package.",
                               "Installer created successfully: "
                                 + stagingFolder().getChildFile ("Synth VST3 v1.0.pkg").getFullPathName() }));
    // Only one pkgbuild run happened.
    EXPECT_EQ (tools->calls(), Texts ({ "pkgbuild", "productbuild" }));
    // The single run carried version 1.0, so the row with the bad version never reached pkgbuild.
    EXPECT_EQ (tools->option ("pkgbuild", 1, "--version"), "1.0");
    // No file named "escaped…" appeared in the folder that the traced path above resolves to.
    EXPECT_EQ (stagingFolder().getParentDirectory().getParentDirectory()
                 .findChildFiles (juce::File::findFiles, false, "escaped*").size(), 0);
}

//==============================================================================
TEST_F (ComponentPackageTest, InstallFoldersAreOpenToAllWhateverTheUmaskAndTheBundleKeepsItsModes)
{
    // With umask 077, new folders would get mode 0700; the test expects 0755 for the install
    // folders anyway.
    addBundle (BundleKind::app, "Synth", "com.vostrand.synth.app", "1.0");
    auto vst3 = addBundle (BundleKind::vst3, "Synth", "com.vostrand.synth.vst3", "1.0");
    ::chmod (vst3.getChildFile ("Contents/MacOS").getFullPathName().toRawUTF8(), 0750);
    ::chmod (vst3.getChildFile ("Contents/Info.plist").getFullPathName().toRawUTF8(), 0604);

    // Returns the permission bits, including setuid, setgid and sticky (mask 07777), read with
    // lstat so a link is not followed; -1 when the file cannot be read.
    const auto modeOf = [] (const juce::File& f)
    {
        struct stat info;
        return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
    };

    // umask returns the old mask, which is restored straight after the road so later tests keep
    // it.
    const auto previousUmask = ::umask (077);
    runRoad();
    ::umask (previousUmask);

    ASSERT_EQ (tools->count ("pkgbuild"), 2);

    // The first run is the App row, whose install folder is Applications.
    EXPECT_EQ (modeOf (tools->payload (1).getChildFile ("Applications")), 0755);

    // Every folder of the Library chain above the VST3 bundle must be 0755.
    for (auto& folder : { "Library", "Library/Audio", "Library/Audio/Plug-Ins", "Library/Audio/Plug-Ins/VST3" })
        EXPECT_EQ (modeOf (tools->payload (2).getChildFile (folder)), 0755) << folder;

    const auto staged = tools->payload (2).getChildFile ("Library/Audio/Plug-Ins/VST3/Synth.vst3");

    // "" stands for the bundle folder itself; each staged item must have the mode of its source,
    // so the 0750 and 0604 set above must survive the copy.
    for (auto& item : { "", "Contents", "Contents/Info.plist", "Contents/MacOS", "Contents/MacOS/binary" })
        EXPECT_EQ (modeOf (staged.getChildFile (item)), modeOf (vst3.getChildFile (item))) << "'" << item << "'";
}

// Needs the immutable attribute; on machines where it cannot be set, the test is skipped.
TEST_F (ComponentPackageTest, LeftoverThatResistsRemovalIsNeverPackaged)
{
    {
        // A throwaway probe file: the temporary ImmutableFile clears the flag again at the end of
        // the condition.
        const auto probeFile = scratch.folder.getChildFile ("probe");
        probeFile.replaceWithText ("x");

        if (! ImmutableFile (probeFile).isImmutable())
            GTEST_SKIP() << "files cannot be made immutable here (it needs the super-user and ext4 or alike)";
    }

    // While the first pkgbuild runs, someone leaves a file in the payload root that nobody can remove.
    auto script = tools->binFolder.getChildFile ("pkgbuild");
    // Only the first pkgbuild run (n = 1) plants Planted/leftover in the payload root and makes it
    // immutable; later runs leave the root alone.
    script.replaceWithText (script.loadFileAsString().replace ("exit \"$status\"",
                                "if [ \"$n\" = 1 ]; then mkdir \"$root/Planted\"; echo x > \"$root/Planted/leftover\";"
                                " chattr +i \"$root/Planted/leftover\"; fi\nexit \"$status\""),
                            false, false, "\n");
    script.setExecutePermission (true);

    addBundle (BundleKind::au, "Synth", "com.vostrand.synth.au", "1.0");
    addBundle (BundleKind::vst3, "Synth", "com.vostrand.synth.vst3", "1.0");

    auto lines = runRoad();
    // Wrapping the planted file means its flag is cleared at the end of the test, even when an
    // ASSERT ends it early.
    ImmutableFile planted (payloadRoot().getChildFile ("Planted/leftover"));
    ASSERT_TRUE (planted.file.existsAsFile());

    // The package built beside it is not vouched for, and the next bundle is not staged on top of it.
    EXPECT_EQ (lines, Texts ({ "Warning: Failed to clean up temporary directory.", "Failed to create installer package." }));
    // A single pkgbuild run: the failed clean-up after the AU row stops the remaining rows.
    EXPECT_EQ (tools->calls(), Texts ({ "pkgbuild", "productbuild" }));
    // When productbuild ran, the staging folder held only the definition, so the AU package built
    // beside the leftover was not kept.
    EXPECT_EQ (tools->stagingListing (1), Texts { "distribution_pkg.xml" });
    // The dialog names the payload root that could not be emptied.
    EXPECT_EQ (alertTexts(), Texts { "(warning) Error: Failed to clean up temporary directory: "
                                       + payloadRoot().getFullPathName() });
    // Dialogs are closed before the second road, so they do not remain open while it runs.
    testing_helpers::closeAllDialogs();

    // Once it can go, the next road packages each bundle alone.
    planted.setImmutable (false);
    // The records persist, so this road's pkgbuild calls are numbers 2 and 3.
    lines = runRoad();

    ASSERT_EQ (lines.size(), 2u);
    EXPECT_TRUE (lines[0].startsWith ("Installer created successfully: ") && lines[1].startsWith ("Installer created successfully: "));
    // With the leftover removable again, neither of the new runs saw it.
    EXPECT_FALSE (contains (listTree (tools->payload (2)), "Planted/"));
    EXPECT_FALSE (contains (listTree (tools->payload (3)), "Planted/"));
}
