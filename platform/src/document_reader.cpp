// The parts of the document reader that are the same on every system; opening, reading and
// closing are in file_io_<family>.cpp.
#include <utility>

#include "native_file.h"
#include "ruvo/platform/file_stream.h"

namespace ruvo::platform {

DocumentReader::DocumentReader(std::intptr_t native, std::uint64_t size, FileError error)
    : native_(native), size_(size), error_(error) {}

DocumentReader::DocumentReader(DocumentReader&& other) noexcept
    : native_(std::exchange(other.native_, kNoFile)),
      size_(other.size_),
      error_(other.error_),
      copyOptions_(other.copyOptions_),
      opened_(other.opened_),
      throughLink_(other.throughLink_) {}

DocumentReader& DocumentReader::operator=(DocumentReader&& other) noexcept {
    if (this != &other) {
        detail::CloseFile(std::exchange(native_, std::exchange(other.native_, kNoFile)));
        size_ = other.size_;
        error_ = other.error_;
        copyOptions_ = other.copyOptions_;
        opened_ = other.opened_;
        throughLink_ = other.throughLink_;
    }
    return *this;
}

DocumentReader::~DocumentReader() {
    detail::CloseFile(native_);
}

DocumentReader DocumentReader::Expect(const DocumentPlace& place) && {
    // A walk opens no link: one where it found a document is another file in its place.
    const bool elsewhere =
        (!place.named && error_ == FileError::NotRegular) ||
        (error_ == FileError::None && place.identity && opened_.identity != *place.identity);
    if (!place.identity || !elsewhere) {
        return std::move(*this);
    }
    return {kNoFile, 0, FileError::Replaced};
}

WriteOptions DocumentReader::CopyOptions(bool replaceExisting) const {
    WriteOptions options = copyOptions_;
    options.replaceExisting = replaceExisting;
    return options;
}

bool DocumentReader::UnchangedIn(const Folder& folder, const std::string& name) const {
    return Unchanged() && OpenIn(folder, name);
}

}  // namespace ruvo::platform
