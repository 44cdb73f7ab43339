#include <windows.h>

#include <cstring>
#include <vector>

#include "atomic_file_windows.h"
#include "temporary_name.h"
#include "wide_text.h"

namespace ruvo::platform::detail {
namespace {

constexpr int kTemporaryNameAttempts = 100;
// NTFS takes names of up to 255 UTF-16 units; a UTF-8 name never has more units than bytes.
constexpr std::size_t kNameLimit = 255;
constexpr std::size_t kTemporaryKeep =
    kNameLimit - 1 - kTemporaryNameInfix.size() - kTemporaryRandomLength;

// Whether another program holds the file open and lets no one remove it, which a rename over
// it reports as a lack of rights.
bool HeldByAnotherProgram(const std::wstring& path) {
    const FileHandle held = OpenEntry(path, DELETE);
    return !held.valid() && GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace

FileError AtomicFile::CheckTarget() const {
    const std::optional<DWORD> attributes = AttributesOf(target_);
    if (!attributes) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? FileError::None
                                             : FromWindowsError(error, FileError::WriteFailed);
    }
    if ((*attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return FileError::IsFolder;
    }
    if (!options_.replaceExisting) {
        return FileError::Exists;
    }
    if ((*attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return FileError::NotRegular;
    }
    return (*attributes & FILE_ATTRIBUTE_READONLY) != 0 ? FileError::NoAccess : FileError::None;
}

FileError AtomicFile::Open(const std::string& path, const WriteOptions& options) {
    options_ = options;
    if (path.empty() || HoldsControlCharacter(path)) {
        return FileError::InvalidName;
    }
    const std::optional<std::wstring> target = LongPath(path);
    if (!target) {
        return WhyNoLongPath(path);
    }
    target_ = *target;
    const std::size_t separator = target_.rfind(L'\\');
    folder_ = target_.substr(0, separator + 1);
    name_ = target_.substr(separator + 1);
    const std::optional<std::string> name = WideToUtf8(name_);
    if (name_.empty() || !name) {
        return FileError::InvalidName;
    }
    if (const FileError error = CheckTarget(); error != FileError::None) {
        return error;
    }
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        const FileError error = Create(TemporaryName(*name, kTemporaryKeep));
        if (error != FileError::Exists) {
            return error;
        }
    }
    return FileError::Exists;
}

FileError AtomicFile::Create(const std::string& name) {
    const std::optional<std::wstring> wide = Utf8ToWide(name);
    if (!wide) {
        return FileError::InvalidName;
    }
    const std::wstring path = folder_ + *wide;
    // Shared with no one while it is written; DELETE for the mark and the rename.
    file_ = FileHandle(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                                   CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file_.valid()) {
        return FromWindowsError(GetLastError(), FileError::WriteFailed);
    }
    // Marked before a byte is written, so that nothing of it outlives this process.
    if (!SetDeletePending(true)) {
        const DWORD error = GetLastError();
        file_.Reset();
        DeleteFileW(path.c_str());
        return FromWindowsError(error, FileError::WriteFailed);
    }
    return FileError::None;
}

bool AtomicFile::SetDeletePending(bool pending) const {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = pending ? TRUE : FALSE;
    return SetFileInformationByHandle(file_.get(), FileDispositionInfo, &disposition,
                                      sizeof(disposition)) != 0;
}

FileError AtomicFile::Rename() const {
    // The whole path, in the one form the call takes: a bare name is taken by some systems
    // (Wine) as relative to the working folder instead of the file's own.
    const std::wstring target = NtPath(target_);
    const std::size_t nameBytes = target.size() * sizeof(wchar_t);
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = options_.replaceExisting ? TRUE : FALSE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(rename->FileName, target.data(), nameBytes);
    if (SetFileInformationByHandle(file_.get(), FileRenameInfo, rename,
                                   static_cast<DWORD>(buffer.size())) == 0) {
        const DWORD error = GetLastError();
        return error == ERROR_ACCESS_DENIED && options_.replaceExisting &&
                       HeldByAnotherProgram(target_)
                   ? FileError::InUse
                   : FromWindowsError(error, FileError::WriteFailed);
    }
    return FileError::None;
}

FileError AtomicFile::Commit() {
    if (!file_.valid()) {
        return FileError::WriteFailed;
    }
    if (FlushFileBuffers(file_.get()) == 0) {
        return FromWindowsError(GetLastError(), FileError::WriteFailed);
    }
    // Looked at again just before the rename: a read-only file that appeared meanwhile is
    // still never replaced.
    if (const FileError error = CheckTarget(); error != FileError::None) {
        return error;
    }
    if (!SetDeletePending(false)) {
        return FromWindowsError(GetLastError(), FileError::WriteFailed);
    }
    if (const FileError error = Rename(); error != FileError::None) {
        (void)SetDeletePending(true);
        return error;
    }
    const FileHandle folder = OpenEntry(folder_, GENERIC_WRITE);
    if (!folder.valid() || FlushFileBuffers(folder.get()) == 0) {
        // A new name is given up again; a replaced file cannot come back, and the copy that
        // replaced it stays, complete and flushed, while the failure is still reported.
        if (!options_.replaceExisting) {
            (void)SetDeletePending(true);
        }
        return FileError::WriteFailed;
    }
    file_.Reset();
    return FileError::None;
}

}  // namespace ruvo::platform::detail
