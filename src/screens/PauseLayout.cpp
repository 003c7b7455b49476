// The pause panel and the formation panel: flat 3-D pieces standing between the camera and the pitch.
// Each button is an object with a collider, named as the pause menu and the formation panel dispatch
// on, carrying its face and caption as children. Pieces are placed by reference pixels at a fixed
// distance in front of the camera, so the panels look alike whatever the screen frames.

#include "screens/PauseLayout.h"

#include "art/GameAssets.h"
#include "core/Check.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "match/PauseManager.h"
#include "presentation/FadeIn.h"
#include "presentation/SightLineMark.h"
#include "screens/ConfigIcons.h"
#include "screens/MenuWidgets.h"
#include "teams/FormationManager.h"
#include "teams/IngameFormation.h"

#include <string>
#include <vector>

namespace kd {

namespace {

namespace palette = ui::palette;
using PM = PauseManager;

// Distances in front of the camera. The pieces on the pitch stand 9.5 to 10.5 away; the pause panel
// just in front of them, the formation panel in front of that, and its tick one unit nearer still.
constexpr float kPauseDepth = 9.0f;
constexpr float kFormationDepth = 8.5f;
// Between the layers of one panel: backdrop, card, buttons, what is drawn on the buttons.
constexpr float kStep = 0.04f;
// After everything on the pitch, the aiming aids included.
constexpr int kLayerPanel = 10;
// The middle of what the HUD's top bar leaves of the view.
constexpr Vec2 kMiddle{640.0f, 318.0f};

constexpr float kButtonHeight = 70.0f;
constexpr float kGap = 16.0f;
constexpr float kEdge = 6.0f; // how far a button's darker edge shows below its face

Color scaled(Color c, float k) { return Color{c.r * k, c.g * k, c.b * k, c.a}; }

// Places and sizes the panels' pieces in reference pixels, at distances in front of the main camera.
class PanelBuilder {
public:
    PanelBuilder(Engine& engine, GameAssets& assets, const Camera& camera)
        : engine_(engine), assets_(assets), camera_(camera),
          quad_(assets.mesh(artKey("quad"), [] { return Mesh::quad(); })) {}

    Engine& engine() const { return engine_; }
    GameAssets& assets() const { return assets_; }
    Vec3 at(Vec2 screen, float depth) const { return camera_.screenToWorldPoint(Vec3{screen, depth}); }
    // World units that `pixels` span at `depth`.
    float units(float pixels, float depth) const {
        return glm::length(at(kMiddle + Vec2{pixels, 0.0f}, depth) - at(kMiddle, depth));
    }

    GameObject* node(const std::string& name, GameObject* parent, Vec2 screen, float depth) const {
        GameObject* o = engine_.createObject(name, parent);
        o->transform().setPosition(at(screen, depth));
        return o;
    }

    // A flat picture `size` pixels as seen, drawn by `owner`, which is scaled to that size: give it no
    // children.
    MeshRenderer* face(GameObject* owner, Vec2 size, TexturePtr texture, Color color = colors::kWhite) const {
        const float depth = camera_.worldToScreenPoint(owner->transform().position()).z;
        owner->transform().setLocalScale(Vec3{units(size.x, depth), units(size.y, depth), 1.0f});
        auto* r = owner->addComponent<MeshRenderer>();
        r->mesh = quad_;
        r->material = Material{color, std::move(texture), false};
        r->layer = kLayerPanel;
        return r;
    }
    GameObject* picture(const std::string& name, GameObject* parent, Vec2 screen, float depth, Vec2 size,
                        TexturePtr texture, Color color = colors::kWhite) const {
        GameObject* o = node(name, parent, screen, depth);
        face(o, size, std::move(texture), color);
        return o;
    }

    // A collider filling `size` pixels as seen, so rays through that part of the view stop here; on an
    // object that is not scaled.
    void catchTaps(GameObject* o, Vec2 size) const {
        const float depth = camera_.worldToScreenPoint(o->transform().position()).z;
        auto* box = o->addComponent<BoxCollider>();
        box->setSize(Vec3{units(size.x, depth), units(size.y, depth), 0.02f});
        // Only rays meet it: it is no wall for the pieces on the pitch.
        box->setTrigger(true);
    }

    GameObject* text(const std::string& name, GameObject* parent, Vec2 screen, float depth, const std::string& value,
                     float pixels, Color color) const {
        GameObject* o = node(name, parent, screen, depth);
        auto* t = o->addComponent<TextMesh>();
        t->text = value;
        t->characterSize = units(pixels, depth);
        t->color = color;
        t->layer = kLayerPanel;
        return o;
    }

private:
    Engine& engine_;
    GameAssets& assets_;
    const Camera& camera_;
    MeshPtr quad_;
};

TexturePtr panelTexture(GameAssets& assets, const std::string& name, Vec2 size, float radius, Color top, Color bottom,
                        float border = 0.0f, Color borderColor = Color{1, 1, 1, 0.3f}) {
    return ui::panel(assets, {.name = name,
                              .size = size,
                              .radius = radius,
                              .top = top,
                              .bottom = bottom,
                              .border = border,
                              .borderColor = borderColor})
        ->texture;
}

// The panels' art comes from these makers alone, for the builders below and for the worker that paints
// it ahead during a match, so both ask for the very same pieces.

// A raised button's face and the darker edge below it.
struct ButtonArt {
    TexturePtr edge, face;
};

ButtonArt buttonArt(GameAssets& assets, const std::string& name, Vec2 size, Color color) {
    const float radius = size.y * 0.5f;
    return {panelTexture(assets, name + "Edge", size, radius, scaled(color, 0.55f), scaled(color, 0.45f)),
            panelTexture(assets, name, size, radius, scaled(color, 1.12f), scaled(color, 0.86f), 2.5f,
                         Color{1, 1, 1, 0.28f})};
}

TexturePtr cardArt(GameAssets& assets, const std::string& name, Vec2 size) {
    return panelTexture(assets, name, size, 28.0f, Color{0.10f, 0.16f, 0.22f, 1.0f}, Color{0.05f, 0.08f, 0.12f, 1.0f},
                        3.0f, Color{1, 1, 1, 0.18f});
}

// One colour all over: a picture with soft edges stretched over the view would lighten a band along its
// borders, and one colour is what the renderer draws as a plain fill, fading in without a copy of the
// whole view made again on every frame of the fade.
TexturePtr backdropArt(GameAssets& assets, const std::string& name, float dim) {
    const Color shade{0.0f, 0.0f, 0.0f, dim};
    return assets.picture(artKey("veil", shade), name, [name, shade] { return Texture::make(name, 2, 2, shade); })
        ->texture;
}

struct ButtonDef {
    std::string name;
    GameObject* parent = nullptr;
    Vec2 centre{0.0f};
    float depth = kPauseDepth;
    Vec2 size{200.0f, kButtonHeight};
    Color color = palette::kSlate;
    std::string label{};
    float fontPixels = 30.0f;
};

// A raised button: its face over a darker edge, and its caption. The object named `def.name` carries
// the collider; its pieces hang under it.
GameObject* addButton(const PanelBuilder& b, const ButtonDef& def) {
    GameObject* button = b.node(def.name, def.parent, def.centre, def.depth);
    b.catchTaps(button, def.size);
    const ButtonArt art = buttonArt(b.assets(), def.name, def.size, def.color);
    b.picture(def.name + "Edge", button, def.centre - Vec2{0.0f, kEdge}, def.depth + kStep * 0.5f, def.size, art.edge);
    b.picture(def.name + "Face", button, def.centre, def.depth, def.size, art.face);
    if (!def.label.empty())
        b.text(def.name + "Label", button, def.centre + Vec2{0.0f, 1.0f}, def.depth - kStep, def.label, def.fontPixels,
               palette::kInk);
    return button;
}

// A dark card `size` pixels, centred on `centre`, for the panel's pieces to hang under.
GameObject* addCard(const PanelBuilder& b, const std::string& name, GameObject* parent, Vec2 centre, float depth,
                    Vec2 size) {
    GameObject* card = b.node(name, parent, centre, depth);
    b.picture(name + "Face", card, centre, depth, size, cardArt(b.assets(), name, size));
    return card;
}

// The whole view dimmed behind a panel; it also takes every press that misses the panel's buttons, so
// nothing on the pitch below is touched while the panel is up.
void addBackdrop(const PanelBuilder& b, const std::string& name, GameObject* parent, float depth, float dim) {
    const Vec2 view{1280.0f, 720.0f};
    GameObject* o = b.node(name, parent, view * 0.5f, depth);
    b.catchTaps(o, view);
    b.picture(name + "Face", o, view * 0.5f, depth, view, backdropArt(b.assets(), name, dim));
}

struct Choice {
    const char* name;
    const char* label;
    Color color;
};

constexpr float kPauseDim = 0.5f;
constexpr float kPauseTitleHeight = 110.0f;

// Where the pause panel's card and buttons go for `def`: the buttons' parents are left for the builder.
struct PausePanelPlan {
    Vec2 cardSize;
    float top; // the card's top edge
    std::vector<ButtonDef> buttons;
};

PausePanelPlan pausePanelPlan(const PauseLayoutDef& def) {
    std::vector<std::vector<Choice>> rows{
        {{PM::kResumeBtn, "RESUME", palette::kGreen}},
        {{PM::kRestartBtn, "RESTART", palette::kSlate}, {PM::kMenuBtn, "MENU", palette::kSlate}}};
    if (def.formations && def.secondHuman)
        rows.push_back({{PM::kP1FormationBtn, "P1 FORMATION", palette::kBlue},
                        {PM::kP2FormationBtn, "P2 FORMATION", palette::kRed}});
    else if (def.formations)
        rows.push_back({{PM::kP1FormationBtn, "FORMATION", palette::kBlue}});
    if (def.tournament) rows.push_back({{PM::kContinueTournamentBtn, "TOURNAMENT", palette::kOrange}});

    const float rowWidth = 480.0f;
    const float rowsHeight = static_cast<float>(rows.size()) * (kButtonHeight + kGap) - kGap;
    PausePanelPlan plan;
    plan.cardSize = Vec2{rowWidth + 100.0f, kPauseTitleHeight + rowsHeight + 48.0f};
    plan.top = kMiddle.y + plan.cardSize.y * 0.5f;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto n = static_cast<float>(rows[r].size());
        const float width = (rowWidth - kGap * (n - 1.0f)) / n;
        const float y =
            plan.top - kPauseTitleHeight - kButtonHeight * 0.5f - static_cast<float>(r) * (kButtonHeight + kGap);
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            const Choice& c = rows[r][i];
            const float x = kMiddle.x - rowWidth * 0.5f + width * 0.5f + static_cast<float>(i) * (width + kGap);
            plan.buttons.push_back({.name = c.name,
                                    .centre = {x, y},
                                    .depth = kPauseDepth - 2 * kStep,
                                    .size = {width, kButtonHeight},
                                    .color = c.color,
                                    .label = c.label,
                                    .fontPixels = n > 1.0f ? 24.0f : 32.0f});
        }
    }
    return plan;
}

GameObject* buildPausePanel(const PanelBuilder& b, const PauseLayoutDef& def) {
    const PausePanelPlan plan = pausePanelPlan(def);
    GameObject* root = b.engine().createObject("PausePanel");
    root->setActive(false); // built hidden, so its parts first wake when the panel shows
    addBackdrop(b, "PauseBackdrop", root, kPauseDepth, kPauseDim);
    GameObject* card = addCard(b, "PauseCard", root, kMiddle, kPauseDepth - kStep, plan.cardSize);
    b.text("PauseTitle", card, {kMiddle.x, plan.top - 58.0f}, kPauseDepth - 2 * kStep, "PAUSED", 56.0f, palette::kInk);
    for (ButtonDef button : plan.buttons) {
        button.parent = card;
        addButton(b, button);
    }
    root->addComponent<FadeIn>();
    return root;
}

// A formation button's little half pitch: side 1's five places, own goal on the left.
void addFormationDiagram(const PanelBuilder& b, GameObject* button, int id, Vec2 centre, float depth,
                         const TexturePtr& grass, const TexturePtr& dot) {
    const Vec2 size{116.0f, 116.0f};
    b.picture(button->name() + "Pitch", button, centre, depth, size, grass);
    // Side 1's half of the pitch: from its goal line to the half-way line, and across.
    constexpr float kGoalLineX = -15.3f, kSideLow = -9.8f, kSideHigh = 7.8f;
    for (int slot = 0; slot < 5; ++slot) {
        const Vec3 spot = FormationManager::getPositionInFormation(id, slot);
        const Vec2 inside{(spot.x - kGoalLineX) / -kGoalLineX - 0.5f,
                          (spot.y - (kSideLow + kSideHigh) * 0.5f) / (kSideHigh - kSideLow)};
        b.picture(button->name() + "Spot" + std::to_string(slot + 1), button,
                  centre + Vec2{inside.x * (size.x - 20.0f), inside.y * (size.y - 20.0f)}, depth - kStep * 0.5f,
                  Vec2{16.0f}, dot);
    }
}

constexpr float kFormationDim = 0.35f;
constexpr Vec2 kFormationCardSize{900.0f, 440.0f};
constexpr Vec2 kFormationButtonSize{150.0f, 200.0f};
constexpr Vec2 kDoneSize{240.0f, 64.0f};

// The formation panel's own pictures, beside its card, backdrop and done button.
struct FormationArt {
    TexturePtr face, grass, dot, lock, check;
};

FormationArt formationArt(GameAssets& assets) {
    return {.face = panelTexture(assets, "formationButton", kFormationButtonSize, 18.0f, Color{0.26f, 0.32f, 0.42f, 1},
                                 Color{0.18f, 0.22f, 0.30f, 1}, 2.5f, Color{1, 1, 1, 0.25f}),
            .grass = panelTexture(assets, "formationGrass", {116, 116}, 10.0f, Color{0.22f, 0.58f, 0.26f, 1},
                                  Color{0.16f, 0.46f, 0.20f, 1}, 2.0f, Color{1, 1, 1, 0.7f}),
            .dot = panelTexture(assets, "formationSpot", Vec2{16.0f}, 8.0f, colors::kWhite,
                                Color{0.85f, 0.88f, 0.92f, 1}, 2.0f, Color{0.05f, 0.08f, 0.12f, 0.9f}),
            .lock = ui::configIcon(assets, ui::ConfigIcon::Lock, 96)->texture,
            .check = ui::configIcon(assets, ui::ConfigIcon::Check, 112)->texture};
}

GameObject* buildFormationPanel(const PanelBuilder& b) {
    constexpr float d = kFormationDepth;
    const Vec2 cardSize = kFormationCardSize;
    const Vec2 buttonSize = kFormationButtonSize;
    const float top = kMiddle.y + cardSize.y * 0.5f;

    GameObject* root = b.engine().createObject("FormationPanel");
    root->setActive(false);
    auto* panel = root->addComponent<IngameFormation>();
    panel->alertCanvas = b.engine().find("HUD");
    addBackdrop(b, "FormationBackdrop", root, d, kFormationDim);
    GameObject* card = addCard(b, "FormationCard", root, kMiddle, d - kStep, cardSize);
    b.text("FormationTitle", card, {kMiddle.x, top - 50.0f}, d - 2 * kStep, "FORMATION", 48.0f, palette::kInk);
    panel->requestByLabel =
        b.text("FormationRequestBy", card, {kMiddle.x, top - 92.0f}, d - 2 * kStep, "(Player 0)", 28.0f, palette::kDim);

    const FormationArt art = formationArt(b.assets());
    const float row = kMiddle.y - 12.0f;
    const float buttonDepth = d - 2 * kStep;
    for (int id = 0; id < FormationManager::formations; ++id) {
        const float x = kMiddle.x + (static_cast<float>(id) - 2.0f) * (buttonSize.x + 22.0f);
        const std::string name = IngameFormation::buttonName(id);
        GameObject* button = b.node(name, card, {x, row}, buttonDepth);
        b.catchTaps(button, buttonSize);
        b.face(b.node(name + "Face", button, {x, row}, buttonDepth), buttonSize, art.face);
        addFormationDiagram(b, button, id, {x, row + 26.0f}, buttonDepth - kStep, art.grass, art.dot);
        b.text(name + "Label", button, {x, row - 70.0f}, buttonDepth - kStep, FormationManager::getFormationString(id),
               26.0f, palette::kInk);
        GameObject* badge = b.picture(name + "Lock", button, {x - buttonSize.x * 0.5f + 18.0f, row + 82.0f},
                                      buttonDepth - 2 * kStep, Vec2{44.0f}, art.lock);
        badge->setActive(false);
        panel->availableFormationButtons.push_back(button);
        panel->lockBadges.push_back(badge);
    }

    // The tick's object is placed one unit in front of the chosen button; its mark, a child, is kept
    // on the button's top-right corner as the camera sees it.
    const float tickDepth = buttonDepth - 1.0f;
    GameObject* tick = b.node("FormationTick", root, kMiddle, tickDepth);
    GameObject* mark = b.picture("FormationTickMark", tick, kMiddle, tickDepth, Vec2{56.0f}, art.check);
    mark->getComponent<MeshRenderer>()->setEnabled(false);
    const float corner = b.units(1.0f, buttonDepth);
    mark->addComponent<SightLineMark>()->target =
        Vec3{(buttonSize.x * 0.5f - 16.0f) * corner, (buttonSize.y * 0.5f - 16.0f) * corner, 1.0f};
    panel->tickGo = tick;

    addButton(b, {.name = PM::kDoneBtn,
                  .parent = card,
                  .centre = {kMiddle.x, kMiddle.y - cardSize.y * 0.5f + 52.0f},
                  .depth = buttonDepth,
                  .size = kDoneSize,
                  .color = palette::kGreen,
                  .label = "DONE"});
    root->addComponent<FadeIn>();
    return root;
}

} // namespace

void addPausePanels(Engine& engine, GameAssets& assets, PauseManager& pause, const PauseLayoutDef& def) {
    const Camera* camera = engine.mainCamera();
    require(camera != nullptr, "the pause panels need the screen's main camera");
    const PanelBuilder builder(engine, assets, *camera);
    pause.pausePlane = buildPausePanel(builder, def);
    if (def.formations) pause.formationPlane = buildFormationPanel(builder);
}

void preparePausePanels(GameAssets& assets, const PauseLayoutDef& def) {
    assets.prepare([def](GameAssets& a) {
        backdropArt(a, "PauseBackdrop", kPauseDim);
        const PausePanelPlan plan = pausePanelPlan(def);
        cardArt(a, "PauseCard", plan.cardSize);
        for (const ButtonDef& button : plan.buttons) buttonArt(a, button.name, button.size, button.color);
        if (!def.formations) return;
        backdropArt(a, "FormationBackdrop", kFormationDim);
        cardArt(a, "FormationCard", kFormationCardSize);
        formationArt(a);
        buttonArt(a, PM::kDoneBtn, kDoneSize, palette::kGreen);
    });
}

} // namespace kd
