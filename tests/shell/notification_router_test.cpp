/*
 * Checks how a control's name is split into a prefix and a number, and how a notification router
 * picks a handler for a notification. The router keeps a separate table for each group of
 * notification types (clicks, options, combos, fields), each holding rows keyed by an exact name
 * or by a prefix. It also keeps handlers for a whole type, whatever the sender. The fixture fills
 * every table once, and each case routes one notification from a freshly named control.
 */
#include "shell/notification_router.h"

#include "platform/debug_log.h"
#include "ui/control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norvane {
namespace {

TEST(NumberedNameTest, SplitsAtTheLastUnderscoreBeforeDecimalDigits)
{
    struct Case {
        const char* name;
        const char* prefix;  // null: not a numbered name
        int number;
    };
    // A name splits only when decimal digits end it right after the last underscore. A bare "key_"
    // and a trailing letter ("key_1a") both give nothing, as does "key_99999999999", whose eleven
    // digits exceed what an int holds. Leading zeros are read as decimal, so "007" gives 7.
    const Case cases[] = {
        {"key_12", "key_", 12},
        {"DPI_color_option_3", "DPI_color_option_", 3},
        {"audiocolor_option_007", "audiocolor_option_", 7},
        {"closebtn", nullptr, 0},
        {"key_", nullptr, 0},
        {"key_1a", nullptr, 0},
        {"device_select", nullptr, 0},
        {"key_99999999999", nullptr, 0},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto split = splitNumberedName(QString::fromLatin1(testCase.name));
        // Asserting presence first keeps the prefix and number checks from dereferencing an empty
        // result.
        ASSERT_EQ(split.has_value(), testCase.prefix != nullptr);
        if (!split) continue;
        EXPECT_EQ(split->prefix, QString::fromLatin1(testCase.prefix));
        EXPECT_EQ(split->number, testCase.number);
    }
}

class NotificationRouterTest : public ::testing::Test {
protected:
    NotificationRouterTest()
    {
        // Each handler appends "tag:index", so an expected list shows both which row ran and the
        // index it got: -1 for a name row, the parsed number for a prefix row.
        auto record = [this](const char* tag) {
            return [this, tag](const ui::Notification&, int index) { calls.push_back(std::string(tag) + ":" + std::to_string(index)); };
        };
        router.clicks.addName(QStringLiteral("closebtn"), record("close"));
        router.clicks.addPrefix(QStringLiteral("key_"), record("key"));
        router.clicks.addName(QStringLiteral("key_12"), record("key twelve"));
        router.clicks.addPrefix(QStringLiteral("color_option_"), record("colour"));
        // The extra true makes this row match case-sensitively, while the other name rows match in
        // any case.
        router.clicks.addName(QStringLiteral("macro_inset_moveleftkey_btn"), record("move left"), true);
        router.options.addPrefix(QStringLiteral("polling_rate_option_"), record("rate"));
        router.options.addName(QStringLiteral("winlockflag_option"), record("winlock"));
        router.combos.addName(QStringLiteral("device_profile_combo"), record("profile"));
        router.fields.addName(QStringLiteral("deng_light_slider"), record("brightness"));
        // A type handler runs for the "windowinit" type whatever the sender's name is, so no table
        // lookup is involved.
        router.onType(QStringLiteral("windowinit"), [this](const ui::Notification&) { calls.push_back("init"); });
    }

    std::vector<std::string> routeFrom(const char* type, const char* senderName)
    {
        // Clearing first means the returned list holds only the rows this one notification ran.
        calls.clear();
        ui::Control sender;
        sender.setName(QString::fromUtf8(senderName));
        router.route(ui::Notification{QString::fromLatin1(type), &sender});
        return calls;
    }

    NotificationRouter router;
    std::vector<std::string> calls;
};

TEST_F(NotificationRouterTest, RoutesByTypeThenByNameOrPrefix)
{
    struct Case {
        const char* type;
        const char* sender;
        std::vector<std::string> expected;
    };
    // "valuechanged", "movevaluechanged", "killfocus" and "colorchanged" all reach the fields
    // table, "textchanged" reaches none. A name that sits in another type's table matches nothing.
    const Case cases[] = {
        {"click", "closebtn", {"close:-1"}},
        {"click", "CloseBtn", {"close:-1"}},
        {"click", "key_12", {"key:12"}},  // the prefix row comes first, so it wins
        {"click", "KEY_3", {"key:3"}},
        {"click", "color_option_5", {"colour:5"}},
        {"click", "DPI_color_option_5", {}},  // its prefix is "DPI_color_option_", which has no row
        {"click", "macro_inset_moveleftkey_btn", {"move left:-1"}},
        {"click", "Macro_inset_moveleftkey_btn", {}},  // a case-sensitive row
        {"click", "polling_rate_option_2", {}},        // an option name in the click table
        {"selectchanged", "polling_rate_option_2", {"rate:2"}},
        {"selectchanged", "WINLOCKFLAG_OPTION", {"winlock:-1"}},
        {"itemselect", "device_profile_combo", {"profile:-1"}},
        {"valuechanged", "deng_light_slider", {"brightness:-1"}},
        {"movevaluechanged", "deng_light_slider", {"brightness:-1"}},
        {"killfocus", "deng_light_slider", {"brightness:-1"}},
        {"colorchanged", "deng_light_slider", {"brightness:-1"}},
        {"textchanged", "deng_light_slider", {}},
        {"windowinit", "root", {"init"}},
        {"msleave", "closebtn", {}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(std::string(testCase.type) + " " + testCase.sender);
        EXPECT_EQ(routeFrom(testCase.type, testCase.sender), testCase.expected);
    }
}

TEST_F(NotificationRouterTest, LogsEveryNotificationButTimers)
{
    DebugLogCapture log;
    routeFrom("click", "closebtn");
    routeFrom("timer", "closebtn");
    // Each routed notification is logged as "notify <type> <sender name>", except the timer one,
    // which leaves no line.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"notify click closebtn"});
}

TEST_F(NotificationRouterTest, NotificationWithoutSenderRunsNoRow)
{
    // With no sender there is no name to look up, so no row runs.
    router.route(ui::Notification{QStringLiteral("click"), nullptr});
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace norvane
