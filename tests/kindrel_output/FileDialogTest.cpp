// The file dialogs through a desktop dialog program: their arguments, finding it,
// running it without a shell, and whether there is one. The programs here
// are small scripts standing in for zenity.
#include "Extractor/FileDialogPrograms.h"
#include "support/Files.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace file_dialog_test {

namespace {

// Follows a file dialog from the request to the chosen path. The requests for opening a ROM and
// saving a file are turned into argument lists for zenity and kdialog, which are compared word for
// word. Shell scripts are then looked up on a search path and run, and their output and exit
// status decide what counts as a choice. Those tests write the scripts under relative names and
// build absolute paths from the current directory, so their TempDir has to be created first.
const std::vector<FileDialogFilter> kFilters = { { "Q64 ROMs (.z64)", "*.z64" }, { "All files", "*" } };

FileDialogRequest RomRequest() {
    FileDialogRequest request;
    request.title = "Select a Q64 ROM";
    request.filters = kFilters;
    return request;
}

FileDialogRequest SaveRequest() {
    FileDialogRequest request;
    request.title = "Export save";
    request.filters = { { "Save files (*.bin)", "*.bin" } };
    request.saveMode = true;
    // The space in the name would show up as an extra argument if the list were ever split at
    // blanks.
    request.proposedName = "dump one.bin";
    return request;
}

void WriteProgram(const std::filesystem::path& path, const std::string& script, bool executable = true) {
    qztest::WriteFile(path, "#!/bin/sh\n" + script);
    // The permissions are replaced, not added to, so without executable the owner can read and
    // write the script but not run it.
    std::filesystem::permissions(path, executable
                                           ? std::filesystem::perms::owner_all
                                           : std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(FileDialogArguments, ZenityTakesTitleAndFiltersAsOptions) {
    // Option and value share one argument, and blanks need no quotes because the list goes to the
    // program as it is. A filter reads name first, then pattern.
    EXPECT_EQ(FileDialog_BuildArguments("/usr/bin/zenity", RomRequest()),
              (std::vector<std::string> { "/usr/bin/zenity", "--file-selection", "--title=Select a Q64 ROM",
                                          "--file-filter=Q64 ROMs (.z64) | *.z64", "--file-filter=All files | *" }));
    EXPECT_EQ(FileDialog_BuildArguments("/usr/bin/zenity", SaveRequest()),
              (std::vector<std::string> { "/usr/bin/zenity", "--file-selection", "--title=Export save", "--save",
                                          "--filename=dump one.bin", "--file-filter=Save files (*.bin) | *.bin" }));
}

TEST(FileDialogArguments, KdialogTakesTheFiltersAsOneList) {
    // Here a filter reads pattern first, then name, and a newline joins several of them into one
    // argument. The start path stands before the filters, so an open request without a proposed
    // name has to fill that place with a dot.
    EXPECT_EQ(FileDialog_BuildArguments("/usr/bin/kdialog", RomRequest()),
              (std::vector<std::string> { "/usr/bin/kdialog", "--title", "Select a Q64 ROM", "--getopenfilename", ".",
                                          "*.z64|Q64 ROMs (.z64)\n*|All files" }));
    EXPECT_EQ(FileDialog_BuildArguments("/usr/bin/kdialog", SaveRequest()),
              (std::vector<std::string> { "/usr/bin/kdialog", "--title", "Export save", "--getsavefilename",
                                          "dump one.bin", "*.bin|Save files (*.bin)" }));
}

TEST(FileDialogPrograms, TheFirstExecutableOfTheSearchPathIsTaken) {
    qztest::TempDir dir;
    const std::filesystem::path root = std::filesystem::current_path();
    WriteProgram("first/zenity", "exit 0\n", false);
    WriteProgram("second/zenity", "exit 0\n");
    WriteProgram("second/kdialog", "exit 0\n");
    // A folder usually has its execute bit set, so the permission alone would not tell it from a
    // program.
    std::filesystem::create_directories("third/zenity");
    // The search passes over the two empty entries, the script that may not run and the folder
    // named zenity, and reaches the folder "second" last.
    const std::string searchPath =
        "::" + (root / "first").string() + ":" + (root / "third").string() + ":" + (root / "second").string();

    EXPECT_EQ(FileDialog_FindProgram({ "zenity", "kdialog" }, searchPath), (root / "second/zenity").string());
    EXPECT_EQ(FileDialog_FindProgram({ "kdialog" }, searchPath), (root / "second/kdialog").string());
    // An empty search path finds nothing and does not fall back to the current directory.
    EXPECT_EQ(FileDialog_FindProgram({ "zenity" }, ""), "");
}

TEST(FileDialogPrograms, ArgumentsReachTheProgramUntouchedByAnyShell) {
    qztest::TempDir dir;
    // Prints a bar after each argument, so an argument split in two or expanded would change the
    // number or place of the bars.
    WriteProgram("echo-args", "for a in \"$@\"; do printf '%s|' \"$a\"; done\necho\n");
    const std::string tricky = "a b; rm -rf x $(id) `id` \"q\" 'p' *";
    const auto printed =
        FileDialog_RunProgram({ (std::filesystem::current_path() / "echo-args").string(), tricky, "*" });
    ASSERT_TRUE(printed);
    // The newline that echo adds at the end is not part of the result.
    EXPECT_EQ(*printed, tricky + "|*|");
}

TEST(FileDialogPrograms, ACancelledDialogChoosesNothing) {
    qztest::TempDir dir;
    // Prints a path and then fails: the exit status outweighs the output. The script below is the
    // reverse, a success that names no file, and that is no choice either.
    WriteProgram("cancel", "echo /should/not/count\nexit 1\n");
    WriteProgram("silent", "exit 0\n");
    EXPECT_FALSE(FileDialog_RunProgram({ (std::filesystem::current_path() / "cancel").string() }));
    EXPECT_FALSE(FileDialog_RunProgram({ (std::filesystem::current_path() / "silent").string() }));
    EXPECT_FALSE(FileDialog_RunProgram({ (std::filesystem::current_path() / "missing").string() }));
    EXPECT_FALSE(FileDialog_RunProgram({}));
}

TEST(FileDialogPrograms, TheFirstDialogProgramOnTheSearchPathAsksAndItsChoiceIsReturned) {
    qztest::TempDir dir;
    // The third argument after the program name is the first filter, behind --file-selection and
    // the title. The script answers only if it finds it there, so the choice also proves the order
    // of the arguments. The blank in the path must survive.
    WriteProgram("bin/zenity", "case \"$3\" in --file-filter=*) echo '/roms/my rom.z64';; *) exit 2;; esac\n");
    const std::string program = FileDialog_FindDialogProgram((std::filesystem::current_path() / "bin").string());
    ASSERT_EQ(program, (std::filesystem::current_path() / "bin/zenity").string());
    EXPECT_EQ(FileDialog_RunProgram(FileDialog_BuildArguments(program, RomRequest())),
              std::optional<std::string>("/roms/my rom.z64"));
}

TEST(FileDialogPrograms, WithoutADialogProgramNoneIsFound) {
    qztest::TempDir dir;
    std::filesystem::create_directories("empty");
    EXPECT_EQ(FileDialog_FindDialogProgram((std::filesystem::current_path() / "empty").string()), "");
    EXPECT_EQ(FileDialog_FindDialogProgram(""), "");
}

} // namespace

}  // namespace file_dialog_test
