#pragma once
// The util_ helpers of the app base, one header per concern.
#include "UtilHttp.h"
#include "UtilIP.h"
#include "UtilText.h"
