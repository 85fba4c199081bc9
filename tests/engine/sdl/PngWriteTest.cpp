// A snapshot that does not reach the disk whole is a failure, never a success: the canvas and the
// window's screenshot both write through the checked writer.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "TempDir.h"
#include "sdl/PngWrite.h"

namespace {

struct Surface {
    Surface() : s(SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_RGBA32)) {
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 30, 60, 255));
    }
    ~Surface() { SDL_FreeSurface(s); }
    SDL_Surface* s;
};

TEST(PngWriteTest, AWholePictureReadsBackAndAFullOrMissingDiskIsAFailure) {
    Surface picture;
    TempDir dir;
    std::string error;
    const std::string good = dir.path + "good.png";
    ASSERT_TRUE(eng::writePngFile(picture.s, good, error)) << error;
    SDL_Surface* back = IMG_Load(good.c_str());
    ASSERT_NE(back, nullptr) << IMG_GetError();
    EXPECT_EQ(back->w, 64);
    EXPECT_EQ(back->h, 48);
    SDL_FreeSurface(back);

    // A disk that takes only the first 100 bytes (a file size limit stands in for a full disk): the
    // write fails and leaves no cut file behind.
    {
        struct rlimit old;
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        small.rlim_cur = 100;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool written = eng::writePngFile(picture.s, dir.path + "cut.png", error);
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(written);
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(std::filesystem::exists(dir.path + "cut.png")) << "a cut picture is removed";
    }
    // Nor does a folder that does not exist.
    EXPECT_FALSE(eng::writePngFile(picture.s, dir.path + "no/such/folder.png", error));
    EXPECT_FALSE(std::filesystem::exists(dir.path + "no/such/folder.png"));
}

}  // namespace
