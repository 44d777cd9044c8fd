// Reading one bzip2 stream from a file, decompressed, piece by piece: the
// file is read in pieces of at most 8,192 bytes, and once the stream has
// ended reads answer 0, so whatever follows it in the file is never read. A
// file that ends before its stream does is an error ("unexpected end of
// data"), as is a stream that libbz2 rejects (its reason).
#pragma once

#include "base/result.h"

#include <bzlib.h>

#include <array>
#include <cstddef>

namespace tts {

class Bzip2Stream {
public:
    // Reads from `fd`, which stays the caller's.
    explicit Bzip2Stream(int fd);
    ~Bzip2Stream();
    Bzip2Stream(const Bzip2Stream&) = delete;
    Bzip2Stream& operator=(const Bzip2Stream&) = delete;

    // Up to `size` decompressed bytes into `out`; 0 once the stream has ended.
    base::Result<std::size_t> read(char* out, std::size_t size);

private:
    int fd_;
    bz_stream stream_{};
    bool started_ = false;
    bool ended_ = false;
    bool file_ended_ = false;
    std::array<char, 8192> input_{};
};

} // namespace tts
