#pragma once
// The util_ helpers of the app base, one header per concern.
#include "UtilHttp.h"
#include "UtilIP.h"
#include "UtilText.h"
// Pictures, atlases, layouts, sounds, avatars; touch and node helpers.
#include "UtilAsset.h"
#include "UtilNode.h"
#include "UtilSound.h"
