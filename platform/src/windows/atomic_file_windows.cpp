#include "atomic_file_windows.h"

#include <windows.h>
#include <winternl.h>

#include <cstring>
#include <memory>
#include <vector>

#include "atomic_file_native.h"
#include "ruvo/platform/windows/wide_text.h"
#include "temporary_name.h"

namespace ruvo::platform::detail {
namespace {

constexpr int kTemporaryNameAttempts = 100;
// NTFS takes names of up to 255 UTF-16 units; a UTF-8 name never has more units than bytes.
constexpr std::size_t kNameLimit = 255;
constexpr std::size_t kTemporaryKeep =
    kNameLimit - 1 - kTemporaryNameInfix.size() - kTemporaryRandomLength;
// What a target's folder is opened for: the names in it, and flushing it.
constexpr ACCESS_MASK kFolderAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES;

// Whether another program holds the file open and lets no one remove it, which a rename over
// it reports as a lack of rights.
bool HeldByAnotherProgram(HANDLE folder, const std::wstring& name) {
    const Handle held = OpenRelative(folder, name, DELETE, FILE_OPEN, FILE_OPEN_REPARSE_POINT);
    return !held.valid() && GetLastError() == ERROR_SHARING_VIOLATION;
}

FileError WriteAt(HANDLE file, std::uint64_t offset, ByteView data) {
    std::size_t written = 0;
    while (written < data.size()) {
        DWORD put = 0;
        OVERLAPPED at = At(offset + written);
        if (WriteFile(file, data.data() + written, ChunkOf(data.size() - written), &put, &at) ==
            0) {
            return FromWindowsError(GetLastError(), FileError::WriteFailed);
        }
        written += put;
    }
    return FileError::None;
}

}  // namespace

bool NamesFile(const Folder& folder, const std::string& name, const FileStamp& stamp,
               std::uint64_t size) {
    const std::optional<std::wstring> wide = Utf8ToWide(name);
    if (!wide) {
        return false;
    }
    // The name itself, not what a link there would lead to.
    const Handle named = OpenRelative(HandleOf(folder), *wide, FILE_READ_ATTRIBUTES, FILE_OPEN,
                                      FILE_OPEN_REPARSE_POINT);
    const std::optional<FileStamp> now = named.valid() ? StampOf(named.get()) : std::nullopt;
    return now && now->identity == stamp.identity && now->size == size;
}

FileError AtomicFile::Native::Write(std::uint64_t offset, ByteView data) {
    return WriteAt(file_.get(), offset, data);
}

DocumentReader::Piece AtomicFile::Native::Read(std::uint64_t offset,
                                               std::span<std::uint8_t> buffer) const {
    return Fill(file_.get(), buffer, offset);
}

FileError AtomicFile::Native::CheckTarget() const {
    // The entry itself, not what a link there would lead to.
    const Handle target =
        OpenRelative(folder_, name_, FILE_READ_ATTRIBUTES, FILE_OPEN, FILE_OPEN_REPARSE_POINT);
    const std::optional<BY_HANDLE_FILE_INFORMATION> info =
        target.valid() ? InformationOf(target.get()) : std::nullopt;
    if (!info) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? FileError::None
                                             : FromWindowsError(error, FileError::WriteFailed);
    }
    const DWORD attributes = info->dwFileAttributes;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return FileError::IsFolder;
    }
    if (!options_.replaceExisting) {
        return FileError::Exists;
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return FileError::NotRegular;
    }
    return (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? FileError::NoAccess : FileError::None;
}

FileError AtomicFile::Native::Open(const std::string& path, const WriteOptions& options) {
    if (path.empty() || HoldsControlCharacter(path)) {
        return FileError::InvalidName;
    }
    const std::optional<std::wstring> target = LongPath(path);
    if (!target) {
        return WhyNoLongPath(path);
    }
    const std::size_t separator = target->rfind(L'\\');
    name_ = target->substr(separator + 1);
    if (name_.empty() || !WideToUtf8(name_)) {
        return FileError::InvalidName;
    }
    ownFolder_ = Handle(CreateFileW(target->substr(0, separator + 1).c_str(), kFolderAccess,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!ownFolder_.valid()) {
        return FromWindowsError(GetLastError(), FileError::WriteFailed);
    }
    return OpenIn(ownFolder_.get(), options);
}

FileError AtomicFile::Native::Open(const Folder& folder, const std::string& name,
                                   const WriteOptions& options) {
    const std::optional<std::wstring> wide = Utf8ToWide(name);
    if (name.empty() || HoldsControlCharacter(name) || !wide ||
        wide->find_first_of(L"\\/") != std::wstring::npos) {
        return FileError::InvalidName;
    }
    if (folder.error() != FileError::None) {
        return folder.error();
    }
    // A copy is never given a name that Windows takes for a device wherever it is used.
    if (IsDeviceName(*wide)) {
        return FileError::DeviceName;
    }
    name_ = *wide;
    return OpenIn(HandleOf(folder), options);
}

FileError AtomicFile::Native::OpenIn(HANDLE folder, const WriteOptions& options) {
    folder_ = folder;
    options_ = options;
    if (const FileError error = CheckTarget(); error != FileError::None) {
        return error;
    }
    const std::optional<std::string> name = WideToUtf8(name_);
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        const FileError error = Create(TemporaryName(*name, kTemporaryKeep));
        if (error != FileError::Exists) {
            return error;
        }
    }
    return FileError::Exists;
}

FileError AtomicFile::Native::Create(const std::string& name) {
    const std::optional<std::wstring> wide = Utf8ToWide(name);
    if (!wide) {
        return FileError::InvalidName;
    }
    // Shared with no one while it is written; DELETE for the mark and the rename.
    file_ = OpenRelative(folder_, *wide, GENERIC_READ | GENERIC_WRITE | DELETE, FILE_CREATE,
                         FILE_NON_DIRECTORY_FILE, 0);
    if (!file_.valid()) {
        return FromWindowsError(GetLastError(), FileError::WriteFailed);
    }
    // Marked before a byte is written, so that nothing of it outlives this process.
    if (!SetDeletePending(true)) {
        const DWORD error = GetLastError();
        file_.Reset();
        (void)OpenRelative(folder_, *wide, DELETE, FILE_OPEN,
                           FILE_NON_DIRECTORY_FILE | FILE_DELETE_ON_CLOSE);
        return FromWindowsError(error, FileError::WriteFailed);
    }
    return FileError::None;
}

bool AtomicFile::Native::SetDeletePending(bool pending) const {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = pending ? TRUE : FALSE;
    return SetFileInformationByHandle(file_.get(), FileDispositionInfo, &disposition,
                                      sizeof(disposition)) != 0;
}

FileError AtomicFile::Native::Rename() const {
    // The name within the folder held open, wherever its path leads meanwhile. The system's
    // own call, which takes the name as relative to that folder: SetFileInformationByHandle
    // on some systems (Wine) takes it as a path from the working folder instead. Its record
    // is laid out as FILE_RENAME_INFO is.
    const std::size_t nameBytes = name_.size() * sizeof(wchar_t);
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = options_.replaceExisting ? TRUE : FALSE;
    rename->RootDirectory = folder_;
    rename->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(rename->FileName, name_.data(), nameBytes);
    IO_STATUS_BLOCK status{};
    const NTSTATUS result = NtSetInformationFile(
        file_.get(), &status, rename, static_cast<ULONG>(buffer.size()), FileRenameInformation);
    if (!NT_SUCCESS(result)) {
        const DWORD error = RtlNtStatusToDosError(result);
        return error == ERROR_ACCESS_DENIED && options_.replaceExisting &&
                       HeldByAnotherProgram(folder_, name_)
                   ? FileError::InUse
                   : FromWindowsError(error, FileError::WriteFailed);
    }
    return FileError::None;
}

FileError AtomicFile::Native::Commit() {
    // Taken before the name is given, through the handle the bytes went to.
    committed_ = file_.valid() ? StampOf(file_.get()) : std::nullopt;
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
    // The folder opened again, for writing, so that its own entries can be flushed.
    const Handle folder = OpenRelative(folder_, L"", GENERIC_WRITE, FILE_OPEN, 0);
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
