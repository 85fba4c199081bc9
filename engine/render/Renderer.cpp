#include "render/Renderer.h"

#include <algorithm>

#include "scene/GLView.h"

namespace eng {

void Renderer::addCommand(RenderCommand command) { _queue.push_back(std::move(command)); }

void Renderer::addDraw(const DrawRecord& record) {
    RenderCommand command;
    command.type = RenderCommand::Type::Draw;
    command.globalZ = record.globalZ;
    command.draw = record;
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
    std::vector<RenderCommand> queue;
    queue.swap(_queue);
    std::stable_sort(queue.begin(), queue.end(),
                     [](const RenderCommand& l, const RenderCommand& r) { return l.globalZ < r.globalZ; });
    beginFrame();
    for (const RenderCommand& command : queue) {
        switch (command.type) {
        case RenderCommand::Type::Draw:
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
    endFrame();
}

}  // namespace eng
