#pragma once
// The social-network account as the platform reports it, for the social login.
// The server does not depend on the client's platform facade: the app fills
// these hooks. Unset, there is no social account (empty id and name).
#include <functional>
#include <string>
#include <utility>

class SocialAccount {
  public:
    using TextHook = std::function<std::string()>;

    static std::string getSocialId() { return idHook() ? idHook()() : std::string(); }
    static std::string getSocialName() { return nameHook() ? nameHook()() : std::string(); }

    static void setIdHook(TextHook hook) { idHook() = std::move(hook); }
    static void setNameHook(TextHook hook) { nameHook() = std::move(hook); }

  private:
    static TextHook& idHook() {
        static TextHook hook;
        return hook;
    }
    static TextHook& nameHook() {
        static TextHook hook;
        return hook;
    }
};
