/*
 * Splits a document path into its starting folder and file name, can note the identities of both,
 * and later reopens that folder. Reopening checks the start against its noted identity, then walks
 * any recorded steps below it, checking each step's identity in turn.
 */
#include "ruvo/platform/document_place.h"

#include <utility>

#include "ruvo/platform/path_style.h"

namespace ruvo::platform {

DocumentPlace PlaceOfPath(const std::string& path) {
    const PathStyle style = NativePathStyle();
    std::size_t nameStart = FindFileName(path, style);
    // A drive's own working folder (`D:报表.xlsx`) is the folder of a name after its letter.
    if (style != PathStyle::Posix && nameStart == 0 && path.size() > 2 && path[1] == ':') {
        // For example, `D:报表.xlsx` gets start `D:` and name `报表.xlsx`.
        nameStart = 2;
    }
    DocumentPlace place;
    place.path = path;
    // A bare name such as `a.txt` gets start `.`.
    place.start = nameStart == 0 ? std::string(".") : path.substr(0, nameStart);
    place.name = path.substr(nameStart);
    return place;
}

DocumentPlace NotedPlaceOfPath(const std::string& path) {
    DocumentPlace place = PlaceOfPath(path);
    place.startIdentity = IdentifyFile(place.start);
    place.identity = IdentifyFile(path);
    return place;
}

Folder OpenPlaceFolder(const DocumentPlace& place) {
    Folder folder = Folder::Open(place.start).Expect(place.startIdentity);
    if (place.below) {
        for (const FolderStep& step : *place.below) {
            if (folder.error() != FileError::None) {
                // The walk stops at the first failed step, and that failed folder is returned so
                // the caller sees its error.
                break;
            }
            folder = folder.Child(step.name).Expect(step.identity);
        }
    }
    return folder;
}

}  // namespace ruvo::platform
