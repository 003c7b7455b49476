// The 3-D side of the scene renderer: the built-in meshes, projection through the main camera, back-face
// and near-plane culling, the layer and depth order, texture runs, light, trails and 3-D text.

#include "FakeRenderer.h"
#include "engine/SceneRenderer.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace kd::test {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// --- meshes ----------------------------------------------------------------------------------------

struct MeshCase {
    std::string name;
    MeshPtr mesh;
    Vec3 lo, hi; // box the shape must stay inside
};

// Flat shapes get a box with no depth at z = 0, so a vertex lifted off the plane by more than the
// test's 1e-5 slack fails. The second variants give other segment counts or proportions, to catch
// index errors that show only at coarse settings.
std::vector<MeshCase> builtInMeshes() {
    const Vec3 unitLo{-0.5f}, unitHi{0.5f};
    return {{"disc", Mesh::disc(), unitLo, unitHi},
            {"coarse disc", Mesh::disc(6), unitLo, unitHi},
            {"sphere", Mesh::sphere(), unitLo, unitHi},
            {"coarse sphere", Mesh::sphere(3, 4), unitLo, unitHi},
            {"quad", Mesh::quad(), {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
            {"ring", Mesh::ring(0.4f), {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
            {"full ring", Mesh::ring(0.0f, 12), {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
            {"arrow", Mesh::arrow(), {0.0f, -0.5f, 0.0f}, {1.0f, 0.5f, 0.0f}},
            {"thin arrow", Mesh::arrow(0.1f, 0.6f), {0.0f, -0.5f, 0.0f}, {1.0f, 0.5f, 0.0f}}};
}

// The culling rule: corners counter-clockwise as the camera sees them (x right, y up, looking along
// +z) give the outward normal −(b − a) × (c − a).
TEST(Meshes, EveryTriangleWindsCounterClockwiseSeenFromOutside) {
    for (const MeshCase& c : builtInMeshes()) {
        SCOPED_TRACE(c.name);
        const Mesh& mesh = *c.mesh;
        ASSERT_FALSE(mesh.indices.empty());
        // Indices are read three at a time below, so the count must divide by 3 before the loop
        // may look at i + 1 and i + 2.
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        for (const MeshVertex& v : mesh.vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            EXPECT_TRUE(glm::all(glm::greaterThanEqual(v.position, c.lo - 1e-5f)));
            EXPECT_TRUE(glm::all(glm::lessThanEqual(v.position, c.hi + 1e-5f)));
        }
        int wrong = 0;
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size());
            const MeshVertex& a = mesh.vertices[mesh.indices[i]];
            const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
            const MeshVertex& d = mesh.vertices[mesh.indices[i + 2]];
            // For corners (0, 0), (1, 0), (0, 1), counter-clockwise with y up, the plain cross
            // product is (0, 0, 1). The minus sign turns it to (0, 0, −1), towards a camera that
            // looks along +z.
            const Vec3 outward = -glm::cross(b.position - a.position, d.position - a.position);
            // A triangle without area has a zero cross product and so no winding to judge. It
            // stops the test here instead of being counted as wrongly wound.
            ASSERT_GT(glm::length(outward), 0.0f) << "zero-area triangle " << i / 3;
            // The three vertex normals are summed because on a curved mesh they differ from corner
            // to corner, and their sum stands for the side the whole triangle faces. Wrong ones
            // are counted, so a mesh wound backwards gives one failure with a number, not one per
            // triangle.
            if (glm::dot(outward, a.normal + b.normal + d.normal) <= 0.0f) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Area of the triangles facing the camera minus those facing away, as the camera sees them.
float signedAreaSeenFromCamera(const Mesh& mesh) {
    float area = 0.0f;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        // Building a Vec2 from the position drops z, which is the view straight along +z.
        // Triangles that are edge-on to that view collapse to a line and add nothing.
        const Vec2 a{mesh.vertices[mesh.indices[i]].position};
        const Vec2 b{mesh.vertices[mesh.indices[i + 1]].position};
        const Vec2 c{mesh.vertices[mesh.indices[i + 2]].position};
        const Vec2 u = b - a, v = c - a;
        // Half the 2-D cross product is positive for counter-clockwise corners and negative for
        // clockwise ones. Corners (0, 0), (1, 0), (0, 1) give 0.5 · (1 · 1 − 0 · 0) = 0.5, and
        // swapping the last two gives −0.5.
        area += 0.5f * (u.x * v.y - u.y * v.x);
    }
    return area;
}

// Area of a regular polygon with its corners on the circle, made of `sides` triangles from the
// centre. For 12 sides and radius 0.5 it is 0.5 · 12 · 0.25 · sin 30° = 0.75, clearly less than
// the circle's 0.785, so the expected areas must use the mesh's own side count.
float polygonArea(int sides, float radius) {
    return 0.5f * static_cast<float>(sides) * radius * radius * std::sin(2.0f * kPi / static_cast<float>(sides));
}

TEST(Meshes, FlatShapesCoverTheirAreaFacingTheCamera) {
    struct Case {
        std::string name;
        MeshPtr mesh;
        float area;
    };
    // A ring is its outer polygon less its inner one. The arrow is a shaft 0.4 thick and 1 − 0.35
    // = 0.65 long plus a head triangle 0.35 long and 1 high: 0.26 + 0.175 = 0.435. With no head,
    // only a shaft of 0.5 × 1 is left.
    const Case cases[] = {
        {"quad", Mesh::quad(), 1.0f},
        {"ring", Mesh::ring(0.4f, 48), polygonArea(48, 0.5f) - polygonArea(48, 0.4f)},
        {"full ring", Mesh::ring(0.0f, 12), polygonArea(12, 0.5f)},
        {"arrow", Mesh::arrow(0.4f, 0.35f), 0.4f * 0.65f + 0.35f * 0.5f},
        {"headless arrow", Mesh::arrow(0.5f, 0.0f), 0.5f},
        // Front and back caps cancel out; the side band is edge-on.
        {"disc", Mesh::disc(48), 0.0f},
        {"sphere", Mesh::sphere(), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(signedAreaSeenFromCamera(*c.mesh), c.area, 1e-4f);
    }
}

TEST(Meshes, DiscShowsTheWholeTextureOnItsFrontCap) {
    const MeshPtr disc = Mesh::disc(32);
    int front = 0;
    Mesh cap;
    for (const MeshVertex& v : disc->vertices) {
        const Vec2 fromCentre = v.uv - Vec2{0.5f};
        // Every part of the disc samples the round picture, never its corners.
        EXPECT_LE(glm::length(fromCentre), 0.5f + 1e-5f);
        // The exact comparison picks out the front cap's vertices by their normal. Vertices of
        // other parts that lie at the same place carry another normal and are passed over.
        if (v.normal == Vec3{0.0f, 0.0f, -1.0f}) {
            ++front;
            EXPECT_FLOAT_EQ(v.position.z, -0.5f);
            EXPECT_NEAR(v.uv.x, 0.5f + v.position.x, 1e-6f);
            // Texture v grows downwards while y grows upwards, hence the minus: the top of the
            // cap, y = 0.5, takes v = 0.
            EXPECT_NEAR(v.uv.y, 0.5f - v.position.y, 1e-6f);
        }
    }
    // Guards the checks inside the loop above, which would pass unnoticed if no vertex had the
    // front normal.
    EXPECT_GT(front, 32);
    for (std::size_t i = 0; i < disc->indices.size(); i += 3)
        if (disc->vertices[disc->indices[i]].normal.z < -0.5f)
            for (int k = 0; k < 3; ++k) {
                // Corners are copied without sharing, so the new mesh's indices simply run 0, 1, 2
                // and so on. The vertex goes in first, and the index is the count of indices
                // before its own push, which is that vertex's position.
                cap.vertices.push_back(disc->vertices[disc->indices[i + static_cast<std::size_t>(k)]]);
                cap.indices.push_back(static_cast<std::uint32_t>(cap.indices.size()));
            }
    // Facing triangles count as positive, so the full polygon area shows that the cap has no gaps
    // and no triangles turned away. The whole disc could not show this, as its back cap cancels
    // the front.
    EXPECT_NEAR(signedAreaSeenFromCamera(cap), polygonArea(32, 0.5f), 1e-4f);
}

TEST(Meshes, QuadMapsTheTextureUprightAndSphereLiesOnItsSurface) {
    const MeshPtr quad = Mesh::quad();
    // Exact equality holds here because halves and their sums have exact float values, so corner
    // (−0.5, 0.5) gives uv (0, 0) with no rounding.
    for (const MeshVertex& v : quad->vertices) EXPECT_EQ(v.uv, (Vec2{v.position.x + 0.5f, 0.5f - v.position.y}));

    const MeshPtr sphere = Mesh::sphere(8, 12);
    for (const MeshVertex& v : sphere->vertices) {
        EXPECT_NEAR(glm::length(v.position), 0.5f, 1e-5f);
        // The radius is 0.5, so twice the position is already the unit vector pointing out of the
        // sphere.
        EXPECT_NEAR(glm::distance(v.normal, v.position * 2.0f), 0.0f, 1e-5f);
        EXPECT_TRUE(v.uv.x >= 0.0f && v.uv.x <= 1.0f && v.uv.y >= 0.0f && v.uv.y <= 1.0f);
    }
}

TEST(Textures, HaveUniqueIdsAFillAndPixelsFromTheTopRow) {
    const auto a = Texture::make("a", 4, 3, Color{1.0f, 0.0f, 0.0f, 1.0f});
    const auto b = Texture::make("b", 1, 1);
    EXPECT_NE(a->id, b->id);
    EXPECT_NE(a->id, 0u);
    EXPECT_EQ(a->name, "a");
    ASSERT_EQ(a->rgba.size(), 4u * 3u * 4u);
    // The last pixel of the last row shows that the fill reaches the end of the buffer.
    EXPECT_EQ(a->pixel(3, 2), (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(b->pixel(0, 0), colors::kClear);

    a->setPixel(1, 0, Color{0.0f, 1.0f, 0.0f, 0.5f});
    // With four bytes a pixel, pixel (1, 0) starts at byte 4. Its green is byte 5 and its alpha
    // byte 7, where 0.5 · 255 = 127.5 is stored rounded up as 128. Reading it back therefore gives
    // 0.5 only to within one level.
    EXPECT_EQ(a->rgba[4 + 1], 255); // row 0 is the top row, pixels left to right
    EXPECT_EQ(a->rgba[4 + 3], 128);
    EXPECT_NEAR(a->pixel(1, 0).a, 0.5f, 1.0f / 255.0f);
    // Shapes drawn over the edge are clipped, not wrapped onto the next row.
    a->setPixel(4, 0, colors::kWhite);
    a->setPixel(-1, 1, colors::kWhite);
    // In a texture 4 wide, an unclipped write at (4, 0) would land on pixel index 4, which is (0,
    // 1). That is why this pixel must still hold the red fill.
    EXPECT_EQ(a->pixel(0, 1), (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(a->pixel(4, 0), colors::kClear);
}

// --- the scene -------------------------------------------------------------------------------------

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kYellow{1, 1, 0, 1};
constexpr Color kWhite = colors::kWhite;

// Pixels per world unit at `depth` for the default 60° camera on the 720-pixel-tall layout.
float perspectivePixels(float depth) { return 360.0f / (depth * std::tan(glm::radians(30.0f))); }

// Tests call build() to fill a screen, draw() to render it into `fake`, then read back the
// triangles and requests recorded there. `scene` is tied to one engine, so a test that needs a
// second screen goes through rebuild().
class SceneRender : public EngineFixture {
protected:
    // Builds a screen with a main camera at z = −10.5 looking along +z, then whatever `more` adds.
    void build(bool orthographic, const std::function<void(Engine&)>& more = {}) {
        screen([&](Engine& e) {
            GameObject* eye = e.createObject("Main Camera");
            eye->setTag("MainCamera");
            eye->transform().setPosition({0.0f, 0.0f, -10.5f});
            // The pointer is kept for tests that change the camera after the screen is built. The
            // engine's object owns the component, so the pointer is good only until the next
            // rebuild.
            camera = eye->addComponent<Camera>();
            camera->orthographic = orthographic;
            // The size is half the height in world units: 720 pixels over 2 · 5 units gives the 72
            // pixels that the orthographic tests count with.
            camera->orthographicSize = 5.0f; // 72 pixels per unit
            if (more) more(e);
        });
    }
    void rebuild(bool orthographic, const std::function<void(Engine&)>& more = {}) {
        // The scene renderer was made on the old engine, so it goes before makeEngine() replaces
        // that engine. The next draw() then makes one for the new engine.
        scene.reset();
        makeEngine();
        build(orthographic, more);
    }

    static MeshRenderer* piece(Engine& e, const std::string& name, MeshPtr mesh, Vec3 at, Color color, int layer = 0) {
        GameObject* o = e.createObject(name);
        o->transform().setPosition(at);
        auto* r = o->addComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->material.color = color;
        // Unlit, so vertex colours come out equal to the material's and tests can tell pieces
        // apart by exact colour. A test of shading turns this back on.
        r->material.lit = false;
        r->layer = layer;
        return r;
    }

    void draw() {
        // Made on first use and then kept from draw to draw, which the test of text texture reuse
        // depends on: a new renderer each time would start with nothing stored.
        if (!scene) scene = std::make_unique<SceneRenderer>(*engine);
        scene->render(fake);
    }

    Camera* camera = nullptr;
    FakeRenderer fake;
    std::unique_ptr<SceneRenderer> scene;
};

TEST_F(SceneRender, DiscAtTheOriginLandsAtTheCentreWithItsProjectedRadius) {
    struct Case {
        bool orthographic;
        float radius; // pixels; the front cap sits at depth 10
    };
    // The camera is at z = −10.5 and the front cap at z = −0.5, so the depth is 10. One unit is
    // then 360 / (10 · tan 30°) ≈ 62.35 pixels and the radius about 31.18. Without perspective it
    // is 0.5 · 72 = 36 at any depth.
    for (const Case c : {Case{false, 0.5f * perspectivePixels(10.0f)}, Case{true, 36.0f}}) {
        SCOPED_TRACE(c.orthographic ? "orthographic" : "perspective");
        rebuild(c.orthographic, [](Engine& e) { piece(e, "disc", Mesh::disc(48), {}, kWhite); });
        draw();
        const auto tris = fake.triangles();
        const auto box = FakeRenderer::bounds(tris);
        EXPECT_NEAR(box.center().x, 640.0f, 0.05f);
        EXPECT_NEAR(box.center().y, 360.0f, 0.05f);
        float farthest = 0.0f;
        for (const auto& t : tris)
            for (const ScreenVertex& v : t.corners)
                farthest = std::max(farthest, glm::distance(v.position, Vec2{640, 360}));
        // The rim's corners lie on the circle itself, so the farthest vertex gives the true
        // radius, whatever the number of sides.
        EXPECT_NEAR(farthest, c.radius, 0.05f);
        // Only the camera-facing cap: the back cap faces away and the side band is edge-on.
        EXPECT_EQ(scene->lastTriangleCount(), 48u);
        EXPECT_EQ(tris.size(), 48u);
    }
}

TEST_F(SceneRender, ScreenRightIsWorldXAndScreenUpIsWorldY) {
    build(true, [](Engine& e) {
        piece(e, "disc", Mesh::disc(), {2.0f, 1.0f, 0.0f}, kWhite)->transform().setLocalScale({2.0f, 2.0f, 0.2f});
    });
    draw();
    const auto box = FakeRenderer::bounds(fake.triangles());
    // The expected centre is (640 + 144, 360 + 72) = (784, 432). Screen y grows upwards here, so a
    // renderer that flipped it would give 288.
    EXPECT_NEAR(box.center().x, 640.0f + 2.0f * 72.0f, 0.05f);
    EXPECT_NEAR(box.center().y, 360.0f + 72.0f, 0.05f);
    EXPECT_NEAR(box.size().y, 144.0f, 0.05f);
}

TEST_F(SceneRender, FacesTurnedAwayFromTheCameraAreCulled) {
    struct Case {
        std::string name;
        Vec3 euler;
        Vec3 scale;
        std::size_t triangles;
    };
    // A negative scale on one axis reverses the winding on screen but does not turn the quad
    // round. Culling by raw winding would drop the mirrored quad and keep the mirrored and turned
    // one, the opposite of what is expected. The tilts of 60° and 100° lie on either side of
    // edge-on at 90°.
    const Case cases[] = {
        {"facing the camera", {0, 0, 0}, {1, 1, 1}, 2},      {"turned about y", {0, 180, 0}, {1, 1, 1}, 0},
        {"turned about x", {180, 0, 0}, {1, 1, 1}, 0},       {"tilted but still facing", {0, 60, 0}, {1, 1, 1}, 2},
        {"tilted past edge-on", {0, 100, 0}, {1, 1, 1}, 0},  {"mirrored by its scale", {0, 0, 0}, {-1, 1, 1}, 2},
        {"mirrored and turned", {0, 180, 0}, {1, -1, 1}, 0},
    };
    for (bool orthographic : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + (orthographic ? " (orthographic)" : " (perspective)"));
            rebuild(orthographic, [&](Engine& e) {
                Transform& t = piece(e, "quad", Mesh::quad(), {}, kWhite)->transform();
                t.setEulerAngles(c.euler);
                t.setLocalScale(c.scale);
            });
            draw();
            EXPECT_EQ(scene->lastTriangleCount(), c.triangles);
        }
}

TEST_F(SceneRender, LayerOrderBeatsDepthAndFartherDrawsFirstWithinALayer) {
    build(false, [](Engine& e) {
        // Made in an order that matches neither rule, so only the sort can put them right.
        piece(e, "farthest, layer 1", Mesh::quad(), {0, 0, 8}, kBlue, 1);
        piece(e, "near, layer 0", Mesh::quad(), {0, 0, -2}, kRed, 0);
        piece(e, "far, layer 0", Mesh::quad(), {0, 0, 3}, kGreen, 0);
        piece(e, "nearest, layer -1", Mesh::quad(), {0, 0, -5}, kYellow, -1);
    });
    draw();
    std::vector<Color> order;
    // Only the last colour is compared, so the two triangles of a quad merge into one entry, while
    // a quad split by another would appear twice and fail the check.
    for (const auto& t : fake.triangles())
        if (order.empty() || order.back() != t.corners[0].color) order.push_back(t.corners[0].color);
    // Layer −1 comes first although it is nearest. In layer 0 green at depth 13.5 precedes red at
    // 8.5, and blue in layer 1 comes last although it is farthest.
    EXPECT_EQ(order, (std::vector<Color>{kYellow, kGreen, kRed, kBlue}));
    EXPECT_EQ(scene->lastTriangleCount(), 8u);
}

TEST_F(SceneRender, TrianglesGoToTheRendererInRunsOfOneTexture) {
    const auto pitch = Texture::make("pitch", 2, 2);
    const auto ball = Texture::make("ball", 2, 2);
    build(false, [&](Engine& e) {
        // Depth falls from a to e, so the back-to-front order is the order of making, and equal
        // textures lie next to each other. Each quad takes 6 indices, giving runs of 12, 6 and 12.
        piece(e, "a", Mesh::quad(), {0, 0, 4}, kWhite)->material.mainTexture = pitch;
        piece(e, "b", Mesh::quad(), {0, 0, 3}, kWhite)->material.mainTexture = pitch;
        piece(e, "c", Mesh::quad(), {0, 0, 2}, kWhite);
        piece(e, "d", Mesh::quad(), {0, 0, 1}, kWhite)->material.mainTexture = ball;
        piece(e, "e", Mesh::quad(), {0, 0, 0}, kWhite)->material.mainTexture = ball;
    });
    draw();
    ASSERT_EQ(fake.calls.size(), 3u);
    EXPECT_EQ(fake.calls[0].texture, pitch.get());
    EXPECT_EQ(fake.calls[0].indices.size(), 12u);
    EXPECT_EQ(fake.calls[1].texture, nullptr);
    EXPECT_EQ(fake.calls[1].indices.size(), 6u);
    EXPECT_EQ(fake.calls[2].texture, ball.get());
    EXPECT_EQ(fake.calls[2].indices.size(), 12u);
    // Indices count from the start of their own call's vertices, not from the start of the frame.
    for (const auto& call : fake.calls)
        for (int i : call.indices) EXPECT_LT(static_cast<std::size_t>(i), call.vertices.size());
    // uv (0, 0) is the quad's top-left corner on screen.
    for (const auto& t : fake.triangles())
        for (const ScreenVertex& v : t.corners)
            if (v.uv == Vec2{0.0f, 0.0f}) {
                EXPECT_TRUE(v.position.x < 640.0f && v.position.y > 360.0f);
            }
}

TEST_F(SceneRender, HiddenDisabledAndClippedPiecesDrawNothing) {
    struct Case {
        std::string name;
        std::function<void(MeshRenderer&)> setup;
        std::size_t triangles;
    };
    const Case cases[] = {
        {"visible", [](MeshRenderer&) {}, 2},
        {"object hidden", [](MeshRenderer& r) { r.gameObject().setActive(false); }, 0},
        {"parent hidden",
         [](MeshRenderer& r) {
             GameObject* parent = r.engine().createObject("parent");
             r.gameObject().setParent(parent);
             parent->setActive(false);
         },
         0},
        {"renderer disabled", [](MeshRenderer& r) { r.setEnabled(false); }, 0},
        {"no mesh", [](MeshRenderer& r) { r.mesh = nullptr; }, 0},
        {"nearer than the near plane",
         [](MeshRenderer& r) {
             // This leaves the quad 0.1 in front of the camera, while z = −20 below puts it 9.5
             // behind.
             r.transform().setPosition({0, 0, -10.4f});
         },
         0},
        {"behind the camera",
         [](MeshRenderer& r) {
             r.transform().setPosition({0, 0, -20});
         },
         0},
        {"off the side of the screen",
         [](MeshRenderer& r) {
             // At depth 10.5 the view reaches about 10.8 units to each side, 640 pixels at 59.4 a
             // unit, so x = 40 is far outside.
             r.transform().setPosition({40, 0, 0});
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rebuild(false, [&](Engine& e) { c.setup(*piece(e, "quad", Mesh::quad(), {}, kWhite)); });
        draw();
        EXPECT_EQ(scene->lastTriangleCount(), c.triangles);
    }
}

TEST_F(SceneRender, ClearsToTheCameraBackgroundOrBlackWithoutACamera) {
    build(false, [](Engine& e) { piece(e, "quad", Mesh::quad(), {}, kWhite); });
    camera->backgroundColor = Color{0.2f, 0.4f, 0.1f, 1.0f};
    draw();
    EXPECT_EQ(fake.clearColor, camera->backgroundColor);
    EXPECT_EQ(fake.begun, 1);
    EXPECT_EQ(fake.ended, 1);
    EXPECT_EQ(scene->lastTriangleCount(), 2u);

    // Without a usable camera the frame is still begun, cleared and ended, only with no geometry.
    // `ended` counts over both draws, hence 2.
    camera->gameObject().setActive(false);
    draw();
    EXPECT_EQ(fake.clearColor, colors::kBlack);
    EXPECT_EQ(scene->lastTriangleCount(), 0u);
    EXPECT_EQ(fake.ended, 2);
}

// One channel is enough because the ball's material is white; the test checks that red and blue
// stay equal.
float brightness(const ScreenVertex& v) { return v.color.r; }

TEST_F(SceneRender, LitPiecesAreShadedFromTheUpperLeftFront) {
    build(false, [](Engine& e) {
        // The half-transparent colour shows that shading scales the colour channels and leaves
        // alpha alone.
        MeshRenderer* ball = piece(e, "ball", Mesh::sphere(16, 32), {}, Color{1, 1, 1, 0.5f});
        ball->material.lit = true;
        ball->transform().setLocalScale(Vec3{4.0f});
    });
    draw();
    const auto tris = fake.triangles();
    ASSERT_FALSE(tris.empty());
    // These point into `tris`, so the triangles must stay in a local that outlives them, not be
    // fetched anew for each use.
    const ScreenVertex* brightest = &tris[0].corners[0];
    const ScreenVertex* darkest = brightest;
    for (const auto& t : tris)
        for (const ScreenVertex& v : t.corners) {
            EXPECT_FLOAT_EQ(v.color.a, 0.5f);
            EXPECT_FLOAT_EQ(v.color.r, v.color.b);
            if (brightness(v) > brightness(*brightest)) brightest = &v;
            if (brightness(v) < brightness(*darkest)) darkest = &v;
        }
    EXPECT_LT(brightest->position.x, 640.0f);
    EXPECT_GT(brightest->position.y, 360.0f);
    EXPECT_NEAR(brightness(*brightest), 1.0f, 0.01f);
    // The side turned from the light still gets the ambient part.
    EXPECT_NEAR(brightness(*darkest), 0.55f, 1e-4f);
}

TEST_F(SceneRender, UnlitPiecesKeepTheirMaterialColour) {
    const Color teal{0.1f, 0.6f, 0.7f, 0.8f};
    build(false, [&](Engine& e) { piece(e, "marker", Mesh::ring(), {}, teal); });
    draw();
    ASSERT_FALSE(fake.triangles().empty());
    for (const auto& t : fake.triangles())
        for (const ScreenVertex& v : t.corners) EXPECT_EQ(v.color, teal);
}

// Moves its object at a fixed speed in game time.
class Mover : public Component {
public:
    Vec3 velocity{0.0f};
    // Velocity is in world units per second, so the distance moved depends on game time and not on
    // the number of frames.
    void update() override { transform().setPosition(transform().position() + velocity * engine().time().deltaTime); }
};

TEST_F(SceneRender, TrailsKeepRecentPositionsWhileEmitting) {
    Mover* mover = nullptr;
    TrailRenderer* trail = nullptr;
    build(true, [&](Engine& e) {
        GameObject* o = e.createObject("ball");
        mover = o->addComponent<Mover>();
        mover->velocity = {3.0f, 0.0f, 0.0f};
        trail = o->addComponent<TrailRenderer>();
        trail->time = 0.5f;
    });
    frames(60);
    const double now = engine->time().time;
    // A reference to the trail's live list, not a copy: the checks after each later run of frames
    // see the points as they are then.
    const auto& points = trail->points();
    ASSERT_GE(points.size(), 29u);
    EXPECT_LE(points.size(), 31u);
    // Points are held oldest first. The object moves towards +x, so x must rise along the list,
    // and no point may be older than the trail's half second.
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_GE(points[i].time, now - 0.5);
        if (i > 0) {
            EXPECT_GT(points[i].position.x, points[i - 1].position.x);
        }
    }
    EXPECT_EQ(points.back().position, mover->transform().position());
    EXPECT_DOUBLE_EQ(points.back().time, now);

    // Standing still adds nothing; the old points age out down to the one where the object rests.
    const Vec3 rest = mover->transform().position();
    mover->velocity = Vec3{0.0f};
    frames(10);
    // `now` is still the time of the last moving frame, so equality means that the ten still
    // frames neither added a point nor gave the last one a new time.
    EXPECT_DOUBLE_EQ(points.back().time, now);
    frames(25);
    // The 35 still frames last longer than the trail's 0.5 s, so even the last point is past its
    // age. It is kept while the trail emits, to give the next movement a place to start from.
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points.back().position, rest);
    draw();
    // A strip needs two points to make a segment, so a lone resting point draws nothing.
    EXPECT_EQ(scene->lastTriangleCount(), 0u);

    // Moving on draws from the resting spot.
    mover->velocity = {3.0f, 0.0f, 0.0f};
    frames(1);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points.front().position, rest);

    // Moving without emitting leaves no trail once the points age out.
    trail->emitting = false;
    frames(5);
    EXPECT_EQ(points.size(), 2u);
    // With the 5 frames before, this is again more than 0.5 s. Now that the trail has stopped
    // emitting, the last point is not held back either and the list empties.
    frames(40);
    EXPECT_TRUE(points.empty());
}

TEST_F(SceneRender, TrailDrawsAStripFromHeadToTail) {
    TrailRenderer* trail = nullptr;
    const Color tailColor{0.0f, 0.0f, 1.0f, 0.0f};
    build(true, [&](Engine& e) {
        GameObject* o = e.createObject("ball");
        o->transform().setPosition({-3.0f, 0.0f, 0.0f});
        o->addComponent<Mover>()->velocity = {3.0f, 0.0f, 0.0f};
        trail = o->addComponent<TrailRenderer>();
        // Far longer than the 30 frames run here, so no point ages out and the first one stays as
        // the tail.
        trail->time = 10.0f;
        trail->startWidth = 1.0f;
        trail->endWidth = 0.0f;
        trail->startColor = kRed;
        trail->endColor = tailColor;
    });
    frames(30);
    draw();
    const auto& points = trail->points();
    ASSERT_GE(points.size(), 2u);
    // Each pair of neighbouring points makes one segment of two triangles.
    EXPECT_EQ(scene->lastTriangleCount(), 2 * (points.size() - 1));

    const float headX = 640.0f + points.back().position.x * 72.0f;
    const float tailX = 640.0f + points.front().position.x * 72.0f;
    const auto head = FakeRenderer::bounds(fake.trianglesColored(kRed));
    EXPECT_NEAR(head.max.x, headX, 0.01f);
    // Started at the opposite ends of the screen so that the first head vertex replaces both. If
    // none were found, the difference would be −720 and the final check would fail.
    float headTop = 0.0f, headBottom = 720.0f;
    for (const auto& t : fake.triangles())
        for (const ScreenVertex& v : t.corners) {
            EXPECT_GE(v.position.x, tailX - 0.01f);
            EXPECT_LE(v.position.x, headX + 0.01f);
            if (std::abs(v.position.x - headX) < 0.01f) {
                EXPECT_EQ(v.color, kRed);
                headTop = std::max(headTop, v.position.y);
                headBottom = std::min(headBottom, v.position.y);
            }
            if (std::abs(v.position.x - tailX) < 0.01f) {
                EXPECT_NEAR(v.color.a, 0.0f, 1e-5f);
                EXPECT_NEAR(v.position.y, 360.0f, 0.01f); // no width left at the tail
            }
        }
    EXPECT_NEAR(headTop - headBottom, 72.0f, 0.01f);
}

TEST_F(SceneRender, TextMeshRastersAtItsScreenHeightAndAnchorsOnItsPoint) {
    struct Case {
        TextMesh::Anchor anchor;
        float left; // pixels; "GOAL" is 4 × 36 wide at 72 pixels tall
    };
    for (const float pixelScale : {1.0f, 2.0f})
        for (const Case c : {Case{TextMesh::Anchor::Center, 640.0f - 72.0f}, Case{TextMesh::Anchor::Left, 640.0f},
                             Case{TextMesh::Anchor::Right, 640.0f - 144.0f}}) {
            SCOPED_TRACE(testing::Message() << "anchor " << static_cast<int>(c.anchor) << ", scale " << pixelScale);
            // Requests add up from draw to draw, so each case starts with a new fake, and its
            // scale is set before anything is drawn.
            fake = FakeRenderer{};
            fake.scale = pixelScale;
            rebuild(true, [&](Engine& e) {
                auto* text = e.createObject("label")->addComponent<TextMesh>();
                text->text = "GOAL";
                text->color = kYellow;
                text->anchor = c.anchor;
                text->layer = 2;
            });
            draw();
            ASSERT_EQ(fake.textRequests.size(), 1u);
            // One unit of text is 72 pixels tall. The request stays 72 at pixel scale 2 as well,
            // so the size is asked for in layout pixels and not multiplied by the scale.
            EXPECT_EQ(fake.textRequests[0], (FakeRenderer::TextRequest{"GOAL", 72, true}));
            const auto tris = fake.triangles();
            ASSERT_EQ(tris.size(), 2u);
            const auto box = FakeRenderer::bounds(tris);
            EXPECT_NEAR(box.min.x, c.left, 0.01f);
            EXPECT_NEAR(box.size().x, 144.0f, 0.01f);
            // The anchor moves the text only sideways; for all three the box stays centred on y =
            // 360.
            EXPECT_NEAR(box.min.y, 360.0f - 36.0f, 0.01f);
            EXPECT_NEAR(box.size().y, 72.0f, 0.01f);
            for (const auto& t : tris) {
                ASSERT_NE(t.texture, nullptr);
                EXPECT_EQ(t.texture->name, "text:GOAL");
                for (const ScreenVertex& v : t.corners) EXPECT_EQ(v.color, kYellow);
            }
        }
}

TEST_F(SceneRender, TextMeshSizeFollowsPerspectiveDepthAndScale) {
    TextMesh* text = nullptr;
    build(false, [&](Engine& e) {
        GameObject* o = e.createObject("label");
        o->transform().setPosition({0.0f, 0.0f, 9.5f});
        o->transform().setLocalScale(Vec3{0.5f});
        text = o->addComponent<TextMesh>();
        text->text = "3";
        text->characterSize = 2.0f;
        text->bold = false;
    });
    draw();
    ASSERT_EQ(fake.textRequests.size(), 1u);
    EXPECT_EQ(fake.textRequests[0],
              (FakeRenderer::TextRequest{"3", static_cast<int>(std::lround(perspectivePixels(20.0f))), false}));
}

TEST_F(SceneRender, TextTexturesAreReusedUntilLongUnused) {
    TextMesh* text = nullptr;
    build(true, [&](Engine& e) {
        text = e.createObject("label")->addComponent<TextMesh>();
        text->text = "KICK OFF";
    });
    draw();
    draw();
    EXPECT_EQ(fake.textRequests.size(), 1u);

    text->setEnabled(false);
    // Only draw() is called and no engine frame runs, so disuse is measured in rendered frames. A
    // texture must outlast 100 of them unused and be gone after 400; the test leaves the exact
    // limit open between the two.
    for (int i = 0; i < 100; ++i) draw();
    text->setEnabled(true);
    draw();
    EXPECT_EQ(fake.textRequests.size(), 1u);

    text->setEnabled(false);
    for (int i = 0; i < 400; ++i) draw();
    text->setEnabled(true);
    draw();
    EXPECT_EQ(fake.textRequests.size(), 2u);
    // A new size is a new texture.
    text->characterSize = 0.5f;
    draw();
    EXPECT_EQ(fake.textRequests.size(), 3u);
}

} // namespace
} // namespace kd::test
