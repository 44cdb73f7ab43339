#include "ruvo/platform/file_io.h"

namespace ruvo::platform {

ReadResult ReadWholeFile(const std::string& /*path*/) {
    return {{}, FileError::ReadFailed};
}

FileError WriteWholeFile(const std::string& /*path*/, ByteView /*data*/,
                         const WriteOptions& /*options*/) {
    return FileError::WriteFailed;
}

FileError DeleteDocument(const std::string& /*path*/) {
    return FileError::NoAccess;
}

}  // namespace ruvo::platform
