/*
 * Bundles a dropped document's path, password and flow options into a Request, and passes a
 * request unchanged to the encryption or decryption flow, so a test describes each drop once and
 * can run it either way.
 */
#pragma once

// The requests the flow tests drop, shared by the tests of every platform.
#include <string>

#include "ruvo/documents/document_flow.h"

namespace ruvo::documents {

inline constexpr const char* kDefaultPassword = "QWERTYUIOPASDFGHJKLZXCVBNM5927384610#";

struct Request {
    std::string path;
    std::string password;
    FlowOptions options;
};

inline Request MakeRequest(const std::string& path, const std::string& password = kDefaultPassword,
                           bool deleteOriginal = false) {
    // Only deleteOriginal is set; every other option keeps the defaults of FlowOptions.
    return {path, password, {.deleteOriginal = deleteOriginal}};
}

inline DocumentOutcome Encrypt(const Request& request) {
    return EncryptDocument(request.path, request.password, request.options);
}

inline DocumentOutcome Decrypt(const Request& request) {
    return DecryptDocument(request.path, request.password, request.options);
}

}  // namespace ruvo::documents
