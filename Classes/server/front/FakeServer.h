#pragma once
// The local server's front door: brings the server up, receives every client
// command (the client is always user 1), logs the player in from the stored
// account, drives the one-second clock, finishes a social login that waits
// for the platform, and serves the daily gift and the scratch-card result.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "MTRand.h"
#include "ResultCodes.h"
#include "SUserLoginData.h"

class FakeServer {
  public:
    static constexpr const char* kNamesFile = "names.json";
    static constexpr int kNameGroups = 3;
    static constexpr int64_t kNewAccountMoney = 300000;
    static constexpr int64_t kDailyGiftPerDay = 10000;
    static constexpr int kDailyGiftDays = 5;
    static constexpr int64_t kCardFailureLimit = 100000;  // card results up to this are failure codes

    static FakeServer* getInstance();
    // Forgets the front end (the core stays); tests and the world runner build a fresh one.
    static void destroyInstance();

    int handleUserMsg(uint32_t uid, const uint8_t* bytes, size_t length);
    void handleLogin(uint32_t uid, const uint8_t* bytes, size_t length);
    void loop(float dt);
    void updateFacebookName();
    void close();
    void connect();

    std::string getRandomNameAndAvt(bool forAccount);
    std::string generateAvatar(int group, bool forAccount);

    SUserLoginData loadUserData(uint32_t uid, const std::string& userName, bool social,
                                const std::string& displayName);
    SUserLoginData createDefaultUserData(uint32_t uid, const std::string& userName, bool social);

    int64_t getDailyGiftReward();
    int64_t checkDailyGift();
    // The scratch-card service's answer: up to 100,000 a failure code (negatives too), else the amount.
    void onCardResult(int64_t value);

    bool isLoggedIn() const { return loggedIn; }
    bool isWaitingForSocialName() const { return pendingSocialName; }

    // Today's day of the year (0 to 365) in local time; tests replace it.
    void setDayOfYearSource(std::function<int()> source) { dayOfYear = std::move(source); }

  private:
    FakeServer();
    void loadNames();
    // The daily gift due today: its day number (1 to 5), or 0 when already claimed.
    int dailyGiftDay();

    bool loggedIn;
    std::vector<std::string> firstNames[kNameGroups];
    std::vector<std::string> lastNames[kNameGroups];
    std::vector<std::string> avatars;
    std::vector<std::string> groupAvatars[2];
    MTRand_int32 rand;
    bool pendingSocialName;
    std::function<int()> dayOfYear;
};
