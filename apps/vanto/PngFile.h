#pragma once
// Pictures written to disk.
#include <string>
#include <vector>

// rgba: width*height pixels, four bytes each, rows from the top. False, with the reason in error,
// when the file cannot be written.
bool writePng(const std::string& file, int width, int height, const std::vector<unsigned char>& rgba,
              std::string& error);
