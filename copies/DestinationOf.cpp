/*
 * Builds an S3 destination for that kind, and for any other a folder destination with the system's
 * share connector.
 */
#include "copies/Destination.h"
#include "copies/FolderDestination.h"
#include "copies/S3Destination.h"

std::unique_ptr<Destination> DestinationOf(const CopyDestination& settings, const std::wstring& infobase) {
    if (settings.kind == CopyKind::S3) return std::make_unique<S3Destination>(settings);
    return std::make_unique<FolderDestination>(settings, infobase, SystemShareConnector());
}
