/*
 * Keeps the secret in a file beside the settings file, sealed with Windows' data protection
 * (DPAPI), and unseals it on loading. KeepSecret creates the settings folder, seals the bytes and
 * writes them with mode 0600; LoadSecret reads them back; ForgetSecret deletes the file. LocalBlob
 * zeroes and frees each buffer the seal or unseal calls hand back.
 */
#include <windows.h>
// After windows.h, which it needs.
#include <dpapi.h>

#include <string>

#include "ruvo/platform/file_io.h"
#include "ruvo/platform/secret_store.h"
#include "ruvo/platform/settings_location.h"

namespace ruvo::platform {
namespace {

// Beside the settings file: sealed by DPAPI with this user's Windows login, so that only this
// user, on this machine, opens it; copied elsewhere it opens nowhere.
std::optional<std::string> SecretPath() {
    const std::optional<std::string> settings = UserSettingsPath();
    if (!settings) {
        return std::nullopt;
    }
    // With no separator, find_last_of gives npos, npos + 1 wraps to 0, and the name stands alone;
    // "C:\x\Ruvo\RUVO.ini" gives "C:\x\Ruvo\strong-password.dpapi".
    return settings->substr(0, settings->find_last_of("\\/") + 1) + "strong-password.dpapi";
}

// Owns the output of CryptProtectData or CryptUnprotectData, which LocalFree releases; zeroing
// first keeps plaintext or sealed bytes from lingering in freed memory.
struct LocalBlob {
    DATA_BLOB blob{};
    ~LocalBlob() {
        if (blob.pbData != nullptr) {
            SecureZeroMemory(blob.pbData, blob.cbData);
            LocalFree(blob.pbData);
        }
    }
};

// Points at the caller's bytes without copying, so the view must outlive the blob; DATA_BLOB needs
// a non-const pointer.
DATA_BLOB BlobOf(std::string_view bytes) {
    return {static_cast<DWORD>(bytes.size()),
            reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()))};
}

}  // namespace

SecretStatus KeepSecret(std::string_view utf8) {
    const std::optional<std::string> path = SecretPath();
    // The secret shares the settings file's folder, so creating that folder makes room for it too.
    if (!path || CreateSettingsFolder(*UserSettingsPath()) != FileError::None) {
        return SecretStatus::Unavailable;
    }
    DATA_BLOB plain = BlobOf(utf8);
    LocalBlob sealed;
    // With UI forbidden, a call that would need a prompt fails instead, giving Unavailable.
    if (!CryptProtectData(&plain, L"Ruvo", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                          &sealed.blob)) {
        return SecretStatus::Unavailable;
    }
    const ByteView bytes(sealed.blob.pbData, sealed.blob.cbData);
    return WriteWholeFile(*path, bytes, {.mode = 0600, .applyUmask = false}) == FileError::None
               ? SecretStatus::Kept
               : SecretStatus::Unavailable;
}

KeptSecret LoadSecret() {
    const std::optional<std::string> path = SecretPath();
    if (!path) {
        return {.status = SecretStatus::Unavailable};
    }
    const ReadResult file = ReadWholeFile(*path, 1 << 16);
    // Tested before ok(), so a missing file reads as Missing rather than Unavailable.
    if (file.error == FileError::NotFound) {
        return {.status = SecretStatus::Missing};
    }
    if (!file.ok()) {
        return {.status = SecretStatus::Unavailable};
    }
    DATA_BLOB sealed = BlobOf(AsText(file.data));
    LocalBlob plain;
    if (!CryptUnprotectData(&sealed, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                            &plain.blob)) {
        return {.status = SecretStatus::Unavailable};
    }
    return {
        .status = SecretStatus::Kept,
        .utf8 = std::string(reinterpret_cast<const char*>(plain.blob.pbData), plain.blob.cbData)};
}

SecretStatus ForgetSecret() {
    const std::optional<std::string> path = SecretPath();
    if (!path) {
        return SecretStatus::Unavailable;
    }
    const FileError error = DeleteDocument(*path);
    // A file already gone counts as forgotten.
    return error == FileError::None || error == FileError::NotFound ? SecretStatus::Kept
                                                                    : SecretStatus::Unavailable;
}

}  // namespace ruvo::platform
