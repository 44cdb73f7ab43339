#include "windows_file.h"

#include <winternl.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "ruvo/platform/windows/wide_text.h"

namespace ruvo::platform::detail {
namespace {

// Windows counts file times in 100-nanosecond steps since 1601.
constexpr std::int64_t kNanosecondsPerTick = 100;
constexpr std::int64_t kTicksFrom1601To1970 = 116444736000000000;

std::int64_t Nanoseconds(LARGE_INTEGER time) {
    return (time.QuadPart - kTicksFrom1601To1970) * kNanosecondsPerTick;
}

// Windows' error codes as the file functions give them, and what each means to Ruvo.
constexpr std::pair<DWORD, FileError> kErrors[] = {
    {ERROR_FILE_NOT_FOUND, FileError::NotFound},
    {ERROR_PATH_NOT_FOUND, FileError::NotFound},
    {ERROR_INVALID_DRIVE, FileError::NotFound},
    {ERROR_ACCESS_DENIED, FileError::NoAccess},
    {ERROR_WRITE_PROTECT, FileError::NoAccess},
    // Another program opened the file and shares it with no one, or locked a part of it.
    {ERROR_SHARING_VIOLATION, FileError::InUse},
    {ERROR_LOCK_VIOLATION, FileError::InUse},
    {ERROR_NOT_ENOUGH_MEMORY, FileError::OutOfMemory},
    {ERROR_OUTOFMEMORY, FileError::OutOfMemory},
    {ERROR_TOO_MANY_OPEN_FILES, FileError::TooManyOpenFiles},
    {ERROR_FILE_TOO_LARGE, FileError::TooLargeForPlace},
    {ERROR_INVALID_NAME, FileError::InvalidName},
    {ERROR_BAD_PATHNAME, FileError::InvalidName},
    {ERROR_FILENAME_EXCED_RANGE, FileError::NameTooLong},
    {ERROR_DISK_FULL, FileError::NoSpace},
    {ERROR_HANDLE_DISK_FULL, FileError::NoSpace},
    {ERROR_FILE_EXISTS, FileError::Exists},
    {ERROR_ALREADY_EXISTS, FileError::Exists},
    {ERROR_DIRECTORY, FileError::IsFolder},
};

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";
constexpr std::wstring_view kUncStart = L"\\\\";
constexpr std::wstring_view kDeviceNamespace = L"\\\\.\\";
constexpr wchar_t kSeparator = L'\\';

// The names Windows keeps for devices, whatever follows them (see IsDeviceName).
constexpr std::wstring_view kDeviceNames[] = {L"CON", L"PRN",    L"AUX",
                                              L"NUL", L"CONIN$", L"CONOUT$"};
// And these, each followed by one of the digits below.
constexpr std::wstring_view kNumberedDevices[] = {L"COM", L"LPT"};
constexpr std::wstring_view kDeviceDigits = L"0123456789\u00b9\u00b2\u00b3";

bool IsDriveLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

bool SameLetters(std::wstring_view a, std::wstring_view b) {
    const auto upper = [](wchar_t c) { return c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [&](wchar_t x, wchar_t y) { return upper(x) == upper(y); });
}

std::wstring_view TrimEnd(std::wstring_view text, std::wstring_view characters) {
    const std::size_t last = text.find_last_not_of(characters);
    return last == std::wstring_view::npos ? std::wstring_view() : text.substr(0, last + 1);
}

// The root of an absolute path in its prefixed form, "\\?\C:" or "\\?\UNC\server\share", and
// the names after it; nothing for a path that does not start at a drive's or a share's root.
struct Rooted {
    std::wstring root;
    std::wstring_view names;
};

std::optional<Rooted> SplitRoot(std::wstring_view path) {
    if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == L':' && path[2] == kSeparator) {
        return Rooted{std::wstring(kLongPrefix).append(path.substr(0, 2)), path.substr(3)};
    }
    if (!path.starts_with(kUncStart) || path.starts_with(kDeviceNamespace)) {
        return std::nullopt;
    }
    const std::size_t server = kUncStart.size();
    const std::size_t share = path.find(kSeparator, server) + 1;
    if (share == 0 || share == server + 1 || share == path.size() || path[share] == kSeparator) {
        return std::nullopt;
    }
    const std::size_t end = std::min(path.find(kSeparator, share), path.size());
    return Rooted{std::wstring(kLongUncPrefix).append(path.substr(server, end - server)),
                  path.substr(std::min(end + 1, path.size()))};
}

// Windows' own full path for a start that names a folder which exists: the working folder,
// another drive's working folder, or the root of the working folder's drive.
std::optional<std::wstring> FullPathOf(const wchar_t* start) {
    const DWORD size = GetFullPathNameW(start, 0, nullptr, nullptr);
    if (size == 0) {
        return std::nullopt;
    }
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(start, size, full.data(), nullptr);
    if (length == 0 || length >= size) {
        return std::nullopt;
    }
    full.resize(length);
    return full;
}

// Adds the names of a path to those before it: "." stays, ".." goes back one (never past the
// root), and every other name is kept exactly as written, blanks and dots at its end included.
void AddNames(std::wstring_view names, std::vector<std::wstring_view>& kept) {
    while (!names.empty()) {
        const std::size_t end = std::min(names.find(kSeparator), names.size());
        const std::wstring_view name = names.substr(0, end);
        names.remove_prefix(std::min(end + 1, names.size()));
        if (name == L"..") {
            if (!kept.empty()) {
                kept.pop_back();
            }
        } else if (!name.empty() && name != L".") {
            kept.push_back(name);
        }
    }
}

// Where a path that does not start at a root starts, as Windows' own full path, and how much
// of the path names it: "C:" that drive's working folder, "\" the root of the working folder's
// drive, and nothing the working folder.
struct Start {
    std::optional<std::wstring> full;
    std::size_t length;
};

Start StartOf(const std::wstring& path) {
    if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == L':') {
        return {FullPathOf(path.substr(0, 2).c_str()), 2};
    }
    if (path.starts_with(kSeparator)) {
        return {FullPathOf(L"\\"), 1};
    }
    return {FullPathOf(L"."), 0};
}

std::wstring Joined(std::wstring root, std::wstring_view names, std::wstring_view moreNames) {
    std::vector<std::wstring_view> kept;
    AddNames(names, kept);
    AddNames(moreNames, kept);
    for (const std::wstring_view name : kept) {
        root += kSeparator;
        root += name;
    }
    if (kept.empty()) {
        root += kSeparator;
    }
    return root;
}

// The prefixed form of a path, cleaned without Windows' own clean-up, which would drop blanks
// and dots at the end of the last name and so lead to another file ("B.txt " to "B.txt"), and
// would turn a device's name into the device ("aux.txt" to "\\.\aux").
std::optional<std::wstring> Cleaned(std::wstring path) {
    std::replace(path.begin(), path.end(), L'/', kSeparator);
    if (std::optional<Rooted> rooted = SplitRoot(path)) {
        return Joined(std::move(rooted->root), rooted->names, {});
    }
    if (path.starts_with(kUncStart)) {
        return std::nullopt;  // the device namespace, or a share without its name
    }
    const Start start = StartOf(path);
    std::optional<Rooted> rooted = start.full ? SplitRoot(*start.full) : std::nullopt;
    if (!rooted) {
        return std::nullopt;
    }
    return Joined(std::move(rooted->root), rooted->names,
                  std::wstring_view(path).substr(start.length));
}

// A path's prefixed form, and whether its last name is a device's.
struct Resolved {
    std::wstring path;
    bool device = false;
};

std::optional<Resolved> Resolve(const std::string& path) {
    std::optional<std::wstring> wide = Utf8ToWide(path);
    if (!wide || wide->empty()) {
        return std::nullopt;
    }
    // Given in the prefixed form, a path is Windows' own already, its names files whatever
    // they are called.
    if (wide->starts_with(kLongPrefix)) {
        return Resolved{std::move(*wide)};
    }
    std::optional<std::wstring> clean = Cleaned(std::move(*wide));
    if (!clean) {
        return std::nullopt;
    }
    const bool device =
        IsDeviceName(std::wstring_view(*clean).substr(clean->rfind(kSeparator) + 1));
    return Resolved{std::move(*clean), device};
}

}  // namespace

FileError FromWindowsError(DWORD error, FileError otherwise) {
    for (const auto& [code, meaning] : kErrors) {
        if (code == error) {
            return meaning;
        }
    }
    return otherwise;
}

bool IsDeviceName(std::wstring_view name) {
    // Windows reads the name up to its first dot (or stream colon), blanks and dots at its end
    // left off: "aux.txt", "COM1.tar.gz", "nul. " and "CON .txt" all name devices.
    name = TrimEnd(name, L" .");
    name = TrimEnd(name.substr(0, name.find_first_of(L".:")), L" ");
    const auto named = [name](std::wstring_view device) { return SameLetters(name, device); };
    if (std::any_of(std::begin(kDeviceNames), std::end(kDeviceNames), named)) {
        return true;
    }
    return name.size() == 4 && kDeviceDigits.find(name[3]) != std::wstring_view::npos &&
           std::any_of(
               std::begin(kNumberedDevices), std::end(kNumberedDevices),
               [name](std::wstring_view device) { return SameLetters(name.substr(0, 3), device); });
}

std::optional<std::wstring> LongPath(const std::string& path) {
    std::optional<Resolved> resolved = Resolve(path);
    if (!resolved || resolved->device) {
        return std::nullopt;
    }
    return std::move(resolved->path);
}

FileError WhyNoLongPath(const std::string& path) {
    return Resolve(path) ? FileError::DeviceName : FileError::InvalidName;
}

Handle OpenEntry(const std::wstring& path, DWORD access) {
    // Backup semantics open folders too; the reparse flag stops at a link instead of following.
    return Handle(CreateFileW(
        path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

Handle OpenRelative(HANDLE folder, const std::wstring& name, ACCESS_MASK access, ULONG disposition,
                    ULONG options, ULONG share) {
    UNICODE_STRING relative{};
    relative.Buffer = const_cast<PWSTR>(name.c_str());
    relative.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    relative.MaximumLength = relative.Length;
    OBJECT_ATTRIBUTES attributes{};
    InitializeObjectAttributes(&attributes, &relative, OBJ_CASE_INSENSITIVE, folder, nullptr);
    IO_STATUS_BLOCK status{};
    HANDLE handle = INVALID_HANDLE_VALUE;
    // Synchronous, as CreateFileW's handles are; backup intent opens folders too.
    const NTSTATUS result = NtCreateFile(
        &handle, access | SYNCHRONIZE, &attributes, &status, nullptr, FILE_ATTRIBUTE_NORMAL, share,
        disposition, options | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_FOR_BACKUP_INTENT, nullptr,
        0);
    if (!NT_SUCCESS(result)) {
        SetLastError(RtlNtStatusToDosError(result));
        return Handle();
    }
    return Handle(handle);
}

std::optional<BY_HANDLE_FILE_INFORMATION> InformationOf(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(file, &info) == 0) {
        return std::nullopt;
    }
    return info;
}

bool IsReparsePoint(HANDLE file) {
    const std::optional<BY_HANDLE_FILE_INFORMATION> info = InformationOf(file);
    return info && (info->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

std::optional<FileStamp> StampOf(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO times{};
    if (GetFileInformationByHandle(file, &info) == 0 ||
        GetFileInformationByHandleEx(file, FileBasicInfo, &times, sizeof(times)) == 0) {
        return std::nullopt;
    }
    return FileStamp{.identity = IdentityOf(info),
                     .size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow,
                     .modifiedNs = Nanoseconds(times.LastWriteTime),
                     .changedNs = Nanoseconds(times.ChangeTime)};
}

DWORD ChunkOf(std::size_t size) {
    return static_cast<DWORD>(std::min<std::size_t>(size, std::numeric_limits<DWORD>::max()));
}

OVERLAPPED At(std::uint64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

DocumentReader::Piece Fill(HANDLE file, std::span<std::uint8_t> buffer,
                           std::optional<std::uint64_t> offset) {
    DocumentReader::Piece piece;
    while (piece.count < buffer.size()) {
        DWORD got = 0;
        OVERLAPPED at = At(offset.value_or(0) + piece.count);
        if (ReadFile(file, buffer.data() + piece.count, ChunkOf(buffer.size() - piece.count), &got,
                     offset ? &at : nullptr) == 0) {
            const DWORD error = GetLastError();
            if (error == ERROR_HANDLE_EOF) {
                break;
            }
            piece.error = FromWindowsError(error, FileError::ReadFailed);
            return piece;
        }
        if (got == 0) {
            break;
        }
        piece.count += got;
    }
    return piece;
}

}  // namespace ruvo::platform::detail
