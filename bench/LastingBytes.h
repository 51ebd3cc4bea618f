#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Resources.h"

// Puts `bytes` where the program's own resources are: in read-only pages backed by a file, which
// stay until the process ends, and registers them under `name`. Pictures read from them then
// work in place and give their pages back after reading, exactly as they do with the program's.
inline std::span<const std::uint8_t> LastingBytes(const std::string& name,
                                                  const std::vector<std::uint8_t>& bytes) {
    const int fd = memfd_create(name.c_str(), 0);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        std::perror("benchmark: cannot keep the pictures in a file");
        std::exit(1);
    }
    void* mapped = mmap(nullptr, bytes.size(), PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (mapped == MAP_FAILED) {
        std::perror("benchmark: cannot map the pictures");
        std::exit(1);
    }
    const auto* data = static_cast<const std::uint8_t*>(mapped);
    // Kept for the whole process, as a registration unit of the program's is.
    new platform::ResourceRegistration(name.c_str(), data, bytes.size());
    return {data, bytes.size()};
}
