/*
 * Queues drawing and scissor work as commands and plays them later in order of global z. The add
 * functions wrap their arguments in a command and append it; render takes the whole queue, orders
 * it and passes it command by command to play. Scissor commands change the view while draws read
 * it, so the order of playing decides which clip a draw gets.
 */
#include "render/Renderer.h"

#include <algorithm>

#include "scene/GLView.h"

namespace eng {

void Renderer::addCommand(RenderCommand command) {
    _queue.push_back(std::move(command));
}

void Renderer::addDraw(const DrawRecord& record) {
    RenderCommand command;
    command.type = RenderCommand::Type::Draw;
    // The z is copied onto the command because sorting looks only at the command's own field.
    command.globalZ = record.globalZ;
    command.draw = record;
    _queue.push_back(std::move(command));
}

void Renderer::addDraw(DrawRecord&& record) {
    RenderCommand command;
    command.type = RenderCommand::Type::Draw;
    command.globalZ = record.globalZ;
    command.draw = std::move(record);
    _queue.push_back(std::move(command));
}

void Renderer::addCustomCommand(float globalZ, std::function<void()> func) {
    RenderCommand command;
    command.type = RenderCommand::Type::Custom;
    command.globalZ = globalZ;
    command.func = std::move(func);
    _queue.push_back(std::move(command));
}

void Renderer::addPushScissor(float globalZ, const Rect& rect) {
    RenderCommand command;
    command.type = RenderCommand::Type::PushScissor;
    command.globalZ = globalZ;
    command.scissorRect = rect;
    _queue.push_back(std::move(command));
}

void Renderer::addPopScissor(float globalZ) {
    RenderCommand command;
    command.type = RenderCommand::Type::PopScissor;
    command.globalZ = globalZ;
    _queue.push_back(std::move(command));
}

void Renderer::render() {
    // Taken out first: a custom command may queue more (they wait for the next frame).
    _playing.swap(_queue);
    auto byZ = [](const RenderCommand& l, const RenderCommand& r) { return l.globalZ < r.globalZ; };
    beginFrame();
    // The queue often needs no sorting, for instance when all z are equal, and is then played
    // straight through.
    if (std::is_sorted(_playing.begin(), _playing.end(), byZ)) {
        for (const RenderCommand& command : _playing) play(command);
    } else {
        // Sorts indices rather than the commands, which are large to move. With z values 0, 1, 0
        // the order becomes 0, 2, 1: the two zeros keep their visit order.
        _order.resize(_playing.size());
        for (size_t i = 0; i < _order.size(); ++i) _order[i] = i;
        std::stable_sort(_order.begin(), _order.end(),
                         [this](size_t l, size_t r) { return _playing[l].globalZ < _playing[r].globalZ; });
        for (size_t i : _order) play(_playing[i]);
    }
    endFrame();
    // Clearing keeps the capacity, and the next swap hands this empty vector back as the queue.
    _playing.clear();
}

void Renderer::play(const RenderCommand& command) {
    switch (command.type) {
        case RenderCommand::Type::Draw:
            // The scissor state is read at play time, after the pushes and pops that came earlier
            // in the order.
            if (_view && _view->isScissorEnabled())
                drawRecord(command.draw, true, _view->getScissorRect());
            else
                drawRecord(command.draw, false, Rect::ZERO);
            break;
        case RenderCommand::Type::Custom:
            if (command.func) command.func();
            break;
        case RenderCommand::Type::PushScissor:
            if (_view) _view->pushScissor(command.scissorRect);
            break;
        case RenderCommand::Type::PopScissor:
            if (_view) _view->popScissor();
            break;
    }
}

}  // namespace eng
