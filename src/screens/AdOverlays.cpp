/*
 * Draws a banner strip and two full-screen ad panels on one canvas that outlives the screens. Each
 * part is built when first shown, held by a handle, and from then on switched on and off. Showing
 * a full-screen ad first hides the one before it and drops its callbacks, then stores the new
 * ones, which the buttons and the back key read when they fire. For a rewarded video,
 * setVideoSecondsLeft() moves the countdown and the bar and swaps Skip for Close at the end.
 */
#include "screens/AdOverlays.h"

#include "engine/Engine.h"
#include "engine/UI.h"
#include "screens/MenuWidgets.h"
#include "screens/UiBuild.h"

#include <fmt/format.h>

#include <cmath>

namespace kd {

namespace {

using namespace ui;

// Above every screen's own canvases.
constexpr int kOverlaySortOrder = 1000;
// The pieces that change after building are looked up by these names, so the builders and the code
// that updates them must share them.
constexpr const char* kBannerCaption = "AdBannerCaption";
constexpr const char* kInterstitialCaption = "AdInterstitialCaption";
constexpr const char* kRewardedCaption = "AdRewardedCaption";
constexpr const char* kRewardedBar = "AdRewardedBar";
// Each holds a raised button, its face and its edge.
constexpr const char* kSkipGroup = "AdRewardedSkipGroup";
constexpr const char* kCloseGroup = "AdRewardedCloseGroup";

const Color kShade{0.02f, 0.03f, 0.05f, 0.94f};
// A video fills the screen: its big countdown must not sit over the cards that show through a shade.
const Color kVideoBackground{0.02f, 0.03f, 0.05f, 1.0f};

// A full-screen panel that is also a button with no handler, so every tap while it shows lands on it and
// nothing underneath (UI or 3-D) gets one.
GameObject* fullScreenPanel(Engine& engine, GameObject* parent, const char* name, Color background = kShade) {
    GameObject* panel = element(engine, name, parent, fill());
    image(panel, nullptr, background);
    panel->addComponent<Button>()->pressedTint = colors::kWhite;
    return panel;
}

GameObject* label(Engine& engine, GameObject* parent, const char* name, const Box& box, const std::string& value,
                  int size, Color color = palette::kInk) {
    GameObject* o = element(engine, name, parent, box);
    text(o, value, size, color);
    return o;
}

} // namespace

// Made on first use, and made again should the handle find the old one gone.
GameObject* AdOverlays::canvas() {
    if (GameObject* c = canvas_.get()) return c;
    GameObject* c = engine_.createObject(adOverlay::kCanvas);
    c->addComponent<Canvas>()->sortOrder = kOverlaySortOrder;
    // Without this a change of screen would take the canvas away, and a showing ad with it.
    c->setKeepAlive(true);
    canvas_ = ObjectHandle(c);
    return c;
}

// Returns the part the handle holds, or builds it under the canvas and stores it. A part that has
// gone is rebuilt with empty captions, so the show methods set their texts on each call.
GameObject* AdOverlays::part(ObjectHandle& handle, GameObject* (AdOverlays::*build)(GameObject* canvas)) {
    if (GameObject* o = handle.get()) return o;
    GameObject* o = (this->*build)(canvas());
    handle = ObjectHandle(o);
    return o;
}

GameObject* AdOverlays::buildBanner(GameObject* parent) {
    // Spans the whole bottom edge. The height of 50 is only a start: showBanner() sets the real
    // one.
    GameObject* strip = element(engine_, adOverlay::kBanner, parent, Box{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 50}});
    image(strip, panel(assets_, {.name = "adBanner",
                                 .size = {1280, 50},
                                 .top = Color{0.98f, 0.96f, 0.88f, 1},
                                 .bottom = Color{0.90f, 0.86f, 0.74f, 1}}))
        ->raycastTarget = false;
    GameObject* tag = picture(engine_, strip, "AdBannerTag", at({0, 0.5f}, {40, 0}, {48, 28}), nullptr,
                              Color{0.95f, 0.70f, 0.10f, 1});
    label(engine_, tag, "AdBannerTagText", fill(), "AD", 20, Color{0.1f, 0.1f, 0.1f, 1});
    label(engine_, strip, kBannerCaption, fill(), "", 22, Color{0.15f, 0.15f, 0.18f, 1});
    return strip;
}

GameObject* AdOverlays::buildInterstitial(GameObject* parent) {
    GameObject* panel = fullScreenPanel(engine_, parent, adOverlay::kInterstitial);
    picture(engine_, panel, "AdInterstitialCard", at({0.5f, 0.5f}, {0, 0}, {760, 420}),
            ui::panel(assets_, {.name = "adCard",
                                .size = {760, 420},
                                .radius = 36,
                                .top = Color{0.24f, 0.52f, 0.86f, 1},
                                .bottom = Color{0.12f, 0.28f, 0.56f, 1}}));
    label(engine_, panel, "AdInterstitialTitle", at({0.5f, 0.5f}, {0, 90}, {700, 80}), "ADVERTISEMENT", 56);
    label(engine_, panel, kInterstitialCaption, at({0.5f, 0.5f}, {0, -10}, {700, 50}), "", 28, palette::kDim);
    addClose(panel, adOverlay::kInterstitialClose);
    return panel;
}

GameObject* AdOverlays::buildRewarded(GameObject* parent) {
    GameObject* panel = fullScreenPanel(engine_, parent, adOverlay::kRewarded, kVideoBackground);
    label(engine_, panel, "AdRewardedTitle", at({0.5f, 0.5f}, {0, 170}, {800, 70}), "REWARDED VIDEO", 50);
    label(engine_, panel, kRewardedCaption, at({0.5f, 0.5f}, {0, 110}, {800, 44}), "", 26, palette::kDim);
    label(engine_, panel, adOverlay::kRewardedCountdown, at({0.5f, 0.5f}, {0, -10}, {400, 170}), "", 150,
          palette::kGold);
    GameObject* track = picture(engine_, panel, "AdRewardedTrack", at({0.5f, 0.5f}, {0, -140}, {700, 16}), nullptr,
                                Color{1, 1, 1, 0.15f});
    // The bar fills its track, and fillAmount decides how much of it is drawn, from nothing at 0
    // to the full width at 1.
    GameObject* bar = picture(engine_, track, kRewardedBar, fill(), nullptr, palette::kGold);
    bar->getComponent<Image>()->filled = true;
    bar->getComponent<Image>()->fillAmount = 0.0f;
    // The group covers the whole panel, so the button's box still counts from the panel's corner,
    // while switching the group hides the button's face and edge together.
    raisedButton(engine_, assets_, element(engine_, kSkipGroup, panel, fill()),
                 {.name = adOverlay::kRewardedSkip,
                  .box = at({1, 0}, {-120, 70}, {190, 64}),
                  .color = palette::kSlate,
                  .label = "SKIP",
                  .fontSize = 28,
                  .onClick = [this] {
                      // The callback is copied before it is called, because it may hide the ad.
                      // That clears onSkip_, which would otherwise destroy the function while it
                      // runs.
                      if (auto skip = onSkip_) skip();
                  }});
    addClose(element(engine_, kCloseGroup, panel, fill()), adOverlay::kRewardedClose);
    return panel;
}

void AdOverlays::addClose(GameObject* parent, const char* name) {
    raisedButton(engine_, assets_, parent,
                 {.name = name,
                  .box = at({1, 1}, {-110, -60}, {170, 64}),
                  .color = palette::kRed,
                  .label = "CLOSE",
                  .fontSize = 28,
                  .onClick = [this] {
                      // Copied for the same reason as in Skip. Reading onClose_ at the click, not
                      // at building, lets the one button serve each later ad.
                      if (auto close = onClose_) close();
                  }});
}

// Walks the whole tree below `root` and sets each text of that name; `root` itself is not tested,
// and a name that is not found changes nothing.
void AdOverlays::setText(GameObject* root, const char* name, const std::string& value) {
    for (GameObject* child : root->children()) {
        if (child->name() == name)
            if (auto* t = child->getComponent<Text>()) t->text = value;
        setText(child, name, value);
    }
}

void AdOverlays::showBanner(const std::string& caption, int heightPixels) {
    GameObject* strip = part(banner_, &AdOverlays::buildBanner);
    strip->getComponent<RectTransform>()->sizeDelta.y = static_cast<float>(heightPixels);
    setText(strip, kBannerCaption, caption);
    strip->setActive(true);
    // Every screen's layout keeps what matters above the strip, as above a phone's own bars.
    engine_.setBottomInset(static_cast<float>(heightPixels));
}

void AdOverlays::hideBanner() {
    // The handle is read directly, not through part(), so hiding a banner that was never shown
    // does not build one.
    if (GameObject* strip = banner_.get()) strip->setActive(false);
    engine_.setBottomInset(0.0f);
}

void AdOverlays::showInterstitial(const std::string& caption, std::function<void()> onClose) {
    // This has to come before the new callback is stored, since it clears both callbacks.
    hideFullScreen();
    onClose_ = std::move(onClose);
    GameObject* panel = part(interstitial_, &AdOverlays::buildInterstitial);
    setText(panel, kInterstitialCaption, caption);
    panel->setActive(true);
    // The back key closes an interstitial, as a phone's does.
    engine_.cover(panel, [this] {
        if (auto close = onClose_) close();
    });
}

void AdOverlays::showRewarded(const std::string& caption, float seconds, std::function<void()> onSkip,
                              std::function<void()> onClose) {
    hideFullScreen();
    onSkip_ = std::move(onSkip);
    onClose_ = std::move(onClose);
    // Kept as the full length against which setVideoSecondsLeft() measures the bar.
    videoSeconds_ = seconds;
    GameObject* panel = part(rewarded_, &AdOverlays::buildRewarded);
    setText(panel, kRewardedCaption, caption);
    panel->setActive(true);
    // Must follow setActive(true), because a hidden panel is ignored there. It also undoes what an
    // earlier video left behind: the full bar, the small end text and the Close button.
    setVideoSecondsLeft(seconds);
    // The back key does what Close does, and nothing while the video runs (Close is not up yet).
    engine_.cover(panel, [this] {
        const GameObject* close = engine_.findAny(kCloseGroup);
        if (auto onClose = onClose_; onClose && close && close->activeInHierarchy()) onClose();
    });
}

void AdOverlays::setVideoSecondsLeft(float seconds) {
    GameObject* panel = rewarded_.get();
    // A time that arrives after the ad was hidden, or before one was built, changes nothing.
    if (!panel || !panel->activeSelf()) return;
    const bool ended = seconds <= 0.0f;
    // Rounded up, so 4.2 s left counts as 5 and the last part of a second still counts as 1; at 0
    // the words take over.
    setText(panel, adOverlay::kRewardedCountdown, ended ? "REWARD EARNED" : fmt::format("{}", std::ceil(seconds)));
    // The number stands at 150, but the thirteen characters of the end text need a smaller size in
    // the same box.
    if (GameObject* countdown = engine_.findAny(adOverlay::kRewardedCountdown))
        countdown->getComponent<Text>()->fontSize = ended ? 64 : 150;
    // With 12 s left of 30 the bar stands at 1 - 12 / 30 = 0.6. A length of 0 shows a full bar and
    // avoids the division.
    if (GameObject* bar = engine_.findAny(kRewardedBar))
        bar->getComponent<Image>()->fillAmount = videoSeconds_ > 0.0f ? 1.0f - seconds / videoSeconds_ : 1.0f;
    // Skip while the video runs, Close once it has run to the end.
    if (GameObject* skip = engine_.findAny(kSkipGroup)) skip->setActive(!ended);
    if (GameObject* close = engine_.findAny(kCloseGroup)) close->setActive(ended);
}

// Drops the callbacks without calling them, so hiding an ad does not report it as skipped or
// closed. Both panels are switched off, whichever was showing, and one that was never built is
// passed over.
void AdOverlays::hideFullScreen() {
    engine_.uncover();
    onClose_ = {};
    onSkip_ = {};
    for (ObjectHandle* h : {&interstitial_, &rewarded_})
        if (GameObject* o = h->get()) o->setActive(false);
}

} // namespace kd
