/*
 * Holds one banner view at a time and replaces it at each request. Showing and hiding act on the
 * view held and do nothing before the first request. The SDK's events come back to handlers that
 * only write to the log.
 */
#include "ads/PrimaryBanner.h"

#include "ads/PrimaryAdsController.h"
#include "engine/Engine.h"

#include <fmt/format.h>

namespace kd {

void PrimaryBanner::RequestBanner(const std::string& id) {
    const auto* front = gameObject().getComponent<PrimaryAdsController>();
    if (!front || !front->sdk) return;
    // The old view is let go before the new one is asked for, so two are never held at once.
    bannerView.reset();
    PrimaryAdEvents events;
    events.loaded = [this] { HandleAdLoaded(); };
    events.failedToLoad = [this](const std::string& message) { HandleAdFailedToLoad(message); };
    events.opened = [this] { HandleAdOpened(); };
    events.closed = [this] { HandleAdClosed(); };
    events.leftApplication = [this] { HandleAdLeftApplication(); };
    const PrimaryAdRequest request{{front->sdk->simulatorDeviceId(), front->TestDeviceId}};
    bannerView = front->sdk->load(PrimaryAdKind::Banner, id, request, std::move(events));
    engine().log("NetOne Adaptive Banner Displayed..");
}

void PrimaryBanner::ShowBnr() {
    if (bannerView) bannerView->show();
}

void PrimaryBanner::HideBnr() {
    if (bannerView) bannerView->hide();
}

void PrimaryBanner::HandleAdLoaded() {
    engine().log("HandleAdLoaded event received");
    // A load reported before sdk->load has returned finds bannerView still null, since
    // RequestBanner reset it, and the size is then logged as 0 by 0.
    const int height = bannerView ? bannerView->heightPixels() : 0;
    const int width = bannerView ? bannerView->widthPixels() : 0;
    engine().log(fmt::format("Ad Height: {0}, width: {1}", height, width));
}

void PrimaryBanner::HandleAdFailedToLoad(const std::string& message) {
    engine().log("HandleFailedToReceiveAd event received with message: " + message);
}

void PrimaryBanner::HandleAdOpened() { engine().log("HandleAdOpened event received"); }

void PrimaryBanner::HandleAdClosed() { engine().log("HandleAdClosed event received"); }

void PrimaryBanner::HandleAdLeftApplication() { engine().log("HandleAdLeftApplication event received"); }

} // namespace kd
