#pragma once
// The app's own operations on the device: opening a link in the system's
// handler and quitting. Links are limited to https and mailto addresses; the
// desktop form hands them to xdg-open as one argument (fork and exec, never a
// shell) and quits by asking the frame loop to stop.

#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace engine::native {

// https://host... or mailto:..., without spaces or control characters.
bool IsAllowedUrl(std::string_view url);
// What a log line may show of a link: the scheme and host, or the mail address.
std::string DescribeUrl(std::string_view url);

class IApplication {
public:
    virtual ~IApplication() = default;
    // False when the link is refused or no handler could be started.
    virtual bool OpenUrl(const std::string& url) = 0;
    virtual void Quit(int exitCode = 0) = 0;
};

IApplication& Application();
void SetApplication(std::shared_ptr<IApplication> app);

class DesktopApplication : public IApplication {
public:
    // The program that opens links: a name looked up in PATH, or a path.
    explicit DesktopApplication(std::string opener = "xdg-open");
    ~DesktopApplication() override;
    bool OpenUrl(const std::string& url) override;
    void Quit(int exitCode = 0) override;

    // Waits for the openers still running; their exit codes, in start order (tests).
    std::vector<int> WaitForOpeners();

private:
    void Reap();
    std::string _opener;
    std::vector<pid_t> _children;
};

}  // namespace engine::native
