// Unpacking a model archive, a tar archive in one bzip2 stream, into a
// folder. libarchive reads the headers (ustar, GNU long names, PAX); every
// write is ours, relative to the folder's descriptor:
// - a leading "/" and "." components are dropped; an entry with a ".."
//   component is skipped; parents are made one by one and, with links
//   resolved, must lie inside the folder, or the entry fails;
// - regular files, folders and symbolic links (target as stored) are made;
//   a hard link only to an existing path inside the folder; other kinds are
//   skipped;
// - an existing file or link at an entry's path is replaced, and a file is
//   always created anew, never written through a link;
// - permission bits are applied masked to 0777, file and link modification
//   times are kept, ownership is not applied;
// - the first all-zero block ends the archive, and bytes after the bzip2
//   stream are never read.
#pragma once

#include "base/result.h"

#include <filesystem>

namespace tts {

// Errors: "open model archive: <error>", "read model archive: <error>",
// "read model archive entry: <error>" (a header, or a damaged stream met while
// reading one) and "extract model archive: <error>" (an entry: a refused path,
// a failed write, a damaged stream in its data). Entries unpacked before a
// failure stay.
base::Result<void> extract_model_archive(const std::filesystem::path& archive,
                                          const std::filesystem::path& destination);

} // namespace tts
