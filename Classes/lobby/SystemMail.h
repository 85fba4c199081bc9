#pragma once
// The system mail's messages and their read marks, below the shop so the lobby bar can fill the
// list and count what is unread; the shop's mail dialog (SystemNoticesGUI) shows the same list.
// The ids of the messages the player has opened are kept across runs in "sysmail.txt" in the
// writable directory: decimal ids joined by ";", rewritten whole at each new one.
#include <cstdint>
#include <string>
#include <vector>

// One system message.
struct SystemMessageData {
    int32_t id = 0;
    std::string title;
    std::string content;  // its first line is the preview
    bool read = false;    // opened in this run, or listed in "sysmail.txt"
};

class SystemMail {
  public:
    static constexpr const char* kFileName = "sysmail.txt";

    // In the order of the last mail answer; empty at start.
    static std::vector<SystemMessageData> msgs;

    // Appends the id to the file ("id" alone when it held nothing, else ";id"). A file that is
    // there but cannot be read is left as it is (logged): its ids are not lost for this one.
    static void storeReadMsg(int id);
    // Marks read every message whose id the file lists.
    static void verifyReadUnread();
    // Replaces the list from a mail answer, a JSON array of {"id", "title", "msg"}; an answer of
    // any other shape leaves it. Elements without an integer "id" are skipped; a "title" or
    // "msg" that is not a text counts as empty. Every skip is logged. False when the list was kept.
    static bool readAnswer(const std::string& answer);
    static int countUnread();

    // The file's path in the writable directory.
    static std::string filePath();
    // The file's content, trimmed (outer white space gone, inner runs one space); empty when
    // there is no file. False when the file is there but cannot be read.
    static bool readStored(std::string* content);
};
