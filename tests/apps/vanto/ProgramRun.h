#pragma once
// Runs the built program as a user would, and the X server it shows on.
#include <sys/types.h>

#include <string>
#include <vector>

struct ProgramRun {
    int status = -1;     // the exit status; -1 when it did not exit normally
    std::string output;  // stdout and stderr together
};

// Runs program with args, in this process's environment less the variables named in unset and
// with those in set ("NAME=value") added.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& unset, const std::vector<std::string>& set);

// A virtual X display for the length of a test. Stopped (by its own pid) when it goes away.
class Xvfb {
  public:
    Xvfb();
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // ":N", or empty (with the reason in error()) when the server did not start.
    const std::string& display() const { return _display; }
    const std::string& error() const { return _error; }

  private:
    pid_t _pid = -1;
    std::string _display;
    std::string _error;
};

// Distinct colours in a PNG file; 0 when it cannot be read.
size_t countColours(const std::string& pngFile, int* width = nullptr, int* height = nullptr);
