/*
 * Checks deviceOptionPictures, which maps a device kind and sub-kind to four picture paths under
 * common/device_ico/ sharing one prefix, plus a name key for the label. Kinds 1, 2 and 5 each have
 * their own set, and kinds 4 and 7 share the hd set. Kind 3 depends on the sub-kind: 0 gives
 * hard_mp, 1 gives soft_mp and 2 falls to unknow. The unlisted kinds 0 and 9 also fall to unknow.
 */
#include "controls/device_option_pictures.h"

#include <gtest/gtest.h>

namespace norvane {
namespace {

TEST(DeviceOptionPictures, PictureSetAndNameByKind)
{
    struct Case {
        int kind;
        int subKind;
        const char* prefix;
        const char* nameKey;
    };
    const Case cases[] = {
        {1, 0, "kb_device", "kb_device_name_text"},
        {2, 0, "ms_device", "ms_device_name_text"},
        {3, 0, "hard_mp_device", "hard_mp_device_name_text"},
        {3, 1, "soft_mp_device", "soft_mp_device_name_text"},
        {3, 2, "unknow_device", "unknow_device_name_text"},
        {4, 0, "hd_device", "hd_device_name_text"},
        {7, 0, "hd_device", "hd_device_name_text"},
        {5, 0, "hub_device", "hub_device_name_text"},
        {9, 0, "unknow_device", "unknow_device_name_text"},
        {0, 0, "unknow_device", "unknow_device_name_text"},
    };
    for (const Case& c : cases) {
        // Kind and sub-kind are traced so that a failing table row can be told apart from the
        // others.
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " sub-kind " << c.subKind);
        // Each row's four paths are its prefix plus _normal, _selected, _synchro_normal and
        // _synchro_selected with .png, and its name key is the prefix plus _name_text.
        const DeviceOptionPictures pictures = deviceOptionPictures(c.kind, c.subKind);
        const QString prefix = QStringLiteral("common/device_ico/") + QLatin1String(c.prefix);
        EXPECT_EQ(pictures.normal, prefix + QStringLiteral("_normal.png"));
        EXPECT_EQ(pictures.selected, prefix + QStringLiteral("_selected.png"));
        EXPECT_EQ(pictures.synchroNormal, prefix + QStringLiteral("_synchro_normal.png"));
        EXPECT_EQ(pictures.synchroSelected, prefix + QStringLiteral("_synchro_selected.png"));
        EXPECT_EQ(pictures.nameKey, QLatin1String(c.nameKey));
    }
}

}  // namespace
}  // namespace norvane
