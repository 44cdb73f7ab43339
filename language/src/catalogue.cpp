#include "ruvo/language/catalogue.h"

#include <QCoreApplication>

// The catalogues live in a static library; their resources must be registered by name.
static void RegisterCatalogues() {
    Q_INIT_RESOURCE(ruvo_language_translations);
}

namespace ruvo::language {
namespace {

QByteArray SourceOf(wording::Text text) {
    const std::string_view source = wording::Source(text);
    return {source.data(), static_cast<qsizetype>(source.size())};
}

}  // namespace

Catalogue::Catalogue(Language language) {
    RegisterCatalogues();
    const QString path = TraitsOf(language).catalogue;
    // The catalogues are built into the program; one that is missing would be a build fault,
    // and the texts then stay in Chinese rather than fail.
    if (!path.isEmpty()) {
        static_cast<void>(translator_.load(path));
    }
}

std::string Catalogue::Translate(wording::Text text) const {
    const QByteArray source = SourceOf(text);
    const QString translation = translator_.translate(wording::kContext.data(), source.constData());
    return translation.isEmpty() ? source.toStdString() : translation.toStdString();
}

std::string Translate(wording::Text text) {
    const QByteArray source = SourceOf(text);
    return QCoreApplication::translate(wording::kContext.data(), source.constData()).toStdString();
}

}  // namespace ruvo::language
