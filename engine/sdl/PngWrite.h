#pragma once
// A PNG written so that a disk that takes only part of it is noticed: the picture is encoded in
// memory and then written, flushed and closed with every step checked (SDL_image's own writer
// reports success when a full disk cut the file short).
#include <SDL.h>

#include <string>

namespace eng {

// False, with the reason in error, when the whole picture did not reach the file; a file cut
// short is removed.
bool writePngFile(SDL_Surface* surface, const std::string& path, std::string& error);

}  // namespace eng
