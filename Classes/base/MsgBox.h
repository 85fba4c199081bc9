#pragma once
// The message box: a modal text with one or two buttons that reports the user's choice.
//
// The least the app base's error and notice paths need (text, callback, answer, the z it is shown
// at); the full box with its pictures, labels, buttons and touch handling grows here.
#include <functional>
#include <string>

#include "scene/Layer.h"

class MsgBox : public eng::Layer {
public:
    static constexpr int kTagContent = 0;
    static constexpr int kTagAccept = 1;
    static constexpr int kTagClose = 2;
    static constexpr int kTagTitle = 33;
    static constexpr int kZOrder = 100;

    static MsgBox* create();

    // Runs when a button is pressed (true: the accepting one); the box then closes.
    std::function<void(bool)> callback;
    // A touch ending outside the box closes it without an answer.
    bool closeOnOutsideTouch = true;

    // Shows the text on the current scene at z 100 (after delay seconds when delay > 0). With no
    // current scene nothing is shown and the text is logged.
    void show(const char* text, bool twoButtons, float delay);
    void onAnswer(bool accepted);

    const std::string& getText() const { return _text; }
    bool hasTwoButtons() const { return _twoButtons; }

private:
    std::string _text;
    bool _twoButtons = false;
};
