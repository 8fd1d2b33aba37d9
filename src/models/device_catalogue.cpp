/*
 * Looks up the catalogue row that describes the software itself, the last row of kDeviceCatalogue.
 */
#include "models/device_catalogue.h"

namespace norvane {

const DeviceCatalogueEntry& softwareCatalogueEntry()
{
    return kDeviceCatalogue.back();
}

}  // namespace norvane
