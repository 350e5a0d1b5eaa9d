#pragma once

// Files that are no regular files, for the tests that refuse them, and the
// system's words for the failures the tool tests provoke.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vell::test {

inline void MakeFifo(const std::filesystem::path& file)
{
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0) << file;
}

// Leaves a listening socket's node at `file`; the socket itself is closed.
inline void BindSocket(const std::filesystem::path& file)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(file.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, file.c_str());
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

inline void MakeSymlink(const std::filesystem::path& target, const std::filesystem::path& link)
{
    std::filesystem::create_symlink(target, link);
}

// A link to a device that never ends.
inline void LinkToADevice(const std::filesystem::path& file)
{
    std::filesystem::create_symlink("/dev/zero", file);
}

inline bool UnderWine()
{
    return false;
}

namespace reasons {
inline const std::string NoSuchFolder = "No such file or directory";
inline const std::string IsAFolder = "Is a directory";
inline const std::string NotAFolder = "Not a directory";
} // namespace reasons

} // namespace vell::test
