#pragma once

#include <string>

namespace platform {

// A stable id of this installation: 32 random hexadecimal digits made on first use and kept in the
// writable directory ("deviceId"), so it survives restarts without exposing anything of the machine.
class DeviceId {
  public:
    static constexpr const char* kFileName = "deviceId";

    static std::string get();
    // Tests: use this id instead (an empty text goes back to the stored one).
    static void setForTest(const std::string& id);
};

}  // namespace platform
