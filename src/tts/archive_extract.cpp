/*
 * Unpacks a bzip2-compressed tar archive in one forward pass. libarchive pulls decompressed blocks
 * through read_block() and yields one header at a time; Unpacker turns each into a file, folder or
 * link, drawing file contents from the same reader. An entry must therefore be finished before the
 * next header is asked for. Stored paths are split into components and resolved from the
 * destination's descriptor, so the process's working directory plays no part. The first entry that
 * fails ends the run.
 */
#include "tts/archive_extract.h"

#include "base/gobject_ptr.h"
#include "base/unique_fd.h"
#include "tts/bzip2_stream.h"
#include "tts/dir_beneath.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tts {
namespace {

using base::UniqueFd;
using ArchiveReader = base::UniqueC<archive, archive_read_free>;

// The decompressed bytes that libarchive reads, a block at a time.
struct Source {
    explicit Source(int fd) : stream(fd) {}
    Bzip2Stream stream;
    // One buffer serves every read: libarchive gets a pointer into it, which must stay valid until
    // its next call to read_block().
    std::vector<char> block = std::vector<char>(64 * 1024);
};

// The callback contract is libarchive's: a positive count is data, 0 ends the input, and -1
// reports a failure whose text was set on the reader. It is noexcept because C code calls it, and
// no exception may unwind through that.
la_ssize_t read_block(archive* reader, void* data, const void** block) noexcept
{
    auto* source = static_cast<Source*>(data);
    auto got = source->stream.read(source->block.data(), source->block.size());
    if (!got) {
        // The message goes through "%s" so that a percent sign in it is not taken as a format
        // directive.
        archive_set_error(reader, EIO, "%s", got.error().c_str());
        return -1;
    }
    *block = source->block.data();
    return static_cast<la_ssize_t>(*got);
}

std::string reader_error(archive* reader)
{
    const char* text = archive_error_string(reader);
    return text ? text : "the tar reader failed";
}

// The components of a stored path without "/" and "." ones; nothing when one
// of them is "..".
std::optional<std::vector<std::string>> path_components(std::string_view path)
{
    // "/a/./b//c" gives {a, b, c}, and "dir/" gives {dir}. "/" and "." give an empty list, which
    // callers must check before taking the last component.
    std::vector<std::string> parts;
    while (!path.empty()) {
        std::size_t cut = path.find('/');
        std::string_view part = path.substr(0, cut);
        // Without a further "/", cut is npos: part was then the whole rest, and the emptied path
        // ends the loop.
        path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
        if (part == "..")
            return std::nullopt;
        if (!part.empty() && part != ".")
            parts.emplace_back(part);
    }
    return parts;
}

// Reads errno, so it must be called right after the failed system call, before another can
// overwrite it.
base::Error system_error() { return base::make_error(std::strerror(errno)); }

// Clears the way for a new file or link: whatever file or link is there goes.
base::Result<void> clear_path(int parent, const std::string& leaf)
{
    // With flags 0 a link itself is removed, not what it points to, and a folder is refused, so an
    // entry that would replace a folder with a file or link fails. A missing path is fine.
    if (::unlinkat(parent, leaf.c_str(), 0) != 0 && errno != ENOENT)
        return system_error();
    return {};
}

// Borrows the reader and the destination's descriptor; both must outlive it. The entry passed to
// unpack() must be the reader's current one, since write_file() takes the data from the reader's
// position.
class Unpacker {
public:
    Unpacker(archive* reader, int root) : reader_(reader), root_(root) {}

    base::Result<void> unpack(archive_entry* entry)
    {
        const char* stored = archive_entry_pathname(entry);
        if (!stored)
            return base::make_error("an entry's path cannot be read");
        auto result = unpack_at(entry, stored);
        if (!result)
            return base::make_error(std::string(stored) + ": " + result.error());
        return result;
    }

private:
    base::Result<void> unpack_at(archive_entry* entry, std::string_view stored)
    {
        auto parts = path_components(stored);
        if (!parts || parts->empty())
            return {};  // steps out with "..", or names the destination itself
        // A link target decides before the type does, so such an entry becomes a hard link
        // whatever type it reports.
        const char* hardlink = archive_entry_hardlink(entry);
        const auto type = archive_entry_filetype(entry);
        if (!hardlink && type != AE_IFREG && type != AE_IFDIR && type != AE_IFLNK)
            return {};
        std::string leaf = std::move(parts->back());
        parts->pop_back();
        // For "a/b/c.bin" the leaf is "c.bin" and the parent is the folder a/b, made if missing.
        // Later steps name just the leaf relative to this descriptor.
        auto parent = folder_beneath(root_, *parts, true);
        if (!parent)
            return base::make_error(parent.error());
        if (hardlink)
            return make_hard_link(parent->get(), leaf, hardlink);
        if (type == AE_IFDIR)
            return make_folder(parent->get(), leaf, entry);
        if (type == AE_IFLNK)
            return make_symlink(parent->get(), leaf, entry);
        return write_file(parent->get(), leaf, entry);
    }

    static std::array<timespec, 2> stored_times(archive_entry* entry)
    {
        // UTIME_OMIT leaves a time as it is, so an entry without a modification time keeps the one
        // the system gave. A missing access time falls back to the modification time. The order
        // returned, access first, is the one utimensat() and futimens() expect.
        timespec mtime{0, UTIME_OMIT};
        if (archive_entry_mtime_is_set(entry))
            mtime = {archive_entry_mtime(entry), archive_entry_mtime_nsec(entry)};
        timespec atime = mtime;
        if (archive_entry_atime_is_set(entry))
            atime = {archive_entry_atime(entry), archive_entry_atime_nsec(entry)};
        return {atime, mtime};
    }

    // The mask drops the setuid, setgid and sticky bits: 04755 becomes 0755.
    static mode_t permissions(archive_entry* entry) { return archive_entry_perm(entry) & 0777; }

    static base::Result<void> make_folder(int parent, const std::string& leaf, archive_entry* entry)
    {
        // An existing folder is kept with its contents. EEXIST may also mean a file or link, which
        // the open below then refuses through O_DIRECTORY and O_NOFOLLOW. The stored mode is set
        // with fchmod() because the umask would cut bits from one given to mkdirat().
        if (::mkdirat(parent, leaf.c_str(), 0700) != 0 && errno != EEXIST)
            return system_error();
        UniqueFd folder(::openat(parent, leaf.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!folder || ::fchmod(folder.get(), permissions(entry)) != 0)
            return system_error();
        return {};
    }

    static base::Result<void> make_symlink(int parent, const std::string& leaf, archive_entry* entry)
    {
        const char* target = archive_entry_symlink(entry);
        if (!target)
            return base::make_error("the link's target cannot be read");
        if (auto cleared = clear_path(parent, leaf); !cleared)
            return cleared;
        // AT_SYMLINK_NOFOLLOW puts the times on the link itself; otherwise they would go to its
        // target, which may not exist.
        auto times = stored_times(entry);
        if (::symlinkat(target, parent, leaf.c_str()) != 0 ||
            ::utimensat(parent, leaf.c_str(), times.data(), AT_SYMLINK_NOFOLLOW) != 0)
            return system_error();
        return {};
    }

    base::Result<void> make_hard_link(int parent, const std::string& leaf, std::string_view stored_target)
    {
        // The target is split like an entry's path and counts from the destination, not from the
        // link's folder: for the link "x/y", the target "a/b" is a/b under the destination.
        auto target = path_components(stored_target);
        if (!target || target->empty())
            return base::make_error("the hard link's target lies outside the destination");
        std::string target_leaf = std::move(target->back());
        target->pop_back();
        // Passing false means missing folders are not made for a target. This lookup comes before
        // clear_path(), so when it fails, whatever stood at the link's path remains.
        auto target_parent = folder_beneath(root_, *target, false);
        if (!target_parent)
            return base::make_error("hard link target " + std::string(stored_target) + ": " + target_parent.error());
        if (auto cleared = clear_path(parent, leaf); !cleared)
            return cleared;
        if (::linkat(target_parent->get(), target_leaf.c_str(), parent, leaf.c_str(), 0) != 0)
            return base::make_error("hard link target " + std::string(stored_target) + ": " + std::strerror(errno));
        return {};
    }

    base::Result<void> write_file(int parent, const std::string& leaf, archive_entry* entry)
    {
        if (auto cleared = clear_path(parent, leaf); !cleared)
            return cleared;
        // O_EXCL with O_NOFOLLOW: a link that appeared in its place is never
        // written through.
        UniqueFd file(::openat(parent, leaf.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file)
            return system_error();
        // Each block carries its own offset, so holes in a sparse file are passed over and read as
        // zeros. A warning still delivers usable data; other statuses end the entry with an error.
        for (;;) {
            const void* data = nullptr;
            std::size_t size = 0;
            la_int64_t offset = 0;
            int status = archive_read_data_block(reader_, &data, &size, &offset);
            if (status == ARCHIVE_EOF)
                break;
            if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
                return base::make_error(reader_error(reader_));
            if (auto written = write_at(file.get(), static_cast<const char*>(data), size, offset); !written)
                return written;
        }
        // The times are set last, because writing and ftruncate() would move the modification time
        // again. If the size is 100 and the last block ends at 60, ftruncate() extends the file to
        // 100.
        auto times = stored_times(entry);
        // A sparse file may end in a hole that no data block reaches.
        if ((archive_entry_size_is_set(entry) && ::ftruncate(file.get(), archive_entry_size(entry)) != 0) ||
            ::fchmod(file.get(), permissions(entry)) != 0 || ::futimens(file.get(), times.data()) != 0)
            return system_error();
        return {};
    }

    static base::Result<void> write_at(int fd, const char* data, std::size_t size, la_int64_t offset)
    {
        // pwrite() may take fewer bytes than offered: of 10 bytes at offset 100, 4 written leave 6
        // for offset 104. A call interrupted by a signal is repeated, while a count of 0 is an
        // error, since the loop would otherwise never end.
        while (size > 0) {
            ssize_t written = ::pwrite(fd, data, size, offset);
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0)
                return system_error();
            if (written == 0)
                return base::make_error("the file accepted no bytes");
            data += written;
            size -= static_cast<std::size_t>(written);
            offset += written;
        }
        return {};
    }

    archive* reader_;
    int root_;
};

} // namespace

base::Result<void> extract_model_archive(const std::filesystem::path& archive_path,
                                          const std::filesystem::path& destination)
{
    UniqueFd file(::open(archive_path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file)
        return base::make_error("open model archive: " + std::string(std::strerror(errno)));
    auto root = open_folder(destination);
    if (!root)
        return base::make_error("extract model archive: " + root.error());
    // The reader keeps a pointer to the source, so the source is declared first and destroyed
    // after it.
    Source source(file.get());
    ArchiveReader reader(archive_read_new());
    if (!reader)
        return base::make_error("read model archive: the tar reader could not be made");
    // Tar is the one format enabled, and no decompression filter is, because the source already
    // delivers plain bytes.
    archive_read_support_format_tar(reader.get());
    if (archive_read_open(reader.get(), &source, nullptr, read_block, nullptr) != ARCHIVE_OK)
        return base::make_error("read model archive: " + reader_error(reader.get()));
    Unpacker unpacker(reader.get(), root->get());
    for (;;) {
        archive_entry* entry = nullptr;
        // Moving to the next header also skips data left unread, so entries that were passed over
        // need no draining. The entry belongs to the reader and is reused by the next call.
        int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            return {};
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
            return base::make_error("read model archive entry: " + reader_error(reader.get()));
        if (auto unpacked = unpacker.unpack(entry); !unpacked)
            return base::make_error("extract model archive: " + unpacked.error());
    }
}

} // namespace tts
