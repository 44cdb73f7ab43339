#include <libsecret/secret.h>

#include <string>

#include "ruvo/platform/secret_store.h"

namespace ruvo::platform {
namespace {

// One item, found by Ruvo's application id and what it holds.
const SecretSchema* Schema() {
    static const SecretSchema schema = [] {
        SecretSchema made{};
        made.name = "io.github.ruvo.Ruvo.Password";
        made.flags = SECRET_SCHEMA_NONE;
        made.attributes[0] = {"kind", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return made;
    }();
    return &schema;
}

constexpr const char* kKind = "strong-password";

// Whatever the error (no service on the bus, a keyring left locked, a prompt dismissed), the
// secret is not where the user could rely on it.
SecretStatus Checked(gboolean done, GError* error) {
    if (error != nullptr) {
        g_error_free(error);
        return SecretStatus::Unavailable;
    }
    return done ? SecretStatus::Kept : SecretStatus::Unavailable;
}

}  // namespace

SecretStatus KeepSecret(std::string_view utf8) {
    const std::string text(utf8);
    GError* error = nullptr;
    const gboolean done =
        secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, "Ruvo", text.c_str(),
                                   nullptr, &error, "kind", kKind, nullptr);
    return Checked(done, error);
}

KeptSecret LoadSecret() {
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "kind", kKind, nullptr);
    if (error != nullptr) {
        g_error_free(error);
        return {.status = SecretStatus::Unavailable};
    }
    if (found == nullptr) {
        return {.status = SecretStatus::Missing};
    }
    KeptSecret kept{.status = SecretStatus::Kept, .utf8 = found};
    secret_password_free(found);  // wipes it
    return kept;
}

SecretStatus ForgetSecret() {
    GError* error = nullptr;
    secret_password_clear_sync(Schema(), nullptr, &error, "kind", kKind, nullptr);
    return Checked(TRUE, error);
}

}  // namespace ruvo::platform
