/*
 * Builds the shared front-end widgets in two layers. The sprite functions turn a description into
 * a cache key and a deferred drawing function, so equal requests share one picture. The widget
 * functions then lay out objects with those sprites and with panels, adding lower layers first
 * because later objects cover earlier ones. Functions that build several objects return the one a
 * caller goes on to use, such as a button's face or a counter's number.
 */
#include "screens/MenuWidgets.h"

#include <algorithm>
#include <memory>

namespace kd::ui {

namespace {

// The drop edge under a raised button, layout pixels.
constexpr float kButtonDepth = 7.0f;

// Both helpers change the colour channels and keep the alpha, so a translucent colour stays as
// translucent as it was.
Color shade(Color c, float factor) { return Color{Vec3(c) * factor, c.a}; }
Color lighten(Color c, float amount) { return Color{glm::mix(Vec3(c), Vec3{1.0f}, amount), c.a}; }

} // namespace

// Adds a fixed advance per character instead of measuring glyphs: "SHOP" at 32 gives 4 * 0.75 * 32
// = 96. Digits, punctuation and the bytes of non-ASCII letters count as capitals, and an empty
// string gives 0.
float approxTextWidth(const std::string& value, int fontSize) {
    // Average advances of the bold UI face, in font sizes: near enough to centre a caption.
    float em = 0.0f;
    for (char c : value) em += c == ' ' ? 0.35f : (c >= 'a' && c <= 'z') ? 0.63f : 0.75f;
    return em * static_cast<float>(fontSize);
}

SpritePtr cachedSprite(GameAssets& assets, const std::string& key, const std::function<TexturePtr()>& make,
                       const std::string& name) {
    return assets.picture(key, name, make);
}

// The size is part of the key, so one icon asked for at two sizes is drawn and kept twice.
SpritePtr iconSprite(GameAssets& assets, art::MenuIcon icon, int size) {
    return cachedSprite(assets, artKey("menuIcon", icon, size), [=] { return art::makeMenuIconTexture(icon, size); });
}

// The drawing function holds the asset store by reference and may run later, so the store has to
// outlive it. The name is in the key too: the same size under two names makes two pictures.
SpritePtr ballIconSprite(GameAssets& assets, int size, const std::string& name) {
    return cachedSprite(assets, artKey("ballIcon", size, name), [&assets, size, name] {
        // The panels are shared by every size of the icon and only ever painted from.
        const TexturePtr panels = assets.texture(artKey("ballIconPanels"), art::makeBallIconPanels);
        return art::makeBallIconTexture(size, name, *panels);
    });
}

// The whole description goes into the key and is copied into the drawing function, so nothing
// refers to this call's locals when the picture is finally drawn.
SpritePtr shadowSprite(GameAssets& assets, const std::string& name, float opacity) {
    const art::ShadowTextureDef def{.name = name, .opacity = opacity};
    return cachedSprite(assets, artKey("shadow", def), [=] { return art::makeShadowTexture(def); });
}

SpritePtr discTopSprite(GameAssets& assets, const art::DiscTopDef& def) {
    return cachedSprite(assets, artKey("discTop", def), [=] { return art::makeDiscTopTexture(def); });
}

// Turning off raycastTarget matters because icons and halos lie on top of button faces and would
// otherwise stand between the tap and the button.
GameObject* picture(Engine& engine, GameObject* parent, const std::string& name, const Box& box, SpritePtr sprite,
                    Color color) {
    GameObject* o = element(engine, name, parent, box);
    image(o, std::move(sprite), color)->raycastTarget = false;
    return o;
}

// Creates a new canvas on every call, with only the sprites shared between screens. Callers add
// their widgets afterwards, which keeps the backdrop and markings at the back.
GameObject* frontEndCanvas(Engine& engine, GameAssets& assets) {
    GameObject* canvas = engine.createObject("Canvas");
    canvas->addComponent<Canvas>();
    picture(engine, canvas, "Backdrop", fill(),
            cachedSprite(assets, artKey("menuBackdrop"), [] { return art::makeBackdropTexture(); }));
    // A halfway line and centre circle, barely there: the pitch before there is one.
    const art::RingTextureDef ring{
        .name = "menuCentreCircle", .size = 512, .radius = 0.9f, .width = 0.012f, .glow = 0.02f};
    const SpritePtr circle = cachedSprite(assets, artKey("ring", ring), [=] { return art::makeRingTexture(ring); });
    picture(engine, canvas, "CentreCircle", at({0.5f, 0.5f}, {0.0f, 20.0f}, {560.0f, 560.0f}), circle,
            Color{1.0f, 1.0f, 1.0f, 0.07f});
    // No sprite is passed, so the line is just its box, 3 wide and 720 tall, in a faint white.
    picture(engine, canvas, "HalfwayLine", at({0.5f, 0.5f}, {0.0f, 0.0f}, {3.0f, 720.0f}), nullptr,
            Color{1.0f, 1.0f, 1.0f, 0.05f});
    return canvas;
}

// The box is anchored to both top corners, so its width of 0 means no difference from the canvas
// width, and the height hangs down from the top edge. The panel is drawn 1280 wide and stretched
// to fit.
GameObject* headerStrip(Engine& engine, GameAssets& assets, GameObject* canvas, float height) {
    GameObject* strip = element(engine, "Header", canvas, Box{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, height}});
    image(strip, panel(assets, {.name = "header",
                                .size = {1280, height},
                                .radius = 0,
                                .top = Color{0.02f, 0.05f, 0.07f, 0.88f},
                                .bottom = Color{0.04f, 0.08f, 0.11f, 0.72f}}))
        ->raycastTarget = false;
    picture(engine, strip, "HeaderEdge", Box{{0, 0}, {1, 0}, {0.5f, 0.5f}, {0, 0}, {0, 2}}, nullptr,
            Color{1, 1, 1, 0.10f});
    return strip;
}

GameObject* shadowedText(Engine& engine, GameObject* parent, const ShadowedTextDef& def) {
    const std::string& name = def.name;
    const Box& box = def.box;
    const std::string& value = def.value;
    const int size = def.size;
    const Color color = def.color;
    Box under = box;
    // The offset grows with the font above size 60 and never drops below (3, -4): size 31 keeps
    // that, while size 92 gets about (4.6, -6.1).
    under.position += Vec2{3.0f, -4.0f} * std::max(1.0f, static_cast<float>(size) / 60.0f);
    // The shadow is a second object with its own copy of the words, added first so that it lies
    // beneath. Changing the returned text later does not change the shadow, so this suits fixed
    // captions.
    text(element(engine, name + "Shadow", parent, under), value, size, Color{0, 0, 0, 0.45f});
    GameObject* o = element(engine, name, parent, box);
    text(o, value, size, color);
    return o;
}

// Adds two siblings to the parent, the drop edge and then the face over it. Only the face is
// returned, so moving or hiding that object alone leaves the edge where it was.
GameObject* raisedButton(Engine& engine, GameAssets& assets, GameObject* parent, const ButtonDef& def) {
    const Vec2 size = def.box.size;
    // A negative radius becomes half the height, so a button 80 tall gets ends of radius 40. Zero
    // is kept and gives square corners.
    const float radius = def.radius < 0.0f ? size.y * 0.5f : def.radius;
    Box edgeBox = def.box;
    // The edge has the face's size and sits 7 lower, so just that strip shows below the face.
    // Callers have to allow for these 7 pixels under the box they pass.
    edgeBox.position.y -= kButtonDepth;
    picture(engine, parent, def.name + "Edge", edgeBox,
            panel(assets, {.name = def.name + "Edge",
                           .size = size,
                           .radius = radius,
                           .top = shade(def.color, 0.55f),
                           .bottom = shade(def.color, 0.45f)}));

    GameObject* face = element(engine, def.name, parent, def.box);
    image(face, panel(assets, {.name = def.name,
                               .size = size,
                               .radius = radius,
                               .top = lighten(def.color, 0.12f),
                               .bottom = shade(def.color, 0.86f),
                               .border = 2.5f,
                               .borderColor = Color{1, 1, 1, 0.28f}}));
    auto* button = face->addComponent<Button>();
    // An empty function is not added, so a button without a handler still builds.
    if (def.onClick) button->addListener(def.onClick);

    const bool withLabel = !def.label.empty();
    // Without a caption there is no group to centre. With no icon either, the face stays bare for
    // the caller to fill, as the menu cards do.
    if (!withLabel) {
        if (def.icon)
            picture(engine, face, def.name + "Icon", at({0.5f, 0.5f}, {0.0f, 1.0f}, Vec2{def.iconSize}), def.icon);
        return face;
    }
    // The icon and the caption are centred as one group, so short and long captions both sit well.
    const float gap = def.icon ? 12.0f : 0.0f;
    const float iconWidth = def.icon ? def.iconSize : 0.0f;
    // The cap keeps 12 free at either end of the button when the estimate is too wide. For "FREE
    // COINS" at 32 with an icon of 50 on a button of 320, the estimate of 227.2 is under the cap
    // of 234 and stands.
    const float textWidth = std::min(approxTextWidth(def.label, def.fontSize), size.x - iconWidth - gap - 24.0f);
    // Left edge of the group, measured from the face's centre. "SHOP" with an icon of 42 makes 42
    // + 12 + 96 = 150, so left is -75, the icon's centre -54 and the caption's centre 27.
    const float left = -(iconWidth + gap + textWidth) * 0.5f;
    if (def.icon)
        picture(engine, face, def.name + "Icon", at({0.5f, 0.5f}, {left + iconWidth * 0.5f, 1.0f}, Vec2{def.iconSize}),
                def.icon);
    // The box is 8 wider than the text width, 4 at either side, which gives some slack to a width
    // that is only an estimate.
    GameObject* caption =
        element(engine, def.name + "Label", face,
                at({0.5f, 0.5f}, {left + iconWidth + gap + textWidth * 0.5f, 1.0f}, {textWidth + 8.0f, size.y}));
    text(caption, def.label, def.fontSize, palette::kInk);
    return face;
}

// The one place that turns a layout size into a drawn size, 52 into 104, so that art prepared
// ahead and the chip itself ask for the same picture.
SpritePtr chipIcon(GameAssets& assets, art::MenuIcon icon, float iconSize) {
    return iconSprite(assets, icon, static_cast<int>(iconSize * 2.0f));
}

// The chip's height sets its inner layout: it rounds the ends, centres the icon half a height in
// from the left, and decides where the number starts.
GameObject* counterChip(Engine& engine, GameAssets& assets, GameObject* header, const CounterChipDef& def) {
    const std::string& name = def.name;
    const Box& box = def.box;
    const art::MenuIcon icon = def.icon;
    const float iconSize = def.iconSize;
    const int fontSize = def.fontSize;
    GameObject* chip = element(engine, name + "Chip", header, box);
    image(chip, panel(assets, {.name = name + "Chip",
                               .size = box.size,
                               .radius = box.size.y * 0.5f,
                               .top = Color{0, 0, 0, 0.40f},
                               .bottom = Color{0, 0, 0, 0.30f},
                               .border = 2.0f,
                               .borderColor = Color{1, 1, 1, 0.14f}}))
        ->raycastTarget = false;
    picture(engine, chip, name + "Icon", at({0.0f, 0.5f}, {box.size.y * 0.5f, 0.0f}, {iconSize, iconSize}),
            chipIcon(assets, icon, iconSize));
    // Anchored to the whole chip, so the size is a difference from the chip's own. At a height of
    // 60 the number starts 64 in and is 72 narrower than the chip, which leaves 8 free at the
    // right: 128 for a chip of 200.
    GameObject* value =
        element(engine, name, chip, Box{{0, 0}, {1, 1}, {0, 0.5f}, {box.size.y + 4.0f, 1}, {-box.size.y - 12.0f, 0}});
    // Starts at "0" until a caller writes the stored value into the returned object. Left
    // alignment keeps the first digit beside the icon as the number grows.
    text(value, "0", fontSize, palette::kInk, Text::Align::Left);
    return value;
}

} // namespace kd::ui
