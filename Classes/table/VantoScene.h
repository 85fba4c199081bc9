#pragma once
// The base of every table scene. For now only what the app base asks of it: the type test and
// the avatar reload after a return from the background.
#include "BaseScene.h"

class VantoScene : public BaseScene {
public:
    static VantoScene* create();
    // Asks the seats panel to reload every seat's avatar; nothing while there is no panel.
    void reloadAvatars();
    // Makes the app base recognise table scenes and reach their avatar reload.
    static void registerWithAppBase();
};
