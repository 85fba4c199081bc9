/*
 * Runs other programs for the tests and looks at what they leave behind. runProgram starts a
 * program with a changed environment, waits for it and returns its exit status and output. Xvfb
 * keeps a virtual X server running for as long as the object lives and learns its display number
 * through a pipe. countColours reads a PNG and counts its distinct pixel values.
 */
#include "ProgramRun.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

extern char** environ;

namespace {

// Entries in set have the form NAME=value and replace an inherited variable of that name: the old
// entry is dropped first, so the name does not appear twice. With A=1 inherited and A=2 in set,
// only A=2 remains.
std::vector<std::string> environmentWith(const std::vector<std::string>& unset,
                                         const std::vector<std::string>& set) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool drop = false;
        for (const std::string& u : unset) drop = drop || u == name;
        for (const std::string& s : set) drop = drop || s.substr(0, s.find('=')) == name;
        if (!drop) env.push_back(entry);
    }
    env.insert(env.end(), set.begin(), set.end());
    return env;
}

// The pointers lead into the given strings, which must outlive the result and stay unchanged. The
// closing null ends the list, as the spawn calls require.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& unset, const std::vector<std::string>& set) {
    ProgramRun run;
    // A writable array, because mkstemp puts the real name in place of the X characters.
    char outName[] = "/tmp/vanto_run_XXXXXX";
    const int out = ::mkstemp(outName);
    if (out < 0) return run;
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = environmentWith(unset, set);
    std::vector<char*> argvp = pointers(argv), envp = pointers(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both streams share one open file, so their output lands in the order it was written. A file
    // also takes any amount while the parent only waits, where a full pipe would block the child.
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, out, 2);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argvp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out);
    if (spawned == 0) {
        int status = 0;
        // A program ended by a signal has no exit code, so the status keeps its initial value.
        if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    } else {
        // posix_spawn returns the error number itself, so strerror takes that and not errno.
        run.output = std::string("cannot start ") + program + ": " + std::strerror(spawned) + "\n";
    }
    std::ifstream in(outName);
    std::stringstream text;
    text << in.rdbuf();
    run.output += text.str();
    ::unlink(outName);
    return run;
}

Xvfb::Xvfb() {
    int fds[2];
    if (::pipe(fds) != 0) {
        _error = "no pipe";
        return;
    }
    std::vector<std::string> argv = {
        "Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1600x1000x24", "-nolisten", "tcp"};
    std::vector<std::string> env = environmentWith({}, {});
    std::vector<char*> argvp = pointers(argv), envp = pointers(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child needs only the write end, whose number it was given on its command line.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&_pid, "Xvfb", &actions, nullptr, argvp.data(), envp.data());
    // The parent's write end is closed next; while it stayed open, a server that died would never
    // show as end of file on the read end.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        // Tells the destructor that there is no process to stop.
        _pid = -1;
        _error = std::string("cannot start Xvfb (Debian package xvfb): ") + std::strerror(spawned);
        ::close(fds[0]);
        return;
    }
    // The server writes its display number once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The number may arrive in pieces, so reading goes on to the newline. The limit of 30 seconds
    // applies to each wait, not to the whole loop.
    while (number.find('\n') == std::string::npos && ::poll(&p, 1, 30000) > 0) {
        char buffer[16];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        number.append(buffer, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        // The process id is kept, so the destructor still stops a server that started but never
        // answered.
        _error = "Xvfb did not report a display";
        return;
    }
    _display = ":" + number.substr(0, number.find('\n'));
}

Xvfb::~Xvfb() {
    if (_pid <= 0) return;
    ::kill(_pid, SIGTERM);
    // Waiting collects the ended server, so no zombie process is left.
    int status = 0;
    ::waitpid(_pid, &status, 0);
}

// Returns 0 when the file cannot be loaded or converted, and then leaves width and height
// untouched. Either pointer may be null.
size_t countColours(const std::string& pngFile, int* width, int* height) {
    SDL_Surface* loaded = IMG_Load(pngFile.c_str());
    if (!loaded) return 0;
    // One 32-bit format for every picture, so a pixel compares as a single number; pixels that
    // differ only in alpha count as different.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return 0;
    std::set<Uint32> colours;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch in bytes, since a row may be padded beyond its visible pixels.
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch);
        colours.insert(row, row + rgba->w);
    }
    SDL_UnlockSurface(rgba);
    if (width) *width = rgba->w;
    if (height) *height = rgba->h;
    SDL_FreeSurface(rgba);
    return colours.size();
}
