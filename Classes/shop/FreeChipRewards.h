#pragma once
// The one-time free-chip rewards of the shop hub: inviting friends, sharing a link, rating the app.
// Each answers whether it went on to the platform (or, for rating, claimed the reward).
bool doInviteFriends();
bool doShareLink();
bool doRateApp();
