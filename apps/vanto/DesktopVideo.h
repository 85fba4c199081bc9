#pragma once
// What the desktop stands in with for the phone's ad network and Android version: a rewarded
// video is always ready; showing one covers the screen with a plain "video" (a dark frame and a
// bar filling up) for a few seconds of engine time, then reports it watched to the end through
// the Android layer's native entry, as the phone's ad network does. The platform reports
// Android 14. Installed on the Java bridge's stand-in by the game's launch.
namespace eng {
class Node;
}

namespace DesktopVideo {

constexpr float kSeconds = 3.0f;
constexpr int kTag = 7303;     // the video's node on the running scene
constexpr int kZOrder = 5000;  // above every dialog, box and spinner
constexpr int kAndroidVersion = 14;
constexpr int kRewardAmount = 1;  // what the ad network reports for a video watched through

void install();
// The video on the running scene now, if one plays.
eng::Node* playing();

}  // namespace DesktopVideo
