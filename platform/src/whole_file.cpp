/*
 * Reads or writes a file whole. Reading grows a buffer chunk by chunk through a DocumentReader up
 * to a size limit. Writing hands the bytes to an AtomicFileWriter and commits it.
 */
#include <new>
#include <stdexcept>

#include "ruvo/platform/file_io.h"
#include "ruvo/platform/file_stream.h"

namespace ruvo::platform {
namespace {

constexpr std::size_t kReadChunk = 1 << 16;

// Reads to the real end rather than trusting the size at opening: the file may change.
FileError ReadAll(DocumentReader& reader, std::uint64_t maxSize, Bytes& data) {
    try {
        data.reserve(static_cast<std::size_t>(reader.size()));
        std::size_t filled = 0;
        while (true) {
            // The check comes before each read, so at most maxSize plus one chunk is read. Example
            // with maxSize 100000: a 140000-byte file gives two full 65536-byte pieces, and 131072
            // exceeds the limit.
            if (filled > maxSize) {
                return FileError::TooLarge;
            }
            data.resize(filled + kReadChunk);
            const DocumentReader::Piece piece =
                reader.Read(std::span(data).subspan(filled, kReadChunk));
            if (piece.error != FileError::None) {
                return piece.error;
            }
            filled += piece.count;
            // A short piece is taken as the end of the file.
            if (piece.count < kReadChunk) {
                data.resize(filled);
                return FileError::None;
            }
        }
    } catch (const std::bad_alloc&) {
        return FileError::OutOfMemory;
    } catch (const std::length_error&) {
        // Thrown by resize past the vector's largest size.
        return FileError::TooLarge;
    }
}

}  // namespace

ReadResult ReadWholeFile(const std::string& path, std::uint64_t maxSize) {
    ReadResult result;
    DocumentReader reader = DocumentReader::Open(path, maxSize);
    result.error = reader.error();
    if (result.ok()) {
        result.error = ReadAll(reader, maxSize, result.data);
    }
    if (!result.ok()) {
        // A failed read never leaves partial bytes in the result.
        result.data.clear();
    }
    return result;
}

FileError WriteWholeFile(const std::string& path, ByteView data, const WriteOptions& options) {
    AtomicFileWriter writer = AtomicFileWriter::Create(path, options);
    if (writer.Append(data) != FileError::None) {
        return writer.error();
    }
    // Reached only when every byte was appended.
    return writer.Commit();
}

}  // namespace ruvo::platform
