/*
 * Checks MacroStore against real files in a fresh temporary folder per test. A list file,
 * macro.config, holds MacroInfo entries of MacroName and Guid. Each macro's events live in a file
 * named after its id with a .mac suffix. storeWith writes the list and loads it, giving ids a, b,
 * c by position. The tests cover naming, the limit of fifty macros, import and export, renaming,
 * deleting, damaged or oversized files, and ids that point outside the folder.
 */
#include "editors/macro_store.h"

#include "profiles/json_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>

namespace norvane {
namespace {

namespace fs = std::filesystem;

class MacroStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so it needs the string's writable buffer. A
        // failed ASSERT in SetUp stops the test before any file work.
        std::string pattern = (fs::temp_directory_path() / "macro_store_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        folder_ = root_ / "keyboard";
        fs::create_directory(folder_);
    }
    // remove_all deletes the whole temporary root, including copies kept aside and files written
    // outside the keyboard folder.
    void TearDown() override { fs::remove_all(root_); }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    static void writeText(const fs::path& file, const std::string& text)
    {
        // Binary mode keeps the bytes exactly as given, so tests can compare a file byte for byte.
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string readText(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // A store over a list file holding these names (ids a, b, c, ...).
    MacroStore storeWith(const std::vector<std::string>& names)
    {
        Json::Value list(Json::objectValue);
        list["MacroInfo"] = Json::Value(Json::arrayValue);
        for (std::size_t i = 0; i < names.size(); ++i) {
            Json::Value entry;
            entry["MacroName"] = names[i];
            entry["Guid"] = std::string(1, static_cast<char>('a' + i));
            list["MacroInfo"].append(entry);
        }
        writejsonFile(path("macro.config"), list);
        MacroStore store(folder_.string());
        store.loadList();
        return store;
    }

    std::size_t macroFileCount() const
    {
        std::size_t count = 0;
        // The comparison adds 1 for each .mac file and 0 for anything else, such as macro.config.
        for (const auto& entry : fs::directory_iterator(folder_)) count += entry.path().extension() == ".mac";
        return count;
    }

    fs::path root_;
    fs::path folder_;
};

TEST_F(MacroStoreTest, AddNamesTheSmallestFreeNumberUpToFiftyMacros)
{
    // "Macro_3" blocks number 3 despite its capital, so numbers are checked without regard to case
    // and the adds give 2, then 4. The smallest free number is used first.
    MacroStore store = storeWith({"macro_1", "Macro_3"});
    EXPECT_EQ(store.addMacro(), "macro_2");
    EXPECT_EQ(store.addMacro(), "macro_4");
    EXPECT_EQ(macroFileCount(), 0u);  // an added macro has no file until it is saved

    while (store.entries().size() < 49) store.addMacro();
    EXPECT_EQ(store.addMacro(), "macro_50");
    const std::string listBefore = readText(path("macro.config"));
    // A fifty-first add returns an empty name, keeps fifty entries and leaves the list file byte
    // for byte unchanged.
    EXPECT_EQ(store.addMacro(), "");
    EXPECT_EQ(store.entries().size(), 50u);
    EXPECT_EQ(readText(path("macro.config")), listBefore);

    std::set<std::string> ids;
    for (const MacroEntry& entry : store.entries()) ids.insert(entry.id);
    EXPECT_EQ(ids.size(), 50u);

    MacroStore reloaded(folder_.string());
    // A second store over the same folder loads the same names and ids, so every add was written
    // to the list file.
    EXPECT_EQ(reloaded.loadList(), store.entries());
}

TEST_F(MacroStoreTest, ImportExtendsTheNameWhileItIsTakenAndCopiesTheBytes)
{
    const fs::path source = root_ / "Fire.mac";
    // The source contains a comment line and CRLF endings, which the copied file must keep.
    const std::string bytes = "// exported elsewhere\r\n{ \"Events\" : [ { \"Action\" : \"down\", \"Button\" : 4, "
                              "\"Delay\" : \"30\", \"Type\" : 10 } ], \"Version\" : 64 }\r\n";
    writeText(source, bytes);

    MacroStore store = storeWith({});
    // The name comes from the file name without its suffix. While a name is taken, a counter is
    // added: Fire, then Fire_1, then Fire_1_2, because Fire and Fire_1 are both taken by then.
    EXPECT_EQ(store.importMacro(source.string()), "Fire");
    EXPECT_EQ(store.importMacro(source.string()), "Fire_1");
    EXPECT_EQ(store.importMacro(source.string()), "Fire_1_2");
    ASSERT_EQ(store.entries().size(), 3u);
    EXPECT_EQ(readText(path(store.entries()[2].id + ".mac")), bytes);
    EXPECT_EQ(store.loadEvents(2), (std::vector<MacroEvent>{{MacroEventType::Key, 4, true, 30}}));

    // A source that does not exist adds no entry and no file.
    EXPECT_EQ(store.importMacro((root_ / "missing.mac").string()), "");
    EXPECT_EQ(store.entries().size(), 3u);
    EXPECT_EQ(macroFileCount(), 3u);
}

TEST_F(MacroStoreTest, ImportIntoAFullListWritesNothing)
{
    std::vector<std::string> names;
    // Names m1 to m50 fill the list, so nothing is left for an import.
    for (int i = 1; i <= 50; ++i) names.push_back(std::string(1, 'm').append(std::to_string(i)));
    MacroStore store = storeWith(names);
    const fs::path source = root_ / "Fire.mac";
    writeText(source, "{}");
    EXPECT_EQ(store.importMacro(source.string()), "");
    EXPECT_EQ(macroFileCount(), 0u);
    EXPECT_EQ(store.entries().size(), 50u);
}

TEST_F(MacroStoreTest, RenameRefusesBlankAndTakenNamesIgnoringCase)
{
    MacroStore store = storeWith({"Fire", "Jump", "Ärger"});
    writeText(path("a.mac"), "{}");
    using Result = MacroStore::RenameResult;
    // Renaming to the current name, or to any name that differs only in case, is refused. This
    // holds for non-ASCII letters too, as Ärger against ärger shows.
    EXPECT_EQ(store.renameMacro(0, "Fire"), Result::NameTaken);
    EXPECT_EQ(store.renameMacro(0, "JUMP"), Result::NameTaken);
    EXPECT_EQ(store.renameMacro(0, "ärger"), Result::NameTaken);
    // Text made only of whitespace counts as blank.
    EXPECT_EQ(store.renameMacro(0, " \t"), Result::BlankName);
    EXPECT_EQ(store.renameMacro(0, ""), Result::BlankName);
    // With three entries, index 3 is out of range.
    EXPECT_EQ(store.renameMacro(3, "Other"), Result::NoSuchMacro);
    EXPECT_EQ(store.entries()[0].name, "Fire");

    EXPECT_EQ(store.renameMacro(0, "Fire all"), Result::Renamed);
    EXPECT_EQ(readjsonFile(path("macro.config"))["MacroInfo"][0]["MacroName"], "Fire all");
    // A rename writes only the list file and leaves the macro file as it was.
    EXPECT_EQ(readText(path("a.mac")), "{}");  // macro files keep their own copy of the name
}

TEST_F(MacroStoreTest, NamesAreStoredAsUtf8Characters)
{
    MacroStore store = storeWith({"m"});
    ASSERT_EQ(store.renameMacro(0, "é"), MacroStore::RenameResult::Renamed);
    store.saveEvents(0, {});
    for (const char* file : {"macro.config", "a.mac"}) {
        const std::string bytes = readText(path(file));
        // é must appear as its raw UTF-8 bytes, not as an escape sequence, in both the list file
        // and the macro file.
        EXPECT_NE(bytes.find("\"MacroName\" : \"é\""), std::string::npos) << bytes;
    }
}

TEST_F(MacroStoreTest, DeleteMovesLaterMacrosDownAndRemovesOnlyItsFile)
{
    MacroStore store = storeWith({"m0", "m1", "m2", "m3", "m4"});
    for (const char* id : {"a", "b", "c", "d", "e"}) writeText(path(std::string(id) + ".mac"), "{}");

    // Deleting index 2 shifts m3 and m4 to indices 2 and 3 in memory and in the file. Only c.mac
    // is removed.
    store.deleteMacro(2);
    const Json::Value info = readjsonFile(path("macro.config"))["MacroInfo"];
    ASSERT_EQ(info.size(), 4u);
    EXPECT_EQ(info[2]["MacroName"], "m3");
    EXPECT_EQ(info[3]["Guid"], "e");
    EXPECT_EQ(store.entries()[2], (MacroEntry{"m3", "d"}));
    EXPECT_FALSE(fs::exists(path("c.mac")));
    EXPECT_EQ(macroFileCount(), 4u);

    // Only four entries remain, so index 4 is out of range and nothing changes.
    store.deleteMacro(4);
    EXPECT_EQ(store.entries().size(), 4u);
}

TEST_F(MacroStoreTest, DelayBeyondSixteenBitsLoadsAndSavesAsTheMaximum)
{
    MacroStore store = storeWith({"Long"});
    // The first delay is a number above sixteen bits and the second is a string, so both forms are
    // read.
    writeText(path("a.mac"), R"({"Events":[{"Action":"down","Button":4,"Delay":70000,"Type":10},
                                          {"Action":"up","Button":4,"Delay":"120","Type":10}]})");
    const std::vector<MacroEvent> events = store.loadEvents(0);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].delay, 65535);
    EXPECT_EQ(events[1].delay, 120);

    store.saveEvents(0, events);
    const Json::Value saved = readjsonFile(path("a.mac"));
    // Saved delays are written as strings, and the file also gets its id, name and Version 64.
    EXPECT_EQ(saved["Events"][0]["Delay"], "65535");
    EXPECT_EQ(saved["Events"][1]["Delay"], "120");
    EXPECT_EQ(saved["Guid"], "a");
    EXPECT_EQ(saved["MacroName"], "Long");
    EXPECT_EQ(saved["Version"], 64);
    // Saving and loading again gives the same events, so the clamped value stays stable.
    EXPECT_EQ(store.loadEvents(0), events);
}

TEST_F(MacroStoreTest, MacroWithoutFileHasNoEventsAndExportsAnEmptyFile)
{
    MacroStore store = storeWith({});
    store.addMacro();
    EXPECT_TRUE(store.loadEvents(0).empty());

    const fs::path target = root_ / "out.mac";
    writeText(target, "old content");
    // Export of a macro with no file still succeeds. It replaces the target with an empty file, so
    // the old content is gone.
    EXPECT_TRUE(store.exportMacro(0, target.string()));
    EXPECT_TRUE(fs::exists(target));
    EXPECT_EQ(fs::file_size(target), 0u);

    store.saveEvents(0, {{MacroEventType::MouseButton, 1, true, 50}});
    EXPECT_TRUE(store.exportMacro(0, target.string()));
    // Once saved, export copies the macro file byte for byte.
    EXPECT_EQ(readText(target), readText(path(store.entries()[0].id + ".mac")));
}

TEST_F(MacroStoreTest, DamagedListReadsAsWhatCanBeReadAndKeepsPositions)
{
    struct Case {
        const char* text;
        std::vector<MacroEntry> entries;
        bool keptAside;  // a text that does not parse as an object is kept before it is rebuilt
    };
    // Empty text gives no entries and no copy. Text cut off mid-object, or a top-level array, is
    // copied aside first. MacroInfo that is an object rather than an array gives no entries and no
    // copy. In the mixed list, a non-string name or id reads as empty text, and the element 7
    // keeps its place as an empty entry.
    const Case cases[] = {
        {"", {}, false},
        {"{ \"MacroInfo\": [ {\"MacroName\": \"x\"", {}, true},
        {"[1, 2]", {}, true},
        {R"({"MacroInfo": {"MacroName": "x"}})", {}, false},
        {R"({"MacroInfo": [{"MacroName": 5, "Guid": "g1"}, 7, {"MacroName": "b", "Guid": ["g"]}]})",
         {{"", "g1"}, {"", ""}, {"b", ""}}, false},
    };
    // Copies made by earlier cases are remembered, so each case counts only the copy it made
    // itself.
    std::set<std::string> copies;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        writeText(path("macro.config"), c.text);
        MacroStore store(folder_.string());
        EXPECT_EQ(store.loadList(), c.entries);
        std::set<std::string> newCopies;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("macro.config.damaged-") && !copies.contains(name)) newCopies.insert(name);
        }
        ASSERT_EQ(newCopies.size(), c.keptAside ? 1u : 0u);
        if (c.keptAside) {
            EXPECT_EQ(readText(path(*newCopies.begin())), c.text);
        }
        copies.insert(newCopies.begin(), newCopies.end());

        // The list is rewritten in its proper shape, keeping every position.
        EXPECT_FALSE(store.addMacro().empty());
        MacroStore reloaded(folder_.string());
        EXPECT_EQ(reloaded.loadList(), store.entries());
    }
}

TEST_F(MacroStoreTest, DamagedMacroFileReadsAsNoEvents)
{
    MacroStore store = storeWith({"m"});
    // Empty text, text cut off mid-object, an array, Events held as an object and invalid UTF-8
    // each load as no events.
    for (const char* text : {"", "{\"Events\": [ {\"Action\": \"down\"", "[]", R"({"Events": {"0": {}}})",
                             "\xff\xfe garbage"}) {
        SCOPED_TRACE(text);
        writeText(path("a.mac"), text);
        EXPECT_TRUE(store.loadEvents(0).empty());
    }
    // Elements of the wrong kind keep their place, so the event count matches the file.
    writeText(path("a.mac"), R"({"Events": [5, {"Action":"up","Button":1,"Delay":"9","Type":1}, null]})");
    // The 5 and the null still count as events, so both the load and the image conversion give
    // three.
    EXPECT_EQ(store.loadEvents(0).size(), 3u);
    EXPECT_EQ(macroImageEvents(store.loadEvents(0)).size(), 3u);
}

TEST_F(MacroStoreTest, IdsFromTheListNeverReachOutsideTheFolder)
{
    const fs::path outside = root_ / "outside.mac";
    writeText(outside, R"({"Events":[{"Action":"down","Button":4,"Delay":"1","Type":10}]})");
    MacroStore store = storeWith({"m"});
    // The list is rewritten behind the store's back with an id that leads out of the folder, then
    // loaded again.
    writeText(path("macro.config"), R"({"MacroInfo": [{"MacroName": "m", "Guid": "../outside"}]})");
    store.loadList();

    EXPECT_TRUE(store.loadEvents(0).empty());
    store.saveEvents(0, {});
    store.deleteMacro(0);
    // Load, save and delete under that id leave the file outside the folder unchanged.
    EXPECT_EQ(readText(outside), R"({"Events":[{"Action":"down","Button":4,"Delay":"1","Type":10}]})");
}

// A list or macro file the program cannot read holds macros it cannot see: nothing replaces it.
TEST_F(MacroStoreTest, UnreadableFilesAreNeverWritten)
{
    writeText(path("macro.config"), R"({"MacroInfo": [{"MacroName": "m", "Guid": "a"}]})");
    // ::truncate grows the list to 17 MiB. After that it reads as no entries, and add and import
    // both refuse.
    ASSERT_EQ(::truncate(path("macro.config").c_str(), 17 * 1024 * 1024), 0);
    writeText(root_ / "import.mac", "{}");
    MacroStore store(folder_.string());
    EXPECT_TRUE(store.loadList().empty());
    EXPECT_EQ(store.addMacro(), "");
    EXPECT_EQ(store.importMacro((root_ / "import.mac").string()), "");
    // The oversized list keeps its size and no macro file appears, so nothing was written.
    EXPECT_EQ(fs::file_size(path("macro.config")), 17u * 1024 * 1024);
    EXPECT_EQ(macroFileCount(), 0u);

    // storeWith writes a fresh list file over the oversized one, and the store is replaced with
    // one that has loaded it.
    store = storeWith({"m"});
    // a.mac becomes a symlink to an endless stream of zero bytes. Loading gives no events, and
    // saving leaves the link in place instead of writing through it or replacing it.
    fs::create_symlink("/dev/zero", path("a.mac"));
    EXPECT_TRUE(store.loadEvents(0).empty());
    store.saveEvents(0, {MacroEvent{MacroEventType::Key, 4, true, 10}});
    EXPECT_TRUE(fs::is_symlink(path("a.mac")));
}

}  // namespace
}  // namespace norvane
