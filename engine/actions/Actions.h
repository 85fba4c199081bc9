#pragma once

// Every action, for code that builds timed sequences.
#include "actions/Action.h"
#include "actions/ActionAppearance.h"
#include "actions/ActionEase.h"
#include "actions/ActionGroup.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "actions/ActionManager.h"
#include "actions/ActionMotion.h"
