// The system mail: the read marks in "sysmail.txt", the mail answer's reading, the dialog's list,
// rows and open message, with the lobby and the generated art.
#include <gtest/gtest.h>

#include "ShopSocialFixture.h"
#include "SystemNoticesGUI.h"
#include "events/EventDispatcher.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "support/ScreenDriver.h"
#include "ui/Button.h"
#include "ui/VScrollList.h"

namespace {

SystemMessageData message(int id, const std::string& title, const std::string& content, bool read = false) {
    SystemMessageData m;
    m.id = id;
    m.title = title;
    m.content = content;
    m.read = read;
    return m;
}

class SystemNoticesTest : public ShopSocialFixture {
  protected:
    SystemNoticesGUI* openDialog() {
        SystemNoticesGUI* dialog = SystemNoticesGUI::create();
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        dialog->onReadChanged = [this] { ++readChanges; };
        DlgMgr::getInstance()->showDlg(dialog, 100, false, true);
        frames(1);
        return dialog;
    }
    static std::vector<std::string> labelsOf(eng::Node* node) {
        std::vector<std::string> texts;
        for (eng::Node* child : node->getChildren())
            if (auto* label = dynamic_cast<eng::Label*>(child)) texts.push_back(label->getString());
        return texts;
    }
    int readChanges = 0;
};

}  // namespace

// The file's content before, the id opened, the file after: ids joined by ";" with nothing before
// the first, white space around the stored ids gone and inner runs one space.
TEST_F(SystemNoticesTest, StoringAReadIdAppendsItToTheFile) {
    struct Case {
        const char* before;  // null: no file
        int id;
        const char* after;
    };
    const Case cases[] = {
        {nullptr, 7, "7"},          {"", 7, "7"},
        {"  \n\t", 7, "7"},         {"3", 7, "3;7"},
        {"3;7", 12, "3;7;12"},      {"  3;5 \r\n", 9, "3;5;9"},
        {"3  ;\n 5", 9, "3 ; 5;9"}, {"4", -2, "4;-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before ? c.before : "<no file>");
        eng::FileUtils::getInstance()->removeFile(mailFile());
        if (c.before) {
            ASSERT_TRUE(eng::FileUtils::getInstance()->writeStringToFile(c.before, mailFile()));
        }
        SystemNoticesGUI::storeReadMsg(c.id);
        EXPECT_EQ(c.after, readMailFile());
    }
}

// Something in the file's place that cannot be read is never replaced: the ids it may hold
// would be lost. Nothing is marked read from it, and the reason is logged.
TEST_F(SystemNoticesTest, AnUnreadableFileIsLeftAsItIs) {
    ASSERT_TRUE(eng::FileUtils::getInstance()->createDirectory(mailFile()));
    SystemMail::msgs = {message(3, "a", "b")};
    SystemNoticesGUI::verifyReadUnread();
    EXPECT_FALSE(SystemMail::msgs[0].read);
    SystemNoticesGUI::storeReadMsg(3);
    EXPECT_TRUE(eng::FileUtils::getInstance()->isDirectoryExist(mailFile()));
    EXPECT_TRUE(eng::LogCapture::contains("sysmail.txt cannot be read"));
}

// Each stored id marks the messages with that id; ids of no message change nothing, and a piece
// without digits reads as 0.
TEST_F(SystemNoticesTest, StoredIdsMarkTheirMessagesRead) {
    ASSERT_TRUE(eng::FileUtils::getInstance()->writeStringToFile(" 3; 7 ;x;12;99\n", mailFile()));
    SystemMail::msgs = {message(3, "a", ""), message(5, "b", ""),  message(7, "c", ""),
                        message(0, "d", ""), message(12, "e", ""), message(7, "f", "")};
    SystemNoticesGUI::verifyReadUnread();
    const bool expected[] = {true, false, true, true, true, true};
    for (size_t i = 0; i < SystemMail::msgs.size(); ++i)
        EXPECT_EQ(expected[i], SystemMail::msgs[i].read) << "message " << SystemMail::msgs[i].id;
    EXPECT_EQ(1, SystemMail::countUnread());
}

// A mail answer replaces the list when it is a JSON array; members of the wrong type never stop
// the reading: an element without a whole-number id is skipped, a title or text that is no text
// counts as empty.
TEST_F(SystemNoticesTest, AMailAnswerWithWrongMembersKeepsTheRest) {
    struct Case {
        const char* answer;
        bool replaced;
        std::vector<int> ids;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {R"([{"id":1,"title":"Hi","msg":"Text"},{"id":2,"title":"Two","msg":"More"}])",
         true,
         {1, 2},
         {"Hi", "Two"}},
        {R"([{"id":"1","title":"Hi","msg":"x"},{"id":2,"title":"Two","msg":"y"}])", true, {2}, {"Two"}},
        {R"([{"title":"no id"},{"id":1.5,"title":"half"},{"id":3,"title":4,"msg":[1]}])", true, {3}, {""}},
        {R"([7,"text",null,{"id":4}])", true, {4}, {""}},
        {R"([])", true, {}, {}},
        {R"({"id":1,"title":"an object"})", false, {9}, {"kept"}},
        {R"(not json)", false, {9}, {"kept"}},
        {"", false, {9}, {"kept"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        SystemMail::msgs = {message(9, "kept", "")};
        EXPECT_EQ(c.replaced, SystemMail::readAnswer(c.answer));
        ASSERT_EQ(c.ids.size(), SystemMail::msgs.size());
        for (size_t i = 0; i < c.ids.size(); ++i) {
            EXPECT_EQ(c.ids[i], SystemMail::msgs[i].id);
            EXPECT_EQ(c.titles[i], SystemMail::msgs[i].title);
            EXPECT_FALSE(SystemMail::msgs[i].read);
        }
    }
}

// A title (and a preview) is shown whole below the limit and cut two characters short of it
// with "..." from the limit on; characters, not bytes, are counted.
TEST_F(SystemNoticesTest, RowTextsAreShortenedAtTheirLimits) {
    const std::string v29 = "Quà tặng cho người chơi mới ạ";  // 29 characters, more bytes
    ASSERT_EQ(29u, [&] {
        size_t n = 0;
        for (unsigned char ch : v29) n += (ch & 0xC0) != 0x80;
        return n;
    }());
    struct Case {
        std::string title;
        std::string shown;
    };
    const Case cases[] = {
        {std::string(29, 'a'), std::string(29, 'a')},
        {std::string(30, 'a'), std::string(28, 'a') + "..."},
        {std::string(31, 'b'), std::string(28, 'b') + "..."},
        {v29, v29},
        {v29 + "!", "Quà tặng cho người chơi mới ..."},  // the 28th character is the space
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(c.shown, SystemNoticesGUI::itemTitle(message(1, c.title, "")));
    }
    EXPECT_EQ("First line", SystemNoticesGUI::itemPreview(message(1, "", "First line\nSecond line")));
    EXPECT_EQ(std::string(39, 'x'), SystemNoticesGUI::itemPreview(message(1, "", std::string(39, 'x'))));
    EXPECT_EQ(std::string(38, 'x') + "...",
              SystemNoticesGUI::itemPreview(message(1, "", std::string(40, 'x') + "\ny")));
}

// With no messages only the "noMail" text shows; the refresh button changes nothing.
TEST_F(SystemNoticesTest, WithoutMessagesTheDialogShowsTheEmptyMailText) {
    SystemNoticesGUI* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    eng::Node* empty = dialog->getChildByTag(SystemNoticesGUI::kTagEmptyLabel);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_FALSE(dialog->getList()->isVisible());
    EXPECT_EQ(util_getText("noMail"), dynamic_cast<eng::Label*>(empty)->getString());
    testsupport::ScreenDriver driver;
    ASSERT_TRUE(driver.tap(SystemNoticesGUI::kNameRefresh));
    frames(1);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_FALSE(dialog->getList()->isVisible());
    EXPECT_NE(dialog->getChildByTag(SystemNoticesGUI::kTagRefresh), nullptr);
}

// A row per message in the answer's order, each tagged with its index and marked by its state.
TEST_F(SystemNoticesTest, EachMessageHasARowWithItsMark) {
    SystemMail::msgs = {message(1, "Welcome", "Hello\nthere"), message(2, "Old news", "Read already", true)};
    SystemNoticesGUI* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->getChildByTag(SystemNoticesGUI::kTagEmptyLabel)->isVisible());
    VScrollList* list = dialog->getList();
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(2u, list->getContainer()->getChildrenCount());
    testsupport::ScreenDriver driver;
    EXPECT_TRUE(driver.showsPicture(Constants::ASS_ICO_SYSMAIL_UNREAD + std::string(".png")) ||
                driver.showsPicture(Constants::ASS_ICO_SYSMAIL_UNREAD));
    EXPECT_TRUE(driver.showsText("Welcome"));
    EXPECT_TRUE(driver.showsText("Hello"));
    EXPECT_FALSE(driver.showsText("there")) << "only the first line is previewed";
    for (int index = 0; index < 2; ++index) {
        eng::Node* row = list->getContainer()->getChildByTag(index);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(SystemNoticesGUI::kItemHeight, row->getContentSize().height);
    }
    // The first message's row is above the second's.
    EXPECT_GT(list->getContainer()->getChildByTag(0)->getPositionY(),
              list->getContainer()->getChildByTag(1)->getPositionY());
}

// Opening an unread message: its title and text fill the list, its id is stored, the read
// callback runs once and the button turns into the back button; back shows the list with the
// message marked read. Opening it again writes nothing and calls nothing.
TEST_F(SystemNoticesTest, OpeningAMessageMarksItReadOnce) {
    ASSERT_TRUE(eng::FileUtils::getInstance()->writeStringToFile("4", mailFile()));
    SystemMail::msgs = {message(4, "Seen", "before", true), message(8, "Tết gift", "Line one\nLine two")};
    SystemNoticesGUI* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    VScrollList* list = dialog->getList();
    eng::Node* row = list->getContainer()->getChildByTag(1);
    ASSERT_NE(row, nullptr);

    // A tap on the row, where the player sees it.
    testsupport::ScreenDriver driver;
    driver.tapAt(row->convertToWorldSpace(
        eng::Vec2(SystemNoticesGUI::kItemWidth / 2, SystemNoticesGUI::kItemHeight / 2)));
    frames(1);
    EXPECT_TRUE(SystemMail::msgs[1].read);
    EXPECT_EQ("4;8", readMailFile());
    EXPECT_EQ(1, readChanges);
    ASSERT_EQ(2u, list->getContainer()->getChildrenCount());
    std::vector<std::string> shown = labelsOf(list->getContainer());
    ASSERT_EQ(2u, shown.size());
    EXPECT_EQ("Line one\nLine two\n\n", shown[0] == "Tết gift" ? shown[1] : shown[0]);
    auto* back = dynamic_cast<eng::ui::Button*>(dialog->getChildByTag(SystemNoticesGUI::kTagBack));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(nullptr, dialog->getChildByTag(SystemNoticesGUI::kTagRefresh));
    frames(1);
    EXPECT_TRUE(driver.showsPicture(util_getAssetName(Constants::ASS_BT_LOBBY_BACK)));

    // Back to the list: the button is the refresh button again, every row marked read.
    ASSERT_TRUE(driver.tap(SystemNoticesGUI::kNameRefresh));
    frames(1);
    EXPECT_NE(nullptr, dialog->getChildByTag(SystemNoticesGUI::kTagRefresh));
    ASSERT_EQ(2u, list->getContainer()->getChildrenCount());
    EXPECT_TRUE(driver.showsPicture(util_getAssetName(Constants::ASS_BT_LOBBY_REFRESH)));
    EXPECT_FALSE(driver.showsPicture(util_getAssetName(Constants::ASS_ICO_SYSMAIL_UNREAD)));

    // Opening either message again (read now): nothing written, no callback.
    dialog->openMessage(1);
    dialog->openMessage(0);
    EXPECT_EQ("4;8", readMailFile());
    EXPECT_EQ(1, readChanges);
    // An index no longer in the list does nothing.
    dialog->openMessage(2);
    dialog->openMessage(-1);
    EXPECT_EQ(1, readChanges);
}

// A drag over a row scrolls the list; it opens nothing.
TEST_F(SystemNoticesTest, ADragOverARowOpensNothing) {
    SystemMail::msgs = {message(1, "One", "x"), message(2, "Two", "y")};
    SystemNoticesGUI* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    eng::Node* row = dialog->getList()->getContainer()->getChildByTag(0);
    const eng::Vec2 start = row->convertToWorldSpace(eng::Vec2(700, 100));
    eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
    events->injectTouchBegan(1, start);
    events->injectTouchMoved(1, start + eng::Vec2(0, 90));
    events->injectTouchEnded(1, start + eng::Vec2(0, 90));
    frames(1);
    EXPECT_FALSE(SystemMail::msgs[0].read);
    EXPECT_FALSE(mailFileExists());
    EXPECT_EQ(0, readChanges);
}
