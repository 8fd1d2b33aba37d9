/*
 * Tests the skin layer in several parts. The parsers for colours, image strings and alignments are
 * checked first. Then the image cache and its ahead-of-time decoding, and the building of a
 * window's controls from the fixture skins. Then error reports that name a file and line, the
 * resource index, and program classes supplied by the control factory or by the window's hook.
 * Each fixture test starts from UiTest's reset of the skin folder, language and dpi. Tests that
 * register a class with the shared ControlFactory unregister it again, so later tests see the
 * factory unchanged.
 */
#include "ui_test_support.h"

#include "platform/debug_log.h"
#include "ui/attribute_values.h"
#include "ui/button.h"
#include "ui/color_palette.h"
#include "ui/combo.h"
#include "ui/container.h"
#include "ui/control_factory.h"
#include "ui/edit.h"
#include "ui/image_painter.h"
#include "ui/label.h"
#include "ui/list.h"
#include "ui/progress.h"

#include "ui/skin_builder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace norvane::ui::testing {
namespace {

TEST(AttributeValues, ColoursInEveryAcceptedSpelling)
{
    // Each spelling and the colour it must give as 0xAARRGGBB, or none when it is refused. Six
    // digits get alpha FF, eight keep their own alpha, and the prefix may be "#", "0x" or absent.
    // Three or nine digits, a non-hex digit and the empty string are refused.
    const struct {
        const char* text;
        std::optional<uint32_t> expected;
    } cases[] = {
        {"#FF3D8BFD", 0xFF3D8BFDu}, {"#3D8BFD", 0xFF3D8BFDu}, {"0x803D8BFD", 0x803D8BFDu},
        {"3d8bfd", 0xFF3D8BFDu},    {"#00000000", 0u},         {"#FFF", std::nullopt},
        {"#GG3D8BFD", std::nullopt}, {"", std::nullopt},       {"#1FF3D8BFD", std::nullopt},
    };
    // The text is printed with a failure, so the failing spelling is named.
    for (const auto& c : cases) EXPECT_EQ(parseColor(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(AttributeValues, ImageStringsPlainAndWithParts)
{
    // A bare string is taken whole as the file name, with no source rectangle.
    auto plain = parseImageString(u"images/logo.png");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->file, "images/logo.png");
    EXPECT_FALSE(plain->source);

    // Quoted parts are read as key='value' pairs, so a file name may hold a blank.
    auto full = parseImageString(u"file='a b.png' source='80,0,160,28' corner='2,3,4,5' dest='1,1,11,21' fade='128'");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->file, "a b.png");
    // The source is given as left,top,right,bottom: '80,0,160,28' becomes a rectangle at 80,0 of
    // width 160 - 80 = 80 and height 28.
    EXPECT_EQ(full->source, QRect(80, 0, 80, 28));
    EXPECT_EQ(full->corner, QMargins(2, 3, 4, 5));
    // The dest '1,1,11,21' likewise becomes width 10 and height 20.
    EXPECT_EQ(full->dest, QRect(1, 1, 10, 20));
    EXPECT_EQ(full->fade, 128);

    // Refused strings: a source of three numbers, an unclosed quote, no file part, a fade of 300,
    // an unknown part, and two parts with no blank between them.
    for (const char* bad : {"file='a.png' source='1,2,3'", "file='a.png", "source='0,0,1,1'", "file='a.png' fade='300'",
                            "file='a.png' shine='1'", "file='a.png'x='1'"}) {
        EXPECT_FALSE(parseImageString(QString::fromLatin1(bad))) << bad;
    }
}

TEST(AttributeValues, AlignmentWordsSeparatedByBlanksBarsOrCommas)
{
    // The alignment already in force. A string that names only one axis keeps the other from it,
    // so "||bottom,," keeps AlignLeft.
    const Qt::Alignment current = Qt::AlignLeft | Qt::AlignVCenter;
    const struct {
        const char* text;
        std::optional<Qt::Alignment> expected;
    } cases[] = {
        {"right top", Qt::AlignRight | Qt::AlignTop},
        {"center|bottom", Qt::AlignHCenter | Qt::AlignBottom},
        {" right , \tvcenter ", Qt::AlignRight | Qt::AlignVCenter},
        {"||bottom,,", Qt::AlignLeft | Qt::AlignBottom},
        {"center", Qt::AlignHCenter | Qt::AlignVCenter},
        {"", std::nullopt},
        {" |, ", std::nullopt},
        {"right middle", std::nullopt},
        {"righttop", std::nullopt},
    };
    // Separators alone, an unknown word such as "middle", and words run together without a
    // separator all give none.
    for (const auto& c : cases) EXPECT_EQ(parseAlignment(QString::fromLatin1(c.text), current), c.expected) << c.text;
}

class SkinTest : public UiTest {};

TEST_F(SkinTest, ImagesDecodedAheadAreTheImagesTheDrawingLoads)
{
    const QStringList files = {QStringLiteral("images/logo.png"), QStringLiteral("images/btn_states.png")};
    std::vector<QImage> direct;
    // The cache is cleared before and after the direct loads, so the loads after the prefetch
    // cannot reuse them.
    clearImageCache();
    for (const QString& file : files) direct.push_back(loadSkinImage(file).toImage());
    clearImageCache();

    // The list mixes an image string with a source part, a plain file, a missing file and an
    // unclosed string. The good images must still come out equal to the direct loads despite the
    // bad entries.
    prefetchSkinImages({QStringLiteral("file='images/logo.png' source='0,0,4,4'"), files[1], QStringLiteral("images/none.png"),
                        QStringLiteral("file='unclosed")});
    for (size_t i = 0; i < direct.size(); ++i) {
        ASSERT_FALSE(direct[i].isNull()) << files[i].toStdString();
        EXPECT_EQ(loadSkinImage(files[i]).toImage(), direct[i]) << files[i].toStdString();
    }
    // A missing file gives a null image even after being prefetched.
    EXPECT_TRUE(loadSkinImage(QStringLiteral("images/none.png")).isNull());
    // Waits for what is still being decoded.
    prefetchSkinImages(files);
    // Empties the cache so the decoded images do not carry over into the next test.
    clearImageCache();
}

// Images are read in the format their suffix names; a suffix that names another format, or none,
// still gives the picture, drawn or decoded ahead.
TEST_F(SkinTest, AnImageWhoseSuffixDoesNotTellItsFormatIsStillRead)
{
    // The reference picture is read by Qt straight from the fixture, with no skin cache involved.
    const QImage logo = QImage(kFixtures + QStringLiteral("/images/logo.png"));
    ASSERT_FALSE(logo.isNull());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"logo.png", "logo.jpg", "logo", "logo.unknown"}) {
        SCOPED_TRACE(name);
        const QString path = folder.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(QFile::copy(kFixtures + QStringLiteral("/images/logo.png"), path));
        clearImageCache();
        // The picture is converted to the reference's format, so the comparison is of pixels, not
        // of the format the loader chose.
        EXPECT_EQ(loadSkinImage(path).toImage().convertToFormat(logo.format()), logo);
        // Cleared again so the second check can only see what the ahead-of-time decoding produced.
        clearImageCache();
        prefetchSkinImages({path});
        EXPECT_EQ(loadSkinImage(path).toImage().convertToFormat(logo.format()), logo);
    }
    clearImageCache();
}

TEST_F(SkinTest, EveryControlKindIsBuiltAndFoundByName)
{
    RecordingWindow window;
    ASSERT_TRUE(window.create("XML_MAIN").ok());
    const struct {
        const char* name;
        const char* className;
    } controls[] = {
        {"root", "VerticalLayout"},     {"caption", "HorizontalLayout"}, {"logo", "Control"},
        {"title_label", "Label"},       {"closebtn", "Button"},          {"tab_0", "Option"},
        {"pages", "TabLayout"},         {"ok_btn", "Button"},            {"check_a", "CheckBox"},
        {"name_edit", "Edit"},          {"mode_combo", "Combo"},         {"speed_slider", "Slider"},
        {"level_progress", "Progress"}, {"about_text", "Text"},          {"notes_edit", "RichEdit"},
        {"palette", "ColorPalette"},    {"float_holder", "Container"},   {"item_list", "List"},
        {"row_0", "ListLabelElement"},  {"row_2", "ListContainerElement"}, {"row_2_btn", "Button"},
    };
    // Every listed name must exist, report the expected class name and belong to this window.
    for (const auto& expected : controls) {
        Control* control = window.findControl(expected.name);
        ASSERT_NE(control, nullptr) << expected.name;
        EXPECT_EQ(control->className(), expected.className) << expected.name;
        EXPECT_EQ(control->window(), &window) << expected.name;
    }
    EXPECT_EQ(window.findControl("no_such_control"), nullptr);
    // A name that exists but belongs to another class gives null from find<T>; here a Button is
    // asked for as a Slider.
    EXPECT_EQ(window.find<Slider>("ok_btn"), nullptr);
    // Class names are matched without regard to case: "listlabelelement" finds the two
    // ListLabelElement rows.
    EXPECT_EQ(window.findControlsOfClass("listlabelelement").size(), 2u);
}

TEST_F(SkinTest, AttributesStylesAndIncludesReachTheControls)
{
    RecordingWindow window;
    ASSERT_TRUE(window.create("XML_MAIN").ok());
    EXPECT_EQ(window.captionHeight(), 36);
    EXPECT_EQ(window.title(), "window_title");

    auto* ok = window.find<Button>("ok_btn");
    EXPECT_EQ(ok->fixedHeight(), 28);  // from the style's value list
    EXPECT_EQ(ok->fixedWidth(), 100);  // from the element itself
    EXPECT_EQ(ok->bkColor(), 0xFF2E3038u);
    auto* tab = window.find<Option>("tab_1");
    EXPECT_EQ(tab->group(), "tabs");  // from the style's own attributes
    EXPECT_EQ(tab->fixedWidth(), 90);
    EXPECT_TRUE(window.find<Option>("tab_0")->isSelected());

    auto* combo = window.find<Combo>("mode_combo");
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(combo->itemUserData(2), "3");
    auto* slider = window.find<Slider>("speed_slider");
    EXPECT_EQ(slider->value(), 40);
    EXPECT_EQ(slider->maximum(), 100);
    auto* floating = window.findControl("floating");
    EXPECT_TRUE(floating->isFloat());
    // The float position is a rectangle of x, y, width and height: 10,5 and 50 x 30.
    EXPECT_EQ(floating->floatPosition(), QRect(10, 5, 50, 30));

    // The included row keeps the style defined in its own file.
    EXPECT_EQ(window.findControl("row_2_text")->textColor(), 0xFFB0B3BCu);
    auto* list = window.find<List>("item_list");
    EXPECT_EQ(list->itemCount(), 3);
    // Items count in skin order, so the included row is the third, at index 2.
    EXPECT_EQ(list->itemAt(2)->name(), "row_2");
    EXPECT_EQ(list->itemAt(0)->fixedHeight(), 28);
}

TEST_F(SkinTest, BrokenSkinsNameTheFileAndLine)
{
    const struct {
        const char* skin;
        const char* file;
        int line;
        const char* message;
    } cases[] = {
        {"XML/bad_class.xml", "XML/bad_class.xml", 5, "unknown control class 'Gizmo'"},
        {"XML/malformed.xml", "XML/malformed.xml", 5, "malformed XML"},
        {"XML/missing_include.xml", "XML/missing_include.xml", 6, "included skin 'XML/nowhere.xml': skin file not found"},
        {"XML/include_malformed.xml", "XML/malformed.xml", 5, "(included from XML/include_malformed.xml:4)"},
        {"XML/unknown_style.xml", "XML/unknown_style.xml", 4, "unknown style 'no_such_style'"},
        {"XML/leaf_with_children.xml", "XML/leaf_with_children.xml", 5, "'Button' cannot hold <Label>"},
        {"XML/none.xml", "XML/none.xml", 0, "skin file not found"},
        {"XML/CustomControlXML/row.xml", "XML/CustomControlXML/row.xml", 2, "starts with <Window>"},
    };
    for (const auto& c : cases) {
        // The log capture is made fresh for each case, because every skin error must also be
        // logged with the "skin error: " prefix.
        DebugLogCapture log;
        RecordingWindow window;
        const SkinResult result = window.create(QString::fromLatin1(c.skin));
        EXPECT_FALSE(result.ok()) << c.skin;
        EXPECT_EQ(result.file, c.file) << c.skin;
        EXPECT_EQ(result.line, c.line) << c.skin;
        EXPECT_TRUE(result.message.contains(QString::fromLatin1(c.message))) << c.skin << ": " << result.describe().toStdString();
        EXPECT_TRUE(log.contains(("skin error: " + result.describe()).toStdString())) << c.skin;
        // The window still exists, empty, so that the program can go on.
        ASSERT_NE(window.root(), nullptr);
        // No control named "fine" is reachable after a failed build.
        EXPECT_EQ(window.findControl("fine"), nullptr);
    }
}

TEST_F(SkinTest, AnIncludeCycleIsAnErrorNotARecursion)
{
    std::vector<std::unique_ptr<Control>> controls;
    const SkinResult result = SkinBuilder(nullptr).buildControls("XML/self_include.xml", controls);
    EXPECT_EQ(result.file, "XML/self_include.xml");
    EXPECT_EQ(result.line, 3);
    EXPECT_TRUE(result.message.contains("nested too deeply"));
}

TEST_F(SkinTest, TheResourceIndexMapsNamesAndReportsItsOwnFaults)
{
    // Index names map to files under the skin folder. A path written with backslashes is still
    // found under forward slashes.
    EXPECT_TRUE(SkinResources::instance().resolve("XML_MAIN").endsWith("XML/all_controls.xml"));
    EXPECT_TRUE(SkinResources::instance().resolve("XML\\DeviceXml\\device_page.xml").endsWith("XML/DeviceXml/device_page.xml"));
    EXPECT_TRUE(SkinResources::instance().resolve("XML_UNKNOWN").isEmpty());

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile index(folder.filePath("res.xml"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("<Resources>\n  <Resource name=\"XML_MAIN\" file=\"main.xml\"/>\n  <Resource name=\"XML_MSG\"/>\n</Resources>\n");
    index.close();
    const SkinResult result = SkinResources::instance().setFolder(folder.path());
    EXPECT_EQ(result.file, "res.xml");
    EXPECT_EQ(result.line, 3);

    QTemporaryDir empty;
    // A folder without res.xml is an error, yet the folder is still switched to it, as the next
    // check shows. UiTest::SetUp sets the fixture folder again before the next test.
    EXPECT_EQ(SkinResources::instance().setFolder(empty.path()).message, "resource index missing");
    EXPECT_EQ(SkinResources::instance().folder(), QDir(empty.path()).absolutePath());
}

// A control class of the program, as the start-up registers them.
class Gauge : public Label {
public:
    QString className() const override { return QStringLiteral("Gauge"); }
    // Counts calls of init, so the test can check that building calls it once per control.
    int inits = 0;

protected:
    void init() override { ++inits; }
};

TEST_F(SkinTest, ProgramClassesComeFromTheFactoryAndTheWindow)
{
    // The class is registered only around create and unregistered at once, since the factory is
    // shared by every test.
    ControlFactory::instance().registerClass("Gauge", [] { return std::make_unique<Gauge>(); });
    RecordingWindow window;
    window.classes = [&window](const QString& className) -> std::unique_ptr<Control> {
        // The window's own hook builds "PanelUI", in any case, from a sub-skin file; every other
        // name gives null here.
        if (className.compare("PanelUI", Qt::CaseInsensitive) == 0) return window.buildControl("XML/DeviceXml/device_page.xml");
        return nullptr;
    };
    const SkinResult result = window.create("XML/custom.xml");
    ControlFactory::instance().unregisterClass("Gauge");
    ASSERT_TRUE(result.ok()) << result.describe().toStdString();

    auto* gauge = window.find<Gauge>("gauge");
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->rawText(), "42");
    // The text given in the skin reached the gauge, and init ran exactly once.
    EXPECT_EQ(gauge->inits, 1);
    // The sub-skin's root takes the name the window skin gives it.
    auto* panel = window.find<VerticalLayout>("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->findControl("device_gauge"), nullptr);
    // The sub-skin's own root name is replaced by the skin's name, so "device_page" finds nothing.
    EXPECT_EQ(window.findControl("device_page"), nullptr);

    // Filling a container later uses the same classes; without the registration it is an error.
    auto* root = window.find<Container>("root");
    // Gauge is unregistered again, so adding the device page, which holds a gauge, fails.
    EXPECT_FALSE(root->addFromSkin("XML/DeviceXml/device_page.xml").ok());
    // The class is registered in lower case this time, and adding then works, so registered names
    // are matched without regard to case.
    ControlFactory::instance().registerClass("gauge", [] { return std::make_unique<Gauge>(); });
    EXPECT_TRUE(root->addFromSkin("XML/DeviceXml/device_page.xml").ok());
    ControlFactory::instance().unregisterClass("Gauge");
    // The gauge added later was also initialised exactly once.
    EXPECT_EQ(window.find<Gauge>("device_gauge")->inits, 1);
}

}  // namespace
}  // namespace norvane::ui::testing
