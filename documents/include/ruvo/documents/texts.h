/*
 * Holds the fixed window texts: a refusal title with two refusal texts, then, for each direction,
 * the statuses for a copy made or not and an original deleted or not.
 */
#pragma once

#include <string_view>

// The texts the flows show, UTF-8, byte for byte as the window displays them.
namespace ruvo::documents::texts {

inline constexpr std::string_view kRefusalTitle = "提示：";
inline constexpr std::string_view kAlreadyEncrypted =
    "该文件已加密 不需要在次加密 否则将导致文件损坏";
inline constexpr std::string_view kNotEncrypted = "该文件未加密 不需要解密";

// Encryption's four statuses; the failure texts end in a full-width exclamation mark.
inline constexpr std::string_view kEncrypted = "加密文件成功.....";
inline constexpr std::string_view kEncryptFailed = "加密文件失败！";
inline constexpr std::string_view kOriginalDeleted = "删除原文件成功...";
inline constexpr std::string_view kOriginalNotDeleted = "删除原文件失败！";

// The same four for decryption, naming the encrypted original.
inline constexpr std::string_view kDecrypted = "解密文件成功.....";
inline constexpr std::string_view kDecryptFailed = "解密文件失败！";
inline constexpr std::string_view kEncryptedOriginalDeleted = "删除加密原文件成功...";
inline constexpr std::string_view kEncryptedOriginalNotDeleted = "删除加密原文件失败！";

}  // namespace ruvo::documents::texts
