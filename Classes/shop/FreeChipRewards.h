#pragma once
// The one-time free-chip rewards of the shop hub: inviting friends, sharing a link, rating the app.
// Each answers whether it went on to the platform (or, for rating, claimed the reward). The local
// server pays each reward once per account when the claim (command 40) arrives; the client marks
// its own copy of the flag as it sends the claim.
#include <cstddef>
#include <string>

namespace FreeChipRewards {
// An invitation pays only when at least this many friends were invited.
constexpr size_t kInviteMinimum = 5;
// The platform's answer to a share the player cancelled.
constexpr const char* kShareCancelled = "User canceled sharing";
// The platform's answer to an invitation when the social login has expired.
constexpr const char* kExpiredSession = "expiredSession";
// The download page's path; its host is a build setting.
constexpr const char* kSharePath = "/tai";
}  // namespace FreeChipRewards

bool doInviteFriends();
bool doShareLink();
bool doRateApp();
