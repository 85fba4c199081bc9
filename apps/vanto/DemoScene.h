#pragma once
// The engine's demonstration: one node of each kind the game draws with, cards from the atlas
// and Vietnamese text, laid out in the visible design area. A tap on a card plays a sound and
// turns it over; the back key ends the program.
#include "scene/Scene.h"

namespace DemoScene {
eng::Scene* create();
}
