#pragma once

#include <string>

#include "base/Value.h"

namespace eng {

// Reads XML property lists: dict, array, string, integer, real, true, false, data (base64, kept as
// a string of bytes) and date (kept as its text). A file that does not parse, or whose root is not
// a dictionary, gives a log line naming the file and an empty map; a bad entry inside an otherwise
// good file is skipped with a log line.
class PlistReader {
  public:
    static ValueMap parseDictionary(const std::string& xml, const std::string& nameForLog);
};

}  // namespace eng
