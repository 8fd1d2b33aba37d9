/*
 * Maps a device kind and sub-kind to the picture files and name key a device selector item shows.
 * The table is searched in order and the first matching row wins. A kind with no matching row
 * falls back to the unknown-device set.
 */
#include "controls/device_option_pictures.h"

namespace norvane {
namespace {

struct PictureSet {
    int kind;
    // -1 matches any sub-kind; otherwise the sub-kind must be equal.
    int subKind;  // -1: any
    const char* prefix;
    const char* nameKey;
};

constexpr PictureSet kPictureSets[] = {
    {1, -1, "kb_device", "kb_device_name_text"},
    {2, -1, "ms_device", "ms_device_name_text"},
    {3, 0, "hard_mp_device", "hard_mp_device_name_text"},
    {3, 1, "soft_mp_device", "soft_mp_device_name_text"},
    {4, -1, "hd_device", "hd_device_name_text"},
    {7, -1, "hd_device", "hd_device_name_text"},
    {5, -1, "hub_device", "hub_device_name_text"},
};
constexpr PictureSet kUnknownDevice{0, -1, "unknow_device", "unknow_device_name_text"};

DeviceOptionPictures picturesOf(const PictureSet& set)
{
    // For example, the "kb_device" row yields "common/device_ico/kb_device_normal.png" as its
    // normal picture.
    const QString prefix = QStringLiteral("common/device_ico/") + QLatin1String(set.prefix);
    return DeviceOptionPictures{prefix + QStringLiteral("_normal.png"), prefix + QStringLiteral("_selected.png"),
                                prefix + QStringLiteral("_synchro_normal.png"),
                                prefix + QStringLiteral("_synchro_selected.png"), QLatin1String(set.nameKey)};
}

}  // namespace

DeviceOptionPictures deviceOptionPictures(int kind, int subKind)
{
    for (const PictureSet& set : kPictureSets) {
        // A kind-3 row needs the exact sub-kind, so sub-kind 2 falls through to the unknown
        // device.
        if (set.kind == kind && (set.subKind < 0 || set.subKind == subKind)) return picturesOf(set);
    }
    return picturesOf(kUnknownDevice);
}

}  // namespace norvane
