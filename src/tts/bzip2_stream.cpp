/*
 * Decompresses a bzip2 stream on demand, pulling compressed input from the descriptor as the
 * caller asks for output. The libbz2 state, the input buffer and the end flags persist between
 * calls, so input left over from one read feeds the next.
 */
#include "tts/bzip2_stream.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace tts {
namespace {

std::string bzip2_reason(int code)
{
    switch (code) {
    case BZ_DATA_ERROR_MAGIC: return "the data is not a bzip2 stream";
    case BZ_DATA_ERROR: return "the bzip2 stream is damaged";
    case BZ_MEM_ERROR: return "out of memory while decompressing";
    case BZ_PARAM_ERROR: return "the bzip2 decoder was misused";
    case BZ_CONFIG_ERROR: return "libbz2 is built for another platform";
    default: return "the bzip2 decoder failed with code " + std::to_string(code);
    }
}

} // namespace

Bzip2Stream::Bzip2Stream(int fd) : fd_(fd) {}

Bzip2Stream::~Bzip2Stream()
{
    if (started_)
        BZ2_bzDecompressEnd(&stream_);
}

base::Result<std::size_t> Bzip2Stream::read(char* out, std::size_t size)
{
    // Initialising here lets a failure come back as a Result. started_ is set after success, so
    // the destructor never ends a decoder that was not set up.
    if (!started_) {
        // Verbosity 0, and the normal decoder rather than the small one.
        if (int code = BZ2_bzDecompressInit(&stream_, 0, 0); code != BZ_OK)
            return base::make_error(bzip2_reason(code));
        started_ = true;
    }
    for (;;) {
        if (ended_ || size == 0)
            return std::size_t{0};
        if (stream_.avail_in == 0 && !file_ended_) {
            ssize_t got = ::read(fd_, input_.data(), input_.size());
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                return base::Error::from_errno("reading the archive file");
            }
            file_ended_ = got == 0;
            stream_.next_in = input_.data();
            stream_.avail_in = static_cast<unsigned int>(got);
        }
        stream_.next_out = out;
        stream_.avail_out = static_cast<unsigned int>(size);
        // After the file has ended this still runs without input, as the decoder may hold output
        // that did not fit earlier.
        int code = BZ2_bzDecompress(&stream_);
        std::size_t produced = size - stream_.avail_out;
        if (code == BZ_STREAM_END)
            ended_ = true;
        else if (code != BZ_OK)
            return base::make_error(bzip2_reason(code));
        // A call may consume input without producing output; answering 0 then would look like the
        // end of the stream, so the loop goes on.
        if (produced > 0 || ended_)
            return produced;
        if (file_ended_ && stream_.avail_in == 0)
            return base::make_error("unexpected end of data");
    }
}

} // namespace tts
