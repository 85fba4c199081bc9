#pragma once
// A logged-in player in the lobby with the gate's seams filled, a scripted side service (the
// fake downloader) and a scripted Android layer. The application's version is 12.
#include <string>
#include <vector>

#include "JavaBridge.h"
#include "ShopHooks.h"
#include "TopupGate.h"
#include "TopupWindow.h"
#include "lobby/LobbyFixture.h"
#include "network/FakeDownloadBackend.h"
#include "ui/LoadingIcon.h"

class TopupGateFixture : public LobbyFixture {
  protected:
    static constexpr const char* kBase = "http://side.test:4223";
    static constexpr const char* kInCountry = "1.53.4.5";
    static constexpr const char* kAbroad = "8.8.8.8";
    static constexpr int kVersion = 12;

    void SetUp() override {
        LobbyFixture::SetUp();
        reachLobby();
        fake = std::make_unique<eng::network::FakeDownloadBackend>();
        TopupGate::setServiceBase(kBase);
        TopupGate::install();
        GlobalVar::gameVersion = kVersion;
        lobbyDialogs = DlgMgr::getInstance()->getDlgsList().size();
    }
    void TearDown() override {
        frames(2);  // every scripted answer is delivered before the transport goes
        fake.reset();
        ShopHooks::clear();
        TopupGate::resetServiceBase();
        LobbyFixture::TearDown();
    }

    // The side service answers the address, then the version.
    void sideService(const std::string& address, const std::string& version) {
        fake->respond(TopupGate::addressUrl(), address);
        fake->respond(TopupGate::versionUrl(), version);
    }
    // Requests to the side service so far, by path.
    std::vector<std::string> asked() const {
        std::vector<std::string> paths;
        for (const auto& r : fake->getRequests())
            if (r.url.rfind(kBase, 0) == 0) paths.push_back(r.url.substr(std::string(kBase).size()));
        return paths;
    }

    static bool spinnerShown() {
        return GlobalVar::curScene && GlobalVar::curScene->getChildByTag(LoadingIcon::kTag) != nullptr;
    }
    // The hubs on the dialog stack: their z order and mode, "999 top-up" or "100 free-chip" (by
    // the items they list: the first scratch card, the video).
    static std::vector<std::string> hubs() {
        std::vector<std::string> shown;
        for (Dlg* dlg : DlgMgr::getInstance()->getDlgsList()) {
            if (!dynamic_cast<TopupWindow*>(dlg)) continue;
            const char* mode = holds(dlg, TopupWindow::kTagTopupItem) ? " top-up"
                               : holds(dlg, TopupWindow::kTagVideo)   ? " free-chip"
                                                                      : " empty";
            shown.push_back(std::to_string(dlg->getLocalZOrder()) + mode);
        }
        return shown;
    }
    static bool holds(eng::Node* node, int tag) { return tagged(node, tag) != nullptr; }
    // The first node below root with the tag, depth first.
    static eng::Node* tagged(eng::Node* root, int tag) {
        for (eng::Node* child : root->getChildren()) {
            if (child->getTag() == tag) return child;
            if (eng::Node* below = tagged(child, tag)) return below;
        }
        return nullptr;
    }
    // Dialogs opened since the lobby came up (it may show one of its own).
    size_t newDialogs() const { return DlgMgr::getInstance()->getDlgsList().size() - lobbyDialogs; }
    static MsgBox* topBox() { return dynamic_cast<MsgBox*>(DlgMgr::getInstance()->getCurrentDlg()); }

    std::unique_ptr<eng::network::FakeDownloadBackend> fake;
    size_t lobbyDialogs = 0;
};
