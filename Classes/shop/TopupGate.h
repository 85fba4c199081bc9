#pragma once
// The top-up gate and the two ways into the shop hub, and the rewarded-video road.
//
// Real-money top-up is offered only to a player whose public address lies in the country's
// blocks and while this application is not newer than the version the side service publishes.
// The silent check (util_checkShowTopUP) asks the side service and opens the gate without showing
// anything; the interactive one (util_showTopup) asks with a spinner up and, until the gate is
// open, offers a rewarded video instead. Once open, the gate stays open for the rest of the run.
#include <cstddef>
#include <cstdint>
#include <string>

namespace TopupGate {

constexpr int kVideoRewardType = 5;           // CommandRequestUpdateFreeChip's rewarded video
constexpr float kGateSpinnerSeconds = 10.0f;  // the interactive check's loading icon
constexpr float kVideoSpinnerSeconds = 3.0f;  // while the platform brings the video up

// Fills ShopHooks (showTopup, showFreeChip, startTopupCheck) and AppHooks.onRewardVideo.
void install();

// The bodies behind the base's util_checkShowTopUP, util_showTopup and util_showFreeChip.
void startSilentCheck();
void showTopup();
void showFreeChip();

// The side service's base address (scheme, host and port; "/checkip" and "/version" are asked
// under it). The build's setting unless set here; an address that does not begin with "http" is
// refused: nothing is asked. An empty address is a build without a side service.
void setServiceBase(const std::string& base);
void resetServiceBase();  // back to the build's setting
std::string addressUrl();
std::string versionUrl();

// The published version: the body's leading signed decimal integer ("12\n", "12abc" -> 12),
// 0 when it does not begin with one; out of range is clamped.
int64_t readVersion(const unsigned char* data, size_t length);

}  // namespace TopupGate

// A two-button box asking whether to watch a video; yes starts it (util_doViewVideoReward).
void util_showVideoAdWithConfirm();
// Starts a rewarded video when the platform has one; otherwise explains why not. True when started.
bool util_doViewVideoReward();
// The platform's end of a video: 0 or more claims the video reward, below 0 says it was skipped.
void util_onRewardVideo(int amount);
