/*
 * Encodes a surface as PNG in memory, then writes the bytes to disk in one go. memoryWriter()
 * gives SDL_image a stream backed by a vector, so a failed encode returns before the file at the
 * path is opened.
 */
#include "sdl/PngWrite.h"

#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace eng {
namespace {

// An SDL stream that appends whatever is written to a byte vector.
SDL_RWops* memoryWriter(std::vector<unsigned char>* bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    // The vector is borrowed and must outlive the stream; the close callback frees only the
    // stream.
    rw->hidden.unknown.data1 = bytes;
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->seek = [](SDL_RWops* self, Sint64, int whence) -> Sint64 {
        auto* out = static_cast<std::vector<unsigned char>*>(self->hidden.unknown.data1);
        // The encoder only asks where it is; it never seeks back.
        return whence == RW_SEEK_CUR || whence == RW_SEEK_END ? static_cast<Sint64>(out->size()) : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* out = static_cast<std::vector<unsigned char>*>(self->hidden.unknown.data1);
        const auto* p = static_cast<const unsigned char*>(data);
        out->insert(out->end(), p, p + size * count);
        // SDL expects the number of objects, not bytes: size 4 and count 3 append 12 bytes and
        // return 3.
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

}  // namespace

bool writePngFile(SDL_Surface* surface, const std::string& path, std::string& error) {
    std::vector<unsigned char> bytes;
    SDL_RWops* rw = memoryWriter(&bytes);
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    // The 1 makes SDL_image close the stream, so nothing closes it here.
    if (IMG_SavePNG_RW(surface, rw, 1) != 0 || bytes.empty()) {
        error = std::string("cannot encode the picture: ") + IMG_GetError();
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // errno is saved after each step because later calls, fclose() among them, may overwrite it;
    // the message then describes the first step that failed.
    const int writeErrno = errno;
    const bool flushed = written && std::fflush(file) == 0;
    const int flushErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (written && flushed && closed) return true;
    error = std::strerror(!written ? writeErrno : !flushed ? flushErrno : errno);
    // The message is built before this call, which may change errno too.
    std::remove(path.c_str());
    return false;
}

}  // namespace eng
