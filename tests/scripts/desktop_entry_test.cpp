// The desktop entry and its install script: the entry is valid, the script
// registers it for a program as the handler of lettermaze:// links, and
// xdg-open then hands such a link to that program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/TestEnv.h"

namespace {

// The code stays -1 when the command did not end by a normal exit, for example when a signal
// killed it. The output holds standard output and standard error together.
struct Result {
    int code = -1;
    std::string output;
};

// Runs a shell command in an empty environment but for PATH and `env`.
Result Shell(const std::string& env, const std::string& command, const lmtest::TempDir& dir) {
    // std::system returns only a status, so the output takes the way through a file. Each call
    // overwrites it, which is why it is read before returning.
    const std::string out = dir / "output.txt";
    // The parts are joined as they are and read by a shell, so callers have to quote paths and
    // links themselves.
    const std::string line = "env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin " + env + " " + command + " >'" + out + "' 2>&1";
    const int status = std::system(line.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, lmtest::ReadFile(out)};
}

// Moves the home, data and config folders into the test's own folder, so that registering a
// handler does not touch those of the user who runs the tests. The system-wide data folders are
// replaced by one that is not created, so that no installed entry can answer instead.
std::string Env(const lmtest::TempDir& dir) {
    return "HOME='" + (dir / "home") + "' XDG_DATA_HOME='" + (dir / "data") + "' XDG_CONFIG_HOME='" + (dir / "config") +
           "' XDG_DATA_DIRS='" + (dir / "none") + "'";
}

// Quoted for the shell, as the source folder may contain spaces.
std::string Script() {
    std::string script = lmtest::SourceDir() + "/scripts/install-desktop-entry.sh";
    return "'" + script + "'";
}

// A stand-in for the game that writes its arguments, one a line, beside itself.
std::string MakeProgram(const std::string& folder) {
    std::filesystem::create_directories(folder);
    const std::string program = folder + "/lettermaze";
    // The program finds its own folder through $0, so the test knows where to look whatever folder
    // it is started from. One argument a line makes a link that was split at a space visible.
    lmtest::WriteFile(program, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args\"\n");
    ::chmod(program.c_str(), 0755);
    return program;
}

// Gives the line without its line break, or an empty text if there is none. Searching with the
// leading line break skips keys that merely end in Exec; the + 1 then steps over that break.
std::string ExecLine(const std::string& entry) {
    const std::string text = lmtest::ReadFile(entry);
    const auto at = text.find("\nExec=");
    return at == std::string::npos ? std::string() : text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

TEST(DesktopEntry, TheShippedEntryIsValidAndHandlesTheScheme) {
    lmtest::TempDir dir;
    const std::string entry = lmtest::SourceDir() + "/app/lettermaze.desktop";
    const Result r = Shell("", "desktop-file-validate '" + entry + "'", dir);
    EXPECT_EQ(r.code, 0) << r.output;
    // The validator can print warnings and still exit with 0, so silence is asked for as well.
    EXPECT_EQ(r.output, "");
    const std::string text = lmtest::ReadFile(entry);
    // The line breaks on both sides make sure that the whole line matches and not just a part of
    // it.
    EXPECT_NE(text.find("\nMimeType=x-scheme-handler/lettermaze;\n"), std::string::npos);
    EXPECT_NE(text.find("\nExec=lettermaze %u\n"), std::string::npos);
}

TEST(DesktopEntry, TheScriptRegistersTheProgramAndXdgOpenHandsItTheLink) {
    lmtest::TempDir dir;
    const std::string program = MakeProgram(dir / "bin");
    const Result install = Shell(Env(dir), Script() + " '" + program + "'", dir);
    // Stops here on failure, as the rest of the test reads what the script installed.
    ASSERT_EQ(install.code, 0) << install.output;
    const std::string entry = dir / "data/applications/lettermaze.desktop";
    EXPECT_EQ(ExecLine(entry), "Exec=" + program + " %u");
    const Result valid = Shell("", "desktop-file-validate '" + entry + "'", dir);
    EXPECT_EQ(valid.code, 0) << valid.output;
    const Result query = Shell(Env(dir), "xdg-mime query default x-scheme-handler/lettermaze", dir);
    EXPECT_EQ(query.output, "lettermaze.desktop\n");

    // The link holds a space, a question mark and an ampersand, which would break it apart if it
    // were left unquoted anywhere on its way.
    const std::string link = "lettermaze://notification?key=notification_1&notification_time=2025-03-04 20:31:00Z";
    // With /bin/false as the browser, falling back to one fails, so the link can get through only
    // by the registered entry.
    const Result open = Shell(Env(dir) + " DISPLAY=:99 BROWSER=/bin/false", "xdg-open '" + link + "'", dir);
    EXPECT_EQ(open.code, 0) << open.output;
    // xdg-open may leave the program running in the background.
    for (int i = 0; i < 500 && !std::filesystem::exists(dir / "bin/args"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The loop above gives up after 500 waits of 10 ms, which is five seconds. A single line here
    // means that the link arrived as one argument.
    EXPECT_EQ(lmtest::ReadFile(dir / "bin/args"), link + "\n");

    // Installing again replaces the entry.
    EXPECT_EQ(Shell(Env(dir), Script() + " '" + program + "'", dir).code, 0);
    EXPECT_EQ(ExecLine(entry), "Exec=" + program + " %u");
}

TEST(DesktopEntry, APathWithReservedCharactersIsQuotedAndEscaped) {
    lmtest::TempDir dir;
    const std::string folder = dir / "my $game \"q\" 50%";
    const std::string program = MakeProgram(folder);
    const Result install = Shell(Env(dir), Script() + " '" + program + "'", dir);
    ASSERT_EQ(install.code, 0) << install.output;
    const std::string entry = dir / "data/applications/lettermaze.desktop";
    // Two layers of escaping: inside the quotes $ and the quote mark take a backslash, and the
    // entry format doubles that backslash, so the file holds \\$game. A percent sign is doubled so
    // as not to start a field code, and the real code %u stays outside the quotes.
    EXPECT_EQ(ExecLine(entry), "Exec=\"" + dir.Path() + "/my \\\\$game \\\\\"q\\\\\" 50%%/lettermaze\" %u");
    const Result valid = Shell("", "desktop-file-validate '" + entry + "'", dir);
    EXPECT_EQ(valid.code, 0) << valid.output;
}

TEST(DesktopEntry, AMissingProgramIsAnError) {
    lmtest::TempDir dir;
    // Nothing was created at this path, and the script has to notice that before it writes an
    // entry.
    const Result r = Shell(Env(dir), Script() + " '" + (dir / "nothing") + "'", dir);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("is not a built program"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "data/applications/lettermaze.desktop"));
}

}  // namespace
