#pragma once

#include "engine/Backend.h"
#include "engine/render/BuiltInFonts.h"
#include "engine/render/Letterbox.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace kd {

class Log;

struct SdlRendererDef {
    SDL_Renderer* renderer = nullptr; // not owned; must outlive the SdlRenderer
    // Set for a window: frames are drawn into a texture and copied to the screen, because a presented
    // back buffer cannot be read back reliably and screenshots must show the finished frame.
    bool presentsToWindow = false;
    // Font files in memory, not copied: they must outlive the SdlRenderer.
    std::span<const unsigned char> font = kSansRegularFont;
    std::span<const unsigned char> boldFont = kSansBoldFont;
    // On SDL's software rasteriser, hand screen-aligned quads to SDL as rectangle copies and fills, which
    // it draws several times faster than triangles. Off only to compare against the all-triangle path.
    bool rectangles = true;
    // How long one frame may wait for the art it draws that is still being painted (seconds); what is not
    // ready by then is left out of that frame and comes in a later one. Negative: every frame waits for
    // all of its art, as screenshots must.
    double artWaitSeconds = kWindowArtWaitSeconds;
    // The first frame waits for all of its art whatever artWaitSeconds says: with no frame before it to
    // stand in, a window would otherwise open on a screen with its pictures missing.
    bool firstFrameWaitsForArt = false;
    // The pixel format of what the renderer draws into when it has no window (a surface), so that a backdrop
    // in the same format copies back exactly. A window's frames are drawn into an ARGB8888 texture.
    std::uint32_t surfaceFormat = SDL_PIXELFORMAT_ARGB8888;
    // Keep the unchanged opening of a frame as a backdrop (Renderer::beginBackdrop). Off only to compare
    // against frames drawn whole.
    bool backdrops = true;
};

// The one Renderer over SDL_Renderer, for the window and the off-screen surface alike. Keeps SDL copies
// of engine textures and rasterised text, and drops those unused for kEvictAfterFrames frames, the
// copies of a texture that is gone or has let go of its pixels at the next sweep, and, as a screen opens,
// the copies of what its first frame does not draw.
class SdlRenderer final : public Renderer {
public:
    SdlRenderer(const SdlRendererDef& def, Log& log);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(const Color& clear) override;
    void drawTriangles(const Texture* texture, std::span<const ScreenVertex> vertices,
                       std::span<const int> indices) override;
    TexturePtr renderText(const std::string& text, int pixelHeight, bool bold) override;
    float pixelScale() const override { return box_.scale; }
    void endFrame() override;
    bool saveScreenshot(const std::string& path) override;
    bool beginBackdrop() override;
    std::uint64_t endBackdrop() override;
    bool drawBackdrop(std::uint64_t key) override;
    bool extendBackdrop(std::uint64_t key) override;
    void screenOpened() override;
    bool wantsFirstDraws() const override { return opening_; }
    void firstDraws(std::span<const Texture* const> textures) override;

    const Letterbox& letterbox() const { return box_; }
    // The GPU lost every texture (a phone app coming back from the background): upload again as used.
    void dropDeviceTextures();
    // The GPU lost what was drawn into textures (SDL_RENDER_TARGETS_RESET): the backdrop must be drawn again.
    void dropBackdrop();

    // SDL copies (of textures and their prepared parts) held now, for tests of what is let go.
    std::size_t copiesHeld() const;
    // The bytes of those copies (fans and text aside).
    std::size_t copyBytesHeld() const;

    // Five seconds without a draw: a panel closed and opened again finds its copies still made, so it
    // costs no frame. (A second would hold less, but then a picture shown again makes its copies again.)
    // Copies of a texture that is gone or has let go of its pixels go at the next sweep whatever their
    // age, and those of what a new screen's first frame does not draw as it opens (firstDraws).
    static constexpr long kEvictAfterFrames = 300;
    static constexpr long kSweepEveryFrames = 30;
    // A texture none of whose copies was made for a third of a second lends its pixels to them
    // (Texture::lendPixels): past a fade (0.2 s), whose copies are made again every frame of it, and soon
    // enough that a screen just opened does not hold its pictures twice for long.
    static constexpr long kLendAfterFrames = 20;
    // The SDL copies and prepared parts kept at most (copyBytesHeld), about two screens' worth at
    // 1280 × 720; what the last two frames drew and the laid backdrop's pieces stay whatever they hold.
    static constexpr std::size_t kCopyBudgetBytes = 12u << 20;
    // A laid backdrop's piece whose copy holds this many times its texels or more keeps no copy (stretchedAway).
    static constexpr long kFarStretch = 4;

private:
    struct CachedTexture {
        SDL_Texture* texture = nullptr; // null when the upload failed; retried only on a new version
        std::weak_ptr<const Texture> owner;
        bool owned = false; // whether `owner` was set: a texture not held by a shared_ptr has none
        std::uint64_t version = 0;
        bool uploaded = false;
        bool smooth = true;
        int width = 0;
        int height = 0;
        long lastUsed = 0;
        long lastMade = 0; // the frame a copy of it was last made, or its texels looked at
        // It needed a new copy after lending its pixels (a shadow drawn at a new size): it keeps them from
        // then on, rather than being painted again every time.
        bool keepsPixels = false;
        // The backdrop it was last drawn into (its key, as endBackdrop gives it): while that backdrop is laid,
        // its copies are in use though not drawn one by one.
        std::uint64_t backdropKey = 0;
        // What the texels are like, as of factsVersion: whole, and all one colour (`texel`).
        std::uint64_t factsVersion = 0;
        bool opaque = false;
        bool uniform = false;
        SDL_Color texel{};
    };
    // By texture id: the part (x, y, w, h), the mirroring, and the size drawn (w, h) last, so that the
    // copies of one part at its sizes lie side by side.
    using PreparedKey = std::tuple<std::uint64_t, int, int, int, int, int, int, int>;
    struct PreparedCopy {
        SDL_Texture* texture = nullptr; // at the size in its key
        std::uint64_t version = 0;
        SDL_Color color{};
        long lastUsed = 0;
    };
    // A convex fan of one colour, its texture laid flat: output position to texture coordinates by
    // u = u.x + u.y · x + u.z · y (v likewise).
    struct Fan {
        std::vector<SDL_Vertex> outline;
        SDL_Color color{};
        std::array<float, 4> bounds{}; // min x, min y, max x, max y
        Vec3 u{0.0f};
        Vec3 v{0.0f};
    };
    // What a fan's copy shows, relative to its corner.
    struct FanShape {
        std::uint64_t textureId = 0;
        std::uint64_t version = 0;
        int width = 0;
        int height = 0;
        SDL_Color color{};
        std::vector<SDL_FPoint> outline;
        Vec3 u{0.0f};
        Vec3 v{0.0f};
        bool operator==(const FanShape& other) const;
    };
    struct FanCopy {
        FanShape shape;
        SDL_Texture* texture = nullptr;
        long lastUsed = 0;
        long madeOn = 0;
    };
    // The software renderer's copies are in the format it draws into (a window's frame texture and the
    // headless surface by default): SDL blends a copy of the target's own format with a fast blitter, and
    // one of another format through a general one several times slower per pixel.
    static constexpr SDL_PixelFormatEnum kCopyFormat = SDL_PIXELFORMAT_ARGB8888;
    static Uint32 packArgb(Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
        return Uint32{a} << 24 | Uint32{r} << 16 | Uint32{g} << 8 | Uint32{b};
    }
    static constexpr int kLeastFanTriangles = 8;
    // A quad that is no rectangle on the screen (a piece's shadow turning with it, a board's side seen in
    // perspective) is a fan of two triangles, painted into a copy too once it is this large: SDL samples and
    // blends each of its pixels through its general blitter, or tests every pixel of its bounds against the
    // edges, several times slower than painting a copy once and blending it (a side that stands still keeps
    // its copy).
    static constexpr float kLeastTurnedQuadPixels = 16.0f * 16.0f;
    // Textured triangles that are neither (a disc's rim, the ball) are painted into a copy as a band, in
    // pieces no larger than this, split where they lie apart; fewer than kLeastBandTriangles go to SDL.
    static constexpr float kMostBandPixels = 128.0f * 128.0f;
    static constexpr int kLeastBandTriangles = 4;
    struct BandCopy {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        long lastUsed = 0;
    };
    static constexpr float kMostFanPixels = 256.0f * 256.0f;
    // A translucent fill's colour over a few rows, copied down the rectangle (see drawFill).
    struct FillStrip {
        SDL_Texture* texture = nullptr;
        SDL_Color color{};
        int width = 0;
        long lastUsed = 0;
    };
    static constexpr int kStripRows = 16;
    struct CachedText {
        TexturePtr texture;
        long lastUsed = 0;
    };

    void fitOutput();
    // Clears the current target as a frame begins: black bars round the 16:9 box in the clear colour.
    void clearTarget(const Color& clear);
    void setBoxClip();
    void layBackdrop();
    bool backdropFits(std::uint64_t key);
    bool prepareFrameTexture(int width, int height);
    // A quad that lies square to the screen, one colour, with the texture laid on it unturned: what SDL can
    // draw as a rectangle copy (or fill) instead of two triangles.
    struct Rectangle {
        SDL_Rect to{};
        SDL_Rect from{};
        int flip = SDL_FLIP_NONE;
        SDL_Color color{};
    };
    int drawSoftware(const Texture* texture, std::span<const int> indices);
    int drawPiecesAs(const Texture* texture, SDL_Texture* sdlTexture);
    bool asRectangle(const Texture* texture, std::span<const int> six, Rectangle& out) const;
    int drawRectangle(const Rectangle& rect, const Texture* texture, SDL_Texture*& uploaded);
    int drawFill(const SDL_Rect& to, SDL_Color color);
    SDL_Texture* stripFor(SDL_Color color, int width);
    SDL_Texture* preparedCopy(const Texture& texture, const Rectangle& rect);
    int asFan(const Texture* texture, std::span<const int> indices, Fan& fan, int least);
    int drawFan(const Texture* texture, const Fan& fan);
    bool paintFan(const Texture* texture, const FanCopy& slot);
    void growBand(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c);
    bool bandTooLargeWith(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) const;
    void clearBand();
    int drawBand(const Texture& texture);
    static void paintBandTriangle(const Texture& texture, const SDL_Vertex* corners, float fx, float fy, int width,
                                  int height, Uint8* pixels, int pitch);
    std::map<PreparedKey, PreparedCopy>::iterator firstSize(const PreparedKey& key);
    static bool samePart(const PreparedKey& a, const PreparedKey& b);
    void dropStaleSize(const PreparedKey& key);
    bool sizedLately(const PreparedKey& key);
    void addPieces(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float texelsU, float texelsV,
                   int depth);
    static bool hasSize(const Texture& texture);
    static std::size_t copyBytes(int width, int height) {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }
    static bool drawable(const Texture& texture);
    bool pixelsFor(const Texture& texture);
    bool returnable(const CachedTexture& entry, const Texture& texture) const;
    bool returnPixels(const Texture& texture, const CachedTexture& entry);
    void lendNewCopies();
    void leftOut();
    static void giveBack(const CachedTexture& entry, Texture::Then then);
    void lendSettled(std::uint64_t id, const CachedTexture& entry);
    CachedTexture* entryFor(const Texture& texture);
    SDL_Texture* textureFor(const Texture& texture);
    SDL_Texture* uploadOnce(const Texture& texture, SDL_Texture*& held);
    SDL_Texture* upload(const Texture& texture, CachedTexture& entry);
    TTF_Font* fontFor(int pixelSize, bool bold);
    void evictUnused();
    static bool letGo(const CachedTexture& entry);
    // Copies of one frame's pieces (fans, bands, fill strips) not drawn on this frame or the last go at its end.
    template <class Copy> void dropIdle(std::vector<Copy>& copies) {
        std::erase_if(copies, [&](const Copy& copy) {
            if (copy.lastUsed >= frame_ - 1) return false;
            SDL_DestroyTexture(copy.texture);
            return true;
        });
    }
    std::map<std::uint64_t, CachedTexture>::iterator dropCopies(std::map<std::uint64_t, CachedTexture>::iterator it);
    // True once the copies are within the budget.
    bool keepWithinBudget();
    bool inLaidBackdrop(const CachedTexture& entry) const;
    static bool stretchedFar(const PreparedKey& key);
    bool stretchedAway(const std::pair<const PreparedKey, PreparedCopy>& item, const CachedTexture& entry) const;

    SDL_Renderer* renderer_;
    Log& log_;
    bool presentsToWindow_;
    bool software_ = false; // SDL's software rasteriser, which needs big textured triangles cut up
    bool rectangles_;
    std::span<const unsigned char> fontFiles_[2]; // regular, bold
    bool fontWarned_[2] = {false, false};

    Letterbox box_;
    SDL_Texture* frameTexture_ = nullptr;
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    bool frameTextureFailed_ = false;
    bool drawingToTexture_ = false;
    bool drawWarned_ = false;
    Color clear_{0.0f}; // of the frame being drawn
    std::uint32_t surfaceFormat_;
    SDL_Texture* backdrop_ = nullptr;
    std::uint64_t backdropKey_ = 0; // of what backdrop_ holds, 0 while it holds nothing finished
    std::uint64_t lastBackdropKey_ = 0;
    long backdropUsed_ = 0; // the frame it was last laid on
    bool drawingBackdrop_ = false;
    bool backdropFailed_ = false;   // also when backdrops are off
    bool backdropLacksArt_ = false; // art not ready was left out of it (see leftOut)
    bool copiesMade_ = false;       // a texture's or a prepared part's copy was made this frame
    bool lookAgain_ = false;        // the last frame made copies and left the budget exceeded
    long frame_ = 0;                // frames begun
    bool opening_ = false;          // the frame to come, or begun, is a new screen's first
    long finishedFrames_ = 0;       // frames ended
    double artWaitSeconds_;
    bool firstFrameWaitsForArt_;
    std::chrono::steady_clock::time_point artDeadline_; // this frame's last moment to wait for art

    std::map<std::uint64_t, CachedTexture> textures_;
    std::map<PreparedKey, PreparedCopy> prepared_; // software only: rectangles scaled, tinted or mirrored
    std::vector<SDL_Texture*> oneFrameTextures_;   // textures without an id: uploaded per draw
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::map<std::tuple<std::string, int, bool>, CachedText> texts_;
    std::vector<SDL_Vertex> scratch_;
    std::vector<SDL_Vertex> pieces_;   // unindexed triangles for the software rasteriser
    std::vector<Uint32> smallScratch_; // a part tinted before it is stretched
    Fan fan_;                          // the fan being drawn
    FanShape fanWanted_;               // what its copy must show
    std::vector<FanCopy> fanCopies_;   // software only: fans drawn on this frame or the last
    std::vector<FillStrip> strips_;    // software only: translucent fills drawn on this frame or the last
    std::vector<std::pair<long, std::uint64_t>> byAge_; // textures by last use, when over the budget
    std::vector<std::uint64_t> firstIds_;               // what a new screen's first frame draws, sorted
    std::vector<std::uint64_t> uploadedNow_;            // the textures copied as they are on this frame
    std::vector<BandCopy> bandCopies_;                  // software only: bands painted on this frame or the last
    std::array<float, 4> bandBounds_{INFINITY, INFINITY, -INFINITY, -INFINITY}; // of the pieces collected
};

} // namespace kd
