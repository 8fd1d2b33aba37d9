/*
 * Checks that readPlainLanguageFile, a narrow reader for language files, either declines a
 * document or gives the same name and texts as the general skin XML parser. A local helper turns
 * the general parser's element tree into the same PlainLanguageFile shape. It refuses anything
 * that is not a Language root whose children are uniquely keyed Text elements, so the two results
 * can be compared field by field. The cases cover the shipped language files, character
 * references, trimming, empty texts, and many documents the plain reader must leave to the general
 * one.
 */
#include "ui_test_support.h"

#include "ui/plain_language_file.h"
#include "ui/skin_document.h"

#include <QFile>

#include <optional>

namespace norvane::ui::testing {
namespace {

// What the general XML reader makes of a language file: its name and its texts, trimmed; none when
// it is not a well-formed language file of <Text key="..."> elements, each key once.
std::optional<PlainLanguageFile> readByTheGeneralReader(const QByteArray& data)
{
    SkinElement root;
    // A parse failure or a root of another name gives no file, so such a document can never count
    // as agreeing with the plain reader.
    if (!parseSkinDocument(data, QStringLiteral("test"), root).ok() || root.name != u"Language") return std::nullopt;
    PlainLanguageFile file;
    // Without the attribute the name stays empty, as in the "no texts" case.
    if (root.hasAttribute(u"name")) file.name = root.attribute(u"name");
    for (const SkinElement& entry : root.children) {
        const QString key = entry.attribute(u"key");
        // Any child that is not Text, has an empty key or repeats a key makes the whole result
        // none, rather than letting a later text win over an earlier one.
        if (entry.name != u"Text" || key.isEmpty() || file.texts.contains(key)) return std::nullopt;
        file.texts.insert(key, entry.text);
    }
    return file;
}

// Reads a file from the skin folder four levels above the fixture folder. An unreadable file gives
// an empty array, which the loop's non-empty assertion then reports.
QByteArray shippedFile(const char* name)
{
    QFile file(kFixtures + QStringLiteral("/../../../../skin/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The plain reader takes the files the skins ship and gives what the general reader gives; what it
// does not take is left to the general reader, which reports what is wrong.
TEST(PlainLanguageFileTest, TakesPlainFilesAsTheGeneralReaderDoesAndLeavesTheRest)
{
    // Each case names what it shows, the document, and whether the plain reader must take it.
    const struct {
        const char* what;
        QByteArray document;
        bool plain;
    } cases[] = {
        {"shipped English", shippedFile("lan_en.xml"), true},
        {"shipped Chinese", shippedFile("lan_cn.xml"), true},
        {"references", R"(<Language name="A &amp; B"><Text key="k&lt;1">1 &lt; 2 &gt; 0 &amp; &quot;q&quot; &apos;s&apos; &#65;&#x42;&#x1F600;</Text></Language>)", true},
        {"trimmed", "<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\n<!-- a - b -->\n<Language>\n\t<Text key=\"t\">\n  two\nlines \t</Text>\n  <Text key=\"j\">keeps&#x2060;</Text>\n<Text key=\"n\">\xC2\xA0 spaced \xC2\xA0</Text></Language>\n<!-- end -->\n", true},
        {"empty", "<Language><Text key=\"e\"/><Text key = 'f' ></Text ></Language >", true},
        {"no texts", "<Language/>", true},
        {"line ends of Windows", "<Language>\r\n<Text key=\"a\">x</Text>\r\n</Language>", false},
        {"CDATA", "<Language><Text key=\"a\"><![CDATA[x]]></Text></Language>", false},
        {"key twice", "<Language><Text key=\"a\">x</Text><Text key=\"a\">y</Text></Language>", false},
        {"no key", "<Language><Text>x</Text></Language>", false},
        {"another element", "<Language><Word key=\"a\">x</Word></Language>", false},
        {"element in a text", "<Language><Text key=\"a\">x<b>y</b></Text></Language>", false},
        {"prefixed attribute", "<Language xmlns:x=\"urn:x\"><Text key=\"a\" x:y=\"1\">x</Text></Language>", false},
        {"tab in a value", "<Language name=\"a\tb\"/>", false},
        {"unknown entity", "<Language><Text key=\"a\">&nbsp;</Text></Language>", false},
        {"unended reference", "<Language><Text key=\"a\">a & b</Text></Language>", false},
        {"reference to no character", "<Language><Text key=\"a\">&#0;</Text></Language>", false},
        {"capital X reference", "<Language><Text key=\"a\">&#X41;</Text></Language>", false},
        {"unclosed", "<Language><Text key=\"a\">x</Text>", false},
        {"mismatched", "<Language><Text key=\"a\">x</Txt></Language>", false},
        {"double dash in a comment", "<!-- a -- b --><Language/>", false},
        {"text after the root", "<Language/>x", false},
        {"two roots", "<Language/><Language/>", false},
        {"declaration not first", " <?xml version=\"1.0\"?><Language/>", false},
        {"other version", "<?xml version=\"1.1\"?><Language/>", false},
        {"other encoding", "<?xml version=\"1.0\" encoding=\"latin1\"?><Language/>", false},
        {"bad UTF-8", "<Language><Text key=\"a\">\xC3\x28</Text></Language>", false},
        {"control character", "<Language><Text key=\"a\">\x01</Text></Language>", false},
        {"end of CDATA", "<Language><Text key=\"a\">]]></Text></Language>", false},
        {"angle in a value", "<Language name=\"a<b\"/>", false},
        {"attribute twice", "<Language name=\"a\" name=\"b\"/>", false},
        {"attributes run together", "<Language name=\"a\"id=\"b\"/>", false},
        {"another root", "<Texts/>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty document here means a shipped file could not be read; left unchecked, that case
        // would test nothing.
        ASSERT_FALSE(c.document.isEmpty());
        const std::optional<PlainLanguageFile> plain = readPlainLanguageFile(c.document);
        EXPECT_EQ(plain.has_value(), c.plain);
        // Only documents the plain reader takes are compared. For the rest the test checks just
        // that it declines them.
        if (!plain) continue;
        const std::optional<PlainLanguageFile> general = readByTheGeneralReader(c.document);
        // Whatever the plain reader takes must also be a well-formed language file to the general
        // reader, so a missing result fails the test rather than being skipped.
        ASSERT_TRUE(general.has_value());
        EXPECT_EQ(plain->name, general->name);
        EXPECT_EQ(plain->texts, general->texts);
    }
}

}  // namespace
}  // namespace norvane::ui::testing
